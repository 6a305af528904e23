// The running program's data as the main menu changes it: data disk and installation switches,
// the Options settings and the client selection, each leaving everything as it was when it fails;
// and start-up's data steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clients/ClientFile.h"
#include "shell/Trim.h"
#include "shell/Workplace.h"
#include "support/ClientFileBytes.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace vlt::test {
namespace {

namespace fs = std::filesystem;

// Startup's check compares the file byte for byte, so every character here is part of what is
// expected.
constexpr const char* kIni =
    "[Settings]\r\nNumLock=False\r\nPrintDOS=True\r\n[Path]\r\nFilePath=data\r\nSndPath=.\r\n";

ClientRecord Named(const std::string& name) {
  return NewClientRecord(name, "30", '1', '1', '4', "03/01/2026");
}

// stray is appended after the records, which makes a damaged file. The test at the end uses 97
// stray bytes.
void DiskWith(const fs::path& folder, int count, const std::string& stray = {}) {
  fs::create_directories(folder);
  std::vector<ClientRecord> records;
  for (int i = 1; i <= count; ++i) records.push_back(Named("Client " + std::to_string(i)));
  WriteFileBytes(folder / "DATA201.VLT", RecordBytes(records) + stray);
}

// Everything a switch or a setting may change, to compare before and after.
struct Facts {
  fs::path appFolder;
  std::string filePath;
  fs::path dataFile;
  int clients = 0;
  int current = 0;
  bool numLock = false;
  bool printDOS = false;
  std::string ini;
  bool operator==(const Facts&) const = default;
};

// Used by gtest in failure messages. The ini bytes are left out.
std::ostream& operator<<(std::ostream& out, const Facts& f) {
  return out << f.appFolder << " FilePath=" << f.filePath << " " << f.dataFile << " clients "
             << f.clients << " current " << f.current << " NumLock " << f.numLock << " PrintDOS "
             << f.printDOS;
}

class WorkplaceTest : public ::testing::Test {
 protected:
  // Runs start-up's data steps in their order. BeginStartup returns an empty optional on success,
  // and the callback refuses to create a client file. The table test calls this again for each
  // row.
  void SetUp() override {
    fs::create_directories(app());
    WriteFileBytes(ini(), kIni);
    DiskWith(app() / "data", 2);
    ASSERT_FALSE(workplace.BeginStartup(app()));
    ASSERT_TRUE(workplace.OpenClientFile(app(), [](const fs::path&) { return false; }));
    workplace.ReadOptions();
  }
  fs::path app() const { return dir.path() / "inst"; }
  fs::path ini() const { return app() / "VLT.ini"; }
  // VLT.ini made a folder: every write to it fails.
  void BreakSettings() const {
    fs::remove(ini());
    fs::create_directory(ini());
  }
  Facts Now() const {
    const Installation& install = workplace.Install();
    // When BreakSettings has turned VLT.ini into a folder, the placeholder text stands in for the
    // bytes.
    std::string bytes = fs::is_regular_file(ini()) ? ReadFileBytes(ini()) : "(not a file)";
    return {install.AppFolder,
            install.FilePath,
            install.DataFileName,
            workplace.ClientCount(),
            workplace.Current().clients.CurrentClient(),
            install.NumLock,
            install.PrintDOS,
            bytes};
  }

  TempDir dir;
  Workplace workplace;
};

// current is a 1-based slot, so two clients start at 1. Start-up appends an [Options] section
// naming varpex.mda in the app folder.
TEST_F(WorkplaceTest, StartupTakesUpTheSettingsAndTheClientFile) {
  const Facts now = Now();
  EXPECT_EQ(now.appFolder, app());
  EXPECT_EQ(now.dataFile, app() / "data" / "DATA201.VLT");
  EXPECT_EQ(now.clients, 2);
  EXPECT_EQ(now.current, 1);
  EXPECT_FALSE(now.numLock);
  EXPECT_TRUE(now.printDOS);
  // Start-up's one write: the SystemDB line, with every other line kept.
  EXPECT_EQ(now.ini, std::string(kIni) +
                         "[Options]\r\nSystemDB=" + (app() / "varpex.mda").string() + "\r\n");
}

// A row's change to the workplace: true when it says it took, with its reason when not.
using Change = std::function<bool(Workplace&, std::string&)>;

// Turns a DiskSwitch into a Change: it copies whyNot out and reports switched().
Change Took(const std::function<DiskSwitch(Workplace&)>& diskSwitch) {
  return [diskSwitch](Workplace& w, std::string& why) {
    const DiskSwitch s = diskSwitch(w);
    why = s.whyNot;
    return s.switched();
  };
}

Change SwitchingTo(const std::string& folder) {
  return Took([folder](Workplace& w) { return w.SwitchDataDisk(w.Install().AppFolder / folder); });
}

// The folder made is named DATA- followed by the year, month and day joined by dashes, as onDisk
// expects for this row.
const Change kNewDataDisk = Took([](Workplace& w) {
  return w.SwitchToNewDataDisk({2026, 12, 13});
});

// Each row gets a fresh workplace: both installations are deleted and SetUp runs again. Then the
// row prepares, takes a snapshot, applies its change and compares the whole snapshot. A change
// that does not take must leave every fact unchanged, VLT.ini bytes included.
TEST_F(WorkplaceTest, EachSwitchAndSettingChangesAllOrNothing) {
  const fs::path otherApp = dir.path() / "other";
  // The facts once the disk `folder` of the installation, with `clients`, is in use.
  const auto onDisk = [this](const std::string& folder, int clients) {
    return [this, folder, clients](Facts& f) {
      f.filePath = folder;
      f.dataFile = app() / folder / "DATA201.VLT";
      f.clients = clients;
      // With no clients, no slot is selected, so current is 0.
      f.current = clients > 0 ? 1 : 0;
      // 13 is the length of "FilePath=data".
      f.ini.replace(f.ini.find("FilePath=data"), 13, "FilePath=" + folder);
    };
  };
  const struct Row {
    const char* what;
    std::function<void()> prepare;
    Change change;
    bool took;
    std::function<void(Facts&)> expect;  // the change to the facts when it took
    const char* whyNotHas;               // in the reason when it did not take
  } rows[] = {
      {"switch to a disk with clients", [this] { DiskWith(app() / "two", 3); }, SwitchingTo("two"),
       true, onDisk("two", 3), ""},
      {"switch to a folder without a client file",
       [this] { fs::create_directories(app() / "nofile"); }, SwitchingTo("nofile"), false, nullptr,
       "nofile"},
      {"switch while VLT.ini cannot be written",
       [this] {
         DiskWith(app() / "two", 3);
         BreakSettings();
       },
       SwitchingTo("two"), false, nullptr, "VLT.ini"},
      {"a new data disk", nullptr, kNewDataDisk, true, onDisk("DATA-2026-12-13", 0), ""},
      {"a new data disk while VLT.ini cannot be written", [this] { BreakSettings(); }, kNewDataDisk,
       false, nullptr, "VLT.ini"},
      {"another installation",
       [otherApp] {
         fs::create_directories(otherApp);
         WriteFileBytes(otherApp / "VLT.ini",
                        "[Settings]\r\nNumLock=True\r\nPrintDOS=False\r\n[Path]\r\nFilePath=d\r\n");
         DiskWith(otherApp / "d", 4);
       },
       [otherApp](Workplace& w, std::string&) {
         w.SwitchInstallation(otherApp);
         return true;
       },
       true,
       [otherApp](Facts& f) {
         // The ini fact is left alone, because Now reads the first installation's VLT.ini, and
         // that file must not be written by the switch.
         f.appFolder = otherApp;
         f.filePath = "d";
         f.dataFile = otherApp / "d" / "DATA201.VLT";
         f.clients = 4;
         f.current = 1;
         f.numLock = true;
         f.printDOS = false;
       },
       ""},
      {"another installation whose client file cannot be loaded",
       [otherApp] {
         fs::create_directories(otherApp);
         WriteFileBytes(otherApp / "VLT.ini", "[Path]\r\nFilePath=d\r\n");
         // A folder in the client file's place makes SwitchInstallation throw a ClientFileError
         // naming DATA201.VLT, and the workplace stays on the first installation.
         fs::create_directories(otherApp / "d" / "DATA201.VLT");  // a folder where it belongs
       },
       [otherApp](Workplace& w, std::string& why) {
         try {
           w.SwitchInstallation(otherApp);
         } catch (const ClientFileError& e) {
           why = e.what();
           return false;
         }
         return true;
       },
       false, nullptr, "DATA201.VLT"},
      {"Num Lock on", nullptr,
       [](Workplace& w, std::string& why) { return w.SetNumLock(true, &why); }, true,
       [](Facts& f) {
         f.numLock = true;
         // "NumLock=False" and "PrintDOS=True" are both 13 characters long.
         f.ini.replace(f.ini.find("NumLock=False"), 13, "NumLock=True");
       },
       ""},
      {"Print to DOS off", nullptr,
       [](Workplace& w, std::string& why) { return w.SetPrintDOS(false, &why); }, true,
       [](Facts& f) {
         f.printDOS = false;
         f.ini.replace(f.ini.find("PrintDOS=True"), 13, "PrintDOS=False");
       },
       ""},
      {"select client 2", nullptr, [](Workplace& w, std::string&) { return w.SelectClient(2); },
       true, [](Facts& f) { f.current = 2; }, ""},
      {"select a slot past the last client", nullptr,
       [](Workplace& w, std::string&) { return w.SelectClient(3); }, false, nullptr, ""},
      {"select slot 0", nullptr, [](Workplace& w, std::string&) { return w.SelectClient(0); },
       false, nullptr, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Calls TearDown before replacing the workplace, so each row starts from what SetUp builds.
    TearDown();
    fs::remove_all(app());
    fs::remove_all(otherApp);
    workplace = Workplace();
    SetUp();
    if (row.prepare) row.prepare();
    Facts expected = Now();
    std::string whyNot;
    EXPECT_EQ(row.change(workplace, whyNot), row.took) << whyNot;
    if (row.took && row.expect) row.expect(expected);
    EXPECT_EQ(Now(), expected);
    if (!row.took) {
      EXPECT_NE(whyNot.find(row.whyNotHas), std::string::npos) << "reason: " << whyNot;
    }
  }
}

// A refused switch creates no client file in the folder it looked at, and a refused new disk
// leaves no folder of its own.
TEST_F(WorkplaceTest, ARefusedNewDataDiskLeavesNoFolderAndAFolderWithoutAFileStaysEmpty) {
  fs::create_directories(app() / "nofile");
  EXPECT_FALSE(workplace.SwitchDataDisk(app() / "nofile").switched());
  EXPECT_TRUE(fs::is_empty(app() / "nofile"));
  BreakSettings();
  const DiskSwitch refused = workplace.SwitchToNewDataDisk({2026, 12, 13});
  EXPECT_EQ(refused.result, DiskSwitch::Result::NotSwitched);
  EXPECT_FALSE(fs::exists(app() / "DATA-2026-12-13"));
}

TEST_F(WorkplaceTest, ASettingThatCannotBeSavedStillHoldsAndSaysWhy) {
  BreakSettings();
  const struct {
    const char* what;
    std::function<bool(Workplace&, std::string*)> set;
    std::function<bool(const Installation&)> flag;
  } rows[] = {
      {"Num Lock", [](Workplace& w, std::string* why) { return w.SetNumLock(true, why); },
       [](const Installation& i) { return i.NumLock; }},
      {"Print to DOS", [](Workplace& w, std::string* why) { return w.SetPrintDOS(false, why); },
       [](const Installation& i) { return !i.PrintDOS; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string whyNot;
    EXPECT_FALSE(row.set(workplace, &whyNot));
    EXPECT_NE(whyNot.find(ini().string()), std::string::npos) << whyNot;
    EXPECT_TRUE(row.flag(workplace.Install()));
    EXPECT_TRUE(fs::is_directory(ini()));
  }
}

// A file with two records and 97 trailing stray bytes is still taken. The damage report counts the
// stray bytes, and both records load.
TEST_F(WorkplaceTest, ADamagedDiskIsTakenAndItsDamageSaid) {
  DiskWith(app() / "torn", 2, std::string(97, 'X'));
  const DiskSwitch s = workplace.SwitchDataDisk(app() / "torn");
  ASSERT_TRUE(s.switched()) << s.whyNot;
  EXPECT_EQ(s.damage.strayBytes, 97u);
  EXPECT_EQ(workplace.ClientCount(), 2);
}

// Each line is the slot, a dash and the name, padded on the right, hence TrimmedRight. RoomLeft is
// ClientsCapacity minus the clients, so a full disk leaves 0. The expected first line differs in
// bytes from the stored Windows-1252 name, so the list re-encodes names rather than copying them.
TEST_F(WorkplaceTest, TheListLinesTheRoomLeftAndTheDiskFollowTheTable) {
  fs::create_directories(app() / "full");
  std::vector<ClientRecord> records{Named("Jos\xE9 \x80uro")};  // Windows-1252 bytes
  for (int i = 2; i <= ClientsCapacity; ++i) records.push_back(Named("C" + std::to_string(i)));
  WriteClientFile(app() / "full" / "DATA201.VLT", records);
  const struct {
    const char* folder;
    int clients;
    int roomLeft;
    std::string firstLine;
    std::string lastLine;
  } rows[] = {
      {"data", 2, ClientsCapacity - 2, "1-Client 1", "2-Client 2"},
      {"full", ClientsCapacity, 0, "1-Jos\xC3\xA9 \xE2\x82\xACuro",
       std::to_string(ClientsCapacity) + "-C" + std::to_string(ClientsCapacity)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.folder);
    ASSERT_TRUE(workplace.SwitchDataDisk(app() / row.folder).switched());
    const std::vector<std::string> lines = workplace.ClientListLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(row.clients));
    EXPECT_EQ(TrimmedRight(lines.front()), row.firstLine);
    EXPECT_EQ(TrimmedRight(lines.back()), row.lastLine);
    EXPECT_EQ(workplace.RoomLeft(), row.roomLeft);
    const DataDiskFacts disk = workplace.DataDisk();
    EXPECT_EQ(disk.appFolder, app());
    EXPECT_EQ(disk.folder, app() / row.folder);
    EXPECT_EQ(disk.clients, row.clients);
    EXPECT_EQ(disk.capacity, ClientsCapacity);
  }
}

// When the folder has no client file, OpenClientFile asks the callback once with that folder and
// returns its answer. It creates an empty file only when allowed, and no clients are loaded either
// way.
TEST(WorkplaceStartup, AFolderWithoutAClientFileGetsOneOnlyWhenAllowed) {
  TempDir dir;
  WriteFileBytes(dir.path() / "VLT.ini", "[Path]\r\nFilePath=fresh\r\n");
  fs::create_directories(dir.path() / "fresh");
  for (const bool allow : {false, true}) {
    SCOPED_TRACE(allow);
    Workplace workplace;
    ASSERT_FALSE(workplace.BeginStartup(dir.path()));
    std::vector<fs::path> asked;
    EXPECT_EQ(workplace.OpenClientFile(dir.path(),
                                       [&](const fs::path& folder) {
                                         asked.push_back(folder);
                                         return allow;
                                       }),
              allow);
    EXPECT_EQ(asked, std::vector<fs::path>{dir.path() / "fresh"});
    EXPECT_EQ(fs::exists(dir.path() / "fresh" / "DATA201.VLT"), allow);
    EXPECT_EQ(workplace.ClientCount(), 0);
  }
  // Once there, nobody is asked again.
  Workplace workplace;
  bool asked = false;
  // The assignment's value makes the callback answer true if it were ever asked. The file from the
  // allowed pass is already there, so it is not asked, even without BeginStartup on this
  // workplace.
  EXPECT_TRUE(workplace.OpenClientFile(dir.path(), [&](const fs::path&) { return asked = true; }));
  EXPECT_FALSE(asked);
}

// A throw leaves Install() holding the FilePath it read and no table. A repeated OpenClientFile
// reads VLT.ini again, so the mended FilePath is taken.
TEST(WorkplaceStartup, AClientFileThatCannotBeLoadedKeepsTheSettingsForTheBoxAndNoTable) {
  TempDir dir;
  WriteFileBytes(dir.path() / "VLT.ini", "[Path]\r\nFilePath=gone\r\n");
  Workplace workplace;
  ASSERT_FALSE(workplace.BeginStartup(dir.path()));
  EXPECT_THROW(workplace.OpenClientFile(dir.path(), [](const fs::path&) { return true; }),
               ClientFileError);
  EXPECT_EQ(workplace.Install().FilePath, "gone");
  EXPECT_EQ(workplace.ClientCount(), 0);
  // The person mends FilePath and the step is repeated: the corrected setting is taken.
  DiskWith(dir.path() / "here", 1);
  WriteFileBytes(dir.path() / "VLT.ini", "[Path]\r\nFilePath=here\r\n");
  EXPECT_TRUE(workplace.OpenClientFile(dir.path(), [](const fs::path&) { return false; }));
  EXPECT_EQ(workplace.ClientCount(), 1);
}

// A folder in the place of VLT.ini is returned as an error naming VLT.ini rather than thrown, and
// nothing is written into that folder.
TEST(WorkplaceStartup, AnInstallationPathOfTheWrongKindIsReturnedAndNothingWritten) {
  TempDir dir;
  fs::create_directories(dir.path() / "VLT.ini");
  Workplace workplace;
  const std::optional<ClientFileError> wrong = workplace.BeginStartup(dir.path());
  ASSERT_TRUE(wrong);
  EXPECT_NE(std::string(wrong->what()).find("VLT.ini"), std::string::npos) << wrong->what();
  EXPECT_TRUE(fs::is_empty(dir.path() / "VLT.ini"));
}

}  // namespace
}  // namespace vlt::test
