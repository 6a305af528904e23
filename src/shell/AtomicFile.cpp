#include "shell/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vlt {
namespace {

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;

int CreateTemp(int folder, const std::string& name, const std::string& fixedName,
               std::string& temp) {
  if (!fixedName.empty()) {
    temp = fixedName;
    int fd = ::openat(folder, temp.c_str(), kCreateFlags, 0666);
    struct stat st {};
    // Left behind by a save that was cut off; a folder or link of that name is not ours.
    if (fd < 0 && errno == EEXIST &&
        ::fstatat(folder, temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        ::unlinkat(folder, temp.c_str(), 0) == 0)
      fd = ::openat(folder, temp.c_str(), kCreateFlags, 0666);
    return fd;
  }
  // O_EXCL makes each name ours alone; a name taken, say by a save cut off earlier, takes the next.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const int fd = ::openat(folder, temp.c_str(), kCreateFlags, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Gives the new file the old one's permission bits, and its owner and group where allowed.
int TakeOver(int fd, const struct stat& old, bool requireSameOwner) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0 && requireSameOwner)
    return errno;
  if ((now.st_mode & 07777) != (old.st_mode & 07777) && ::fchmod(fd, old.st_mode & 07777) != 0 &&
      requireSameOwner)
    return errno;
  return 0;
}

}  // namespace

FileInFolder::FileInFolder(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  std::error_code ec;
  if (std::filesystem::is_symlink(file, ec)) {
    target = std::filesystem::weakly_canonical(file, ec);
    if (ec) {
      error_ = ec.value();
      return;
    }
  }
  name_ = target.filename().string();
  std::filesystem::path parent = target.parent_path();
  if (parent.empty()) parent = ".";
  folder_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) error_ = errno;
}

FileInFolder::~FileInFolder() {
  if (folder_ >= 0) ::close(folder_);
}

int ReplaceFileAtomically(const FileInFolder& file, std::string_view bytes,
                          const AtomicReplaceOptions& options) {
  if (file.error() != 0) return file.error();
  const int folder = file.folder();
  const char* name = file.name().c_str();
  struct stat old {};
  const bool exists = ::fstatat(folder, name, &old, 0) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  struct stat model {};
  if (!options.modelName.empty()) {
    if (::fstatat(folder, options.modelName.c_str(), &model, 0) != 0) return errno;
    if (!S_ISREG(model.st_mode)) return ENOENT;
  }

  std::string temp;
  const int fd = CreateTemp(folder, file.name(), options.tempName, temp);
  if (fd < 0) return errno;
  int err = 0;
  if (!options.modelName.empty())
    err = TakeOver(fd, model, options.requireSameOwner);
  else if (exists)
    err = TakeOver(fd, old, options.requireSameOwner);
  if (err == 0 && !WriteAll(fd, bytes)) err = errno;
  if (err == 0 && options.flush && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && !options.flush && exists) {
    // Swapping the two files and removing the old one spares ext4 writing the new file out at
    // once, as it does when a rename replaces a file; file systems that cannot swap rename.
    if (::renameat2(folder, temp.c_str(), folder, name, RENAME_EXCHANGE) == 0) {
      ::unlinkat(folder, temp.c_str(), 0);
      return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) err = errno;
  }
  if (err == 0 && ::renameat(folder, temp.c_str(), folder, name) != 0) err = errno;
  if (err != 0) {
    ::unlinkat(folder, temp.c_str(), 0);
    return err;
  }
  // The new file is in place for every reader now; a folder that cannot be flushed (some file
  // systems refuse fsync on folders) does not undo that.
  if (options.flush) ::fsync(folder);
  return 0;
}

int ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                          const AtomicReplaceOptions& options) {
  return ReplaceFileAtomically(FileInFolder(file), bytes, options);
}

std::string ErrnoText(int err) { return std::system_category().message(err); }

std::string PathErrorText(int err, const std::filesystem::path& file) {
  if (err == EISDIR) return "it is a folder, not a file";
  std::error_code ec;
  if (err == ENXIO && std::filesystem::exists(file, ec) &&
      !std::filesystem::is_regular_file(file, ec))
    return "it is not a plain file";
  if (err == ENOTDIR) {
    // The last path part that exists but is no folder is the one in the way.
    for (auto p = file.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
      const auto status = std::filesystem::status(p, ec);
      if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return p.string() + " is a file, not a folder";
    }
  }
  return ErrnoText(err);
}

}  // namespace vlt
