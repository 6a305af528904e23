#pragma once
// The permission bits of files as tests check them, under the umask an ordinary desktop user has.
#include <sys/stat.h>

#include <filesystem>

namespace vlt::test {

// The permission bits (07777) of the path itself, not of what a link points to; -1 when missing.
inline int ModeOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

// Sets the process's umask for one test (022 lets every new file be read by all, as most
// desktops set it) and puts the old one back.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask = 022) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

}  // namespace vlt::test
