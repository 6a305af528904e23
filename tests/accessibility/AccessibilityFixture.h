#pragma once
// The windows as a screen reader meets them, on a copy of the sample installation: accessibility
// switched on, every event recorded, no sound played.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <memory>

#include "clients/ClientFile.h"
#include "shell/Session.h"
#include "support/AccessibleEvents.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/TestSession.h"
#include "testing/windows/SoundPlayer.h"

namespace vlt::test {

// A machine without sound: the presentation goes on silently.
class NoSoundDevice final : public SoundDevice {
 public:
  bool Usable() override { return false; }
  void Play(const QString&) override {}
  void Stop() override {}
};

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
    LoadClients(session.clients, session.install.DataFileName);
    session.clients.CurrentClient = 2;
    SetSoundDeviceFactory([] { return std::make_unique<NoSoundDevice>(); });
    events = std::make_unique<AccessibleEventLog>();
  }
  void TearDown() override {
    events.reset();
    SetSoundDeviceFactory({});
    GuiTest::TearDown();
  }

  static QString HelpLine(QWidget* window) {
    auto* line = window->findChild<QLabel*>(QStringLiteral("MsgPanel"));
    return line ? line->text() : QString();
  }
  static void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "nothing has the focus";
    QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
    QApplication::processEvents();  // what a key sets off, as a running program would
  }

  TempInstallation dir;
  Session session;
  std::unique_ptr<AccessibleEventLog> events;
};

}  // namespace vlt::test
