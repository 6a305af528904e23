// The data disk pulled out while the program runs, by keys from the main window: every save
// says the disk seems to have been removed and offers Retry, nothing is made in the empty
// mount folder, nothing is counted, and Retry saves once the disk is back. Needs root to mount.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ShellFixtures.h"
#include "shell/windows/Navigation.h"
#include "support/Keys.h"
#include "support/Mounts.h"

namespace vlt::test {
namespace {

namespace fs = std::filesystem;
using ui::MainMenuForm;

class DataDiskFlowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (const auto why = MountingRefused()) GTEST_SKIP() << *why;
    // The stick keeps its own file system at `store`; the installation sees it as "data".
    fs::create_directories(store());
    fs::create_directories(inst.data());
    storage = Mount::Tmpfs(store(), "1m");
    ASSERT_TRUE(storage);
    WriteClientFile(store() / "DATA201.VLT",
                    {Client("Client One"), Client("Client Two")});  // two clients on the stick
    PutDiskIn();
    fs::copy_file(VLT_APP_DIR "/VLT32.MDB", inst.dir.path() / "VLT32.MDB");
    before = ReadFileBytes(store() / "DATA201.VLT");
    main = std::make_unique<MainMenuForm>(services, workplace, commands);
    ASSERT_TRUE(main->Load(inst.dir.path()));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ASSERT_EQ(session.clients.ClientCount(), 2);
  }
  void TearDown() override {
    if (main) main->close();
    main.reset();
    disk.reset();
    storage.reset();
    ShellTest::TearDown();
  }

  fs::path store() const { return inst.dir.path() / "stick"; }
  void PutDiskIn() {
    disk = Mount::Bind(store(), inst.data());
    ASSERT_TRUE(disk);
  }
  void PullDiskOut() { ASSERT_TRUE(disk->Unmount()); }

  // Answers the save boxes: Retry once with the disk still out, then puts it back and Retry.
  // The test in progress cannot be kept either: asked once, Cancel goes on with the answers in
  // memory.
  void RetryUntilTheDiskIsBack() {
    services.messageBox = [this](QWidget*, const ui::MessageBoxRequest& r) {
      if (r.text.contains(QStringLiteral("kept on the data disk"))) {
        ++keepRefusals;
        return ui::Answer::Cancel;
      }
      boxes.push_back(r);
      if (boxes.size() == 2) PutDiskIn();
      return ui::Answer::Retry;
    };
  }

  // Every box so far said the disk seems removed, named the file and offered Retry.
  void ExpectDiskRemovedBoxes(std::size_t count) {
    ASSERT_EQ(boxes.size(), count);
    for (const auto& b : boxes) {
      EXPECT_NE(b.text.toStdString().find("The data disk seems to have been removed: " +
                                          inst.dataFile().string()),
                std::string::npos)
          << b.text.toStdString();
      EXPECT_EQ(b.buttons, ui::Buttons::RetryCancel);
    }
  }

  ShellInstallation inst{nullptr};
  int keepRefusals = 0;
  std::optional<Mount> storage, disk;
  std::string before;
  std::unique_ptr<MainMenuForm> main;
};

TEST_F(DataDiskFlowTest, AnAnswerSheetSavedWithTheDiskOutIsKeptUntilTheDiskIsBack) {
  PullDiskOut();
  RetryUntilTheDiskIsBack();
  NewClientByAnswerSheet(QStringLiteral("Pulled Disk"));
  bool emptyWhileOut = false;
  WhenModal("frmNewEntry", Active([&](QDialog* d) {
              ASSERT_TRUE(FocusReaches(d->findChild<QWidget*>("grdResponses(0)")));
              Type("12121");
              TabTo(Choice(d, 0));  // Save
              emptyWhileOut = fs::is_empty(inst.data());
              Press(Qt::Key_Return);
            }));
  TabTo(Choice(main.get(), 1));
  Press(Qt::Key_Return);

  ExpectDiskRemovedBoxes(2);
  EXPECT_TRUE(emptyWhileOut);
  EXPECT_EQ(keepRefusals, 1);
  EXPECT_FALSE(fs::exists(store() / "PROGRESS.VLT"));
  // Offscreen, no window manager hands the activation back when the last dialog closes.
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  const std::string after = ReadFileBytes(store() / "DATA201.VLT");
  ASSERT_EQ(after.size(), 3 * kRecordSize);
  EXPECT_EQ(after.substr(0, 2 * kRecordSize), before);
  EXPECT_EQ(after.substr(2 * kRecordSize, 25), "Pulled Disk" + std::string(14, ' '));
  EXPECT_EQ(after.substr(2 * kRecordSize + 41, 5), "12121");
  EXPECT_EQ(session.clients.ClientCount(), 3);
  EXPECT_EQ(main->clientList->count(), 3);
}

TEST_F(DataDiskFlowTest, AnEditedClientSavedWithTheDiskOutIsKeptUntilTheDiskIsBack) {
  PullDiskOut();
  RetryUntilTheDiskIsBack();
  TabTo(main->clientList);
  Press(Qt::Key_Down);
  Press(Qt::Key_Return);  // client 1 chosen
  WhenModal("frmClientInfo", Active([](QDialog* d) {
              ASSERT_TRUE(FocusReaches(Choice(d, 0)));  // Information OK
              Type("\t\tRenamed\t");
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
            }));
  SkipModal("frmNewEntry");
  TabTo(Choice(main.get(), 0));  // Edit Current Client
  Press(Qt::Key_Return);

  ExpectDiskRemovedBoxes(2);
  const std::string after = ReadFileBytes(store() / "DATA201.VLT");
  ASSERT_EQ(after.size(), 2 * kRecordSize);
  EXPECT_EQ(after.substr(0, 25), "Renamed" + std::string(18, ' '));
  EXPECT_EQ(after[194], '1');  // one change counted
  EXPECT_EQ(after.substr(kRecordSize), before.substr(kRecordSize));
  EXPECT_EQ(FieldTrimmed(session.clients.Table().Clients[1].Name), "Renamed");
}

TEST_F(DataDiskFlowTest, TheSampleClientWithTheDiskOutIsNotCountedAndNothingIsMade) {
  PullDiskOut();
  AnswerBoxes({ui::Answer::Cancel});
  main->sampleClientButton->click();
  ExpectDiskRemovedBoxes(1);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(main->clientList->count(), 2);
  EXPECT_TRUE(fs::is_empty(inst.data()));
  EXPECT_EQ(ReadFileBytes(store() / "DATA201.VLT"), before);

  // Back in: the same click saves it.
  PutDiskIn();
  main->sampleClientButton->click();
  EXPECT_EQ(session.clients.ClientCount(), 3);
  EXPECT_EQ(ReadFileBytes(store() / "DATA201.VLT").size(), 3 * kRecordSize);
}

TEST_F(DataDiskFlowTest, DeletingNamesWithTheDiskOutDeletesNoneAndSaysWhy) {
  PullDiskOut();
  AnswerBoxes({ui::Answer::Yes, ui::Answer::Cancel});  // the warning; the failure box
  EXPECT_EQ(nav::DeleteClientNames(services, main.get(), session), Outcome::Cancelled);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Delete Names");
  EXPECT_TRUE(
      boxes[1].text.startsWith("The client names could not all be deleted.\nThe data "
                               "disk seems to have been removed: " +
                               QString::fromStdString(inst.dataFile().string())))
      << boxes[1].text.toStdString();
  EXPECT_TRUE(fs::is_empty(inst.data()));
  EXPECT_EQ(ReadFileBytes(store() / "DATA201.VLT"), before);
  for (int n : {1, 2}) EXPECT_EQ(session.clients.Table().Clients[n].NameDeleted[0], '0') << n;
  EXPECT_EQ(FieldTrimmed(session.clients.Table().Clients[1].Name), "Client One");

  // Back in: the names go.
  PutDiskIn();
  boxes.clear();
  AnswerBoxes({ui::Answer::Yes, ui::Answer::Ok});
  EXPECT_EQ(nav::DeleteClientNames(services, main.get(), session), Outcome::Completed);
  const std::string after = ReadFileBytes(store() / "DATA201.VLT");
  ASSERT_EQ(after.size(), before.size());
  for (int n : {0, 1}) {
    EXPECT_EQ(after[n * kRecordSize + 195], '1') << n;
    EXPECT_NE(after.substr(n * kRecordSize, 25), before.substr(n * kRecordSize, 25)) << n;
  }
}

}  // namespace
}  // namespace vlt::test
