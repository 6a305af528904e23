// The paragraph files and INVAL.TXT on any bytes, and the report written from them. The first
// bytes choose the client's results (so that each range's heading, the not-scored notice and
// the invalid-test page are all reached); the rest is the text of every paragraph file and of
// INVAL.TXT. The report is written to REPORT.PRN as the program writes it, completely or up to a
// ReportError, and whatever was written is whole lines ended by CR LF.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "scoring/ReportWriter.h"
#include "scoring/Scorer.h"

namespace {

constexpr std::size_t kControlBytes = 8;

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lines ended by CR LF only: no CR or LF of a paragraph line reaches the report on its own.
bool WholeCrLfLines(std::string_view report) {
  std::size_t pos = 0;
  while (pos < report.size()) {
    const std::size_t end = report.find_first_of("\r\n", pos);
    if (end == std::string_view::npos || report.compare(end, 2, "\r\n") != 0) return false;
    pos = end + 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kControlBytes) return 0;
  static const vlt::ScoringTables tables = vlt::fuzz::DemonstrationTables();
  static const std::filesystem::path folder = vlt::fuzz::PrivateFolder();
  const std::string_view text(reinterpret_cast<const char*>(data) + kControlBytes,
                              size - kControlBytes);
  // One file, and every paragraph file and INVAL.TXT a link to it.
  static const bool linked = [] {
    for (int s = 1; s <= vlt::kScaleCount; ++s)
      std::filesystem::create_symlink("texts", folder / vlt::ParagraphFileNames[s]);
    std::filesystem::create_symlink("texts", folder / vlt::kInvalidTextFileName);
    return true;
  }();
  (void)linked;
  vlt::fuzz::WriteBytes(folder / "texts", text);

  const vlt::ClientRecord record =
      vlt::NewClientRecord("Fuzz Client", "NA", '1', '2', '3', "01/01/2026");
  vlt::ScoringState state = vlt::ScoreClient(record, 7, tables);
  for (int s = 1; s <= vlt::kScaleCount; ++s) {
    state.Percentile[s] = static_cast<std::int16_t>(data[s - 1] % 100);
    state.OmittedCount[s] = static_cast<std::int16_t>((data[6] >> s) & 1 ? 5 : 4);
  }
  vlt::ReportOptions options;
  options.AppFolder = folder;
  options.OnePageSummary = data[7] & 1;
  options.DistributorCode = data[7] & 2 ? 'b' : 'x';

  const std::filesystem::path report = folder / "REPORT.PRN";
  try {
    vlt::WriteReport(report, state, tables, options);
  } catch (const vlt::ReportError&) {
    // A file without the heading asked for or without its END line: the part written so far
    // stays in REPORT.PRN.
  }
  vlt::fuzz::Check(WholeCrLfLines(ReadBytes(report)));
  return 0;
}
