/*
 * Finds entries by name the way a case-insensitive file system would. FoundName tries the exact
 * name first, and only then scans the folder for ASCII case-folded matches. FoundFile applies it
 * to a path's last component. FoundFileUnder walks a relative path one component at a time and
 * stops searching at the first component that is not found.
 */
#include "shell/FoundFile.h"

namespace fs = std::filesystem;

namespace vlt {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameNameAnyCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

std::optional<std::string> FoundName(const fs::path& folder, const std::string& name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  std::error_code ec;
  // symlink_status means a dangling link with the exact name still counts as present, so no scan
  // is made.
  if (fs::exists(fs::symlink_status(folder / name, ec))) return name;
  std::optional<std::string> best;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // If several entries match, the least in byte order wins. For example, "Q001.WAV" and
    // "q001.wav" both match "Q001.wav", and "Q001.WAV" is taken because 'Q' < 'q'.
    if (SameNameAnyCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  return best;
}

fs::path FoundFile(const fs::path& file) {
  const fs::path name = file.filename();
  if (name.empty()) return file;
  const std::optional<std::string> found = FoundName(file.parent_path(), name.string());
  if (!found || *found == name.string()) return file;
  return file.parent_path() / *found;
}

fs::path FoundFileUnder(const fs::path& root, const fs::path& relative) {
  fs::path at = root;
  bool lost = false;
  for (const fs::path& part : relative) {
    if (part.empty()) continue;
    // Nothing can be found under a folder that was not found, so later components are appended
    // without scanning. For example, with "a/b/c", if "A" exists but holds no "b", the result is
    // root/A/b/c.
    const std::optional<std::string> found = lost ? std::nullopt : FoundName(at, part.string());
    if (!found) lost = true;
    at /= found ? fs::path(*found) : part;
  }
  return at;
}

}  // namespace vlt
