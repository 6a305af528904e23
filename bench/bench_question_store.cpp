// Opening the question database and reading both language tables, as the language window and
// the presentation do: an Access VLT32.MDB (libmdb in a child process, then checked and
// decoded here) beside the SQLite store holding the same item bank. Budget for the Access file:
// well under the time a person notices, 50 ms.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "../tests/support/AccessWriter.h"
#include "../tests/support/TempDir.h"
#include "testing/QuestionStore.h"

namespace {

namespace fs = std::filesystem;

double ChildCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Real time counts waiting for a core on a busy machine; child_cpu_ms is the reading child's own
// work (libmdb), beside the CPU column's work of this process.
void ReadBothTables(benchmark::State& state, const fs::path& file) {
  const double childBefore = ChildCpuSeconds();
  for (auto _ : state) {
    const vlt::QuestionStore store(file);
    std::size_t rows = 0;
    for (const std::string& table : store.LanguageTables()) rows += store.ReadTable(table).size();
    if (rows != 306) state.SkipWithError("the tables did not read whole");
    benchmark::DoNotOptimize(rows);
  }
  state.counters["child_cpu_ms"] = benchmark::Counter((ChildCpuSeconds() - childBefore) * 1000 /
                                                      static_cast<double>(state.iterations()));
}

std::vector<vlt::QuestionRow> Bank(const char* language) {
  return vlt::test::ReadItemBank(fs::path(VLT_SOURCE_DIR) / "data" / "items" /
                                 (std::string(language) + ".tsv"));
}

void BM_AccessJet4(benchmark::State& state) {
  vlt::test::TempDir dir;
  const fs::path file = dir.path() / "VLT32.MDB";
  vlt::test::WriteAccessFile(file, {vlt::test::QuestionTable("English", Bank("English")),
                                    vlt::test::QuestionTable("Spanish", Bank("Spanish"))});
  ReadBothTables(state, file);
}
BENCHMARK(BM_AccessJet4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccessJet3(benchmark::State& state) {
  vlt::test::TempDir dir;
  const fs::path file = dir.path() / "VLT32.MDB";
  vlt::test::AccessWriteOptions jet3;
  jet3.format = vlt::test::AccessFormat::Jet3;
  vlt::test::WriteAccessFile(file,
                             {vlt::test::QuestionTable("English", Bank("English")),
                              vlt::test::QuestionTable("Spanish", Bank("Spanish"))},
                             jet3);
  ReadBothTables(state, file);
}
BENCHMARK(BM_AccessJet3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sample installation's own store, built from the same item bank.
void BM_Sqlite(benchmark::State& state) {
  const fs::path file = fs::path(VLT_APP_DIR) / "VLT32.MDB";
  if (!fs::exists(file)) return state.SkipWithError("build the sample installation first");
  ReadBothTables(state, file);
}
BENCHMARK(BM_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
