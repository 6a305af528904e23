#pragma once
// REPORT.PRN as printing sees it: the whole text, its printed pages, the raw copy to a printer
// device, and the numbered copies of a multi-client print run.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vlt {

// A report that could not be read, copied or sent to the printer. what() is one or two clear
// sentences for the person at the printer.
class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kFormFeed = '\f';
// The page break the report writer puts between pages, and the port path after each report.
inline constexpr std::string_view kFormFeedLine = "\f\r\n";

// The whole report as its bytes (Windows-1252), of any length. Throws PrintError.
std::string ReadReportText(const std::filesystem::path& reportFile);

// The printed pages: the text cut at every form feed, which itself is not printed. A page after
// the first therefore starts with the (empty) rest of its form-feed line. Pieces made only of line
// ends at the very end (the port path's form-feed lines) are dropped: they would come out of the
// printer as blank sheets.
std::vector<std::string_view> SplitReportPages(std::string_view text);

// The lines of one page. CR LF ends a line (so does a lone LF or CR); a line end at the very end
// of the page opens no further line.
std::vector<std::string_view> PageLines(std::string_view page);

// The port path: appends the form-feed line to the report, then copies the whole file to
// `device` (a printer device such as /dev/usb/lp0, or a file). The device is opened first, so a
// missing or read-only device leaves the report untouched. Nothing under /dev is ever created.
// Throws PrintError.
void PrintReportToPort(const std::filesystem::path& reportFile,
                       const std::filesystem::path& device);

// The numbered copy n of a multi-client run: "temp" and n, no extension, in `folder`.
std::filesystem::path NumberedCopyName(const std::filesystem::path& folder, int n);

// Copies a report file over another, replacing it only whole. Throws PrintError.
void CopyReportFile(const std::filesystem::path& from, const std::filesystem::path& to);

// A multi-client print run in two passes, so that printing starts only once every report of the
// run has been written. Pass one: for each client, in the order given, `score(n, client)` writes
// REPORT.PRN (n counts 1, 2, …) and the report is kept as numbered copy n beside it. Pass two:
// each numbered copy in turn is copied back over REPORT.PRN and `print()` prints it. The run stops
// at the first failure: a throw from `score` or a copy goes to the caller, and a `print()` that
// answers false ends the run. Returns how many reports were printed.
int RunPrintPasses(const std::vector<int>& clients, const std::filesystem::path& reportFile,
                   const std::function<void(int n, int client)>& score,
                   const std::function<bool()>& print);

}  // namespace vlt
