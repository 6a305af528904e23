/*
 * Reads the text report, splits it into pages and lines, and sends it raw to a printer device or
 * FIFO. PrintReportToPort reads the report and adds a form-feed line. OpenDevice opens the device
 * without blocking, waiting for a FIFO reader. Send writes under poll, with a give-up timer and
 * cancel checks. Only after that is the page break written into the report file, atomically.
 * Failures reach the caller as PrintError or PrintCancelled, with text ready for the user.
 * RunPrintPasses scores every client into the report and keeps a numbered copy of each. It then
 * copies each copy back and prints it, in order.
 */
#include "scoring/ReportText.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "shell/AtomicFile.h"
#include "shell/PrivateFiles.h"

namespace vlt {
namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string Quoted(const std::filesystem::path& p) {
  return std::string("\"").append(p.string()).append("\"");
}

using Clock = std::chrono::steady_clock;

// The test is textual: "/dev/../tmp/x" normalises to "/tmp/x" and is not under /dev. A relative
// path never counts, and links are not resolved.
bool UnderDev(const std::filesystem::path& p) {
  const auto abs = p.lexically_normal().string();
  return abs.rfind("/dev/", 0) == 0;
}

// Rounds to the nearest second: 1499 ms gives "1 second", 1500 ms gives "2 seconds", under 500 ms
// gives "0 seconds".
std::string Seconds(std::chrono::milliseconds d) {
  const auto s = (d.count() + 500) / 1000;
  return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

// A write to a FIFO whose reader has gone raises SIGPIPE, which would end the program; held back
// in this thread, the write answers EPIPE instead, and the signal is taken off before it is let
// through again.
class SigpipeHeld {
 public:
  // Blocks SIGPIPE for the calling thread only and keeps the previous mask.
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    const timespec none{0, 0};
    // A zero timeout drains any pending SIGPIPE without waiting, so unblocking cannot deliver it;
    // the loop ends when none is pending.
    while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
    }
    // Restores the old mask instead of unblocking, so a thread that already blocked SIGPIPE keeps
    // it blocked.
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_, old_;
};

// stat follows links, so a link to a FIFO counts as a FIFO.
bool IsFifo(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

[[noreturn]] void ThrowOpenError(const std::filesystem::path& device, int err) {
  // ENXIO reaches here only for something that is not a FIFO; a FIFO without a reader is retried
  // in OpenDevice.
  if (err == ENOENT || err == ENXIO || err == ENODEV || err == ENOTDIR) {
    throw PrintError("The printer device " + Quoted(device) +
                     " was not found. Check that the printer is connected and switched on, or "
                     "name the right device under [Settings] PrintDevice in VLT.ini. Nothing was "
                     "printed.");
  }
  if (err == EACCES || err == EPERM || err == EROFS) {
    throw PrintError("The printer device " + Quoted(device) + " cannot be written to (" +
                     Reason(err) + "). Nothing was printed.");
  }
  throw PrintError("The printer device " + Quoted(device) + " cannot be opened (" + Reason(err) +
                   "). Nothing was printed.");
}

std::string TookNothing(const std::filesystem::path& device, std::chrono::milliseconds giveUp) {
  return "The printer device " + Quoted(device) + " took nothing within " + Seconds(giveUp) +
         ". Check that the printer is connected, switched on and ready, then print again. "
         "Nothing was printed.";
}

// Opens the device for writing without waiting. A FIFO that no one reads yet is tried again
// until a reader comes, the wait is cancelled or `giveUp` passes.
int OpenDevice(const std::filesystem::path& device, PrintProgress& progress,
               std::chrono::milliseconds giveUp) {
  // O_NONBLOCK makes opening a FIFO that has no reader fail with ENXIO instead of hanging.
  // O_NOCTTY keeps a terminal device from becoming the controlling terminal.
  int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  // A plain file may be made (owner-only: it holds the report); a device that is not there must
  // not become a file under /dev.
  if (!UnderDev(device)) flags |= O_CREAT | O_TRUNC;
  // The deadline runs from the first try, so every retry shares one `giveUp`.
  const auto until = Clock::now() + giveUp;
  for (;;) {
    const int fd = ::open(device.c_str(), flags, kPrivateFileMode);
    if (fd >= 0) return fd;
    const int err = errno;
    // An interrupted open is tried again at once.
    if (err == EINTR) continue;
    // Only ENXIO on a FIFO means "no reader yet"; every other failure throws at once with its own
    // message.
    if (err != ENXIO || !IsFifo(device)) ThrowOpenError(device, err);
    // Cancel is checked before the deadline, so a cancel at the last moment is reported as
    // cancelled.
    if (progress.cancel)
      throw PrintCancelled("Printing to the printer device " + Quoted(device) +
                           " was cancelled. Nothing was printed.");
    if (Clock::now() >= until) throw PrintError(TookNothing(device, giveUp));
    // Tries again every 50 ms; a 10-second `giveUp` gives about 200 tries.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Writes all of `bytes` as the device takes them. Throws PrintError, or PrintCancelled.
void Send(int fd, std::string_view bytes, const std::filesystem::path& device,
          PrintProgress& progress, std::chrono::milliseconds giveUp) {
  // Held for the whole loop, so a reader that leaves shows as a write failing with EPIPE.
  const SigpipeHeld held;
  const std::size_t total = bytes.size();
  // With 5000 bytes in all and 1200 left, this gives " after 3800 of its 5000 bytes".
  auto partly = [&] {
    const auto sent = total - bytes.size();
    return " after " + std::to_string(sent) + " of its " + std::to_string(total) + " bytes";
  };
  // `giveUp` is measured from the last bytes taken, not from the start, so a slow device that
  // keeps taking bytes never times out.
  auto lastTaken = Clock::now();
  while (!bytes.empty()) {
    if (progress.cancel) {
      throw PrintCancelled("Printing to the printer device " + Quoted(device) + " was cancelled" +
                           (bytes.size() == total
                                ? ". Nothing was printed."
                                : partly() + ". The report was not printed completely."));
    }
    if (Clock::now() - lastTaken >= giveUp) {
      // A device that took no byte at all gets the same message as one that never opened.
      if (bytes.size() == total) throw PrintError(TookNothing(device, giveUp));
      throw PrintError("The printer device " + Quoted(device) + " stopped taking the report" +
                       partly() + " and took nothing more for " + Seconds(giveUp) +
                       ". The report was not printed completely; check the printer and print it "
                       "again.");
    }
    // Waits up to 100 ms for room. The result is not checked, because the non-blocking write below
    // answers EAGAIN when there is still no room.
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 100);
    // A write may take only part of the bytes; the rest stays in `bytes` for the next round.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      progress.sent += static_cast<std::uint64_t>(n);
      lastTaken = Clock::now();
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      throw PrintError("Sending the report to the printer device " + Quoted(device) + " failed" +
                       partly() + " (" + Reason(errno) +
                       "). The report was not printed completely.");
    } else if (p.revents & POLLOUT) {
      // A device that says it is ready and then takes nothing is given a moment.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

}  // namespace

// Read in binary, so CR, LF and form feeds reach the caller unchanged.
std::string ReadReportText(const std::filesystem::path& reportFile) {
  std::ifstream in(reportFile, std::ios::binary);
  if (!in) {
    throw PrintError("The report file " + Quoted(reportFile) + " cannot be read (" + Reason(errno) +
                     ").");
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only bad() counts as failure; eof and fail are the normal end of reading to the end.
  if (in.bad()) throw PrintError("The report file " + Quoted(reportFile) + " could not be read.");
  return text;
}

// "A\fB\f\r\n" splits into "A", "B" and "\r\n". The last piece holds only line ends and is
// dropped, leaving two pages. Empty text, or a lone "\f", gives one empty page, because the loop
// never drops the last page.
std::vector<std::string_view> SplitReportPages(std::string_view text) {
  std::vector<std::string_view> pages;
  std::size_t start = 0;
  for (;;) {
    const std::size_t ff = text.find(kFormFeed, start);
    if (ff == std::string_view::npos) {
      pages.push_back(text.substr(start));
      break;
    }
    pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  while (pages.size() > 1 && pages.back().find_first_not_of("\r\n") == std::string_view::npos)
    pages.pop_back();
  return pages;
}

// CRLF, CR and LF each end a line: "a\r\nb\n" gives "a" and "b", and "a\n\nb" gives "a", "" and
// "b". A final line end adds no empty line, and an empty page gives no lines.
std::vector<std::string_view> PageLines(std::string_view page) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < page.size()) {
    const std::size_t end = page.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(page.substr(start));
      break;
    }
    lines.push_back(page.substr(start, end - start));
    // A CR counts with its LF as one line end only when the LF follows inside the page.
    start = end + (page[end] == '\r' && end + 1 < page.size() && page[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

void SendToPort(std::string_view bytes, const std::filesystem::path& device,
                PrintProgress& progress, std::chrono::milliseconds giveUp) {
  if (device.empty()) {
    throw PrintError("No printer device is set. Name one under [Settings] PrintDevice in VLT.ini.");
  }
  const int fd = OpenDevice(device, progress, giveUp);
  // The descriptor is closed on any exception before it is rethrown.
  try {
    Send(fd, bytes, device, progress, giveUp);
  } catch (...) {
    ::close(fd);
    throw;
  }
  // close can report a failure of the last writes, so it is told to the user as a print that may
  // be incomplete.
  if (::close(fd) != 0) {
    throw PrintError("Sending the report to the printer device " + Quoted(device) + " failed (" +
                     Reason(errno) + "). The report may not have been printed completely.");
  }
}

std::string ReportForPort(const std::filesystem::path& reportFile) {
  std::error_code ec;
  // Checked first, so a missing file gets the "not found" message instead of a read error.
  if (!std::filesystem::is_regular_file(reportFile, ec)) {
    throw PrintError("The report file " + Quoted(reportFile) +
                     " was not found; nothing was printed.");
  }
  // The device gets the report followed by one form-feed line.
  return ReadReportText(reportFile) + std::string(kFormFeedLine);
}

// Every error starts "The report was printed", since it runs only after a send that succeeded; the
// read error's own text is added.
void AddPortPageBreak(const std::filesystem::path& reportFile) {
  const std::string notAdded =
      "The report was printed, but the page break could not be added to the report file " +
      Quoted(reportFile);
  std::string text;
  try {
    text = ReadReportText(reportFile) + std::string(kFormFeedLine);
  } catch (const PrintError& e) {
    throw PrintError(notAdded + ". " + e.what());
  }
  // Appending in place could leave half the line on a full disk.
  AtomicReplaceOptions options;
  options.flush = false;  // a report is made again from the client file when lost
  if (const int err = ReplaceFileAtomically(reportFile, text, options))
    throw PrintError(notAdded + " (" + Reason(err) + "). The file was not changed.");
}

void PrintReportToPort(const std::filesystem::path& reportFile, const std::filesystem::path& device,
                       PrintProgress& progress, std::chrono::milliseconds giveUp) {
  // The report file changes only after a send that succeeded, so a failed print leaves it as it
  // was.
  SendToPort(ReportForPort(reportFile), device, progress, giveUp);
  AddPortPageBreak(reportFile);
}

void PrintReportToPort(const std::filesystem::path& reportFile,
                       const std::filesystem::path& device) {
  // A fresh progress that is never cancelled.
  PrintProgress progress;
  PrintReportToPort(reportFile, device, progress);
}

// The same "temp<n>" names that NameLeftovers.cpp removes as numbered copies.
std::filesystem::path NumberedCopyName(const std::filesystem::path& folder, int n) {
  return folder / ("temp" + std::to_string(n));
}

// `to` is replaced whole with the text read from `from`, or left as it was when the write fails.
void CopyReportFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::string text = ReadReportText(from);
  AtomicReplaceOptions options;
  options.flush = false;  // copies of reports, made again from the client file when lost
  if (const int err = ReplaceFileAtomically(to, text, options)) {
    throw PrintError("The report file " + Quoted(from) + " could not be copied to " + Quoted(to) +
                     " (" + Reason(err) + ").");
  }
}

namespace {

// Removes every earlier print-run folder in `parent`, ignoring errors, then makes a new private
// folder with the prefix. A failure to create it becomes a PrintError.
PrivateFolder MakePrintRunFolder(const std::filesystem::path& parent) {
  // Only one program runs on an installation folder, so no other run's copies are there.
  std::error_code ec;
  // An error while listing the folder just ends the clearing, without an error.
  for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().rfind(kPrintRunPrefix, 0) == 0) {
      std::error_code ignored;
      std::filesystem::remove_all(it->path(), ignored);
    }
  }
  try {
    return PrivateFolder(parent, std::string(kPrintRunPrefix));
  } catch (const std::system_error& e) {
    throw PrintError(
        "The reports could not be prepared for printing: no folder for their copies "
        "could be made in " +
        Quoted(parent) + " (" + Reason(e.code().value()) + "). Nothing was printed.");
  }
}

}  // namespace

// The copies' folder is made beside the report file.
PrintRunFolder::PrintRunFolder(const std::filesystem::path& reportFile)
    : folder_(MakePrintRunFolder(reportFile.parent_path())) {}

// Pass one calls score for each client, numbered from 1, and saves the report file as copy n. Pass
// two copies each copy back into the report file and calls print, stopping at the first false.
// With three clients and a print failing on the second, it returns 1, and the report file holds
// copy 2. No clients gives 0. An exception from score or a copy ends the run at once.
int RunPrintPasses(const std::vector<int>& clients, const std::filesystem::path& reportFile,
                   const std::filesystem::path& copies,
                   const std::function<void(int n, int client)>& score,
                   const std::function<bool()>& print) {
  int n = 0;
  for (const int client : clients) {
    ++n;
    score(n, client);
    CopyReportFile(reportFile, NumberedCopyName(copies, n));
  }
  int printed = 0;
  for (int i = 1; i <= n; ++i) {
    CopyReportFile(NumberedCopyName(copies, i), reportFile);
    if (!print()) break;
    ++printed;
  }
  // The count of copies printed before the first failed print.
  return printed;
}

}  // namespace vlt
