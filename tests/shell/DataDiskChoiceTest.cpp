// Switching data disks from the main window by keys: Options, Choose Data Disk… and New Data
// Disk… behind the secret code, the full data disk's offer of a new one, and the line that says
// which data disk is in use.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <cctype>

#include "ShellFixtures.h"
#include "shell/IniFile.h"
#include "shell/SecretCode.h"
#include "shell/Settings.h"
#include "shell/windows/ChooseDataDiskForm.h"
#include "support/FileModes.h"
#include "testing/TestProgress.h"

namespace vlt::test {
namespace {

namespace fs = std::filesystem;
using ui::MainMenuForm;

std::vector<ClientRecord> Clients(int n, const std::string& prefix = "Client ") {
  std::vector<ClientRecord> records;
  for (int i = 1; i <= n; ++i) records.push_back(Client(prefix + std::to_string(i)));
  return records;
}

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text().trimmed();
  return lines;
}

class DataDiskChoiceTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(StoreSecretCode(inst.ini(), "K"));
    Disk(inst.dir.path() / "two", Clients(3, "Second "));
    Disk(inst.data() / "archive", Clients(1, "Old "));
  }
  void TearDown() override {
    if (main) main->close();
    main.reset();
    ShellTest::TearDown();
  }
  static void Disk(const fs::path& folder, const std::vector<ClientRecord>& records) {
    fs::create_directories(folder);
    WriteClientFile(folder / "DATA201.VLT", records);
  }
  void Start() {
    main = std::make_unique<MainMenuForm>(services, workplace, commands);
    ASSERT_TRUE(main->Load(inst.dir.path()));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  }
  // Options, then the item's underlined letter, as a person opens it.
  void Options(Qt::Key item) {
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QTest::keyClick(main.get(), Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), item);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }
  static void TypeCode(QDialog* d) {
    ASSERT_TRUE(FocusReaches(d->findChild<QWidget*>("txtInput")));
    Type("K\r");
  }
  // In Choose Data Disk…'s list, `key` (Home, End) picks a disk and Enter takes it.
  void PickDisk(Qt::Key key) {
    WhenModal("frmChooseDataDisk", Active([key](QDialog* d) {
                ASSERT_TRUE(FocusReaches(d->findChild<QListWidget*>("lbDataDisks")));
                Press(key);
                Press(Qt::Key_Return);
              }));
  }
  // The supervisor types the code when it is asked.
  void GiveCode() {
    WhenModal("frmMyInputBox", Active([](QDialog* d) { TypeCode(d); }));
  }
  // The code is read before the prompt; VLT.ini becomes unwritable while the supervisor types
  // it, so the choice that follows cannot be saved.
  void BreakSettingsAtTheCode() {
    WhenModal("frmMyInputBox", Active([this](QDialog* d) {
                fs::remove(inst.ini());
                fs::create_directory(inst.ini());
                TypeCode(d);
              }));
  }
  // Options, Bring an Installation…: the code, then the folder dialogs answer `old`, one data
  // disk `disk` (Yes to adding one, No to a second) and the new folder `target`; the report box
  // is closed. Returns the folder dialogs' captions.
  std::vector<QString> BringByKeys(const fs::path& old, const fs::path& disk,
                                   const fs::path& target) {
    std::vector<QString> captions;
    std::vector<fs::path> picks{old, disk, target};
    services.chooseFolder = [&](QWidget*, const QString& caption, const QString&) {
      captions.push_back(caption);
      const fs::path pick = picks.front();
      picks.erase(picks.begin());
      return QString::fromStdString(pick.string());
    };
    GiveCode();
    AnswerBoxes({ui::Answer::Yes, ui::Answer::No, ui::Answer::Ok});
    Options(Qt::Key_B);
    services.chooseFolder = nullptr;
    return captions;
  }
  std::string IniFilePath() { return ReadProfileString(inst.ini(), "Path", "FilePath", "", 1024); }

  std::vector<ClientRecord> first = Clients(2);
  ShellInstallation inst{&first};
  std::unique_ptr<MainMenuForm> main;
};

TEST_F(DataDiskChoiceTest, TheMainMenuSaysWhichDataDiskIsInUse) {
  Start();
  EXPECT_EQ(main->dataDiskLabel->text(), "Data disk: data\n2 of 51 clients");
  EXPECT_TRUE(main->dataDiskLabel->isVisible());
  EXPECT_EQ(main->dataDiskLabel->accessibleDescription(),
            QString::fromStdString(inst.data().string()) + ", 2 of 51 clients");
  // Nothing it shows lies under the client list or the logo.
  EXPECT_FALSE(main->dataDiskLabel->geometry().intersects(main->clientListFrame->geometry()));
  EXPECT_FALSE(main->dataDiskLabel->geometry().intersects(main->logo->geometry()));
  main->sampleClientButton->click();
  EXPECT_EQ(main->dataDiskLabel->text(), "Data disk: data\n3 of 51 clients");
}

TEST_F(DataDiskChoiceTest, ChooseDataDiskByKeysListsTheDisksAndSwitches) {
  Start();
  GiveCode();
  QStringList listed;
  QString help, folderShown, accessible;
  WhenModal("frmChooseDataDisk", Active([&](QDialog* d) {
              auto* list = d->findChild<QListWidget*>("lbDataDisks");
              ASSERT_TRUE(FocusReaches(list));
              listed = Lines(list);
              accessible = list->accessibleName();
              help = d->findChild<QLabel*>("MsgPanel") ? d->findChild<QLabel*>("MsgPanel")->text()
                                                       : QString();
              Press(Qt::Key_End);
              folderShown = d->findChild<QLabel*>("lblFolder")->text();
              Press(Qt::Key_Return);
            }));
  Options(Qt::Key_C);
  EXPECT_EQ(modalsOpened.join(","), "frmMyInputBox,frmChooseDataDisk");
  EXPECT_EQ(listed, (QStringList{"data \u2014 2 clients (in use)", "data/archive \u2014 1 client",
                                 "two \u2014 3 clients"}));
  EXPECT_EQ(accessible, "Data Disks");
  EXPECT_EQ(help, "Use up or down arrow keys to select a data disk, then press Enter.");
  EXPECT_EQ(folderShown, "Folder: " + QString::fromStdString((inst.dir.path() / "two").string()));

  EXPECT_EQ(session.install.FilePath, "two");
  EXPECT_EQ(IniFilePath(), "two");
  EXPECT_EQ(session.clients.ClientCount(), 3);
  EXPECT_EQ(Lines(main->clientList), (QStringList{"1-Second 1", "2-Second 2", "3-Second 3"}));
  EXPECT_EQ(main->dataDiskLabel->text(), "Data disk: two\n3 of 51 clients");
  EXPECT_TRUE(boxes.empty());
  // Back to the first disk, which is now beside the one in use.
  ForgetModalActions();
  GiveCode();
  WhenModal("frmChooseDataDisk", Active([&](QDialog* d) {
              listed = Lines(d->findChild<QListWidget*>("lbDataDisks"));
              Press(Qt::Key_Home);
              Press(Qt::Key_Return);
            }));
  Options(Qt::Key_C);
  EXPECT_EQ(listed, (QStringList{"data \u2014 2 clients", "two \u2014 3 clients (in use)"}));
  EXPECT_EQ(IniFilePath(), "data");
  EXPECT_EQ(Lines(main->clientList), (QStringList{"1-Client 1", "2-Client 2"}));
}

TEST_F(DataDiskChoiceTest, NoCodeOrEscapeKeepsTheDiskInUse) {
  Start();
  const std::string ini = ReadFileBytes(inst.ini());
  // Escape at the code: the window does not open.
  WhenModal("frmMyInputBox", Active([](QDialog* d) {
              ASSERT_TRUE(FocusReaches(d->findChild<QWidget*>("txtInput")));
              Press(Qt::Key_Escape);
            }));
  Options(Qt::Key_C);
  EXPECT_EQ(modalsOpened.join(","), "frmMyInputBox");
  // Escape in the window.
  ForgetModalActions();
  modalsOpened.clear();
  GiveCode();
  WhenModal("frmChooseDataDisk", Active([](QDialog* d) {
              ASSERT_TRUE(FocusReaches(d->findChild<QListWidget*>("lbDataDisks")));
              Press(Qt::Key_Down);
              Press(Qt::Key_Escape);
            }));
  Options(Qt::Key_C);
  EXPECT_EQ(modalsOpened.join(","), "frmMyInputBox,frmChooseDataDisk");
  EXPECT_EQ(ReadFileBytes(inst.ini()), ini);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(session.install.FilePath, "data");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DataDiskChoiceTest, ATestInProgressOnTheChosenDiskIsOfferedAtOnce) {
  // The second disk holds a stored client's corrections, left unsaved.
  const fs::path two = inst.dir.path() / "two" / "DATA201.VLT";
  ClientTable table;
  LoadClients(table, two, ClientFileAccess::ReadOnly);
  TestProgress corrected = ProgressOfStoredClient(table, 2, "03/14/2026 09:00");
  corrected.record.Responses[0] = corrected.record.Responses[0] == '1' ? '2' : '1';
  fs::copy_file(fs::path(VLT_APP_DIR) / "VLT32.MDB", inst.dir.path() / "VLT32.MDB");
  const struct {
    const char* name;
    std::initializer_list<ui::Answer> answers;  // to the offer, and to "Discard?"
    const char* modals;                         // the windows opened
    bool left;                                  // the progress file is still there
  } cases[] = {
      {"discard", {ui::Answer::No, ui::Answer::Yes}, "frmMyInputBox,frmChooseDataDisk", false},
      {"resume", {ui::Answer::Yes}, "frmMyInputBox,frmChooseDataDisk,frmNewEntry", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteProgressFile(two, corrected);
    Start();
    ForgetModalActions();
    modalsOpened.clear();
    boxes.clear();
    GiveCode();
    PickDisk(Qt::Key_End);  // the second disk
    // The grid with the corrections is the resumed work; it is left without saving here.
    SkipModal("frmNewEntry");
    AnswerBoxes(c.answers);
    Options(Qt::Key_C);
    // The code given for the switch is not asked a second time.
    EXPECT_EQ(modalsOpened.join(",").toStdString(), c.modals);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].title, "Test in Progress");
    EXPECT_TRUE(boxes[0].text.contains("Client: 2-Second 2 (stored client"))
        << boxes[0].text.toStdString();
    EXPECT_EQ(fs::exists(ProgressFileOf(two)), c.left);
    EXPECT_EQ(Lines(main->clientList), (QStringList{"1-Second 1", "2-Second 2", "3-Second 3"}));
    // Back to the first disk for the next case.
    ForgetModalActions();
    GiveCode();
    PickDisk(Qt::Key_Home);
    Options(Qt::Key_C);
    ASSERT_EQ(IniFilePath(), "data");
    main->close();
    main.reset();
  }
}

TEST_F(DataDiskChoiceTest, OtherFolderTakesOnlyAFolderWithAClientFile) {
  const fs::path stick = inst.dir.path() / "media" / "stick";
  Disk(stick, Clients(4, "Stick "));
  const fs::path empty = inst.dir.path() / "media" / "blank";
  fs::create_directories(empty);
  Start();
  std::vector<QString> opened;
  std::vector<fs::path> picks{empty, stick};
  services.chooseFolder = [&](QWidget*, const QString& caption, const QString& start) {
    EXPECT_EQ(caption, "Choose Data Disk");
    opened.push_back(start);
    const fs::path pick = picks.front();
    picks.erase(picks.begin());
    return QString::fromStdString(pick.string());
  };
  GiveCode();
  WhenModal("frmChooseDataDisk", Active([](QDialog* d) {
              ASSERT_TRUE(FocusReaches(d->findChild<QListWidget*>("lbDataDisks")));
              TabTo(Choice(d, 1));    // Other Folder…
              Press(Qt::Key_Return);  // the blank folder: said, and the window stays
              ASSERT_TRUE(d->isVisible());
              Press(Qt::Key_Return);  // the stick
            }));
  Options(Qt::Key_C);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QString::fromStdString(inst.data().string()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Choose Data Disk");
  EXPECT_TRUE(boxes[0].text.startsWith("The folder " + QString::fromStdString(empty.string()) +
                                       " holds no client file (DATA201.VLT)"))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains("New Data Disk\u2026"));
  EXPECT_TRUE(fs::is_empty(empty));  // no client file made by accident
  EXPECT_EQ(IniFilePath(), "media/stick");
  EXPECT_EQ(session.clients.ClientCount(), 4);
  EXPECT_EQ(main->dataDiskLabel->text(), "Data disk: media/stick\n4 of 51 clients");
}

TEST_F(DataDiskChoiceTest, AnUnwritableSettingsFileKeepsTheDiskInUseAndSaysSo) {
  Start();
  BreakSettingsAtTheCode();
  PickDisk(Qt::Key_End);
  Options(Qt::Key_C);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Data Disk");
  EXPECT_EQ(boxes[0].icon, ui::Icon::Warning);
  EXPECT_TRUE(boxes[0].text.startsWith("The data disk was not changed.\n\n" +
                                       QString::fromStdString(inst.ini().string())))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.endsWith("The program goes on with the data disk " +
                                     QString::fromStdString(inst.data().string()) + "."));
  EXPECT_EQ(session.install.FilePath, "data");
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(Lines(main->clientList), (QStringList{"1-Client 1", "2-Client 2"}));
  EXPECT_EQ(main->dataDiskLabel->text(), "Data disk: data\n2 of 51 clients");
}

TEST_F(DataDiskChoiceTest, NewDataDiskIsMadeBesideTheOneInUseAndTakenAtOnce) {
  Start();
  for (const char* made : {"DATA-2026-03-14", "DATA-2026-03-14-2"}) {
    SCOPED_TRACE(made);
    boxes.clear();
    ForgetModalActions();
    GiveCode();
    AnswerBoxes({ui::Answer::Yes});
    Options(Qt::Key_D);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "New Data Disk");
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
    const fs::path folder = inst.dir.path() / made;
    ASSERT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ModeOf(folder), 0700);
    EXPECT_EQ(ModeOf(folder / "DATA201.VLT"), 0600);
    EXPECT_EQ(fs::file_size(folder / "DATA201.VLT"), 0u);
    EXPECT_EQ(IniFilePath(), made);
    EXPECT_EQ(session.clients.ClientCount(), 0);
    EXPECT_EQ(main->clientList->count(), 0);  // the other disk's names are gone
    EXPECT_EQ(main->dataDiskLabel->text(), QString("Data disk: ") + made + "\n0 of 51 clients");
  }
  // The disk left behind keeps its clients.
  EXPECT_EQ(ReadFileBytes(inst.dataFile()).size(), 2 * kRecordSize);
  // No at the question makes nothing.
  boxes.clear();
  modalsOpened.clear();
  AnswerBoxes({ui::Answer::No});
  Options(Qt::Key_D);
  EXPECT_TRUE(modalsOpened.isEmpty());
  EXPECT_FALSE(fs::exists(inst.dir.path() / "DATA-2026-03-14-3"));
}

TEST_F(DataDiskChoiceTest, ANewDataDiskThatCannotBeTakenIsNotLeftBehind) {
  Start();
  BreakSettingsAtTheCode();
  AnswerBoxes({ui::Answer::Yes, ui::Answer::Ok});
  Options(Qt::Key_D);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[1].text.startsWith("The data disk was not changed."))
      << boxes[1].text.toStdString();
  EXPECT_FALSE(fs::exists(inst.dir.path() / "DATA-2026-03-14"));
  EXPECT_EQ(session.install.FilePath, "data");
  EXPECT_EQ(main->clientList->count(), 2);
}

TEST_F(DataDiskChoiceTest, AFullDataDiskOffersANewOneAndGoesOnToTheNewClient) {
  Disk(inst.data(), Clients(51));
  Start();
  GiveCode();
  SkipModal("frmSelectEntryMethod");
  AnswerBoxes({ui::Answer::Yes});
  ASSERT_EQ(QApplication::focusWidget(), Choice(main.get(), 1));
  Press(Qt::Key_Return);
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Data Disk Full");
  EXPECT_EQ(boxes.size(), 1u);  // Yes there is the question; none asked twice
  EXPECT_EQ(modalsOpened.join(","), "frmMyInputBox,frmSelectEntryMethod");
  EXPECT_EQ(IniFilePath(), "DATA-2026-03-14");
  EXPECT_EQ(session.clients.ClientCount(), 0);
  EXPECT_EQ(ReadFileBytes(inst.dataFile()).size(), 51 * kRecordSize);
  EXPECT_EQ(main->MsgPanel()->text(),
            "Enter a new client. Test client on computer or enter data from answer sheet.");
}

// An installation as it comes from its old machine: the sample's files with names in other
// cases, CR LF settings with paths of the old platform, and a data disk in a folder of its own.
void OldInstallation(const fs::path& old, const fs::path& disk) {
  fs::create_directories(old);
  for (const char* name : {"VLTB.TXT", "VLTVA5.TXT", "VLTAL5.TXT", "VLTAG5.TXT", "VLTDG5.TXT",
                           "VLTRE5.TXT", "VLTSC5.TXT", "INVAL.TXT", "VLT32.MDB"}) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fs::copy_file(fs::path(VLT_APP_DIR) / name, old / lower);
  }
  WriteFileBytes(old / "VLT.INI",
                 "[Settings]\r\nNumLock=False\r\nPrintDOS=True\r\n[Path]\r\nFilePath=a:\r\n"
                 "SndPath=c:\r\n");
  ASSERT_TRUE(StoreSecretCode(old / "VLT.INI", "Q"));
  fs::create_directories(disk);
  WriteClientFile(disk / "data201.vlt", Clients(2, "Brought "));
}

TEST_F(DataDiskChoiceTest, BringAnInstallationByKeysImportsItAndWorksOnIt) {
  TempInstallation outside;
  const fs::path old = outside.path() / "OLDVLT", disk = outside.path() / "DISK1";
  const fs::path target = outside.path() / "new";
  OldInstallation(old, disk);
  Start();
  const std::vector<QString> captions = BringByKeys(old, disk, target);
  ASSERT_EQ(captions.size(), 3u);
  EXPECT_EQ(captions[0], "Bring an Installation: the Old Installation Folder");
  EXPECT_EQ(captions[1], "Bring an Installation: a Data Disk");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[0].text.contains("none yet")) << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[1].text.contains(QString::fromStdString(disk.string())));
  EXPECT_EQ(boxes[2].icon, ui::Icon::Information);
  EXPECT_TRUE(
      boxes[2].text.startsWith(QString::fromStdString(ReadFileBytes(target / "IMPORT.TXT"))))
      << boxes[2].text.toStdString();
  EXPECT_TRUE(boxes[2].text.endsWith("veltrane --app-folder \"" +
                                     QString::fromStdString(target.string()) + "\""));
  // The program works on the new installation: its clients, its settings, its secret code.
  EXPECT_EQ(session.install.AppFolder, target);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(Lines(main->clientList), (QStringList{"1-Brought 1", "2-Brought 2"}));
  EXPECT_TRUE(main->dataDiskLabel->text().endsWith("\n2 of 51 clients"));
  EXPECT_TRUE(main->printToPortAction->isChecked());
  const auto code = ReadSecretCodeHash(session.install.IniFile);
  ASSERT_TRUE(code.has_value());
  EXPECT_TRUE(SecretCodeEntryMatches(*code, "Q"));
  // The installation it ran on is left as it was.
  EXPECT_EQ(IniFilePath(), "data");
  EXPECT_EQ(ReadFileBytes(inst.dataFile()).size(), 2 * kRecordSize);
}

TEST_F(DataDiskChoiceTest, AnInstallationThatCannotBeBroughtLeavesTheProgramWhereItWas) {
  TempInstallation outside;
  const fs::path old = outside.path() / "OLDVLT", disk = outside.path() / "DISK1";
  const fs::path target = outside.path() / "new";
  OldInstallation(old, disk);
  fs::remove(old / "vltb.txt");  // a required file missing
  Start();
  BringByKeys(old, disk, target);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].icon, ui::Icon::Warning);
  EXPECT_TRUE(boxes[2].text.contains("VLTB.TXT")) << boxes[2].text.toStdString();
  EXPECT_TRUE(
      boxes[2].text.endsWith("Nothing was brought. The program goes on with the "
                             "installation in " +
                             QString::fromStdString(inst.dir.path().string()) + "."));
  EXPECT_FALSE(fs::exists(target / "VLT.ini"));
  EXPECT_EQ(session.install.AppFolder, inst.dir.path());
  EXPECT_EQ(Lines(main->clientList), (QStringList{"1-Client 1", "2-Client 2"}));
}

}  // namespace
}  // namespace vlt::test
