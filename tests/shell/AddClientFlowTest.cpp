// Whole ways through the program from the main window, by keys: a new client dropped on the
// way leaves the program as it was, with client 1 current for what comes next.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ShellFixtures.h"
#include "shell/SecretCode.h"
#include "shell/windows/FormConventions.h"
#include "support/Keys.h"

namespace vlt::test {
namespace {

namespace fs = std::filesystem;
using ui::MainMenuForm;

// The sample installation's texts and question database, two clients on file, code "S".
struct FlowInstallation {
  FlowInstallation() {
    const fs::path data = fs::path(VLT_SOURCE_DIR) / "data";
    for (const char* f : {"VLT.ini", "VLTB.TXT", "VLTVA5.TXT", "VLTAL5.TXT", "VLTAG5.TXT",
                          "VLTDG5.TXT", "VLTRE5.TXT", "VLTSC5.TXT", "INVAL.TXT"})
      fs::copy_file(data / f, dir.path() / f);
    fs::copy_file(fs::path(VLT_APP_DIR) / "VLT32.MDB", dir.path() / "VLT32.MDB");
    fs::create_directories(dir.path() / "data");
    std::vector<ClientRecord> clients;
    for (const char* name : {"Client One", "Client Two"}) {
      ClientRecord r = SampleClientRecord("03/01/2026");
      SetField(r.Name, name);
      clients.push_back(r);
    }
    WriteClientFile(dataFile(), clients);
    StoreSecretCode(dir.path() / "VLT.ini", "S");
  }
  fs::path dataFile() const { return dir.path() / "data" / "DATA201.VLT"; }
  TempInstallation dir;
};

class AddClientFlowTest : public ShellTest {};

TEST_F(AddClientFlowTest, ACancelledAnswerSheetLeavesClientOneForTheSupervisorAndTheReport) {
  FlowInstallation inst;
  const std::string fileBefore = ReadFileBytes(inst.dataFile());
  MainMenuForm main(services, workplace, commands);
  ASSERT_TRUE(main.Load(inst.dir.path()));
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  // Client 2 chosen in the list, then Add New Client.
  TabTo(main.clientList);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  ASSERT_EQ(session.clients.CurrentClient(), 2);
  NewClientByAnswerSheet(QStringLiteral("Dropped Client"));
  WhenModal("frmNewEntry", Active([](QDialog* d) {
              ASSERT_TRUE(FocusReaches(d->findChild<QWidget*>("grdResponses(0)")));
              Type("12121");
              TabTo(Choice(d, 1));  // Cancel
              Press(Qt::Key_Return);
            }));
  TabTo(Choice(&main, 1));
  Press(Qt::Key_Return);
  ASSERT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo", "frmNewEntry"}));
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(ReadFileBytes(inst.dataFile()), fileBefore);
  EXPECT_EQ(main.clientList->count(), 2);
  // Offscreen, no window manager hands the activation back when the last dialog closes.
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  // Supervisor Options names client 1, and its report is client 1's.
  QString currentClient;
  WhenModal("frmSupervisorOptions", Active([&](QDialog* d) {
              currentClient = d->findChild<QLabel*>("lblNameDisplay")->text();
              TabTo(Choice(d, 0));  // Execute Selection: the current client's report
              Press(Qt::Key_Return);
            }));
  WhenModal("frmMyInputBox", Active([](QDialog* d) {
              ASSERT_TRUE(FocusReaches(d->findChild<QLineEdit*>("txtInput")));
              Type("S\r");
            }));
  QString report;
  WhenModal("frmViewReport", Active([&](QDialog* d) {
              report = d->findChild<QPlainTextEdit*>("Text1")->toPlainText();
              Press(Qt::Key_Escape);
            }));
  TabTo(Choice(&main, 2));
  Press(Qt::Key_Return);
  EXPECT_EQ(currentClient, "Client One");
  EXPECT_TRUE(report.contains("NAME           : Client One")) << report.left(600).toStdString();
  EXPECT_TRUE(boxes.empty());
  main.close();
}

}  // namespace
}  // namespace vlt::test
