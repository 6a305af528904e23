// Names found as a case-insensitive file system finds them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "shell/FoundFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;

TEST(FoundFile, NameInAnyCaseExactFirst) {
  const struct {
    std::vector<std::string> entries;  // the folder's files
    std::string wanted;
    std::optional<std::string> found;
  } cases[] = {
      {{"VLTB.TXT"}, "VLTB.TXT", "VLTB.TXT"},
      {{"vltb.txt"}, "VLTB.TXT", "vltb.txt"},
      {{"Vlt32.mdb"}, "VLT32.MDB", "Vlt32.mdb"},
      {{"Q001.WAV"}, "q001.wav", "Q001.WAV"},
      {{"DATA201.vlt", "data201.vlt"}, "DATA201.VLT", "DATA201.vlt"},  // none exact: least bytes
      {{"data201.vlt", "DATA201.vlt"}, "DATA201.VLT", "DATA201.vlt"},  // whatever the order made
      {{"vltb.txt", "VLTB.TXT", "Vltb.Txt"}, "VLTB.TXT", "VLTB.TXT"},  // the exact one wins
      {{"vltb.txt", "VLTB.TXT"}, "vltb.txt", "vltb.txt"},
      {{"VLTB.TXT"}, "VLTB.TX", std::nullopt},
      {{"VLTB.TXT.bak"}, "VLTB.TXT", std::nullopt},
      {{"VLTB_TXT"}, "VLTB.TXT", std::nullopt},
      {{}, "VLTB.TXT", std::nullopt},
      // Only ASCII letters fold: a byte above 127 must match as it is.
      {{"\xC9T\xC9.wav"}, "\xE9t\xE9.wav", std::nullopt},
      {{"\xC9T\xC9.wav"}, "\xC9t\xC9.WAV", "\xC9T\xC9.wav"},
      {{"x"}, "..", std::nullopt},
      {{"x"}, "", std::nullopt},
  };
  for (const auto& c : cases) {
    const test::TempDir dir;
    for (const std::string& e : c.entries) test::WriteFileBytes(dir.path() / e, e);
    EXPECT_EQ(FoundName(dir.path(), c.wanted), c.found) << c.wanted;
    // The whole path: found, or the path looked for when nothing matches.
    EXPECT_EQ(FoundFile(dir.path() / c.wanted),
              c.found ? dir.path() / *c.found : dir.path() / c.wanted)
        << c.wanted;
  }
}

TEST(FoundFile, FolderAndFileAlongAPath) {
  const test::TempDir dir;
  fs::create_directories(dir.path() / "VLTTEST/Sound/ENGLISH");
  test::WriteFileBytes(dir.path() / "VLTTEST/Sound/ENGLISH/Q001.WAV", "x");
  fs::create_directories(dir.path() / "vlttest/sound/Spanish");
  const fs::path english = fs::path("vlttest/sound/English/q001.wav");
  // "vlttest" is there exactly, but its English folder is only in VLTTEST.
  EXPECT_EQ(FoundFileUnder(dir.path(), english), dir.path() / "vlttest/sound/English/q001.wav");
  fs::remove_all(dir.path() / "vlttest");
  EXPECT_EQ(FoundFileUnder(dir.path(), english), dir.path() / "VLTTEST/Sound/ENGLISH/Q001.WAV");
  EXPECT_EQ(FoundFileUnder(dir.path(), "vlttest/sound/Spanish/Q001.WAV"),
            dir.path() / "VLTTEST/Sound/Spanish/Q001.WAV");
  EXPECT_EQ(FoundFileUnder(dir.path() / "missing", english),
            dir.path() / "missing/vlttest/sound/English/q001.wav");
}

TEST(FoundFile, UnreadableFolderFindsOnlyTheExactName) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  const test::TempDir dir;
  test::WriteFileBytes(dir.path() / "vltb.txt", "x");
  fs::permissions(dir.path(), fs::perms::owner_exec, fs::perm_options::replace);
  EXPECT_EQ(FoundName(dir.path(), "VLTB.TXT"), std::nullopt);
  EXPECT_EQ(FoundName(dir.path(), "vltb.txt"), "vltb.txt");
  fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::replace);
}

}  // namespace
}  // namespace vlt
