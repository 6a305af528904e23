#pragma once
// Ways a small mounted disk refuses writes, for the tests of saving; the mounts are Mount.h's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Mount.h"

namespace vlt::test {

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
