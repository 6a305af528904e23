#pragma once
// Data disks are folders that each hold one client file (DATA201.VLT). The supervisor lists
// them, makes new ones beside the one in use and switches between them; FilePath in VLT.ini
// names the one in use.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/Clock.h"

namespace vlt {

struct ClientFileDamage;

struct Session;

inline constexpr const char* kDataFileName = "DATA201.VLT";

struct DataDisk {
  std::filesystem::path folder;
  std::int64_t clients = 0;  // records in its client file
  bool current = false;      // the data disk in use
};

// How many clients the client file in `folder` holds; nothing when the folder holds no client
// file (a plain file named DATA201.VLT, in any case).
std::optional<std::int64_t> DataDiskClients(const std::filesystem::path& folder);

// The data disks a supervisor is offered: the folder in use, the folders beside it and the
// folders in it, each only when it holds a client file; in the order of their paths. A folder
// that cannot be read is passed over.
std::vector<DataDisk> ListDataDisks(const std::filesystem::path& currentFolder);

// A new data disk in `parent`, named by `today` ("DATA-2026-12-13", then "-2", "-3", ... when
// the name is taken): an owner-only folder with an empty client file. Throws std::system_error
// naming the folder when it cannot be made; nothing is left half made.
std::filesystem::path MakeNewDataDisk(const std::filesystem::path& parent, const CivilDate& today);

// Whether the client file `dataFileName` is missing from a folder that is there: a data disk
// that start-up would fill with a new, empty client file. A dangling link counts as a file.
bool ClientFileMissingFromFolder(const std::filesystem::path& dataFileName);

// Takes back a data disk MakeNewDataDisk made and nothing used: the folder and its client file
// go only while the folder holds nothing but that file, still empty. Anything else stays.
void RemoveUnusedDataDisk(const std::filesystem::path& folder);

// The FilePath setting for `folder`: relative to the application folder when inside it, so the
// installation can move as a whole; else the absolute path.
std::string FilePathSetting(const std::filesystem::path& appFolder,
                            const std::filesystem::path& folder);

// Makes the data disk in `folder` the one in use: its client file is loaded into a new table,
// FilePath is written to VLT.ini, and only then does the session take both. Throws
// ClientFileError when the client file cannot be loaded (it is never made here); returns false
// with the reason in `whyNot` when VLT.ini could not be written. Either way the session keeps
// its data disk. The client file is found in any case of its name; what is wrong with its bytes
// goes to `damage` when given.
bool SwitchDataDisk(Session& session, const std::filesystem::path& folder, std::string* whyNot,
                    ClientFileDamage* damage = nullptr);

}  // namespace vlt
