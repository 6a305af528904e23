// Building the response grid window's grids for the 153 items of this test, for a client
// with a full answer sheet. Budget: under 50 ms, so the window opens at once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "clients/ClientRecord.h"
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

// A client's full answer sheet.
std::string FullSheet() {
  std::string sheet;
  for (int i = 0; i < vlt::kItemCount; ++i) sheet += static_cast<char>('1' + i % 2);
  return sheet;
}

// The window for that client, with nothing to save to.
std::unique_ptr<vlt::NewEntryForm> MakeForm(const vlt::ui::Services& services,
                                            const std::vector<vlt::GridItem>& items) {
  return std::make_unique<vlt::NewEntryForm>(services, nullptr, QStringLiteral("Bench Client"),
                                             items, FullSheet(), nullptr);
}

// The grids alone: what the window does when it first becomes active.
void BM_BuildGrids(benchmark::State& state) {
  const vlt::ui::Services services;
  const auto items = Items();
  for (auto _ : state) {
    state.PauseTiming();
    auto form = MakeForm(services, items);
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
  const vlt::ui::Services services;
  const auto items = Items();
  for (auto _ : state) {
    auto form = MakeForm(services, items);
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
