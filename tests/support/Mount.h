#pragma once
// Real mounts for the tests and benchmarks that need a full, read-only, vanishing or ext4 disk.
// The first use moves the program into a mount namespace of its own (so nothing it mounts is
// seen outside it, even after a crash); every mount is unmounted again by the object that made
// it.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace vlt::test {

// Why mounting is not possible here, or nothing when it is.
inline std::optional<std::string> MountingRefused() {
  static const std::optional<std::string> refused = []() -> std::optional<std::string> {
    if (::unshare(CLONE_NEWNS) != 0)
      return std::string("cannot make a private mount namespace (") + std::strerror(errno) +
             "); these tests mount file systems and run as root in CI";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("cannot make the mounts private (") + std::strerror(errno) + ")";
    return std::nullopt;
  }();
  return refused;
}

// One mount at `target`, unmounted when the object goes (lazily, should a process still use it).
class Mount {
 public:
  // A tmpfs of `size` (e.g. "64k").
  static std::optional<Mount> Tmpfs(const std::filesystem::path& target, const std::string& size) {
    if (::mount("tmpfs", target.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
      return std::nullopt;
    return Mount(target);
  }
  // A fresh ext4 file system of `megabytes` in the file `image`, on a loop device that goes when
  // the mount does. Nothing when mkfs.ext4 or the loop device is not to be had.
  static std::optional<Mount> Ext4Image(const std::filesystem::path& image,
                                        const std::filesystem::path& target, int megabytes) {
    const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(megabytes) << 20) == 0;
    if (fd >= 0) ::close(fd);
    if (!sized) return std::nullopt;
    if (!Run({"mkfs.ext4", "-q", "-F", image.string()}) ||
        !Run({"mount", "-t", "ext4", "-o", "loop", image.string(), target.string()}))
      return std::nullopt;
    return Mount(target);
  }
  // `source` seen again at `target`.
  static std::optional<Mount> Bind(const std::filesystem::path& source,
                                   const std::filesystem::path& target) {
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return std::nullopt;
    return Mount(target);
  }

  Mount(Mount&& other) noexcept : target_(std::move(other.target_)) { other.target_.clear(); }
  Mount& operator=(Mount&& other) noexcept {
    Unmount();
    target_ = std::move(other.target_);
    other.target_.clear();
    return *this;
  }
  ~Mount() { Unmount(); }

  // Makes the mount read-only, or writable again; false when refused.
  bool SetReadOnly(bool readOnly, bool bind = false) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0) | (bind ? MS_BIND : 0);
    return ::mount(nullptr, target_.c_str(), nullptr, flags, nullptr) == 0;
  }
  // Takes the disk away now, as pulling it out would; false when it was not mounted.
  bool Unmount() {
    if (target_.empty()) return false;
    const bool done = ::umount2(target_.c_str(), MNT_DETACH) == 0;
    target_.clear();
    return done;
  }
  const std::filesystem::path& target() const { return target_; }

 private:
  explicit Mount(std::filesystem::path target) : target_(std::move(target)) {}
  // Runs a command found on the PATH, quietly; whether it succeeded.
  static bool Run(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    return err == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
  }
  std::filesystem::path target_;
};

}  // namespace vlt::test
