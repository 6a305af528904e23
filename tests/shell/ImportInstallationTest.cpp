// Bringing an installation from its old machine: `veltrane --import-installation` run as a
// program on an old installation laid out as it comes from there, and the reports of the
// imported installation held against those of the old one; the refusals, each leaving
// everything as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "scoring/ReportWriter.h"
#include "shell/ImportInstallation.h"
#include "shell/IniFile.h"
#include "shell/SecretCode.h"
#include "support/AccessWriter.h"
#include "support/ClientFileBytes.h"
#include "support/FileModes.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"
#include "testing/QuestionStore.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

const fs::path kApp = VLT_APP_DIR;  // the build's sample installation
const fs::path kVeltrane = kApp / "veltrane";
const fs::path kReportTool = kApp / "veltrane-report";

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every file under `folder` with its bytes and mode, to see that nothing changed.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(folder).string();
    tree[rel] = std::to_string(test::ModeOf(it->path())) +
                (it->is_regular_file()
                     ? ":" + std::to_string(std::hash<std::string>()(ReadFileBytes(it->path())))
                     : "/");
  }
  return tree;
}

// The CR LF settings file of the old machine: drive letters, a comment, an unknown section.
const std::string kOldIni =
    "; Settings of the old machine\r\n"
    "[Options]\r\n"
    "SystemDB=C:\\VLT\\varpex.mda\r\n"
    "\r\n"
    "[Settings]\r\n"
    "NumLock=True\r\n"
    "PrintDOS=False\r\n"
    "DistributorCode=b\r\n"
    "SecretCode=V\r\n"
    "[Path]\r\n"
    "FilePath=a:\r\n"
    "SndPath=c:\r\n"
    "[Printer]\r\n"
    "Port=LPT1\r\n";

class ImportInstallationTest : public ::testing::Test {
 public:
  void SetUp() override {
    for (const fs::path& p : {kVeltrane, kReportTool, kApp / "VLT32.MDB"})
      if (!fs::exists(p)) GTEST_SKIP() << p << " is not built";
    // The installation files in the cases a FAT copy gives them.
    fs::create_directories(old());
    WriteFileBytes(old() / "vlt.INI", kOldIni);
    fs::copy_file(kApp / kScoringTablesFileName, old() / Lower(kScoringTablesFileName));
    for (int s = 1; s <= 6; ++s) {
      const std::string name = ParagraphFileNames[static_cast<std::size_t>(s)];
      fs::copy_file(kApp / name,
                    old() / (s % 2 ? Lower(name) : name.substr(0, 1) + Lower(name.substr(1))));
    }
    fs::copy_file(kApp / kInvalidTextFileName, old() / "Inval.txt");
    // An Access question database, made by our own writer from the item bank.
    std::vector<test::AccessTable> tables;
    for (const char* language : {"English", "Spanish"})
      tables.push_back(
          test::QuestionTable(language, test::ReadItemBank(fs::path(VLT_SOURCE_DIR) / "data/items" /
                                                           (std::string(language) + ".tsv"))));
    test::WriteAccessFile(old() / "Vlt32.mdb", tables);
    // Recordings in upper case, folders too, for every name the tables give.
    for (const char* language : {"English", "Spanish"}) {
      const fs::path folder = old() / "VLTTEST" / "SOUND" / Upper(language);
      fs::create_directories(folder);
      std::set<std::string> names = {"INST0", "INST1", "INST2", "INST3"};
      for (const QuestionRow& r : QuestionStore(old() / "Vlt32.mdb").ReadTable(language)) {
        if (r.QuestionAudio && !r.QuestionAudio->empty()) names.insert(Upper(*r.QuestionAudio));
        for (const auto& a : r.ChoiceAudio)
          if (a && !a->empty()) names.insert(Upper(*a));
      }
      for (const std::string& n : names)
        WriteFileBytes(folder / (n + ".WAV"),
                       test::WaveBytes({}, test::Pcm16(test::Tone(40, 440))));
    }
    // Two data disks: the sample's clients, and three more.
    fs::create_directories(diskA());
    fs::copy_file(kApp / "data/DATA201.VLT", diskA() / "data201.vlt");
    fs::create_directories(diskB());
    fs::copy_file(fs::path(VLT_SOURCE_DIR) / "tests/fixtures/core/install/data/DATA201.VLT",
                  diskB() / "DATA201.VLT");
    WriteFileBytes(diskB() / "NOTES.TXT", "kept with the disk");
  }

  fs::path old() const { return dir_.path() / "old"; }
  fs::path diskA() const { return dir_.path() / "diskA"; }
  fs::path diskB() const { return dir_.path() / "diskB"; }
  fs::path target() const { return dir_.path() / "new"; }

  ProgramRun Program(const fs::path& program, const std::string& args) {
    const fs::path out = dir_.path() / "stdout", err = dir_.path() / "stderr";
    const std::string cmd = "cd " + dir_.path().string() + " && " + program.string() + " " + args +
                            " </dev/null >" + out.string() + " 2>" + err.string();
    const int raw = std::system(cmd.c_str());
    ProgramRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFileBytes(out);
    r.err = ReadFileBytes(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  // `runner` goes before the program (another user, say). No display is needed, so none is
  // given.
  ProgramRun Import(const std::string& runner = "") {
    return Program(
        runner + "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + kVeltrane.string(),
        "--import-installation " + old().string() + " --data-disk " + diskA().string() +
            " --data-disk " + diskB().string() + " --app-folder " + target().string());
  }

  // The old folder as it would be with the names the program writes and FilePath on `disk`.
  fs::path RenamedCopyOfOld(const fs::path& disk) {
    const fs::path copy = dir_.path() / "renamed";
    fs::remove_all(copy);
    fs::copy(old(), copy, fs::copy_options::recursive);
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"vlt.INI", "VLT.ini"},
                                                          {"vltb.txt", "VLTB.TXT"},
                                                          {"Inval.txt", "INVAL.TXT"},
                                                          {"Vlt32.mdb", "VLT32.MDB"},
                                                          {"VLTTEST", "vlttest"}})
      fs::rename(copy / from, copy / to);
    for (const auto& e : fs::directory_iterator(copy))
      if (Upper(e.path().filename().string()).rfind("VLT", 0) == 0 &&
          e.path().extension() != ".MDB" && e.is_regular_file())
        fs::rename(e.path(), copy / Upper(e.path().filename().string()));
    fs::rename(copy / "VLT.INI", copy / "VLT.ini");
    WriteProfileString(copy / "VLT.ini", "Path", "FilePath", disk.string());
    WriteProfileString(copy / "VLT.ini", "Path", "SndPath", ".");
    return copy;
  }

  test::TempDir dir_;
};

TEST_F(ImportInstallationTest, BringsEverythingAndReportsAsTheOldInstallation) {
  const auto oldBefore = Tree(old());
  const ProgramRun r = Import();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFileBytes(target() / "IMPORT.TXT"), r.out);
  for (const char* said :
       {"Data disk 1 (", ") -> disk1: 3 clients, the current data disk.",
        "VLT32.MDB: the question database opens; tables English, Spanish read whole.",
        "Recordings of English: all ", "Recordings of Spanish: all ",
        "VLT.ini: every line kept, but FilePath=disk1 (was a:) and SndPath=. (was c:); "
        "SecretCode is kept as its hash, no longer in the clear.",
        "Brought. Start Veltrane on "})
    EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
  EXPECT_EQ(Tree(old()), oldBefore) << "the old folder was changed";

  // VLT.ini: every line as it was, CR LF, but the two paths, and the old code in the clear
  // replaced by its hash (salted, so read back rather than compared).
  const std::string ini = ReadFileBytes(target() / "VLT.ini");
  const auto hash = ReadSecretCodeHash(target() / "VLT.ini");
  ASSERT_TRUE(hash) << ini;
  EXPECT_TRUE(SecretCodeEntryMatches(*hash, "v"));
  EXPECT_FALSE(SecretCodeEntryMatches(*hash, "K"));
  std::string expectedIni = kOldIni;
  expectedIni.replace(expectedIni.find("FilePath=a:"), 11, "FilePath=disk1");
  expectedIni.replace(expectedIni.find("SndPath=c:"), 10, "SndPath=.");
  expectedIni.replace(expectedIni.find("SecretCode=V"), 12, "SecretCode=" + *hash);
  EXPECT_EQ(ini, expectedIni);
  // Each disk in its own folder, the client file under its exact name; owner-only throughout.
  EXPECT_EQ(ReadFileBytes(target() / "disk1/DATA201.VLT"), ReadFileBytes(diskA() / "data201.vlt"));
  EXPECT_EQ(ReadFileBytes(target() / "disk2/DATA201.VLT"), ReadFileBytes(diskB() / "DATA201.VLT"));
  EXPECT_EQ(ReadFileBytes(target() / "disk2/NOTES.TXT"), "kept with the disk");
  for (const auto& e : fs::recursive_directory_iterator(target()))
    EXPECT_EQ(test::ModeOf(e.path()), e.is_directory() ? 0700 : 0600) << e.path();
  EXPECT_EQ(test::ModeOf(target()), 0700);
  // Nothing was left beside it.
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(dir_.path())) beside.push_back(e.path().filename());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside, (std::vector<std::string>{"diskA", "diskB", "new", "old"}));

  // The program comes up on it to its main menu, with no box on the way.
  const ProgramRun started = Program(
      "QT_QPA_PLATFORM=offscreen VLT_TEST_QUIT_WHEN_READY=1 timeout 120 " + kVeltrane.string(),
      "--app-folder " + target().string());
  EXPECT_EQ(started.status, 0) << started.err;

  // Reports and scores of both disks are those of the old installation with its files renamed.
  for (const auto& [folder, disk] :
       std::vector<std::pair<std::string, fs::path>>{{"disk1", diskA()}, {"disk2", diskB()}}) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(WriteProfileString(target() / "VLT.ini", "Path", "FilePath", folder));
    const fs::path ref = RenamedCopyOfOld(disk);
    const ProgramRun scores =
        Program(kReportTool, "--app-folder " + target().string() + " --scores");
    const ProgramRun refScores = Program(kReportTool, "--app-folder " + ref.string() + " --scores");
    EXPECT_EQ(scores.status, 0) << scores.err;
    EXPECT_EQ(scores.out, refScores.out);
    EXPECT_EQ(scores.err, "");
    for (int client = 1; client <= 3; ++client) {
      SCOPED_TRACE(client);
      const std::string args = " --client " + std::to_string(client) + " --summary";
      ASSERT_EQ(Program(kReportTool, "--app-folder " + target().string() + args).status, 0);
      ASSERT_EQ(Program(kReportTool, "--app-folder " + ref.string() + args).status, 0);
      const std::string report = ReadFileBytes(target() / "REPORT.PRN");
      EXPECT_GT(report.size(), 1000u);
      EXPECT_EQ(report, ReadFileBytes(ref / "REPORT.PRN"));
    }
    const ProgramRun questions =
        Program(kReportTool, "--app-folder " + target().string() + " --questions Spanish");
    EXPECT_EQ(questions.status, 0) << questions.err;
    EXPECT_EQ(questions.out,
              Program(kReportTool, "--app-folder " + ref.string() + " --questions Spanish").out);
  }
}

TEST_F(ImportInstallationTest, RefusalsBringNothingAndChangeNothing) {
  const struct {
    const char* what;
    std::function<void(ImportInstallationTest&)> spoil;
    std::string said;
  } cases[] = {
      {"missing VLTB.TXT", [](ImportInstallationTest& t) { fs::remove(t.old() / "vltb.txt"); },
       "VLTB.TXT is missing: no file of that name (in any case) in "},
      {"torn last record",
       [](ImportInstallationTest& t) {
         WriteFileBytes(t.diskB() / "DATA201.VLT",
                        ReadFileBytes(t.diskB() / "DATA201.VLT") + std::string(120, 'X'));
       },
       "DATA201.VLT will not work: its 708 bytes are not a whole number of 196-byte records"},
      {"non-empty DIR",
       [](ImportInstallationTest& t) {
         fs::create_directories(t.target());
         WriteFileBytes(t.target() / "REPORT.PRN", "someone's report");
       },
       " is not empty; nothing was changed there."},
      {"unreadable paragraph file",
       [](ImportInstallationTest& t) { fs::permissions(t.old() / "Vltal5.txt", fs::perms::none); },
       "VLTAL5.TXT cannot be read: "},
      {"paragraph file cut short",
       [](ImportInstallationTest& t) {
         const std::string text = ReadFileBytes(t.old() / "Vltsc5.txt");
         // Cut right after the last heading: its paragraph never ends.
         WriteFileBytes(t.old() / "Vltsc5.txt",
                        text.substr(0, text.find("\nMAXIMUM-HIGH") + 13) + "\nThe paragraph");
       },
       "VLTSC5.TXT will not work: no line \"END\" after the heading"},
      {"question database of random bytes",
       [](ImportInstallationTest& t) { WriteFileBytes(t.old() / "Vlt32.mdb", "not a database"); },
       "VLT32.MDB will not work: "},
      {"data disk without a client file",
       [](ImportInstallationTest& t) { fs::remove(t.diskA() / "data201.vlt"); },
       "holds no DATA201.VLT."},
      {"DIR inside the old folder", nullptr, "must lie outside the old one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_.path());
    fs::create_directories(dir_.path());
    SetUp();
    // Root reads a file of mode 000 all the same: as root, the import runs as nobody, in
    // folders opened up to every user but for that one file.
    std::string runner;
    if (std::string(c.what) == "unreadable paragraph file" && ::geteuid() == 0) {
      runner = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
      fs::permissions(dir_.path(), fs::perms::all);
      for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
        fs::permissions(e.path(), e.is_directory()
                                      ? fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec
                                      : fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
    }
    if (c.spoil) c.spoil(*this);
    const auto before = Tree(dir_.path());
    const ProgramRun r = c.spoil
                             ? Import(runner)
                             : Program(kVeltrane, "--import-installation " + old().string() +
                                                      " --app-folder " + (old() / "new").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Nothing was brought; "), std::string::npos) << r.out;
    EXPECT_EQ(r.err.rfind("veltrane: nothing was brought from ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(Tree(dir_.path()), before) << "something was made or changed";
    fs::permissions(old() / "Vltal5.txt", fs::perms::owner_all, fs::perm_options::add);
  }
}

// The per-user folder after a first start holds the demonstration installation made from the
// template: it goes aside whole, under a name that says so. Anything more makes it the
// supervisor's, and it is refused.
TEST_F(ImportInstallationTest, AnUntouchedDemonstrationInstallationIsMovedAsideWhole) {
  const fs::path templ = dir_.path() / "template";
  fs::create_directories(templ / "data");
  for (const char* name : {"VLT.ini", "VLTB.TXT", "INVAL.TXT"})
    fs::copy_file(kApp / name, templ / name);
  fs::copy_file(kApp / "data/DATA201.VLT", templ / "data/DATA201.VLT");
  const struct {
    const char* what;
    std::function<void(const fs::path&)> use;
    bool movedAside;
  } cases[] = {
      {"as copied", [](const fs::path&) {}, true},
      {"settings changed at the first start",
       [](const fs::path& d) { WriteProfileString(d / "VLT.ini", "Options", "SystemDB", "x"); },
       true},
      {"a client added",
       [](const fs::path& d) {
         WriteFileBytes(d / "data/DATA201.VLT",
                        ReadFileBytes(d / "data/DATA201.VLT") + std::string(196, '1'));
       },
       false},
      {"a report written", [](const fs::path& d) { WriteFileBytes(d / "REPORT.PRN", "r"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(target());
    fs::remove_all(dir_.path() / "new.demonstration");
    fs::copy(templ, target(), fs::copy_options::recursive);
    c.use(target());
    const auto demo = Tree(target());
    ImportOptions o;
    o.oldFolder = old();
    o.dataDisks = {diskA()};
    o.appFolder = target();
    o.templateFolder = templ;
    const ImportOutcome outcome = ImportInstallation(o);
    EXPECT_EQ(outcome.brought, c.movedAside) << outcome.report;
    if (c.movedAside) {
      EXPECT_EQ(outcome.movedAside, dir_.path() / "new.demonstration");
      EXPECT_EQ(Tree(dir_.path() / "new.demonstration"), demo);
      EXPECT_NE(outcome.report.find("is now " + outcome.movedAside.string()), std::string::npos)
          << outcome.report;
      EXPECT_TRUE(fs::exists(target() / "disk1/DATA201.VLT"));
    } else {
      EXPECT_EQ(Tree(target()), demo);
      EXPECT_FALSE(fs::exists(dir_.path() / "new.demonstration"));
    }
  }
}

TEST_F(ImportInstallationTest, WithoutDataDisksFilePathInsideTheOldFolderIsTheDisk) {
  fs::create_directories(old() / "Data");
  fs::copy_file(diskB() / "DATA201.VLT", old() / "Data/Data201.Vlt");
  WriteProfileString(old() / "vlt.INI", "Path", "FilePath", "Data");
  ImportOptions o;
  o.oldFolder = old();
  o.appFolder = target();
  ImportOutcome outcome = ImportInstallation(o);
  ASSERT_TRUE(outcome.brought) << outcome.report;
  EXPECT_EQ(ReadFileBytes(target() / "disk1/DATA201.VLT"), ReadFileBytes(diskB() / "DATA201.VLT"));
  EXPECT_NE(outcome.report.find("(was Data)"), std::string::npos) << outcome.report;

  // A drive letter names nothing here: the installation starts with an empty disk, and says so.
  fs::remove_all(target());
  WriteProfileString(old() / "vlt.INI", "Path", "FilePath", "a:");
  outcome = ImportInstallation(o);
  ASSERT_TRUE(outcome.brought) << outcome.report;
  EXPECT_EQ(ReadFileBytes(target() / "disk1/DATA201.VLT"), "");
  EXPECT_NE(outcome.report.find("FilePath=a: names no folder inside"), std::string::npos)
      << outcome.report;
}

// Recordings are looked for under a SndPath inside the old folder, else in the old folder.
TEST_F(ImportInstallationTest, RecordingsUnderSndPathOrTheOldFolder) {
  const struct {
    const char* sndPath;
    const char* folder;  // where the recordings are, under the old folder
    bool brought;
  } cases[] = {
      {"Sounds", "Sounds/VLTTEST", true},
      {"Sounds", "VLTTEST", true},  // SndPath holds none: the old folder's own
      {"c:", "VLTTEST", true},
      {"c:", "Sounds/VLTTEST", false},  // a folder SndPath does not name is not searched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sndPath) + " " + c.folder);
    fs::remove_all(target());
    fs::create_directories(old() / "Sounds");
    for (const fs::path& at : {old() / "VLTTEST", old() / "Sounds/VLTTEST"})
      if (fs::exists(at) && at != old() / c.folder) fs::rename(at, old() / c.folder);
    WriteProfileString(old() / "vlt.INI", "Path", "SndPath", c.sndPath);
    ImportOptions o;
    o.oldFolder = old();
    o.dataDisks = {diskA()};
    o.appFolder = target();
    const ImportOutcome outcome = ImportInstallation(o);
    ASSERT_TRUE(outcome.brought) << outcome.report;
    EXPECT_EQ(fs::exists(target() / "vlttest/SOUND/ENGLISH/INST0.WAV"), c.brought)
        << outcome.report;
    EXPECT_EQ(outcome.report.find("Recordings of English: all ") != std::string::npos, c.brought)
        << outcome.report;
    EXPECT_EQ(outcome.report.find("No recordings: there is no folder vlttest") != std::string::npos,
              !c.brought)
        << outcome.report;
  }
}

TEST(OldPlatformPath, DriveLettersAndBackslashes) {
  const struct {
    const char* setting;
    bool old;
  } cases[] = {{"a:", true},           {"C:\\VLT\\DATA\\", true}, {"c:", true},  {"data", false},
               {"/media/disk", false}, {"..\\data", true},        {"1:", false}, {"", false},
               {"ab:", false}};
  for (const auto& c : cases) EXPECT_EQ(IsOldPlatformPath(c.setting), c.old) << c.setting;
}

}  // namespace
}  // namespace vlt
