// Replacing a file through a temporary file of a name unique to this process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "shell/AtomicFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The temporary names this process tries first are taken: files left by saves that were cut
// off, and a folder. The save takes the next free name and leaves those alone.
TEST(AtomicFile, TemporaryNamesAlreadyTakenAreSkippedAndLeftAlone) {
  test::TempDir dir;
  const fs::path file = dir.path() / "REPORT.PRN";
  WriteFileBytes(file, "old");
  const std::string prefix = "REPORT.PRN." + std::to_string(::getpid()) + "-";
  WriteFileBytes(dir.path() / (prefix + "0"), "left by a cut-off save");
  WriteFileBytes(dir.path() / (prefix + "1"), "another");
  fs::create_directory(dir.path() / (prefix + "2"));

  for (const char* bytes : {"new", "newer"}) {
    ASSERT_EQ(ReplaceFileAtomically(file, bytes), 0) << bytes;
    EXPECT_EQ(ReadFileBytes(file), bytes);
  }
  EXPECT_EQ(ReadFileBytes(dir.path() / (prefix + "0")), "left by a cut-off save");
  EXPECT_EQ(ReadFileBytes(dir.path() / (prefix + "1")), "another");
  EXPECT_TRUE(fs::is_directory(dir.path() / (prefix + "2")));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 4) << "a temporary file was left behind";
}

}  // namespace
}  // namespace vlt
