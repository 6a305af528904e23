#pragma once
// Replacing a whole file so that readers, a crash or a full disk only ever see the old file or
// the complete new one: the bytes go to a temporary file beside it, which is renamed over it.
#include <filesystem>
#include <string>
#include <string_view>

namespace vlt {

// The folder holding a file, opened once, so that every later step works in that very folder
// even when the path comes to lead elsewhere (a disk pulled out leaves its mount folder behind).
// A symbolic link at the file is followed: the link stays and its target is what changes.
class FileInFolder {
 public:
  explicit FileInFolder(const std::filesystem::path& file);
  ~FileInFolder();
  FileInFolder(const FileInFolder&) = delete;
  FileInFolder& operator=(const FileInFolder&) = delete;

  int error() const { return error_; }  // errno when the folder could not be opened, else 0
  int folder() const { return folder_; }
  const std::string& name() const { return name_; }  // the file's name within the folder

 private:
  int folder_ = -1;
  int error_ = 0;
  std::string name_;
};

struct AtomicReplaceOptions {
  // The temporary file's name in the target's folder. Empty: a name unique to this process.
  // A fixed name must differ from the target even when cut to 8.3 (FAT without long names).
  std::string tempName;
  // Fail with EPERM when the new file cannot get the old one's owner, group and permission
  // bits (instead of quietly becoming the writer's file). Otherwise only the bits are kept.
  bool requireSameOwner = false;
  // Flush the new file to the disk before the rename, and the folder after it. Without, a file
  // lost in a crash must be one that can be made again.
  bool flush = true;
  // A file in the same folder whose permission bits (and owner and group, where allowed) the
  // file takes at every write. It must be there: without it nothing is written (ENOENT), so a
  // disk pulled out never gets a new file in the mount folder it leaves behind.
  std::string modelName;
};

// Replaces the file (or creates it) with exactly `bytes`. Returns 0, or the errno of the step
// that failed; then the file is as it was and the temporary file is gone.
int ReplaceFileAtomically(const FileInFolder& file, std::string_view bytes,
                          const AtomicReplaceOptions& options = {});
int ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                          const AtomicReplaceOptions& options = {});

// The reason for an errno as one short text ("No space left on device").
std::string ErrnoText(int err);

// The reason `file` could not be opened or replaced, naming a path of the wrong kind: "it is a
// folder, not a file", or "/media/stick is a file, not a folder"; else as ErrnoText.
std::string PathErrorText(int err, const std::filesystem::path& file);

}  // namespace vlt
