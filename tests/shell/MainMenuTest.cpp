// The main window: start-up order and its error boxes, the client list, the menu choices and
// their keys, the Options menu and the sample client.
#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <functional>
#include <memory>

#include "ShellFixtures.h"
#include "shell/IniFile.h"
#include "shell/Settings.h"
#include "shell/StartupError.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Logos.h"

namespace vlt::test {
namespace {

using ui::MainMenuForm;

// Compares the Window role of the palette with ui::kCyan, the colour the form uses to mark the
// focused panel.
bool IsCyan(const QWidget* w) { return w->palette().color(QPalette::Window) == ui::kCyan; }

// Returns the first visible top-level widget with this object name, or null; a window that is only
// hidden counts as gone.
QWidget* VisibleWindow(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
  return nullptr;
}

// Reads the list's lines in row order, exactly as shown.
QStringList ListLines(const MainMenuForm& main) {
  QStringList lines;
  for (int i = 0; i < main.clientList->count(); ++i) lines << main.clientList->item(i)->text();
  return lines;
}

// Makes n records named "Client 1" to "Client n".
std::vector<ClientRecord> Clients(int n) {
  std::vector<ClientRecord> records;
  for (int i = 1; i <= n; ++i) records.push_back(Client("Client " + std::to_string(i)));
  return records;
}

class MainMenuTest : public ShellTest {
 protected:
  // Runs start-up on the installation and waits until the main window is active.
  std::unique_ptr<MainMenuForm> Start(const ShellInstallation& inst) {
    auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
    EXPECT_TRUE(main->Load(inst.dir.path()));
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    return main;
  }
  QPushButton* Choice(MainMenuForm& main, int i) { return main.MenuChoiceButton(i); }

  // Which of the four panels and the list frame are cyan, and which captions are bold.
  std::string Highlights(MainMenuForm& main) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += IsCyan(main.MenuChoicePanel(i)) ? char('0' + i) : '.';
    s += IsCyan(main.clientListFrame) ? 'L' : '.';
    s += '/';
    for (int i = 0; i < 4; ++i) s += Choice(main, i)->font().bold() ? char('0' + i) : '.';
    return s;
  }
};

// The observer takes a snapshot at each start-up step it is called with, showing what is visible
// and loaded at that moment.
TEST_F(MainMenuTest, StartUpRunsItsStepsInOrder) {
  const auto records = Clients(3);
  ShellInstallation inst(&records, "NumLock=False\r\nPrintDOS=True\r\nDistributorCode=n\r\n");
  struct Seen {
    int step;
    bool mainVisible, splashVisible, fadeDone;
    int clientCount;
    std::string systemDb;
  };
  std::vector<Seen> seen;
  // The splash is looked up by object name at each call, since it opens and closes during Load.
  services.startupObserver = [&](int step, MainMenuForm* f) {
    auto* splash = qobject_cast<ui::AboutForm*>(VisibleWindow("frmAbout"));
    seen.push_back({step, f->isVisible(), splash != nullptr, splash && splash->FadeDone(),
                    session.clients.ClientCount(),
                    "SystemDB=" + ReadProfileString(inst.ini(), "Options", "SystemDB", "", 512)});
  };
  auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
  ASSERT_TRUE(main->Load(inst.dir.path()));

  std::vector<int> steps;
  for (const auto& s : seen) steps.push_back(s.step);
  // The observer is called for steps 8, 10, 11, 12, 13, 14, 16, 17 and 18, and in that order.
  EXPECT_EQ(steps, (std::vector<int>{8, 10, 11, 12, 13, 14, 16, 17, 18}));
  // Returns the snapshot for a step, or a value-initialised Seen with false flags, a zero count
  // and empty text when that step never reported.
  const auto at = [&](int step) {
    for (const auto& s : seen)
      if (s.step == step) return s;
    return Seen{};
  };
  const std::string systemDb = "SystemDB=" + (inst.dir.path() / "varpex.mda").string();
  EXPECT_EQ(at(8).systemDb, systemDb);  // written before anything shows
  EXPECT_FALSE(at(8).splashVisible);
  // The splash shows first, over a main window that is not there yet, before any client.
  EXPECT_TRUE(at(11).splashVisible);
  EXPECT_FALSE(at(11).mainVisible);
  EXPECT_EQ(at(11).clientCount, 0);
  // Clients load only once the reveal has finished.
  EXPECT_TRUE(at(12).fadeDone);
  EXPECT_EQ(at(12).clientCount, 3);
  EXPECT_TRUE(at(12).splashVisible);
  // The splash is gone before the main window shows.
  EXPECT_FALSE(at(13).splashVisible);
  EXPECT_FALSE(at(13).mainVisible);
  EXPECT_TRUE(at(14).mainVisible);
  // The splash held itself open for seven one-second ticks after its ten reveal ticks.
  EXPECT_EQ(intervalsAsked, (std::vector<int>{10, 1000, 1000, 1000, 1000, 1000, 1000, 1000}));

  // After start-up the list holds three lines, client 1 is current, and NumLock and PrintDOS
  // follow the settings file; the NumLock timer runs every 1000 ms.
  EXPECT_EQ(ListLines(*main).size(), 3);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  EXPECT_FALSE(main->NumLockOn());
  EXPECT_FALSE(main->numLockAction->isChecked());
  EXPECT_TRUE(session.install.PrintDOS);
  EXPECT_TRUE(main->printToPortAction->isChecked());
  EXPECT_TRUE(main->UnloadOthersOnActivate());
  EXPECT_TRUE(main->numLockTimer->isActive());
  EXPECT_EQ(main->numLockTimer->interval(), 1000);
  // Distributor branding: the logo is Image3's picture.
  EXPECT_EQ(main->logo->pixmap().toImage(), main->distributorLogo->pixmap().toImage());
  EXPECT_NE(main->logo->pixmap().toImage(), main->makerLogo->pixmap().toImage());
  EXPECT_EQ(main->windowTitle(), "Veltrane");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainMenuTest, MissingDataFolderAsksForTheDiskAndOkRetriesTheStep) {
  const auto records = Clients(2);
  ShellInstallation inst(nullptr);
  int shown = 0;
  // Each box is recorded and answered OK. Before the second OK returns, the data folder and its
  // client file are made, so the retried step then finds them.
  services.messageBox = [&](QWidget*, const ui::MessageBoxRequest& r) {
    boxes.push_back(r);
    // The person puts the disk in before pressing OK the second time.
    if (++shown == 2) {
      std::filesystem::create_directories(inst.data());
      WriteClientFile(inst.dataFile(), records);
    }
    return ui::Answer::Ok;
  };
  auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
  ASSERT_TRUE(main->Load(inst.dir.path()));
  // Two boxes with the same text, naming the expected data file; start-up then goes on and lists
  // both clients.
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& b : boxes) {
    EXPECT_EQ(b.title, "Data Disk Error");
    EXPECT_EQ(b.text.toStdString(),
              "Data disk not found!\n\nInsert data disk in drive A to continue.\n" +
                  inst.dataFile().string());
    EXPECT_EQ(b.icon, ui::Icon::Critical);
    EXPECT_EQ(b.buttons, ui::Buttons::OkCancel);
  }
  EXPECT_TRUE(main->isVisible());
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(ListLines(*main).size(), 2);
}

// OK looks again and finds nothing, Cancel ends. Load fails, no splash is left, and no data folder
// is created in the missing one's place.
TEST_F(MainMenuTest, MissingDataFolderOkThenCancelEndsTheProgram) {
  ShellInstallation inst(nullptr);
  AnswerBoxes({ui::Answer::Ok, ui::Answer::Cancel});
  auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
  EXPECT_FALSE(main->Load(inst.dir.path()));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text.toStdString(),
            "Data disk not found!\n\nInsert data disk in drive A to continue.\n" +
                inst.dataFile().string());
  EXPECT_TRUE(main->Ended());
  EXPECT_FALSE(main->isVisible());
  EXPECT_EQ(VisibleWindow("frmAbout"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(inst.data()));  // nothing made up in its place
}

// VLT.ini as it comes from the old machine: CR LF lines and paths of the old platform.
void WriteOldIni(const ShellInstallation& inst, const std::string& filePath,
                 const std::string& sndPath) {
  // Writes [Settings] with NumLock=False and a [Path] section holding the two given paths, every
  // line ending in CR LF.
  WriteFileBytes(inst.ini(), "[Settings]\r\nNumLock=False\r\n[Path]\r\nFilePath=" + filePath +
                                 "\r\nSndPath=" + sndPath + "\r\n");
}

// For each FilePath of the old platform, the box explains the setting instead of asking for a
// disk, and names the import command, the settings file and the menu item. OK looks again, and
// Cancel ends the program.
TEST_F(MainMenuTest, DataPathsOfTheOldPlatformAreSaidPlainlyAndCancelEnds) {
  for (const std::string filePath : {"a:", "C:\\VLT\\DATA\\", "b:\\"}) {
    SCOPED_TRACE(filePath);
    boxes.clear();
    session = MakeSession();
    ShellInstallation inst(nullptr);
    WriteOldIni(inst, filePath, ".");
    AnswerBoxes({ui::Answer::Ok, ui::Answer::Cancel});
    auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
    EXPECT_FALSE(main->Load(inst.dir.path()));
    ASSERT_EQ(boxes.size(), 2u);  // OK looked again, Cancel ended
    // The client file is looked for under the installation folder: "a:" gives
    // <folder>/a:/DATA201.VLT.
    const std::string lookedFor = (inst.dir.path() / (filePath + "/DATA201.VLT")).string();
    for (const auto& b : boxes) {
      EXPECT_EQ(b.title, "Data Disk Error");
      EXPECT_EQ(b.icon, ui::Icon::Critical);
      EXPECT_EQ(b.buttons, ui::Buttons::OkCancel);
      const std::string text = b.text.toStdString();
      // rfind with start position 0 finds the text only at its start, so this checks that the box
      // begins with the whole explanation.
      EXPECT_EQ(text.rfind("Data disk not found!\n\nThe setting FilePath in VLT.ini names a folder "
                           "of the old platform: " +
                               filePath + "\nThe program looked for the client file at:\n" +
                               lookedFor + "\n",
                           0),
                0u)
          << text;
      for (const std::string& said :
           {std::string("veltrane --import-installation OLD_FOLDER"),
            "set FilePath in " + inst.ini().string(), std::string("Choose Data Disk\u2026")})
        EXPECT_NE(text.find(said), std::string::npos) << said;
      EXPECT_EQ(text.find("drive A"), std::string::npos);
    }
    EXPECT_TRUE(main->Ended());
    // Nothing was made for the old path, and the settings keep the line as it was.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(inst.dir.path()), {}), 1);
    EXPECT_NE(ReadFileBytes(inst.ini()).find("FilePath=" + filePath + "\r\n"), std::string::npos);
  }
}

// The box's handler sets FilePath=data in the settings file while the box is up. OK then re-reads
// the file, so one box is enough, and the data file resolves under the installation folder.
TEST_F(MainMenuTest, FilePathCorrectedWhileTheBoxIsUpIsReadOnOk) {
  const auto records = Clients(2);
  ShellInstallation inst(&records);
  WriteOldIni(inst, "a:", ".");
  services.messageBox = [&](QWidget*, const ui::MessageBoxRequest& r) {
    boxes.push_back(r);
    WriteProfileString(inst.ini(), "Path", "FilePath", "data");
    return ui::Answer::Ok;
  };
  auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
  ASSERT_TRUE(main->Load(inst.dir.path()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(session.install.FilePath, "data");
  EXPECT_EQ(session.install.DataFileName, inst.dir.path() / "data/DATA201.VLT");
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(ListLines(*main).size(), 2);
}

// A SndPath of the old platform gives one warning with only an OK button, and start-up goes on
// with the client loaded. Without a SndPath line the value "c:" is assumed and reported; "." gives
// no box.
TEST_F(MainMenuTest, SoundPathOfTheOldPlatformIsSaidOnceAndTheProgramGoesOn) {
  const auto records = Clients(1);
  const struct {
    std::string sndPath;  // empty: no SndPath line, so its default "c:"
    bool said;
  } cases[] = {
      {"C:\\VLT", true}, {"c:", true}, {"", true}, {"d:\\sounds\\", true}, {".", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sndPath);
    boxes.clear();
    session = MakeSession();
    ShellInstallation inst(&records);
    WriteFileBytes(inst.ini(), "[Settings]\r\nNumLock=False\r\n[Path]\r\nFilePath=data\r\n" +
                                   (c.sndPath.empty() ? "" : "SndPath=" + c.sndPath + "\r\n"));
    auto main = Start(inst);
    EXPECT_FALSE(main->Ended());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(session.clients.ClientCount(), 1);
    if (!c.said) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    const std::string shown = c.sndPath.empty() ? "c:" : c.sndPath;
    EXPECT_EQ(boxes[0].title, ui::ApplicationTitle());
    EXPECT_EQ(boxes[0].icon, ui::Icon::Warning);
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
    // The expected text resolves the reported path under the installation folder, for example
    // <folder>/c: for the absent line.
    EXPECT_EQ(boxes[0].text.toStdString(),
              OldPlatformSndPathText(shown, inst.dir.path() / shown, inst.ini()));
  }
}

// A data folder without a client file asks Yes or No once. No ends start-up and leaves the folder
// empty; Yes makes an empty client file readable and writable by its owner only, with no clients.
TEST_F(MainMenuTest, DataFolderWithoutAClientFileAsksBeforeMakingOne) {
  for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
    SCOPED_TRACE(answer == ui::Answer::Yes ? "Yes" : "No");
    boxes.clear();
    session = MakeSession();
    ShellInstallation inst(nullptr);
    std::filesystem::create_directories(inst.data());
    AnswerBoxes({answer});
    auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
    const bool started = main->Load(inst.dir.path());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Data Disk Error");
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(boxes[0].text.toStdString(), NoClientFileText(inst.data()));
    EXPECT_NE(boxes[0].text.toStdString().find(inst.data().string()), std::string::npos);
    if (answer == ui::Answer::No) {
      EXPECT_FALSE(started);
      EXPECT_TRUE(main->Ended());
      EXPECT_EQ(VisibleWindow("frmAbout"), nullptr);
      EXPECT_TRUE(std::filesystem::is_empty(inst.data()));  // no client file made by accident
    } else {
      EXPECT_TRUE(started);
      EXPECT_TRUE(main->isVisible());
      ASSERT_TRUE(std::filesystem::exists(inst.dataFile()));
      EXPECT_EQ(std::filesystem::file_size(inst.dataFile()), 0u);
      EXPECT_EQ(
          std::filesystem::status(inst.dataFile()).permissions() & std::filesystem::perms::all,
          std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
      EXPECT_EQ(session.clients.ClientCount(), 0);
    }
  }
}

// A data folder this process cannot create files in, also when it runs as root: a plain
// read-only folder for other users, else a folder of the kernel's that refuses new files.
std::string WriteProtectedFolder(const ShellInstallation& inst) {
  const auto folder = inst.data();
  std::filesystem::create_directories(folder);
  // Only owner read and execute are left, which stops an ordinary process from creating files but
  // not the superuser.
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Each candidate is probed by creating DATA201.VLT. The first whose creation fails with EACCES,
  // EROFS or EPERM is returned; an empty string means none refused.
  for (const std::filesystem::path& candidate : {folder, std::filesystem::path("/sys/kernel")}) {
    const auto probe = (candidate / "DATA201.VLT").string();
    const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT, 0644);
    // A probe that succeeded is deleted again, so the candidate is left as it was before moving
    // on.
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      continue;
    }
    if (errno == EACCES || errno == EROFS || errno == EPERM) return candidate.string();
  }
  return {};
}

TEST_F(MainMenuTest, WriteProtectedDataFolderSaysSoAndCancelEnds) {
  ShellInstallation probe(nullptr);
  const std::string folder = WriteProtectedFolder(probe);
  if (folder.empty()) GTEST_SKIP() << "no folder here refuses to create a file";
  // The folder found through probe becomes inst's data folder.
  ShellInstallation inst(nullptr, "NumLock=False\r\n", folder);
  // Yes, start a data disk there (asked once), then OK tries again and Cancel ends.
  AnswerBoxes({ui::Answer::Yes, ui::Answer::Ok, ui::Answer::Cancel});
  auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
  EXPECT_FALSE(main->Load(inst.dir.path()));
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
  EXPECT_TRUE(boxes[0].text.startsWith("The data folder holds no client file"));
  boxes.erase(boxes.begin());
  for (const auto& b : boxes) {
    EXPECT_EQ(b.title, "Data Disk Error");
    EXPECT_EQ(b.text,
              "Data disk write protected!\n\nSet the data disk to writable and replace in drive.");
    EXPECT_EQ(b.icon, ui::Icon::Critical);
    EXPECT_EQ(b.buttons, ui::Buttons::OkCancel);
  }
  EXPECT_TRUE(main->Ended());
  EXPECT_FALSE(main->isVisible());
}

// 52 records, one more than the 51 the full-table test below accepts, end start-up with an "Error
// 9:" box. No splash is left, and the file keeps all 52 records.
TEST_F(MainMenuTest, MoreRecordsThanTheTableHoldsEndStartUpWithTheGenericBox) {
  const auto records = Clients(52);
  ShellInstallation inst(&records);
  auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
  EXPECT_FALSE(main->Load(inst.dir.path()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].title.isEmpty() || boxes[0].title == ui::ApplicationTitle());
  EXPECT_TRUE(boxes[0].text.startsWith("Error 9:")) << boxes[0].text.toStdString();
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
  EXPECT_TRUE(main->Ended());
  EXPECT_EQ(VisibleWindow("frmAbout"), nullptr);
  EXPECT_EQ(ReadFileBytes(inst.dataFile()).size(), 52 * kRecordSize);  // the file is left alone
}

// An old data disk that comes damaged is said once the window is up, naming the file and the
// records; start-up goes on with every record read as before, and the file is left alone.
TEST_F(MainMenuTest, ADamagedDataDiskIsSaidAndStartUpGoesOn) {
  const std::string three = RecordBytes(Clients(3));
  std::string nulInName = three;
  // The byte at offset 196 + 4 is set to NUL; the expected message places it in client 2's Name.
  nulInName[196 + 4] = '\0';
  const struct {
    const char* what;
    std::string bytes;
    int clients;
    // Each listed text must appear in the one warning box; an empty list means no box at all.
    std::vector<std::string> said;  // in the one box; none when empty
  } cases[] = {
      {"whole", three, 3, {}},
      {"97 stray bytes",
       three + std::string(97, 'X'),
       3,
       {"the last 97 bytes after client 3 are not read as a client", "DATA201.BAD"}},
      {"98 stray bytes",
       three + std::string(98, 'X'),
       4,
       {"the last 98 bytes are read as client 4, a partial record"}},
      {"NUL in a name", nulInName, 3, {"Client 2 (Name) holds control characters"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ClientRecord> none;
    ShellInstallation inst(&none);
    WriteFileBytes(inst.dataFile(), c.bytes);
    boxes.clear();
    // The box is over the client list it speaks of, already filled.
    int linesUnderTheBox = -1;
    services.messageBox = [&](QWidget* parent, const ui::MessageBoxRequest& r) {
      boxes.push_back(r);
      if (auto* list = parent ? parent->findChild<QListWidget*>() : nullptr)
        linesUnderTheBox = list->count();
      return ui::Answer::Ok;
    };
    auto main = Start(inst);
    EXPECT_EQ(session.clients.ClientCount(), c.clients);
    EXPECT_EQ(main->clientList->count(), c.clients);
    if (c.said.empty()) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      const std::string text = boxes[0].text.toStdString();
      EXPECT_NE(text.find("The client data file " + inst.dataFile().string() + " is damaged."),
                std::string::npos)
          << text;
      for (const std::string& s : c.said) EXPECT_NE(text.find(s), std::string::npos) << text;
      EXPECT_EQ(boxes[0].icon, ui::Icon::Warning);
      // 97 trailing bytes are left out of the count, 98 become a partial fourth client. Either way
      // the list under the box already holds every client read.
      EXPECT_EQ(linesUnderTheBox, c.clients);
    }
    // The damaged file is compared byte for byte with what was written, so the report changes
    // nothing on disk.
    EXPECT_EQ(ReadFileBytes(inst.dataFile()), c.bytes);
    // The window of each case is closed before the next case starts another.
    main->close();
  }
}

// Each case makes one path the wrong kind. Start-up ends with an "Error 75:" box that names the
// path, and Ended() is set.
TEST_F(MainMenuTest, PathsOfTheWrongKindEndStartUpWithABoxNamingThem) {
  const auto records = Clients(2);
  const struct {
    const char* what;
    std::function<void(const ShellInstallation&)> make;
    std::function<std::string(const ShellInstallation&)> message;
  } cases[] = {
      {"VLT.ini is a folder",
       [](const ShellInstallation& i) {
         std::filesystem::remove(i.ini());
         std::filesystem::create_directory(i.ini());
       },
       [](const ShellInstallation& i) {
         return "The settings file " + i.ini().string() + " is a folder, not a file.";
       }},
      {"VLT.ini is no settings file",
       [](const ShellInstallation& i) { WriteFileBytes(i.ini(), "just a note\nFilePath=x\n"); },
       [](const ShellInstallation& i) {
         return "The settings file " + i.ini().string() + " is not a settings file";
       }},
      {"DATA201.VLT is a folder",
       [](const ShellInstallation& i) {
         std::filesystem::remove(i.dataFile());
         std::filesystem::create_directory(i.dataFile());
       },
       [](const ShellInstallation& i) {
         return i.dataFile().string() + ": it is a folder, not a file";
       }},
      {"the data folder is a file",
       [](const ShellInstallation& i) {
         std::filesystem::remove_all(i.data());
         WriteFileBytes(i.data(), "x");
       },
       [](const ShellInstallation& i) { return i.data().string() + " is a file, not a folder"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    session = MakeSession();
    ShellInstallation inst(&records);
    c.make(inst);
    const std::string iniBefore =
        std::filesystem::is_regular_file(inst.ini()) ? ReadFileBytes(inst.ini()) : "";
    auto main = std::make_unique<MainMenuForm>(services, workplace, commands);
    EXPECT_FALSE(main->Load(inst.dir.path()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error 75:")) << boxes[0].text.toStdString();
    EXPECT_NE(boxes[0].text.toStdString().find(c.message(inst)), std::string::npos)
        << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
    EXPECT_TRUE(main->Ended());
    // Only the case where VLT.ini is a file with bad content qualifies; it must be left exactly as
    // it was.
    if (!iniBefore.empty() && c.message(inst).find("settings") != std::string::npos) {
      EXPECT_EQ(ReadFileBytes(inst.ini()), iniBefore);  // nothing added to a damaged file
    }
  }
}

// With 51 clients the table is full. The Add New Client button stays enabled and focused, and its
// help line says so.
TEST_F(MainMenuTest, FullTableTakesNoNewClientAndSaysSo) {
  const auto records = Clients(51);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  EXPECT_EQ(main->clientList->count(), 51);
  // Add New Client stays where the focus starts, and its help line says the disk is full.
  EXPECT_TRUE(Choice(*main, 1)->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), Choice(*main, 1));
  EXPECT_EQ(main->MsgPanel()->text(),
            "The data disk is full. Enter to start a new data disk for the next client.");
  // No to the "Data Disk Full" question opens no window, and the installation folder still holds
  // the same two entries.
  AnswerBoxes({ui::Answer::No});
  QTest::keyClick(Choice(*main, 1), Qt::Key_Return);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Data Disk Full");
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
  EXPECT_TRUE(boxes[0].text.startsWith("The data disk is full: it holds 51 clients"));
  EXPECT_TRUE(
      boxes[0].text.contains("Data folder: " + QString::fromStdString(inst.data().string())))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(modalsOpened.isEmpty());  // No: no client window, no new disk
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(inst.dir.path()), {}), 2);
  // The hidden sample-client button is clicked directly; the count stays at 51 and the file keeps
  // 51 records.
  main->sampleClientButton->click();  // the sample client does not overflow the table either
  EXPECT_EQ(session.clients.ClientCount(), 51);
  EXPECT_EQ(ReadFileBytes(inst.dataFile()).size(), 51 * kRecordSize);
}

TEST_F(MainMenuTest, ClientListLinesAndSelection) {
  std::vector<ClientRecord> records = Clients(12);
  // Each name byte is decoded as Windows-1252, so "\xED" shows as í in the list line.
  records[1] = Client(
      "Garc\xED"
      "a, Mar\xED"
      "a");  // Windows-1252 bytes
  records[11] = Client("Smith");
  ShellInstallation inst(&records);
  auto main = Start(inst);
  const QStringList lines = ListLines(*main);
  ASSERT_EQ(lines.size(), 12);
  // Each line is "<number>-" followed by the name padded to 25 characters: "Client 1" has 8
  // characters plus 17 spaces, "Smith" 5 plus 20.
  EXPECT_EQ(lines[0], "1-Client 1" + QString(17, ' '));
  EXPECT_EQ(lines[1], QString::fromUtf8("2-García, María") + QString(12, ' '));
  EXPECT_EQ(lines[11], "12-Smith" + QString(20, ' '));
  EXPECT_EQ(main->clientList->font().pointSize(), 12);

  main->clientList->setFocus(Qt::TabFocusReason);
  QTest::keyClick(main->clientList, Qt::Key_Down);
  // CurrentClient counts from 1, so row index 0 is client 1. Down moves one row, End goes to
  // client 12, Up back to 11.
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  QTest::keyClick(main->clientList, Qt::Key_Down);
  EXPECT_EQ(session.clients.CurrentClient(), 2);
  QTest::keyClick(main->clientList, Qt::Key_End);
  EXPECT_EQ(session.clients.CurrentClient(), 12);
  QTest::keyClick(main->clientList, Qt::Key_Up);
  EXPECT_EQ(session.clients.CurrentClient(), 11);
  // A mouse click selects too.
  main->clientList->scrollToTop();
  // The click lands on the middle of the third row, so client 3 becomes current.
  QTest::mouseClick(main->clientList->viewport(), Qt::LeftButton, {},
                    main->clientList->visualItemRect(main->clientList->item(2)).center());
  EXPECT_EQ(session.clients.CurrentClient(), 3);
}

// An empty data folder gets an empty client file, and client 0 is current. Tab from the last
// button reaches the empty list, which hands the focus back to Add New Client without lighting its
// frame.
TEST_F(MainMenuTest, EmptyInstallationStartsWithAnEmptyListThatPassesTheFocusOn) {
  ShellInstallation inst(nullptr);
  std::filesystem::create_directories(inst.data());
  auto main = Start(inst);
  EXPECT_TRUE(std::filesystem::exists(inst.dataFile()));
  EXPECT_EQ(std::filesystem::file_size(inst.dataFile()), 0u);
  EXPECT_EQ(main->clientList->count(), 0);
  EXPECT_EQ(session.clients.CurrentClient(), 0);
  EXPECT_EQ(QApplication::focusWidget(), Choice(*main, 1));
  QTest::keyClick(Choice(*main, 1), Qt::Key_Tab);
  QTest::keyClick(Choice(*main, 2), Qt::Key_Tab);
  QTest::keyClick(Choice(*main, 3), Qt::Key_Tab);  // on to the list, which sends it back
  EXPECT_EQ(QApplication::focusWidget(), Choice(*main, 1));
  EXPECT_FALSE(IsCyan(main->clientListFrame));
  EXPECT_FALSE(Choice(*main, 0)->isEnabled());
}

// VLT32.MDB is copied from the application folder because the response grid reads the question
// database before it opens.
TEST_F(MainMenuTest, EditCurrentClientOnlyWithTheListFocusedOnASelectedLine) {
  const auto records = Clients(3);
  ShellInstallation inst(&records);
  // The response grid reads the question database before it opens.
  std::filesystem::copy_file(VLT_APP_DIR "/VLT32.MDB", inst.dir.path() / "VLT32.MDB");
  auto main = Start(inst);
  auto* edit = Choice(*main, 0);
  EXPECT_FALSE(edit->isEnabled());
  // Three Tabs from Add New Client reach the list, skipping the disabled Edit button.
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), main->clientList);
  EXPECT_FALSE(edit->isEnabled());  // nothing selected yet
  QTest::keyClick(main->clientList, Qt::Key_Down);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  EXPECT_FALSE(edit->isEnabled());  // an arrow key types no character
  // Return on the selected line is what enables Edit; moving with an arrow key alone does not.
  QTest::keyClick(main->clientList, Qt::Key_Return);
  EXPECT_TRUE(edit->isEnabled());
  // Tab leaves the list for the first button and Enter opens the client's information.
  QTest::keyClick(main->clientList, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), edit);
  bool menuHidden = false;
  // While frmClientInfo is open, the menu panel is hidden and UnloadOthersOnActivate is off. Both
  // are checked from inside the dialog's handler.
  WhenModal("frmClientInfo", [&](QDialog* d) {
    menuHidden = !main->menuPanel->isVisible();
    // The form is for the client chosen in the list, not a new one.
    EXPECT_EQ(d->findChild<QLineEdit*>("txtName")->text(), "Client 1");
    EXPECT_FALSE(main->UnloadOthersOnActivate());
    d->done(QDialog::Accepted);
  });
  SkipModal("frmNewEntry");
  QTest::keyClick(edit, Qt::Key_Return);
  // Accepted information goes on to the client's answers.
  EXPECT_EQ(modalsOpened.join(","), "frmClientInfo,frmNewEntry");
  EXPECT_TRUE(menuHidden);
  EXPECT_TRUE(main->UnloadOthersOnActivate());
  // Cancelled information goes back to the menu.
  modalsOpened.clear();
  WhenModal("frmClientInfo", [](QDialog* d) { d->reject(); });
  main->ClickMenuChoice(0);
  EXPECT_EQ(modalsOpened.join(","), "frmClientInfo");
  EXPECT_TRUE(main->menuPanel->isVisible());
  // Becoming active again withdraws the choice until a line is chosen anew.
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  // Activate withdraws the Edit choice and puts the focus on Add New Client, even though client 1
  // was chosen before.
  main->Activate();
  EXPECT_FALSE(edit->isEnabled());
  ASSERT_EQ(QApplication::focusWidget(), Choice(*main, 1));
  // A line selected while the list has no focus offers it once the list gets the focus.
  main->clientList->setCurrentRow(1);
  EXPECT_EQ(session.clients.CurrentClient(), 2);
  EXPECT_FALSE(edit->isEnabled());
  QTest::keyClick(Choice(*main, 1), Qt::Key_Backtab);  // past the disabled first button
  ASSERT_EQ(QApplication::focusWidget(), main->clientList);
  EXPECT_TRUE(edit->isEnabled());
}

// Tab goes from button to button, then to the list, and back to Add New Client. At each stop
// exactly one panel is cyan, the same button's caption is bold, and the help line changes.
TEST_F(MainMenuTest, TabRunsThroughTheButtonsThenTheListWithOneHighlight) {
  const auto records = Clients(3);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  ASSERT_EQ(QApplication::focusWidget(), Choice(*main, 1));  // lowest enabled tab index
  EXPECT_EQ(Highlights(*main), ".1.../.1..");
  EXPECT_EQ(main->MsgPanel()->text(),
            "Enter a new client. Test client on computer or enter data from answer sheet.");
  const struct {
    QWidget* focus;
    const char* highlights;
    const char* help;
  } steps[] = {
      {Choice(*main, 2), "..2../..2.",
       "Print client report, verify data entry or delete client names."},
      {Choice(*main, 3), "...3./...3", "Quit the program."},
      {main->clientList, "....L/....", "Use up or down arrow keys or mouse to select client."},
      {Choice(*main, 1), ".1.../.1..",
       "Enter a new client. Test client on computer or enter data from answer sheet."},
  };
  for (const auto& s : steps) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.focus);
    EXPECT_EQ(Highlights(*main), s.highlights);
    EXPECT_EQ(main->MsgPanel()->text(), s.help);
  }
  // The list's frame lights up with black text and a bold caption, and goes back.
  QTest::keyClick(Choice(*main, 1), Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), main->clientList);
  EXPECT_EQ(main->clientListFrame->palette().color(QPalette::WindowText), ui::kBlack);
  EXPECT_TRUE(main->clientListFrame->font().bold());
  QTest::keyClick(main->clientList, Qt::Key_Down);
  QTest::keyClick(main->clientList, Qt::Key_Return);
  // After a line is chosen, Edit is enabled and becomes the next stop after the list.
  QTest::keyClick(main->clientList, Qt::Key_Tab);  // Edit Current Client is next now
  EXPECT_EQ(QApplication::focusWidget(), Choice(*main, 0));
  EXPECT_EQ(Highlights(*main), "0..../0...");
  EXPECT_EQ(main->clientListFrame->palette().color(QPalette::WindowText), ui::kWhite);
  EXPECT_FALSE(main->clientListFrame->font().bold());
  EXPECT_EQ(main->MsgPanel()->text(), "Edit client's information.");
}

TEST_F(MainMenuTest, BecomingActiveLightsTheButtonThatGetsTheFocusBack) {
  const auto records = Clients(3);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  QWidget other;
  other.setObjectName("other");
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  Choice(*main, 2)->setFocus();  // the main window's focus, for when it is active again
  // MenuChoicesOff clears every highlight, so what Highlights shows next comes only from the
  // activation handling.
  main->MenuChoicesOff();
  // Activation may reach the window before the button's focus-in does.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(main.get(), &activate);
  EXPECT_EQ(Highlights(*main), "..2../..2.");
  other.close();
}

TEST_F(MainMenuTest, EnterClicksTheFocusedButtonOnceAndLettersDoNothing) {
  const auto records = Clients(3);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  SkipModal("frmSelectEntryMethod");
  SkipModal("frmSupervisorOptions");
  auto* add = Choice(*main, 1);
  // Letters, Escape and the arrow keys on a button neither open a window nor end the program, and
  // the focus stays put.
  for (auto key : {Qt::Key_A, Qt::Key_X, Qt::Key_E, Qt::Key_Escape, Qt::Key_Down, Qt::Key_Right})
    QTest::keyClick(add, key);
  EXPECT_TRUE(modalsOpened.isEmpty());
  EXPECT_FALSE(main->Ended());
  EXPECT_EQ(QApplication::focusWidget(), add);
  // Return clicks exactly once, opens only frmSelectEntryMethod, and the focus comes back to the
  // same button.
  QTest::keyClick(add, Qt::Key_Return);
  EXPECT_EQ(modalsOpened, QStringList{"frmSelectEntryMethod"});
  EXPECT_TRUE(main->menuPanel->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), add);  // back where it was
  QTest::keyClick(add, Qt::Key_Tab);
  // Enter and Space each click choice 2 once, giving two frmSupervisorOptions; Return on choice 3
  // then ends the program and hides the window.
  QTest::keyClick(Choice(*main, 2), Qt::Key_Enter);
  QTest::keyClick(Choice(*main, 2), Qt::Key_Space);  // Space clicks as usual
  EXPECT_EQ(modalsOpened,
            (QStringList{"frmSelectEntryMethod", "frmSupervisorOptions", "frmSupervisorOptions"}));
  QTest::keyClick(Choice(*main, 2), Qt::Key_Tab);
  QTest::keyClick(Choice(*main, 3), Qt::Key_Return);
  EXPECT_TRUE(main->Ended());
  EXPECT_FALSE(main->isVisible());
}

TEST_F(MainMenuTest, MenuBarExitEndsTheProgram) {
  const auto records = Clients(1);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  EXPECT_EQ(main->exitAction->text(), "E&xit!");
  EXPECT_EQ(main->optionsMenu->title(), "&Options");
  EXPECT_EQ(main->aboutAction->text(), "&About...");
  // Alt+X triggers the E&xit! item of the menu bar; WaitFor allows for the event loop to deliver
  // it.
  QTest::keyClick(main.get(), Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(WaitFor([&] { return main->Ended(); }));
  EXPECT_FALSE(main->isVisible());
}

TEST_F(MainMenuTest, OptionsItemsWriteTheSettingAtOnceAndKeepTheirCheckMarks) {
  const auto records = Clients(1);
  ShellInstallation inst(&records, "NumLock=False\r\nPrintDOS=True\r\nOther=kept\r\n");
  auto main = Start(inst);
  // Alt+O opens the Options menu and the item's letter picks it; both waits make sure the popup
  // opened and closed before the next check.
  const auto choose = [&](Qt::Key item) {
    QTest::keyClick(main.get(), Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), item);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  };
  // N toggles NumLock and P toggles PrintDOS. Each choice is written to VLT.ini at once, keeps its
  // check mark in step, and leaves other lines such as Other=kept untouched.
  choose(Qt::Key_N);
  EXPECT_TRUE(main->NumLockOn());
  EXPECT_TRUE(main->numLockAction->isChecked());
  EXPECT_TRUE(GetININumLock(inst.ini()));
  choose(Qt::Key_N);
  EXPECT_FALSE(main->NumLockOn());
  EXPECT_FALSE(main->numLockAction->isChecked());
  EXPECT_NE(ReadFileBytes(inst.ini()).find("NumLock=False"), std::string::npos);

  choose(Qt::Key_P);
  EXPECT_FALSE(session.install.PrintDOS);
  EXPECT_FALSE(main->printToPortAction->isChecked());
  EXPECT_NE(ReadFileBytes(inst.ini()).find("PrintDOS=False"), std::string::npos);
  choose(Qt::Key_P);
  EXPECT_TRUE(session.install.PrintDOS);
  EXPECT_TRUE(main->printToPortAction->isChecked());
  EXPECT_NE(ReadFileBytes(inst.ini()).find("PrintDOS=True"), std::string::npos);
  EXPECT_NE(ReadFileBytes(inst.ini()).find("Other=kept"), std::string::npos);
  EXPECT_TRUE(main->numLockTimer->isActive());
  EXPECT_TRUE(boxes.empty());

  // A settings file that cannot be written is said, and the choice still holds for this run.
  std::filesystem::remove(inst.ini());
  std::filesystem::create_directory(inst.ini());
  for (const Qt::Key item : {Qt::Key_N, Qt::Key_P}) {
    boxes.clear();
    choose(item);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "The setting could not be saved: VLT.ini could not be written.\n\n" +
                  inst.ini().string() +
                  ": it is a folder, not a file\n\nThe new setting holds until the program "
                  "ends.");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Warning);
  }
  EXPECT_TRUE(main->NumLockOn());
  EXPECT_TRUE(main->numLockAction->isChecked());
  EXPECT_FALSE(session.install.PrintDOS);
  EXPECT_FALSE(main->printToPortAction->isChecked());
}

// Under a screen reader Qt's accessibility bridge sends each key again once the reader has seen
// it: the Alt of Alt+O then reaches the menu the O key has already opened.
TEST_F(MainMenuTest, TheOptionsMenuStaysOpenWhenItsAltComesAgainLate) {
  const auto records = Clients(1);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  QWindow* window = main->windowHandle();
  // The Alt press is posted to the window handle, the way a replayed key arrives, then delivered
  // with processEvents.
  const auto lateAlt = [&] {
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
    QApplication::processEvents();
  };
  // keyPress, not keyClick, so the Alt and O that opened the menu are still down when the late Alt
  // comes.
  QTest::keyPress(main.get(), Qt::Key_O, Qt::AltModifier);  // Alt down, then O
  ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QWidget* menu = QApplication::activePopupWidget();
  lateAlt();
  EXPECT_EQ(QApplication::activePopupWidget(), menu);
  // Still usable by keyboard: Down moves through the items.
  QTest::keyRelease(menu, Qt::Key_O, Qt::AltModifier);
  QTest::keyRelease(menu, Qt::Key_Alt);
  QTest::keyClick(menu, Qt::Key_Down);
  EXPECT_EQ(QApplication::activePopupWidget(), menu);
  EXPECT_EQ(main->optionsMenu->activeAction(), main->printToPortAction);
  // Alt pressed anew, once the Alt that opened the menu is up, still closes it.
  lateAlt();
  EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

TEST_F(MainMenuTest, SampleClientIsAddedAndListedButItsButtonStaysHidden) {
  const auto records = Clients(3);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  EXPECT_FALSE(main->sampleClientButton->isVisible());
  EXPECT_FALSE(main->soundDemoButton->isVisible());
  EXPECT_EQ(main->sampleClientButton->text(), "+ Non-Deviant Test");
  main->sampleClientButton->click();
  EXPECT_EQ(session.clients.ClientCount(), 4);
  EXPECT_EQ(session.clients.CurrentClient(), 4);
  const std::string file = ReadFileBytes(inst.dataFile());
  ASSERT_EQ(file.size(), 4 * kRecordSize);
  const ClientRecord expected = SampleClientRecord("03/14/2026");
  // The last record in the file is compared with the raw bytes of the expected ClientRecord
  // struct.
  EXPECT_EQ(file.substr(3 * kRecordSize),
            std::string(reinterpret_cast<const char*>(&expected), kRecordSize));
  EXPECT_EQ(ListLines(*main).back(), "4-Non-Deviant Test" + QString(9, ' '));
  EXPECT_FALSE(main->sampleClientButton->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// With About open and active, activating the main window again closes About while the main window
// stays shown.
TEST_F(MainMenuTest, BecomingActiveClosesTheOtherWindows) {
  const auto records = Clients(1);
  ShellInstallation inst(&records);
  auto main = Start(inst);
  main->aboutAction->trigger();
  QWidget* about = VisibleWindow("frmAbout");
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(about));
  main->activateWindow();
  EXPECT_TRUE(WaitFor([] { return VisibleWindow("frmAbout") == nullptr; }));
  EXPECT_TRUE(main->isVisible());
}

}  // namespace
}  // namespace vlt::test
