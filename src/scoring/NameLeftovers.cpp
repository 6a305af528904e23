/*
 * Finds files that may hold client names and clears them. ClearNameLeftovers gathers two lists.
 * From the application folder it takes the report, its temporary and numbered copies and print-run
 * folders. From the client file's folder it takes the save and progress temporaries and every
 * progress file. Both lists are sorted; the first is removed with remove_all, then each progress
 * file is parsed and rewritten with the name deleted. Every outcome goes into one NameLeftovers,
 * as removed, rewritten, or notCleared with a reason. DescribeNameLeftovers turns that result into
 * the text of the closing box.
 */
#include "scoring/NameLeftovers.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "clients/ClientFile.h"
#include "clients/NameScrambler.h"
#include "scoring/ReportText.h"
#include "scoring/ScoreAndReport.h"
#include "shell/AtomicFile.h"
#include "testing/TestProgress.h"

namespace fs = std::filesystem;

namespace vlt {
namespace {

// An empty string is not all digits, so "temp" alone is no numbered copy.
bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// temp<n>, the numbered copy of a print run as older versions left it beside REPORT.PRN.
bool IsNumberedCopy(std::string_view name) {
  // substr stays in range for short names: "temp12" matches, "temp" and "tempx" do not.
  return name.substr(0, 4) == "temp" && AllDigits(name.substr(4));
}

bool IsReportLeftover(const fs::directory_entry& e, const std::string& reportName) {
  const std::string name = e.path().filename().string();
  std::error_code ec;
  // A name with the print-run prefix counts only as a directory; a file with that prefix is kept.
  // When the check fails, is_directory answers false.
  if (name.rfind(kPrintRunPrefix, 0) == 0) return e.is_directory(ec);
  if (!e.is_regular_file(ec)) return false;
  if (name == reportName || IsTemporaryNameFor(name, reportName) || IsNumberedCopy(name))
    return true;
  // For a name with a dot, the part before the first dot must be a numbered copy, and the whole
  // name must be a temporary name for it; this is the cut-off write of a copy such as "temp3".
  const auto dot = name.find('.');
  return dot != std::string::npos && IsNumberedCopy(name.substr(0, dot)) &&
         IsTemporaryNameFor(name, name.substr(0, dot));
}

// remove_all takes files and whole folders alike; on error the path goes to notCleared with the
// errno text, never to removed.
void Remove(const fs::path& path, NameLeftovers& result) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec)
    result.notCleared.push_back({path, ErrnoText(ec.value())});
  else
    result.removed.push_back(path);
}

// PROGRESS.VLT, and PROGRESS.001 … PROGRESS.999 set aside.
bool IsProgressFile(std::string_view name) {
  const std::string_view base = kProgressFileName;
  if (name == base) return true;
  // For "PROGRESS.VLT" the stem is "PROGRESS.", 9 characters, so a match is 12 characters ending
  // in three digits, such as "PROGRESS.042".
  const std::string_view stem = base.substr(0, base.find('.') + 1);
  return name.size() == stem.size() + 3 && name.substr(0, stem.size()) == stem &&
         AllDigits(name.substr(stem.size()));
}

// The stored record a test in progress corrects, or that it became when its save finished and
// the file outlived it: it takes that record's deleted name, so it is still known for it.
const ClientRecord* StoredRecordOf(const TestProgress& p, const ClientTable& clients) {
  // A stored client is found by its slot; a slot past ClientCount gives no record.
  if (p.storedClient) return p.slot <= clients.ClientCount ? &clients.Clients[p.slot] : nullptr;
  // Records added after the test started are candidates. Each is compared with the progress copy
  // in full, except for the name and its deleted flag, which are the fields Delete Names changed
  // in the stored copy.
  for (int n = p.clientsAtStart + 1; n <= clients.ClientCount; ++n) {
    ClientRecord named = clients.Clients[n];
    std::memcpy(named.Name, p.record.Name, sizeof named.Name);
    named.NameDeleted[0] = p.record.NameDeleted[0];
    if (std::memcmp(&named, &p.record, sizeof named) == 0) return &clients.Clients[n];
  }
  return nullptr;
}

// The test in progress keeps every answer; only its name goes, as in the client file.
void DeleteNameInProgress(const fs::path& path, const ClientTable& clients, NameLeftovers& result) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A stream that stopped without reaching the end of file means a read error, not a short file.
  if (!in.good() && !in.eof()) {
    result.notCleared.push_back({path, "it cannot be read"});
    return;
  }
  ProgressReading reading = ParseProgress(bytes);
  if (!reading.progress) {
    result.notCleared.push_back(
        {path, "it is not a whole test in progress (" + reading.problem + ")"});
    return;
  }
  ClientRecord& record = reading.progress->record;
  // A name already deleted, or any flag other than '0', leaves the file untouched and unlisted.
  if (record.NameDeleted[0] != '0') return;
  const ClientRecord* stored = StoredRecordOf(*reading.progress, clients);
  // When the stored record's name is already deleted, its scrambled name is copied, so the test
  // and the client file agree; otherwise the name is scrambled here.
  if (stored && stored->NameDeleted[0] == '1') {
    std::memcpy(record.Name, stored->Name, sizeof record.Name);
  } else {
    // The whole fixed-width field is scrambled, padding included.
    const std::string scrambled = ScrambleName(std::string_view(record.Name, sizeof record.Name));
    std::memcpy(record.Name, scrambled.data(), sizeof record.Name);
  }
  record.NameDeleted[0] = '1';
  // An atomic replace means a cut-off write leaves the old file whole; it is then listed as not
  // cleared.
  if (const int err = ReplaceFileAtomically(path, EncodeProgress(*reading.progress)))
    result.notCleared.push_back({path, ErrnoText(err)});
  else
    result.rewritten.push_back(path);
}

// With appFolder /opt/vlt, /opt/vlt/REPORT.PRN shows as "REPORT.PRN". A path outside it, whose
// relative form starts with "..", shows in full.
std::string Shown(const fs::path& path, const fs::path& appFolder) {
  const fs::path relative = path.lexically_relative(appFolder);
  if (!relative.empty() && *relative.begin() != "..") return relative.string();
  return path.string();
}

}  // namespace

NameLeftovers ClearNameLeftovers(const fs::path& appFolder, const fs::path& dataFileName,
                                 const ClientTable& clients) {
  NameLeftovers result;
  const std::string reportName = ReportFileName(appFolder).filename().string();
  std::vector<fs::path> found;
  std::error_code ec;
  // Iteration stops at the first error. Entries found so far are still handled, and the folder is
  // listed with the error.
  for (fs::directory_iterator it(appFolder, ec), end; !ec && it != end; it.increment(ec))
    if (IsReportLeftover(*it, reportName)) found.push_back(it->path());
  if (ec) result.notCleared.push_back({appFolder, ErrnoText(ec.value())});

  const fs::path dataFolder = dataFileName.parent_path();
  std::vector<fs::path> progress;
  for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    // is_regular_file follows links, so is_symlink is checked as well, to leave links alone.
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    if (name == kSaveTempName || name == kProgressTempName) found.push_back(it->path());
    if (IsProgressFile(name)) progress.push_back(it->path());
  }
  if (ec) result.notCleared.push_back({dataFolder, ErrnoText(ec.value())});

  // Sorting gives a fixed order of work and of the lines in the box.
  std::sort(found.begin(), found.end());
  for (const fs::path& path : found) Remove(path, result);
  std::sort(progress.begin(), progress.end());
  for (const fs::path& path : progress) DeleteNameInProgress(path, clients, result);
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
    // Eight removed files are all listed. Nine list seven, then "and 2 more", so the list never
    // passes eight lines.
    const std::size_t named = count > kNamed ? kNamed - 1 : count;
    text = "These files, which held client names, were removed:";
    for (std::size_t i = 0; i < named; ++i)
      text += "\n    " + Shown(leftovers.removed[i], appFolder);
    if (named < count) text += "\n    and " + std::to_string(count - named) + " more";
  }
  if (!leftovers.rewritten.empty()) {
    text += "\n\nThe name was deleted in these tests in progress, which keep their answers:";
    // Rewritten and not-cleared files are listed in full, however many.
    for (const fs::path& path : leftovers.rewritten) text += "\n    " + Shown(path, appFolder);
  }
  if (!leftovers.notCleared.empty()) {
    text += "\n\nThese may still hold client names and could not be cleared:";
    for (const auto& n : leftovers.notCleared)
      text += "\n    " + Shown(n.path, appFolder) + ": " + n.reason;
    text += "\nRemove them yourself, or ask the computer's administrator.";
  }
  // This line ends every box.
  text += "\n\nReports saved as PDF files are not changed.";
  return text;
}

}  // namespace vlt
