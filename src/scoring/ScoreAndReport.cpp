#include "scoring/ScoreAndReport.h"

#include "shell/ProgramState.h"

namespace vlt {

std::filesystem::path ReportFileName() { return State().install.AppFolder / "REPORT.PRN"; }

// Replaced by the scorer and report writer.
void ScoreAndReport() { throw ReportError("Scoring is not available in this build."); }

}  // namespace vlt
