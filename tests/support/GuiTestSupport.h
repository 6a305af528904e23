#pragma once
// What every window test needs: its own platform services, with message boxes recorded and
// answered, modal windows seen in the order they open and driven while they run, beeps counted
// and "today" pinned, and a check that no window is left.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "shell/Session.h"
#include "shell/windows/Services.h"

namespace vlt::test {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues answers for the next message boxes, in order. A box with no queued answer gets its
  // first button (OK, Yes, Retry).
  void AnswerBoxes(std::initializer_list<ui::Answer> answers);
  // Runs `action` with each dialog of this objectName once its modal loop runs; the action
  // usually sends keys, and must end the dialog one way or another.
  void WhenModal(const QString& objectName, std::function<void(QDialog*)> action);
  // Dialogs of this objectName are not shown at all and answer `result` at once.
  void SkipModal(const QString& objectName, int result = QDialog::Rejected);
  // Forgets every WhenModal action and SkipModal, for the next case of a table.
  void ForgetModalActions();
  // The supervisor answers every secret-code prompt with `code` (typed once the field has the
  // keyboard, then Enter).
  void AnswerSecretCodePrompts(const QString& code = QStringLiteral("k"));
  // Gives `session` a settings file in `folder` that holds the secret code K, and answers every
  // prompt with it.
  void GiveSecretCode(Session& session, const std::filesystem::path& folder);

  // What the windows of this test ask of the platform; a test may replace more of it.
  ui::Services services;
  std::vector<ui::MessageBoxRequest> boxes;  // every box shown, in order
  QStringList modalsOpened;                  // objectName of every modal shown, in order
  int beeps = 0;

 private:
  std::deque<ui::Answer> answers_;
  std::map<QString, std::function<void(QDialog*)>> actions_;
  std::map<QString, int> skipped_;
};

// Processes events until `done` holds or `ms` pass; returns `done()`.
bool WaitFor(const std::function<bool()>& done, int ms = 5000);

// Menu button `i` of a window (cmdMenuChoice(i)).
inline QPushButton* Choice(QWidget* form, int i) {
  return form->findChild<QPushButton*>(QStringLiteral("cmdMenuChoice(%1)").arg(i));
}

// Wraps what a test does in a modal window: it starts once the window is active (keys go where
// the focus is), and a window still open afterwards, say after a failed check, is closed so the
// test goes on instead of hanging.
std::function<void(QDialog*)> Active(std::function<void(QDialog*)> action);

// A fresh copy of an installation folder (a fixture under tests/ or the built app folder) in a
// temporary folder, removed when this object goes.
class TempInstallation {
 public:
  explicit TempInstallation(const std::filesystem::path& source = {});
  ~TempInstallation();
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace vlt::test
