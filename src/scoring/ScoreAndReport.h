#pragma once
// The one entry of scoring: scores the current client of the running program and writes its
// report. A thin wrapper over the pure scoring and report functions.
#include <filesystem>
#include <stdexcept>

namespace vlt {

// A missing or malformed installation file (tables, paragraphs, INVAL.TXT) or a report that
// could not be written. what() is one clear line naming the file and what was wrong.
class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// REPORT.PRN in the application folder.
std::filesystem::path ReportFileName();

// Scores client State().clients.CurrentClient from the installation's scoring tables and writes
// REPORT.PRN, with the one-page summary when State().OnePageSummary is set. Throws ReportError.
void ScoreAndReport();

}  // namespace vlt
