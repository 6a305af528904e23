// What the program makes is owner-only; what is already there keeps its mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "shell/AtomicFile.h"
#include "shell/PrivateFiles.h"
#include "support/FileBytes.h"
#include "support/FileModes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ModeOf;
using test::ReadFileBytes;
using test::WriteFileBytes;

// MakePrivateFolders returns true only when it made something: a second call on the same path
// gives false with ec clear, so a folder already there is not an error. A level that already
// exists (shared, 0750) keeps its mode, while each level it creates gets 0700.
TEST(PrivateFiles, NewFoldersAreOwnerOnlyAndFoldersThereKeepTheirMode) {
  test::ScopedUmask umask;
  test::TempDir dir;
  fs::create_directory(dir.path() / "shared");
  ::chmod((dir.path() / "shared").c_str(), 0750);

  std::error_code ec;
  EXPECT_TRUE(MakePrivateFolders(dir.path() / "shared/a/b", ec));
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_EQ(ModeOf(dir.path() / "shared"), 0750);
  EXPECT_EQ(ModeOf(dir.path() / "shared/a"), 0700);
  EXPECT_EQ(ModeOf(dir.path() / "shared/a/b"), 0700);
  EXPECT_FALSE(MakePrivateFolders(dir.path() / "shared/a/b", ec));
  EXPECT_FALSE(ec);

  EXPECT_TRUE(MakePrivateFolder(dir.path() / "c", ec));
  EXPECT_EQ(ModeOf(dir.path() / "c"), 0700);
  // On a folder already there, MakePrivateFolder also answers false with no error, and it leaves
  // the mode alone.
  EXPECT_FALSE(MakePrivateFolder(dir.path() / "shared", ec));
  EXPECT_FALSE(ec);
  EXPECT_EQ(ModeOf(dir.path() / "shared"), 0750);

  // A file where the folder belongs is an error, not a folder already there.
  WriteFileBytes(dir.path() / "file", "x");
  EXPECT_FALSE(MakePrivateFolder(dir.path() / "file", ec));
  EXPECT_EQ(ec, std::errc::not_a_directory);
  // Making folders below a regular file fails with some error, though the test does not fix which
  // one.
  EXPECT_FALSE(MakePrivateFolders(dir.path() / "file/below", ec));
  EXPECT_TRUE(ec);
}

// CreatePrivateFile makes a new file with mode 0600. A file already there gives false with ec
// clear, and its mode and bytes stay unchanged, so the file is neither truncated nor re-moded. It
// does not create a missing parent folder.
TEST(PrivateFiles, NewFilesAreOwnerOnlyAndFilesThereKeepTheirModeAndBytes) {
  test::ScopedUmask umask;
  test::TempDir dir;
  std::error_code ec;
  EXPECT_TRUE(CreatePrivateFile(dir.path() / "new.pdf", ec));
  EXPECT_EQ(ModeOf(dir.path() / "new.pdf"), 0600);

  WriteFileBytes(dir.path() / "there.pdf", "kept");
  ::chmod((dir.path() / "there.pdf").c_str(), 0640);
  EXPECT_FALSE(CreatePrivateFile(dir.path() / "there.pdf", ec));
  EXPECT_FALSE(ec);
  EXPECT_EQ(ModeOf(dir.path() / "there.pdf"), 0640);
  EXPECT_EQ(ReadFileBytes(dir.path() / "there.pdf"), "kept");

  EXPECT_FALSE(CreatePrivateFile(dir.path() / "nowhere/new.pdf", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST(PrivateFiles, ReplacedFilesKeepTheirModeAndNewOnesAreOwnerOnly) {
  test::ScopedUmask umask;
  test::TempDir dir;
  // ReplaceFileAtomically answers 0 on success. The first write creates the file with mode 0600,
  // and a later replacement takes on the mode the old file had (0640).
  ASSERT_EQ(ReplaceFileAtomically(dir.path() / "REPORT.PRN", "first"), 0);
  EXPECT_EQ(ModeOf(dir.path() / "REPORT.PRN"), 0600);

  // Shared on purpose through the group: a new report keeps it so.
  ::chmod((dir.path() / "REPORT.PRN").c_str(), 0640);
  ASSERT_EQ(ReplaceFileAtomically(dir.path() / "REPORT.PRN", "second"), 0);
  EXPECT_EQ(ModeOf(dir.path() / "REPORT.PRN"), 0640);
  EXPECT_EQ(ReadFileBytes(dir.path() / "REPORT.PRN"), "second");
}

TEST(PrivateFiles, CopiesAreOwnerOnlyWholeAndNeverReplaceAFile) {
  test::ScopedUmask umask;
  test::TempDir dir;
  // 200000 bytes is meant to be larger than one copy buffer, so the copy loop has to run more than
  // once.
  const std::string bytes(200000, 'b');  // more than one buffer
  WriteFileBytes(dir.path() / "from", bytes);
  ::chmod((dir.path() / "from").c_str(), 0444);

  std::error_code ec;
  EXPECT_TRUE(CopyToNewPrivateFile(dir.path() / "from", dir.path() / "to", ec, true));
  EXPECT_FALSE(ec) << ec.message();
  EXPECT_EQ(ReadFileBytes(dir.path() / "to"), bytes);
  EXPECT_EQ(ModeOf(dir.path() / "to"), 0600);

  WriteFileBytes(dir.path() / "mine", "mine");
  // A destination that already exists gives false with no error, and its bytes stay as they were.
  EXPECT_FALSE(CopyToNewPrivateFile(dir.path() / "from", dir.path() / "mine", ec));
  EXPECT_FALSE(ec);
  EXPECT_EQ(ReadFileBytes(dir.path() / "mine"), "mine");

  // A missing source sets no_such_file_or_directory and leaves no destination behind. The three
  // entries left are from, to and mine.
  EXPECT_FALSE(CopyToNewPrivateFile(dir.path() / "missing", dir.path() / "other", ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3) << "a partial copy was left behind";
}

// Group bits never count (0640, 0750). For a file, the others' read bit counts (0604). For a
// folder, the others' execute bit alone is enough (0701). A missing path answers false.
TEST(PrivateFiles, OthersCanReadByTheOthersBits) {
  test::TempDir dir;
  WriteFileBytes(dir.path() / "f", "x");
  fs::create_directory(dir.path() / "d");
  const struct {
    const char* name;
    mode_t mode;
    bool others;
  } cases[] = {{"f", 0644, true},  {"f", 0640, false}, {"f", 0600, false},
               {"f", 0604, true},  {"d", 0755, true},  {"d", 0750, false},
               {"d", 0700, false}, {"d", 0701, true},  {"d", 0704, true}};
  for (const auto& c : cases) {
    ::chmod((dir.path() / c.name).c_str(), c.mode);
    EXPECT_EQ(OthersCanRead(dir.path() / c.name), c.others) << c.name << " " << std::oct << c.mode;
  }
  EXPECT_FALSE(OthersCanRead(dir.path() / "missing"));
}

// A PrivateFolder makes a folder in the given parent whose name begins with the prefix, with mode
// 0700, and removes it on destruction together with nested folders and files. A missing parent
// throws system_error, and its text names the parent path.
TEST(PrivateFiles, APrivateFolderIsOwnerOnlyAndGoesWithEverythingInIt) {
  test::ScopedUmask umask;
  test::TempDir dir;
  fs::path made;
  {
    PrivateFolder folder(dir.path(), "print-run.");
    made = folder.path();
    EXPECT_EQ(made.parent_path(), dir.path());
    // rfind with start position 0 returns 0 only when the name starts with the prefix.
    EXPECT_EQ(made.filename().string().rfind("print-run.", 0), 0u) << made;
    EXPECT_EQ(ModeOf(made), 0700);
    fs::create_directory(made / "sub");
    WriteFileBytes(made / "sub/temp1", "report");
    WriteFileBytes(made / "temp2", "report");
  }
  EXPECT_FALSE(fs::exists(made));

  try {
    PrivateFolder folder(dir.path() / "missing", "x.");
    ADD_FAILURE() << "no error";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir.path() / "missing").string()), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace vlt
