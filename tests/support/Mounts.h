#pragma once
// Real mounts for the tests that need a full, read-only or vanishing disk. The first use moves
// the test program into a mount namespace of its own (so nothing it mounts is seen outside it,
// even after a crash); every mount is unmounted again by the object that made it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  std::filesystem::path target_;
};

// A way a small mounted disk refuses writes, how to end it, and the reason a message gives.
struct DiskFault {
  const char* what;
  std::function<void()> fault, mend;
  const char* reason;
};
// The disk filled up by a file "filler" (up to 256 KiB), and the disk remounted read-only.
inline std::vector<DiskFault> FullAndReadOnly(Mount& disk) {
  const std::filesystem::path filler = disk.target() / "filler";
  return {
      {"full",
       [filler] {
         std::ofstream out(filler, std::ios::binary);
         const std::string block(4096, 'f');
         for (int i = 0; i < 64 && out.write(block.data(), 4096); ++i) {
         }
       },
       [filler] { std::filesystem::remove(filler); }, "No space left on device"},
      {"read-only", [&disk] { ASSERT_TRUE(disk.SetReadOnly(true)); },
       [&disk] { ASSERT_TRUE(disk.SetReadOnly(false)); }, "Read-only file system"},
  };
}

}  // namespace vlt::test
