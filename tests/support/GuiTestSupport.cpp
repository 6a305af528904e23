/*
 * Gives each window test its own platform services. Message boxes are recorded and answered from a
 * queue or by their button set, beeps are counted, and today is pinned. Modal dialogs are logged,
 * then skipped or driven by an action posted to run inside their own event loop. Actions and skips
 * are keyed by objectName, so they hold for every later dialog of that name until
 * ForgetModalActions. TearDown closes and deletes every top-level window, and fails the test if
 * any stayed visible.
 */
#include "support/GuiTestSupport.h"

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "shell/SecretCode.h"
#include "support/FileBytes.h"
#include "support/Keys.h"
#include "support/TestSession.h"

namespace vlt::test {

// Polls `done` between event rounds of at most 20 ms, each followed by a 1 ms sleep. `done` is
// called once more at the end, so a condition met right at the deadline still counts.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    usleep(1000);
  }
  return done();
}

// After the action, a dialog that is gone or hidden is left alone. One still visible is rejected,
// so its exec returns and the test does not hang.
std::function<void(QDialog*)> Active(std::function<void(QDialog*)> action) {
  return [action](QDialog* d) {
    QPointer<QDialog> guard(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << d->objectName().toStdString();
    action(d);
    if (guard && guard->isVisible()) guard->reject();
  };
}

void GuiTest::SetUp() {
  // Queued answers are used first. Otherwise the button set picks the answer: a RetryCancel box
  // gets Retry, and any set not listed gets Ok.
  services.messageBox = [this](QWidget*, const ui::MessageBoxRequest& r) {
    boxes.push_back(r);
    if (!answers_.empty()) {
      const auto a = answers_.front();
      answers_.pop_front();
      return a;
    }
    switch (r.buttons) {
      case ui::Buttons::YesNo:
      case ui::Buttons::YesNoCancel:
        return ui::Answer::Yes;
      case ui::Buttons::RetryCancel:
        return ui::Answer::Retry;
      default:
        return ui::Answer::Ok;
    }
  };
  services.beep = [this] { ++beeps; };
  services.runModal = [this](QDialog* d) {
    modalsOpened << d->objectName();
    // A skipped dialog never reaches exec, so it is never shown, and its stored result is returned
    // at once.
    if (auto s = skipped_.find(d->objectName()); s != skipped_.end()) return s->second;
    if (auto a = actions_.find(d->objectName()); a != actions_.end()) {
      auto action = a->second;
      QPointer<QDialog> guard(d);
      // A zero-delay timer fires only once exec's event loop is running. The QPointer check keeps
      // a dialog destroyed before then from being used.
      QTimer::singleShot(0, d, [guard, action] {
        if (guard) action(guard.data());
      });
    }
    return d->exec();
  };
  services.today = [] { return kTestToday; };
}

void GuiTest::TearDown() {
  // Windows are closed first so they handle their own close. The events that closing sets off are
  // processed before the visibility check.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) w->close();
  }
  QApplication::processEvents();
  QStringList open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      open << (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
  EXPECT_TRUE(open.isEmpty()) << "windows left open: " << open.join(", ").toStdString();
  // Every top-level widget is deleted, visible or not, so the next test starts with none.
  for (QWidget* w : QApplication::topLevelWidgets()) delete w;
}

void GuiTest::AnswerBoxes(std::initializer_list<ui::Answer> answers) {
  // New answers are appended after those still queued, so answers from two calls are used in call
  // order.
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

void GuiTest::WhenModal(const QString& objectName, std::function<void(QDialog*)> action) {
  // A second call for the same name replaces the earlier action.
  actions_[objectName] = std::move(action);
}

void GuiTest::SkipModal(const QString& objectName, int result) { skipped_[objectName] = result; }

void GuiTest::ForgetModalActions() {
  actions_.clear();
  skipped_.clear();
}

void GuiTest::AnswerSecretCodePrompts(const QString& code) {
  WhenModal(QStringLiteral("frmMyInputBox"), [code](QDialog* d) {
    auto* input = d->findChild<QLineEdit*>(QStringLiteral("txtInput"));
    ASSERT_NE(input, nullptr) << "no secret-code field";
    // Keys typed before the field has focus would go elsewhere, so the action waits for the focus,
    // up to the default five seconds.
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == input; }));
    Type(code);
    Press(input, Qt::Key_Return);
  });
}

void GuiTest::GiveSecretCode(Session& session, const std::filesystem::path& folder) {
  session.install.IniFile = folder / "VLT.ini";
  WriteFileBytes(session.install.IniFile, "[Path]\n");
  ASSERT_TRUE(StoreSecretCode(session.install.IniFile, "K"));
  AnswerSecretCodePrompts();
}

TempInstallation::TempInstallation(const std::filesystem::path& source) {
  // mkdtemp fills in the X's in place and creates a folder only its owner can use. If it fails,
  // the run aborts.
  char tmpl[] = "/tmp/vlt-test-XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (!made) std::abort();
  dir_ = made;
  // Without a source, the folder stays empty. Otherwise the source's contents are copied into it.
  if (!source.empty())
    std::filesystem::copy(source, dir_, std::filesystem::copy_options::recursive);
}

TempInstallation::~TempInstallation() {
  // Every call takes this error code, so a failure neither throws from the destructor nor stops
  // the cleanup.
  std::error_code ec;
  // Folders a test made read-only must be writable again to be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  // The iterator does not visit the top folder itself, so that folder is made writable here.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace vlt::test
