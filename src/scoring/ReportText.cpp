#include "scoring/ReportText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "shell/AtomicFile.h"

namespace vlt {
namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// Writes all of `bytes`, riding out short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes, int* err) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool UnderDev(const std::filesystem::path& p) {
  const auto abs = p.lexically_normal().string();
  return abs.rfind("/dev/", 0) == 0;
}

}  // namespace

std::string ReadReportText(const std::filesystem::path& reportFile) {
  std::ifstream in(reportFile, std::ios::binary);
  if (!in) {
    throw PrintError("The report file " + Quoted(reportFile) + " cannot be read (" + Reason(errno) +
                     ").");
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw PrintError("The report file " + Quoted(reportFile) + " could not be read.");
  return text;
}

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
    start = end + (page[end] == '\r' && end + 1 < page.size() && page[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

void PrintReportToPort(const std::filesystem::path& reportFile,
                       const std::filesystem::path& device) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(reportFile, ec)) {
    throw PrintError("The report file " + Quoted(reportFile) +
                     " was not found; nothing was printed.");
  }
  if (device.empty()) {
    throw PrintError("No printer device is set. Name one under [Settings] PrintDevice in VLT.ini.");
  }

  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
  // A plain file may be made; a device that is not there must not become a file under /dev.
  if (!UnderDev(device)) flags |= O_CREAT | O_TRUNC;
  const int fd = ::open(device.c_str(), flags, 0644);
  if (fd < 0) {
    const int err = errno;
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

  std::string text;
  try {
    {
      std::ofstream out(reportFile, std::ios::binary | std::ios::app);
      out << kFormFeedLine;
      out.close();
      if (!out) {
        throw PrintError("The page break could not be added to the report file " +
                         Quoted(reportFile) + "; nothing was printed.");
      }
    }
    text = ReadReportText(reportFile);
  } catch (...) {
    ::close(fd);
    throw;
  }

  int err = 0;
  const bool written = WriteAll(fd, text, &err);
  if (::close(fd) != 0 && written) err = errno;
  if (!written || err != 0) {
    throw PrintError("Sending the report to the printer device " + Quoted(device) + " failed (" +
                     Reason(err) + "). The report may not have been printed completely.");
  }
}

std::filesystem::path NumberedCopyName(const std::filesystem::path& folder, int n) {
  return folder / ("temp" + std::to_string(n));
}

void CopyReportFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::string text = ReadReportText(from);
  AtomicReplaceOptions options;
  options.flush = false;  // copies of reports, made again from the client file when lost
  if (const int err = ReplaceFileAtomically(to, text, options)) {
    throw PrintError("The report file " + Quoted(from) + " could not be copied to " + Quoted(to) +
                     " (" + Reason(err) + ").");
  }
}

int RunPrintPasses(const std::vector<int>& clients, const std::filesystem::path& reportFile,
                   const std::function<void(int n, int client)>& score,
                   const std::function<bool()>& print) {
  const auto folder = reportFile.parent_path();
  int n = 0;
  for (const int client : clients) {
    ++n;
    score(n, client);
    CopyReportFile(reportFile, NumberedCopyName(folder, n));
  }
  int printed = 0;
  for (int i = 1; i <= n; ++i) {
    CopyReportFile(NumberedCopyName(folder, i), reportFile);
    if (!print()) break;
    ++printed;
  }
  return printed;
}

}  // namespace vlt
