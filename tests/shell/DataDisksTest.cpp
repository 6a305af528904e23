// Data disks as folders: which ones are offered and with how many clients, the name and modes
// of a new one, the FilePath written for a folder, and a switch that is all or nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "clients/ClientFile.h"
#include "clients/ClientFileCheck.h"
#include "shell/DataDisks.h"
#include "shell/IniFile.h"
#include "shell/Session.h"
#include "support/ClientFileBytes.h"
#include "support/FileModes.h"
#include "support/TempDir.h"

namespace vlt::test {
namespace {

namespace fs = std::filesystem;

ClientRecord Named(const std::string& name) {
  return NewClientRecord(name, "30", '1', '1', '4', "03/01/2026");
}

// A client file of `count` records in `folder`, made with the folder.
void DiskWith(const fs::path& folder, int count) {
  fs::create_directories(folder);
  std::vector<ClientRecord> records;
  for (int i = 1; i <= count; ++i) records.push_back(Named("Client " + std::to_string(i)));
  WriteClientFile(folder / "DATA201.VLT", records);
}

TEST(DataDisks, OfferedAreTheDisksBesideAndInTheOneInUseWithTheirClients) {
  TempDir dir;
  const fs::path app = dir.path() / "inst";
  DiskWith(app / "data", 3);
  DiskWith(app / "DATA-2026-01-05", 0);
  DiskWith(app / "data" / "archive", 2);
  DiskWith(dir.path() / "elsewhere", 4);              // beside the installation: not offered
  DiskWith(app / "data" / "archive" / "deep", 1);     // two levels down: not offered
  fs::create_directories(app / "vlttest" / "sound");  // no client file
  fs::create_directories(app / "data" / "empty");
  fs::create_directories(app / "odd" / "DATA201.VLT");  // a folder where the file belongs
  fs::create_directories(app / "torn");
  WriteFileBytes(app / "torn" / "DATA201.VLT", std::string(196 * 2 + 100, 'x'));  // rounds to 3
  fs::create_directory_symlink(dir.path() / "elsewhere", app / "stick");          // a mounted disk
  DiskWith(app / "fat", 5);  // copied from a FAT diskette: the name in lower case
  fs::rename(app / "fat" / "DATA201.VLT", app / "fat" / "data201.vlt");

  for (const fs::path& current : {app / "data", app / "data/", app / "." / "data"}) {
    SCOPED_TRACE(current.string());
    const std::vector<DataDisk> disks = ListDataDisks(current);
    std::vector<std::string> seen;
    for (const auto& d : disks)
      seen.push_back(d.folder.lexically_relative(app).string() + " " + std::to_string(d.clients) +
                     (d.current ? " *" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"DATA-2026-01-05 0", "data 3 *", "data/archive 2",
                                              "fat 5", "stick 4", "torn 3"}));
  }
}

TEST(DataDisks, AFolderNotThereOffersWhatIsBesideIt) {
  TempDir dir;
  DiskWith(dir.path() / "two", 2);
  const auto disks = ListDataDisks(dir.path() / "gone");
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].folder, dir.path() / "two");
  EXPECT_FALSE(disks[0].current);
  EXPECT_EQ(DataDiskClients(dir.path() / "gone"), std::nullopt);
}

TEST(DataDisks, ANewDiskIsNamedByTheDateAndTakesTheNextFreeNumber) {
  const struct {
    std::vector<std::string> taken;
    CivilDate today;
    std::string made;
  } cases[] = {
      {{}, {2026, 12, 13}, "DATA-2026-12-13"},
      {{"DATA-2026-12-13"}, {2026, 12, 13}, "DATA-2026-12-13-2"},
      {{"DATA-2026-12-13", "DATA-2026-12-13-2"}, {2026, 12, 13}, "DATA-2026-12-13-3"},
      {{"DATA-2026-12-13", "DATA-2026-12-13-3"}, {2026, 12, 13}, "DATA-2026-12-13-2"},
      {{"DATA-2026-12-13"}, {2027, 1, 2}, "DATA-2027-01-02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.made);
    TempDir dir;
    ScopedUmask everyoneReads;
    for (const auto& name : c.taken) fs::create_directory(dir.path() / name);
    const fs::path made = MakeNewDataDisk(dir.path(), c.today);
    EXPECT_EQ(made, dir.path() / c.made);
    EXPECT_EQ(ModeOf(made), 0700);
    EXPECT_EQ(ModeOf(made / "DATA201.VLT"), 0600);
    EXPECT_EQ(fs::file_size(made / "DATA201.VLT"), 0u);
    for (const auto& name : c.taken) EXPECT_TRUE(fs::is_empty(dir.path() / name)) << name;
  }
}

TEST(DataDisks, ANewDiskThatCannotBeMadeSaysWhereAndLeavesNothing) {
  TempDir dir;
  fs::path parent = dir.path() / "locked";
  fs::create_directory(parent);
  fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
  // Root writes into any plain folder, but not into the kernel's.
  if (::access(parent.c_str(), W_OK) == 0) parent = "/sys/kernel";
  try {
    MakeNewDataDisk(parent, {2026, 12, 13});
    FAIL() << "made a disk in a read-only folder";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find((parent / "DATA-2026-12-13").string()), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(fs::exists(parent / "DATA-2026-12-13"));
  EXPECT_FALSE(fs::exists(parent / "DATA-2026-12-13-2"));
}

TEST(DataDisks, FilePathIsRelativeInsideTheInstallationAndAbsoluteOutside) {
  const struct {
    const char* folder;
    const char* setting;
  } cases[] = {
      {"/inst/data", "data"},
      {"/inst/data/", "data"},
      {"/inst/./DATA-2026-12-13", "DATA-2026-12-13"},
      {"/inst/disks/two", "disks/two"},
      {"/inst", "/inst"},
      {"/other/data", "/other/data"},
      {"/inst/../inst2/data", "/inst2/data"},
  };
  for (const auto& c : cases) EXPECT_EQ(FilePathSetting("/inst", c.folder), c.setting) << c.folder;
}

TEST(DataDisks, AClientFileIsMissingOnlyFromAFolderThatIsThere) {
  TempDir dir;
  fs::create_directories(dir.path() / "empty");
  DiskWith(dir.path() / "used", 1);
  DiskWith(dir.path() / "fresh", 0);
  fs::create_directories(dir.path() / "linked");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "linked" / "DATA201.VLT");
  fs::create_directories(dir.path() / "odd" / "DATA201.VLT");
  const struct {
    const char* file;
    bool missing;
  } cases[] = {
      {"empty/DATA201.VLT", true},    // start-up would make one here
      {"used/DATA201.VLT", false},    //
      {"fresh/DATA201.VLT", false},   // an empty file is a file
      {"linked/DATA201.VLT", false},  // a dangling link is not filled in behind it
      {"odd/DATA201.VLT", false},     // a folder in its place
      {"gone/DATA201.VLT", false},    // no folder: the disk is not there at all
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClientFileMissingFromFolder(dir.path() / c.file), c.missing) << c.file;
}

TEST(DataDisks, OnlyANewDiskNothingUsedIsTakenBack) {
  TempDir dir;
  const fs::path fresh = MakeNewDataDisk(dir.path(), {2026, 12, 13});
  RemoveUnusedDataDisk(fresh);
  EXPECT_FALSE(fs::exists(fresh));

  // A client on it, or anything else in it, keeps the disk whole.
  DiskWith(dir.path() / "used", 1);
  const std::string used = ReadFileBytes(dir.path() / "used" / "DATA201.VLT");
  RemoveUnusedDataDisk(dir.path() / "used");
  EXPECT_EQ(ReadFileBytes(dir.path() / "used" / "DATA201.VLT"), used);
  DiskWith(dir.path() / "kept", 0);
  WriteFileBytes(dir.path() / "kept" / "REPORT.PRN", "x");
  RemoveUnusedDataDisk(dir.path() / "kept");
  EXPECT_TRUE(fs::exists(dir.path() / "kept" / "REPORT.PRN"));
  EXPECT_TRUE(fs::exists(dir.path() / "kept" / "DATA201.VLT"));
}

class SwitchDataDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DiskWith(app() / "data", 2);
    DiskWith(app() / "two", 3);
    WriteFileBytes(app() / "VLT.ini",
                   "[Path]\r\nFilePath=data\r\nSndPath=.\r\n[Settings]\r\nOther=kept\r\n");
    session.install = ReadInstallation(app());
    session.clients.Load(session.install.DataFileName);
  }
  fs::path app() const { return dir.path(); }
  TempDir dir;
  Session session;
};

TEST_F(SwitchDataDiskTest, SwitchingLoadsTheDiskAndWritesFilePath) {
  std::string whyNot;
  ASSERT_TRUE(SwitchDataDisk(session, app() / "two", &whyNot)) << whyNot;
  EXPECT_EQ(session.install.FilePath, "two");
  EXPECT_EQ(session.install.DataFileName, app() / "two" / "DATA201.VLT");
  EXPECT_EQ(session.clients.ClientCount(), 3);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  EXPECT_EQ(ReadFileBytes(app() / "VLT.ini"),
            "[Path]\r\nFilePath=two\r\nSndPath=.\r\n[Settings]\r\nOther=kept\r\n");
  // The next start comes up on it.
  EXPECT_EQ(ReadInstallation(app()).DataFileName, session.install.DataFileName);
}

// A disk copied from a FAT diskette: its client file in another case, and damaged. The switch
// finds it and says what is wrong, as start-up does.
TEST_F(SwitchDataDiskTest, ADiskFromADisketteIsFoundAndItsDamageSaid) {
  fs::create_directories(app() / "old");
  WriteFileBytes(app() / "old" / "data201.vlt",
                 RecordBytes({Named("Ann"), Named("Bob")}) + std::string(97, 'X'));
  std::string whyNot;
  ClientFileDamage damage;
  ASSERT_TRUE(SwitchDataDisk(session, app() / "old", &whyNot, &damage)) << whyNot;
  EXPECT_EQ(session.install.DataFileName, app() / "old" / "data201.vlt");
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(damage.strayBytes, 97u);
  EXPECT_FALSE(damage.strayIsARecord);
}

TEST_F(SwitchDataDiskTest, AFailedSwitchKeepsTheDiskInUse) {
  const Installation before = session.install;
  fs::create_directories(app() / "nofile");
  // A folder without a client file: refused, and no file is made there.
  EXPECT_THROW(SwitchDataDisk(session, app() / "nofile", nullptr), ClientFileError);
  EXPECT_TRUE(fs::is_empty(app() / "nofile"));
  // VLT.ini that cannot be written: refused with the reason.
  fs::remove(app() / "VLT.ini");
  fs::create_directory(app() / "VLT.ini");
  std::string whyNot;
  EXPECT_FALSE(SwitchDataDisk(session, app() / "two", &whyNot));
  EXPECT_NE(whyNot.find((app() / "VLT.ini").string()), std::string::npos) << whyNot;
  EXPECT_EQ(session.install.FilePath, before.FilePath);
  EXPECT_EQ(session.install.DataFileName, before.DataFileName);
  EXPECT_EQ(session.clients.ClientCount(), 2);
}

TEST(OpenInstallation, TakesUpTheSettingsAndTheClientFileTheyName) {
  TempDir dir;
  WriteFileBytes(dir.path() / "VLT.ini", "[Path]\r\nFilePath=disk\r\n");
  fs::create_directories(dir.path() / "disk");
  WriteFileBytes(dir.path() / "disk" / "DATA201.VLT",
                 RecordBytes({Named("Ann"), Named("Bob")}) + std::string(10, 'X'));
  ClientFileDamage damage;
  const Session opened = OpenInstallation(dir.path(), &damage);
  EXPECT_EQ(opened.install.AppFolder, dir.path());
  EXPECT_EQ(opened.install.DataFileName, dir.path() / "disk" / "DATA201.VLT");
  EXPECT_EQ(opened.clients.DataFileName(), opened.install.DataFileName);
  EXPECT_EQ(opened.clients.ClientCount(), 2);
  EXPECT_EQ(opened.clients.CurrentClient(), 1);
  EXPECT_EQ(damage.strayBytes, 10u);

  // A folder where the client file belongs: nothing is taken up.
  fs::remove(dir.path() / "disk" / "DATA201.VLT");
  fs::create_directory(dir.path() / "disk" / "DATA201.VLT");
  EXPECT_THROW(OpenInstallation(dir.path()), ClientFileError);
}

}  // namespace
}  // namespace vlt::test
