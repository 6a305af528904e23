/*
 * Checks the client slot, rereads the scoring tables, scores the client and writes REPORT.PRN in
 * the application folder.
 */
#include "scoring/ScoreAndReport.h"

#include "scoring/ReportWriter.h"
#include "shell/FoundFile.h"

namespace vlt {

std::filesystem::path ReportFileName(const std::filesystem::path& appFolder) {
  return appFolder / "REPORT.PRN";
}

ScoredClient ScoreAndReport(const Installation& install, const ClientTable& clients, int client,
                            bool onePageSummary) {
  if (client < 1 || client > ClientsCapacity)
    throw ReportError("No client is selected to score (client slot " + std::to_string(client) +
                      ").");

  // The tables are reread for every client: nothing is cached between scorings.
  ScoredClient scored{LoadScoringTables(FoundFile(install.AppFolder / kScoringTablesFileName)), {}};
  try {
    scored.state =
        ScoreClient(clients.Clients[client], static_cast<std::int16_t>(client), scored.tables);
  } catch (const ReportError& e) {
    throw ReportError("Client " + std::to_string(client) + " of " + install.DataFileName.string() +
                      ": " + e.what());
  }

  ReportOptions options;
  options.AppFolder = install.AppFolder;
  options.DistributorCode = install.DistributorCode;
  options.OnePageSummary = onePageSummary;
  // The state is passed mutable because the report header can rewrite the age to "N/A", and the
  // returned ScoredClient carries that change.
  WriteReport(ReportFileName(install.AppFolder), scored.state, scored.tables, options);
  return scored;
}

}  // namespace vlt
