#pragma once
// Client data is its owner's alone: what the program makes is owner-only (folders 0700, files
// 0600); what is already there keeps its mode, owner and group, so an installation shared on
// purpose through group rights keeps working.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vlt {

inline constexpr mode_t kPrivateFolderMode = 0700;
inline constexpr mode_t kPrivateFileMode = 0600;

// Makes the folder owner-only. True when it was made; false when it was already there (left as
// it is) or could not be made (then `ec` says why), as std::filesystem::create_directory.
bool MakePrivateFolder(const std::filesystem::path& folder, std::error_code& ec);
// The same for the folder and every missing folder above it.
bool MakePrivateFolders(const std::filesystem::path& folder, std::error_code& ec);

// Creates the file empty and owner-only when nothing of that name is there. True when it was
// made; false when something was there (left as it is) or it could not be made (`ec` says why).
bool CreatePrivateFile(const std::filesystem::path& file, std::error_code& ec);

// Copies `from` to the new owner-only file `to`, whole or not at all: the bytes go to a name of
// this process first, which takes the real name only when nothing has it yet. True when
// copied; false when `to` was already there (left as it is) or the copy failed (`ec` says why;
// nothing is left behind). `flush` puts the copy on the disk before it takes its name.
bool CopyToNewPrivateFile(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::error_code& ec, bool flush = false);

// Whether users outside the owner's group can read the file, or list or enter the folder.
bool OthersCanRead(const std::filesystem::path& path);

// What start-up says when others can read the installation folder or the client file (the
// modes are the user's to change, never the program's): one sentence with the command that
// keeps them to the user, or "" when others can read neither.
std::string OthersCanReadNote(const std::filesystem::path& folder,
                              const std::filesystem::path& dataFile);

// A folder of this run's own, owner-only, made under `parent` with a name that begins with
// `prefix`; removed with everything in it when the object goes.
class PrivateFolder {
 public:
  // Throws std::system_error naming the parent when the folder cannot be made.
  PrivateFolder(const std::filesystem::path& parent, const std::string& prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vlt
