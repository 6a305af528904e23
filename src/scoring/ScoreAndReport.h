#pragma once
// The one entry of scoring: scores one client of a client table and writes its report. A thin
// wrapper over the pure scoring and report functions.
#include <filesystem>

#include "clients/ClientFile.h"
#include "scoring/ReportError.h"
#include "scoring/Scorer.h"
#include "scoring/ScoringTables.h"
#include "shell/Settings.h"

namespace vlt {

// REPORT.PRN in the application folder.
std::filesystem::path ReportFileName(const std::filesystem::path& appFolder);

// The results of one client scored: the tables read for it and its scale results.
struct ScoredClient {
  ScoringTables tables;
  ScoringState state;
};

// Scores client `client` of `clients` from the installation's scoring tables (reread every
// time) and writes REPORT.PRN, with the one-page summary when `onePageSummary` is set.
// Returns what was scored. Throws ReportError.
ScoredClient ScoreAndReport(const Installation& install, const ClientTable& clients, int client,
                            bool onePageSummary);

}  // namespace vlt
