// Scoring plus report writing for a full client table of 51 clients, on the core tests'
// fixture installation. Budget: under 1 ms per client.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "clients/ClientFile.h"
#include "scoring/ReportWriter.h"
#include "scoring/ScoreAndReport.h"
#include "shell/Settings.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(VLT_SOURCE_DIR) / "tests/fixtures/core/install";

// 51 clients with answers drawn from a fixed seed: every scale, range and report block occurs.
vlt::ClientTable Clients() {
  vlt::ClientTable table;
  std::mt19937 random(20260314);
  for (int n = 1; n <= vlt::ClientsCapacity; ++n) {
    vlt::ClientRecord r =
        vlt::NewClientRecord("Bench Client " + std::to_string(n), std::to_string(18 + n),
                             static_cast<char>('1' + n % 2), '1', '4', "03/14/2026");
    for (int i = 0; i < vlt::kItemCount; ++i) {
      const int top = i < 102 ? 2 : 4;
      r.Responses[i] = static_cast<char>('0' + (random() % 20 == 0 ? 0 : 1 + random() % top));
    }
    table.Clients[static_cast<std::size_t>(n)] = r;
  }
  table.ClientCount = vlt::ClientsCapacity;
  return table;
}

// A copy of the fixture installation, removed at the end.
struct AppFolder {
  AppFolder() {
    char tmpl[] = "/tmp/vlt-bench-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    path = tmpl;
    fs::copy(kFixture, path, fs::copy_options::recursive);
  }
  ~AppFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// What the program does for each client: reread the tables, score, write REPORT.PRN (with the
// one-page summary).
void BM_ScoreAndReport51Clients(benchmark::State& state) {
  AppFolder app;
  const vlt::Installation install = vlt::ReadInstallation(app.path);
  const vlt::ClientTable clients = Clients();
  for (auto _ : state) {
    for (int n = 1; n <= vlt::ClientsCapacity; ++n)
      benchmark::DoNotOptimize(vlt::ScoreAndReport(install, clients, n, true));
  }
  state.counters["per_client"] =
      benchmark::Counter(vlt::ClientsCapacity, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScoreAndReport51Clients)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pure part alone: tables already loaded, the report built in memory.
void BM_ScoreAndReportTextInMemory51Clients(benchmark::State& state) {
  AppFolder app;
  const vlt::ScoringTables tables = vlt::LoadScoringTables(app.path / vlt::kScoringTablesFileName);
  const vlt::ClientTable clients = Clients();
  vlt::ReportOptions options;
  options.AppFolder = app.path;
  options.OnePageSummary = true;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int n = 1; n <= vlt::ClientsCapacity; ++n) {
      vlt::ScoringState s = vlt::ScoreClient(clients.Clients[static_cast<std::size_t>(n)],
                                             static_cast<std::int16_t>(n), tables);
      const std::string report = vlt::ReportText(s, tables, options);
      bytes += report.size();
      benchmark::DoNotOptimize(report.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["per_client"] =
      benchmark::Counter(vlt::ClientsCapacity, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScoreAndReportTextInMemory51Clients)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
