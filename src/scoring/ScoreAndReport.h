#pragma once
// The one entry of scoring: scores the current client of the running program and writes its
// report. A thin wrapper over the pure scoring and report functions.
#include <filesystem>
#include <optional>

#include "scoring/ReportError.h"
#include "scoring/Scorer.h"
#include "scoring/ScoringTables.h"

namespace vlt {

// REPORT.PRN in the application folder.
std::filesystem::path ReportFileName();

// Scores client State().clients.CurrentClient from the installation's scoring tables and writes
// REPORT.PRN, with the one-page summary when State().OnePageSummary is set. Throws ReportError.
void ScoreAndReport();

// The results of the last client scored, program-wide until the next scoring; nothing before
// the first successful scoring.
struct LastScoring {
  ScoringTables tables;
  ScoringState state;
};
const std::optional<LastScoring>& LastScore();

}  // namespace vlt
