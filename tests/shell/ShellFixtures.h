#pragma once
// Small installations for the shell's window tests: a settings file and a client data file
// made on the spot, and the splash timer shortened so start-up takes milliseconds.
#include <QCoreApplication>
#include <QEvent>
#include <filesystem>
#include <string>
#include <vector>

#include "clients/ClientRecord.h"
#include "shell/Workplace.h"
#include "shell/windows/AboutForm.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MainMenuForm.h"
#include "support/ClientFileBytes.h"
#include "support/FileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/TestSession.h"

namespace vlt::test {

// A record with the given name (Windows-1252 bytes), otherwise a plain finished test.
inline ClientRecord Client(const std::string& name) {
  ClientRecord r = NewClientRecord(name, "30", '1', '1', '4', "03/01/2026");
  SetField(r.Responses, std::string(153, '1'));
  return r;
}

// An installation folder: VLT.ini with the data folder "data" and the given extra settings
// lines, and (unless `records` is null) data/DATA201.VLT holding them.
struct ShellInstallation {
  TempInstallation dir;
  std::filesystem::path ini() const { return dir.path() / "VLT.ini"; }
  std::filesystem::path data() const { return dir.path() / "data"; }
  std::filesystem::path dataFile() const { return data() / "DATA201.VLT"; }

  explicit ShellInstallation(const std::vector<ClientRecord>* records,
                             const std::string& settings = "NumLock=False\r\nPrintDOS=True\r\n",
                             const std::string& filePath = "data") {
    WriteFileBytes(ini(), "[Settings]\r\n" + settings + "[Path]\r\nFilePath=" + filePath +
                              "\r\nSndPath=.\r\n");
    if (records) {
      std::filesystem::create_directories(data());
      WriteClientFile(dataFile(), *records);
    }
  }
};

// Every shell window test: a fresh session, a fast splash, and no window of ours left
// for the shared teardown to find.
class ShellTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    session = MakeSession();
    services.aboutInterval = [this](int designMs) {
      intervalsAsked.push_back(designMs);
      return 1;
    };
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GuiTest::TearDown();
  }
  // What Add New Client opens next, by keys: the entry-method window chooses the answer
  // sheet, and the client form is filled in for `name` and accepted.
  void NewClientByAnswerSheet(const QString& name) {
    WhenModal("frmSelectEntryMethod", Active([](QDialog* d) {
                ASSERT_TRUE(FocusReaches(Choice(d, 0)));
                Press(Qt::Key_Tab);  // Enter Test Data from Answer Sheet
                Press(Qt::Key_Return);
              }));
    WhenModal("frmClientInfo", Active([name](QDialog* d) {
                ASSERT_TRUE(FocusReaches(d->findChild<QWidget*>("txtName")));
                Type(name + "\r30\r1\r2\r3\r\r");
              }));
  }
  Workplace workplace;                     // what start-up would own
  Session& session = workplace.Current();  // its data, as the flows take it
  ui::WindowMainMenuCommands commands{services, workplace};
  std::vector<int> intervalsAsked;  // design intervals the About timer was started with
};

}  // namespace vlt::test
