#pragma once
// A temporary folder for one test, removed with everything in it when the test ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace vlt::test {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/vlt-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vlt::test
