// The cost of keeping a test in progress on the data disk: the whole progress file written for
// one answer, all or nothing, with and without the flush that makes it survive a power cut, on
// a tmpfs and on a small ext4 disk (a loop device). Mounting needs root; without it the
// benchmark says so.
#include <benchmark/benchmark.h>

#include <optional>

#include "../tests/support/Mount.h"
#include "../tests/support/TempDir.h"
#include "clients/ClientFile.h"
#include "testing/TestProgress.h"

namespace {

namespace fs = std::filesystem;

enum Disk { kTmpfs = 0, kExt4 = 1 };

void BM_KeepOneAnswer(benchmark::State& state) {
  const auto disk = static_cast<Disk>(state.range(0));
  const bool flush = state.range(1) != 0;
  if (const auto why = vlt::test::MountingRefused()) {
    state.SkipWithError(why->c_str());
    return;
  }
  vlt::test::TempDir dir;
  const fs::path stick = dir.path() / "stick";
  fs::create_directory(stick);
  std::optional<vlt::test::Mount> mount =
      disk == kTmpfs ? vlt::test::Mount::Tmpfs(stick, "4m")
                     : vlt::test::Mount::Ext4Image(dir.path() / "ext4.img", stick, 16);
  if (!mount) {
    state.SkipWithError("the disk could not be mounted");
    return;
  }
  const fs::path dataFile = stick / "DATA201.VLT";
  vlt::ClientTable table;
  table.Clients[1] = vlt::SampleClientRecord("03/14/2026");
  table.CurrentClient = 1;
  vlt::SaveCurrentClient(table, dataFile);
  table.ClientCount = 1;
  const auto draft = vlt::DraftForNextSlot(
      table, vlt::NewClientRecord("Bench Client", "30", '1', '1', '4', "03/14/2026"));
  vlt::TestProgress progress =
      vlt::ProgressOfNewClient(table, *draft, vlt::EntryMethod::OnScreen, "03/14/2026 10:00");
  progress.language = "English";

  int item = 0;
  for (auto _ : state) {
    progress.record.Responses[item % vlt::kItemCount] = static_cast<char>('1' + item % 2);
    ++item;
    vlt::WriteProgressFile(dataFile, progress, flush);
  }
}
BENCHMARK(BM_KeepOneAnswer)
    ->ArgsProduct({{kTmpfs, kExt4}, {0, 1}})
    ->ArgNames({"ext4", "flush"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
