#pragma once
// REPORT.PRN as printing sees it: the whole text, its printed pages, the raw copy to a printer
// device, and the numbered copies of a multi-client print run.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shell/PrivateFiles.h"

namespace vlt {

// A report that could not be read, copied or sent to the printer. what() is one or two clear
// sentences for the person at the printer.
class PrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Printing stopped because the person waiting asked for it.
class PrintCancelled : public PrintError {
 public:
  using PrintError::PrintError;
};

// What a print run on a worker thread shares with the window waiting for it: how many bytes have
// gone out, and a request to stop.
struct PrintProgress {
  std::atomic<std::uint64_t> sent{0};
  std::atomic<bool> cancel{false};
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

// How long the port path waits for a device that takes nothing before giving up.
inline constexpr std::chrono::milliseconds kPortGiveUp{30000};

// The port path in its three steps. The report as the device gets it: the whole of REPORT.PRN
// and one more form-feed line. Throws PrintError.
std::string ReportForPort(const std::filesystem::path& reportFile);
// Sends `bytes` to `device` (a printer device such as /dev/usb/lp0, a FIFO, or a file), touching
// no other file, so it may run on a worker thread. Nothing blocks: the device is opened without
// waiting (a FIFO with no reader yet is tried again) and written as it takes data. When it takes
// nothing for `giveUp`, or `progress.cancel` is set, the run ends. Throws PrintError
// (PrintCancelled on a cancel) saying whether part of the report went out. Nothing under /dev is
// ever created.
void SendToPort(std::string_view bytes, const std::filesystem::path& device,
                PrintProgress& progress, std::chrono::milliseconds giveUp = kPortGiveUp);
// Once the device has taken it all, REPORT.PRN keeps the form-feed line it was sent with.
void AddPortPageBreak(const std::filesystem::path& reportFile);

// All three: a report that did not go out whole leaves REPORT.PRN as it was.
void PrintReportToPort(const std::filesystem::path& reportFile, const std::filesystem::path& device,
                       PrintProgress& progress, std::chrono::milliseconds giveUp = kPortGiveUp);
void PrintReportToPort(const std::filesystem::path& reportFile,
                       const std::filesystem::path& device);

// The numbered copy n of a multi-client run: "temp" and n, no extension, in `folder`.
std::filesystem::path NumberedCopyName(const std::filesystem::path& folder, int n);

// The folder of one multi-client print run's numbered copies: owner-only, beside REPORT.PRN,
// and gone, with the copies, when the run ends (printed, failed or cancelled). Folders left by
// a run that was cut off go when the next one starts. Throws PrintError.
inline constexpr std::string_view kPrintRunPrefix = "print-run.";
class PrintRunFolder {
 public:
  explicit PrintRunFolder(const std::filesystem::path& reportFile);
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  PrivateFolder folder_;
};

// Copies a report file over another, replacing it only whole. Throws PrintError.
void CopyReportFile(const std::filesystem::path& from, const std::filesystem::path& to);

// A multi-client print run in two passes, so that printing starts only once every report of the
// run has been written. Pass one: for each client, in the order given, `score(n, client)` writes
// REPORT.PRN (n counts 1, 2, …) and the report is kept as numbered copy n in `copies`. Pass two:
// each numbered copy in turn is copied back over REPORT.PRN and `print()` prints it. The run stops
// at the first failure: a throw from `score` or a copy goes to the caller, and a `print()` that
// answers false ends the run. Returns how many reports were printed.
int RunPrintPasses(const std::vector<int>& clients, const std::filesystem::path& reportFile,
                   const std::filesystem::path& copies,
                   const std::function<void(int n, int client)>& score,
                   const std::function<bool()>& print);

}  // namespace vlt
