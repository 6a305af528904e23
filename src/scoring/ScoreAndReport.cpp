#include "scoring/ScoreAndReport.h"

#include "clients/ClientFile.h"
#include "scoring/ReportWriter.h"
#include "shell/ProgramState.h"

namespace vlt {
namespace {

std::optional<LastScoring>& LastScoreSlot() {
  static std::optional<LastScoring> last;
  return last;
}

}  // namespace

std::filesystem::path ReportFileName() { return State().install.AppFolder / "REPORT.PRN"; }

const std::optional<LastScoring>& LastScore() { return LastScoreSlot(); }

void ScoreAndReport() {
  ProgramState& st = State();
  const int slot = st.clients.CurrentClient;
  if (slot < 1 || slot > ClientsCapacity)
    throw ReportError("No client is selected to score (client slot " + std::to_string(slot) + ").");

  // The tables are reread for every client: nothing is cached between scorings.
  ScoringTables tables = LoadScoringTables(st.install.AppFolder / kScoringTablesFileName);
  ScoringState state;
  try {
    state = ScoreClient(st.clients.Clients[slot], static_cast<std::int16_t>(slot), tables);
  } catch (const ReportError& e) {
    throw ReportError("Client " + std::to_string(slot) + " of " + st.install.DataFileName.string() +
                      ": " + e.what());
  }
  auto& last = LastScoreSlot();
  last = LastScoring{std::move(tables), std::move(state)};

  ReportOptions options;
  options.AppFolder = st.install.AppFolder;
  options.DistributorCode = st.install.DistributorCode;
  options.OnePageSummary = st.OnePageSummary;
  WriteReport(ReportFileName(), last->state, last->tables, options);
}

}  // namespace vlt
