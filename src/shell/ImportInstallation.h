#pragma once
// Bringing an installation from its old machine: the installation files and the data disks are
// found whatever the case of their names, checked the way the program will use them, and
// copied into a new installation folder whose VLT.ini names the new places. Nothing is brought
// half: everything goes to a temporary folder beside the new one, which takes its name at the
// end. The old folder is only read.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/OldPlatformPath.h"  // IsOldPlatformPath, which the import rewrites

namespace vlt {

struct ImportOptions {
  std::filesystem::path oldFolder;  // the old installation: VLT.ini, VLTB.TXT, ... in any case
  // Each is copied into its own folder (disk1, disk2, ...); the first becomes the current data
  // disk. Empty: the folder FilePath names, when it lies inside oldFolder.
  std::vector<std::filesystem::path> dataDisks;
  std::filesystem::path appFolder;  // the new installation folder; made when missing
  // The packaged template a per-user folder is made from: a folder holding only an untouched
  // copy of it (a first start's demonstration installation) is moved aside instead of refused.
  std::optional<std::filesystem::path> templateFolder;
};

struct ImportOutcome {
  bool brought = false;  // false: nothing was made or changed anywhere
  std::string report;    // plain lines, each ending in "\n"; kept as IMPORT.TXT when brought
  std::filesystem::path movedAside;  // where the demonstration installation went, if it did
};

inline constexpr const char* kImportReportName = "IMPORT.TXT";

// Does the whole import. Never throws for a problem with the files: each is a line of the
// report, and a missing or unreadable required file, a file the program could not use, a
// data disk that is not whole records, or a folder that cannot take the import leaves
// `brought` false.
ImportOutcome ImportInstallation(const ImportOptions& options);

// Whether `folder` holds nothing but an untouched copy of `templateFolder`: every file equal to
// the template's, except VLT.ini (settings only) and an empty client file.
bool IsUntouchedCopyOfTemplate(const std::filesystem::path& folder,
                               const std::filesystem::path& templateFolder);

}  // namespace vlt
