#pragma once
// The windows as a screen reader meets them, on a copy of the sample installation: accessibility
// switched on, every event recorded, no sound played.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <memory>

#include "clients/ClientFile.h"
#include "shell/Workplace.h"
#include "shell/windows/MainMenuCommands.h"
#include "support/AccessibleEvents.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/TestSession.h"
#include "testing/FakeSoundDevice.h"

namespace vlt::test {

// The sample installation's settings, tables, question database and clients, without its
// programs and recordings.
inline void CopySampleInstallation(const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  const fs::path from = VLT_APP_DIR;
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path name = entry.path().filename();
    if (entry.is_regular_file() && name.extension() != "" && name != "REPORT.PRN")
      fs::copy_file(entry.path(), to / name);
  }
  fs::create_directories(to / "data");
  fs::copy_file(from / "data" / "DATA201.VLT", to / "data" / "DATA201.VLT");
}

class AccessibilityTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    CopySampleInstallation(dir.path());
    session = MakeSession(dir.path());
    session.clients.Load(session.install.DataFileName);
    session.clients.Select(2);
    sound.log->usable = false;  // a machine without sound: the presentation goes on silently
    events = std::make_unique<AccessibleEventLog>();
  }
  void TearDown() override {
    events.reset();
    GuiTest::TearDown();
  }

  static QString HelpLine(QWidget* window) {
    auto* line = window->findChild<QLabel*>(QStringLiteral("MsgPanel"));
    return line ? line->text() : QString();
  }
  static void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    test::Press(key, mods);
  }

  FakeSound sound{services};
  TempInstallation dir;
  Workplace workplace;  // what start-up would own
  Session& session = workplace.Current();
  ui::WindowMainMenuCommands commands{services, workplace};
  std::unique_ptr<AccessibleEventLog> events;
};

}  // namespace vlt::test
