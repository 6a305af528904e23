// Building the response grid window's grids for the 153 items of this test, for a client
// with a full answer sheet. Budget: under 50 ms, so the window opens at once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "../tests/support/TempDir.h"
#include "BenchSupport.h"
#include "clients/ClientFile.h"
#include "shell/Session.h"
#include "testing/windows/NewEntryForm.h"

namespace {

std::vector<vlt::GridItem> Items() {
  std::vector<vlt::GridItem> items;
  for (int i = 1; i <= vlt::kItemCount; ++i)
    items.push_back({i, i <= 102   ? vlt::AnswerFormat::TrueFalse
                        : i <= 142 ? vlt::AnswerFormat::Frequency4
                                   : vlt::AnswerFormat::OneToFour});
  return items;
}

// One client on a data disk in `dir`, current.
void SetUpClient(vlt::Session& session, const vlt::test::TempDir& dir) {
  vlt::ClientRecord r = vlt::NewClientRecord("Bench Client", "30", '1', '1', '4', "03/14/2026");
  for (int i = 0; i < vlt::kItemCount; ++i) r.Responses[i] = static_cast<char>('1' + i % 2);
  session.install.DataFileName = dir.path() / "DATA201.VLT";
  session.clients.Load(session.install.DataFileName);
  session.clients.CommitNewClient(*session.clients.DraftForNextSlot(r));
}

// The grids alone: what the window does when it first becomes active.
void BM_BuildGrids(benchmark::State& state) {
  vlt::Session session;
  const vlt::test::TempDir dir;
  SetUpClient(session, dir);
  const vlt::ui::Services services;
  const auto items = Items();
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<vlt::NewEntryForm>(services, session, nullptr, items);
    state.ResumeTiming();
    form->BuildGrids();
    benchmark::DoNotOptimize(form->Grid(2));
    state.PauseTiming();
    form.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildGrids)->Unit(benchmark::kMillisecond);

// The whole opening: the window made, shown and its grids built and painted.
void BM_OpenWindow(benchmark::State& state) {
  vlt::Session session;
  const vlt::test::TempDir dir;
  SetUpClient(session, dir);
  const vlt::ui::Services services;
  const auto items = Items();
  for (auto _ : state) {
    auto form = std::make_unique<vlt::NewEntryForm>(services, session, nullptr, items);
    form->show();
    form->BuildGrids();
    QApplication::processEvents();
    benchmark::DoNotOptimize(form->Grid(2));
    state.PauseTiming();
    form.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vlt::bench::RunGuiBenchmarks(argc, argv); }
