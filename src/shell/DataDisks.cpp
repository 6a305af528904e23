/*
 * Finds, makes, removes and switches to data disks, which are folders holding the client data
 * file. A folder counts when FoundFile finds that file there as a regular file, and its client
 * count is worked out from the file's length. ListDataDisks searches the current folder, its
 * siblings and its subfolders. MakeNewDataDisk creates a dated private folder holding an empty
 * data file, and RemoveUnusedDataDisk deletes such a folder only while that empty file is all it
 * holds. SwitchDataDisk loads the chosen file read-only, records its path in the ini file, and
 * only then changes the session.
 */
#include "shell/DataDisks.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "clients/ClientFile.h"
#include "clients/ClientFileCheck.h"
#include "shell/FoundFile.h"
#include "shell/IniFile.h"
#include "shell/PrivateFiles.h"
#include "shell/Session.h"

namespace fs = std::filesystem;

namespace vlt {

// Returns nullopt when there is no regular data file or its size cannot be read; otherwise the
// size is turned into a record count.
std::optional<std::int64_t> DataDiskClients(const fs::path& folder) {
  std::error_code ec;
  const fs::path file = FoundFile(folder / kDataFileName);
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  const auto size = fs::file_size(file, ec);
  if (ec) return std::nullopt;
  return RecordCountForLength(static_cast<std::int64_t>(size));
}

namespace {

// The folders in `folder` (a link to a folder, say to a mounted disk, counts); none when it
// cannot be read.
std::vector<fs::path> FoldersIn(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  // A read error ends the loop without throwing; an entry whose kind cannot be read is skipped.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind)) found.push_back(it->path());
  }
  return found;
}

}  // namespace

std::vector<DataDisk> ListDataDisks(const fs::path& currentFolder) {
  const fs::path current = currentFolder.lexically_normal();
  // A trailing slash leaves the filename empty: "/data/disk1/" gives here = "/data/disk1".
  const fs::path here = current.has_filename() ? current : current.parent_path();
  std::vector<fs::path> candidates{here};
  for (const auto& f : FoldersIn(here.parent_path())) candidates.push_back(f.lexically_normal());
  for (const auto& f : FoldersIn(here)) candidates.push_back(f.lexically_normal());
  // Sorting and then unique drop repeats, such as here showing up again among its parent's
  // folders.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  std::vector<DataDisk> disks;
  for (const auto& folder : candidates) {
    if (const auto clients = DataDiskClients(folder))
      disks.push_back({folder, *clients, folder == here});
  }
  return disks;
}

fs::path MakeNewDataDisk(const fs::path& parent, const CivilDate& today) {
  char date[64];
  // The first try is "DATA-yyyy-mm-dd", the second adds "-2", the third "-3", and so on up to
  // "-999".
  std::snprintf(date, sizeof date, "DATA-%04d-%02d-%02d", today.year, today.month, today.day);
  for (int n = 1; n < 1000; ++n) {
    std::string name = date;
    if (n > 1) name.append("-").append(std::to_string(n));
    fs::path folder = parent / name;
    std::error_code ec;
    if (!MakePrivateFolder(folder, ec)) {
      if (ec) throw std::system_error(ec, "Cannot make the folder " + folder.string());
      continue;  // the name is taken
    }
    if (!CreatePrivateFile(folder / kDataFileName, ec)) {
      // A failure with no error code is reported as file_exists. The new folder is removed so that
      // no disk folder without a data file is left behind.
      if (!ec) ec = std::make_error_code(std::errc::file_exists);
      std::error_code ignored;
      fs::remove(folder, ignored);
      throw std::system_error(ec, "Cannot make the client file in " + folder.string());
    }
    return folder;
  }
  throw std::system_error(
      std::make_error_code(std::errc::file_exists),
      "Every name for a new data disk of this day is taken in " + parent.string());
}

bool ClientFileMissingFromFolder(const fs::path& dataFileName) {
  std::error_code ec;
  // symlink_status means even a broken link counts as present, so this is true only when nothing
  // at all has that name but its folder exists.
  return !fs::exists(fs::symlink_status(dataFileName, ec)) &&
         fs::is_directory(dataFileName.parent_path(), ec);
}

void RemoveUnusedDataDisk(const fs::path& folder) {
  std::error_code ec;
  const fs::path file = folder / kDataFileName;
  int entries = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++entries;
  // The folder is left alone unless its only entry is the data file, which must be a regular file
  // (not a link) and empty.
  if (ec || entries != 1 || !fs::is_regular_file(fs::symlink_status(file, ec)) ||
      fs::file_size(file, ec) != 0 || ec)
    return;
  if (fs::remove(file, ec)) fs::remove(folder, ec);
}

std::string FilePathSetting(const fs::path& appFolder, const fs::path& folder) {
  const fs::path app = appFolder.lexically_normal();
  fs::path target = folder.lexically_normal();
  // The trailing slash is dropped, but a bare root such as "/" is kept as it is.
  if (!target.has_filename() && target.has_relative_path()) target = target.parent_path();
  const fs::path relative = target.lexically_relative(app);
  // The path is kept relative only inside appFolder: with app "/opt/v", "/opt/v/D" gives "D",
  // while "/media/s" gives "../../media/s" and is stored as the full path. A folder equal to
  // appFolder, which gives ".", is also stored in full.
  if (!relative.empty() && *relative.begin() != ".." && relative != ".")
    return relative.generic_string();
  return target.string();
}

bool SwitchDataDisk(Session& session, const fs::path& folder, std::string* whyNot,
                    ClientFileDamage* damage) {
  const std::string setting = FilePathSetting(session.install.AppFolder, folder);
  const fs::path dataFile =
      FoundFile(ResolveAppPath(session.install.AppFolder, setting + "/" + kDataFileName));
  ClientStore loaded;
  ClientFileDamage found;
  loaded.Load(dataFile, ClientFileAccess::ReadOnly, &found);
  // If the ini file cannot be written, the function returns false with the session unchanged, even
  // though the file was already loaded.
  if (!WriteProfileString(session.install.IniFile, "Path", "FilePath", setting, whyNot))
    return false;
  session.install.FilePath = setting;
  session.install.DataFileName = dataFile;
  session.clients = loaded;
  if (damage) *damage = found;
  return true;
}

}  // namespace vlt
