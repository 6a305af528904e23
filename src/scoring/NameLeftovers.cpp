#include "scoring/NameLeftovers.h"

#include <algorithm>
#include <string_view>

#include "clients/ClientFile.h"
#include "scoring/ReportText.h"
#include "scoring/ScoreAndReport.h"
#include "shell/AtomicFile.h"

namespace fs = std::filesystem;

namespace vlt {
namespace {

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// temp<n>, the numbered copy of a print run as older versions left it beside REPORT.PRN.
bool IsNumberedCopy(std::string_view name) {
  return name.substr(0, 4) == "temp" && AllDigits(name.substr(4));
}

bool IsReportLeftover(const fs::directory_entry& e, const std::string& reportName) {
  const std::string name = e.path().filename().string();
  std::error_code ec;
  if (name.rfind(kPrintRunPrefix, 0) == 0) return e.is_directory(ec);
  if (!e.is_regular_file(ec)) return false;
  if (name == reportName || IsTemporaryNameFor(name, reportName) || IsNumberedCopy(name))
    return true;
  const auto dot = name.find('.');
  return dot != std::string::npos && IsNumberedCopy(name.substr(0, dot)) &&
         IsTemporaryNameFor(name, name.substr(0, dot));
}

void Remove(const fs::path& path, NameLeftovers& result) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec)
    result.notRemoved.push_back({path, ErrnoText(ec.value())});
  else
    result.removed.push_back(path);
}

std::string Shown(const fs::path& path, const fs::path& appFolder) {
  const fs::path relative = path.lexically_relative(appFolder);
  if (!relative.empty() && *relative.begin() != "..") return relative.string();
  return path.string();
}

}  // namespace

NameLeftovers RemoveNameLeftovers(const fs::path& appFolder, const fs::path& dataFileName) {
  NameLeftovers result;
  const std::string reportName = ReportFileName(appFolder).filename().string();
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(appFolder, ec), end; !ec && it != end; it.increment(ec))
    if (IsReportLeftover(*it, reportName)) found.push_back(it->path());
  if (ec) result.notRemoved.push_back({appFolder, ErrnoText(ec.value())});
  std::sort(found.begin(), found.end());

  const fs::path unfinishedSave = dataFileName.parent_path() / kSaveTempName;
  if (fs::is_regular_file(fs::symlink_status(unfinishedSave, ec))) found.push_back(unfinishedSave);

  for (const fs::path& path : found) Remove(path, result);
  return result;
}

std::string DescribeNameLeftovers(const NameLeftovers& leftovers, const fs::path& appFolder) {
  std::string text;
  if (leftovers.removed.empty()) {
    text = "No report or copy of a report with client names was left to remove.";
  } else {
    // A box shows a few names; an old installation may hold fifty copies.
    constexpr std::size_t kNamed = 8;
    const std::size_t count = leftovers.removed.size();
    const std::size_t named = count > kNamed ? kNamed - 1 : count;
    text = "These files, which held client names, were removed:";
    for (std::size_t i = 0; i < named; ++i)
      text += "\n    " + Shown(leftovers.removed[i], appFolder);
    if (named < count) text += "\n    and " + std::to_string(count - named) + " more";
  }
  if (!leftovers.notRemoved.empty()) {
    text += "\n\nThese still hold client names and could not be removed:";
    for (const auto& n : leftovers.notRemoved)
      text += "\n    " + Shown(n.path, appFolder) + ": " + n.reason;
    text += "\nRemove them yourself, or ask the computer's administrator.";
  }
  text += "\n\nReports saved as PDF files are not changed.";
  return text;
}

}  // namespace vlt
