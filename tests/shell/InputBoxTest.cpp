// frmMyInputBox and the supervisor's secret-code prompt.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>

#include "ShellFixtures.h"
#include "shell/SecretCode.h"
#include "shell/Settings.h"
#include "shell/windows/MyInputBox.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/SecretField.h"
#include "shell/windows/Startup.h"

namespace vlt::test {
namespace {

// Looks the field up by its object name, so every test here expects each frmMyInputBox to hold a
// QLineEdit named txtInput; findChild gives null if no child of that name and type exists.
QLineEdit* Field(QDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("txtInput")); }

// Stores the code "X" in the temporary installation, then answers every frmMyInputBox from the
// entries queue and records each prompt's title, so a case can count how often it was asked and
// with what caption.
class SecretCodeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // ReadInstallation fills session.install first, because the next line writes the code into its
    // IniFile and the navigation calls read the code back through the same session.
    session.install = ReadInstallation(dir.path());
    ASSERT_TRUE(StoreSecretCode(session.install.IniFile, "X"));
    // Each prompt takes the next entry; with none left it is cancelled with Escape.
    WhenModal("frmMyInputBox", [this](QDialog* d) {
      prompts.push_back(d->windowTitle());
      auto* field = Field(d);
      EXPECT_TRUE(field->text().isEmpty());  // every prompt starts empty
      // An exhausted queue is answered with Escape, so a case with n entries ends after at most n
      // + 1 prompts, the last one cancelled.
      if (entries.empty()) {
        QTest::keyClick(field, Qt::Key_Escape);
        return;
      }
      // The entry is typed key by key and then submitted with Return, which goes through the same
      // path a person's typing would.
      QTest::keyClicks(field, entries.front());
      entries.pop_front();
      QTest::keyClick(field, Qt::Key_Return);
    });
  }
  TempInstallation dir;
  std::deque<QString> entries;
  QStringList prompts;
};

// Each case types its entries in order and then Escape. A wrong entry shows one Critical box and
// asks again; a right one ends the loop.
TEST_F(SecretCodeTest, AnswersByTheEntryRule) {
  const struct {
    std::vector<QString> entries;  // then Escape
    Outcome result;
    int wrongBoxes;
  } cases[] = {
      {{"X"}, Outcome::Completed, 0},
      {{"x"}, Outcome::Completed, 0},                  // lower case is accepted
      {{}, Outcome::Cancelled, 0},                     // Cancel at once: no message
      {{"x "}, Outcome::Cancelled, 1},                 // a trailing space is wrong
      {{"a", "xx", "Y", "x"}, Outcome::Completed, 3},  // three wrong, then right
  };
  for (const auto& c : cases) {
    // entries, prompts and boxes live in the fixture across loop turns, so all three are reset
    // before each case.
    entries.assign(c.entries.begin(), c.entries.end());
    prompts.clear();
    boxes.clear();
    EXPECT_EQ(nav::AskSecretCode(services, nullptr, session), c.result);
    // The Escaped prompt counts only when the case ends Cancelled: {"x "} gives 1 + 1 = 2 prompts,
    // while {"a", "xx", "Y", "x"} gives 4 + 0 = 4 prompts and 3 error boxes.
    const int expectedPrompts =
        static_cast<int>(c.entries.size()) + (c.result == Outcome::Completed ? 0 : 1);
    EXPECT_EQ(prompts.size(), expectedPrompts);
    for (const auto& p : prompts) EXPECT_EQ(p, "Secret Code");
    ASSERT_EQ(static_cast<int>(boxes.size()), c.wrongBoxes);
    for (const auto& b : boxes) {
      EXPECT_EQ(b.title, "Secret Code");
      EXPECT_EQ(b.text, "Incorrect Secret Code.  Please try again.");
      EXPECT_EQ(b.icon, ui::Icon::Critical);
      EXPECT_EQ(b.buttons, ui::Buttons::Ok);
    }
  }
}

// Nine letters are typed but only eight are kept, shown as eight asterisks in password mode;
// Escape then cancels with no message box.
TEST_F(SecretCodeTest, PromptMasksEightCharactersAtMost) {
  bool checked = false;
  WhenModal("frmMyInputBox", [&](QDialog* d) {
    auto* field = Field(d);
    EXPECT_EQ(
        d->findChild<QLabel*>("lblHelpMsg")->text(),
        "Enter the Secret Code to continue.  For security, asterisks (*) will show as you type.");
    QTest::keyClicks(field, "abcdefghi");
    // Typed() on the SecretField, not the field's display, holds the letters actually entered.
    EXPECT_EQ(qobject_cast<ui::SecretField*>(field)->Typed(), "abcdefgh");  // the ninth is refused
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->displayText(), QString(8, '*'));
    checked = true;
    QTest::keyClick(field, Qt::Key_Escape);
  });
  EXPECT_EQ(nav::AskSecretCode(services, nullptr, session), Outcome::Cancelled);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(boxes.empty());
}

// OK on an empty field shows an "Input required" box but keeps the dialog open with the focus back
// in the field. This is checked for Return in the field and for Return on the OK button, giving
// two boxes before "x" completes the prompt.
TEST_F(SecretCodeTest, EmptyOkAsksForThePasswordAndKeepsTheDialog) {
  int step = 0;
  WhenModal("frmMyInputBox", [&](QDialog* d) {
    // The focus checks only mean something once the dialog is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    auto* field = Field(d);
    EXPECT_EQ(QApplication::focusWidget(), field);  // the field starts with the focus
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Input required");
    EXPECT_EQ(boxes[0].text, "Please enter the required password.");
    EXPECT_EQ(boxes[0].icon, ui::Icon::Question);
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    // OK by its button, empty, once more; then the code.
    auto* ok = d->findChild<QPushButton*>("cmdMenuChoice(0)");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClicks(field, "x");
    QTest::keyClick(field, Qt::Key_Return);
    // step reaches 1 only if the handler ran to its end; a failed ASSERT inside the lambda returns
    // from it early and leaves step at 0.
    step = 1;
  });
  EXPECT_EQ(nav::AskSecretCode(services, nullptr, session), Outcome::Completed);
  EXPECT_EQ(step, 1);
}

// Neither settings file holds a code as StoreSecretCode writes it: one has no SecretCode line, the
// other the bare letter. In both the call cancels without opening any prompt, and its one box
// names the --set-secret-code option and the installation folder.
TEST_F(SecretCodeTest, NoStoredCodeMeansNoPromptAndSaysHowToSetOne) {
  for (const char* settings :
       {"[Settings]\r\nNumLock=True\r\n", "[Settings]\r\nSecretCode=X\r\n"}) {
    WriteFileBytes(session.install.IniFile, settings);
    boxes.clear();
    modalsOpened.clear();
    EXPECT_EQ(nav::AskSecretCode(services, nullptr, session), Outcome::Cancelled);
    EXPECT_TRUE(modalsOpened.isEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Secret Code");
    EXPECT_TRUE(boxes[0].text.contains("--set-secret-code")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(dir.path().string())));
  }
}

// Every case starts from the stored code "V". In {"KK", "K", "J", "k", "K"}, "KK" is refused as
// more than one letter, "K" then "J" differ, and "k" then "K" agree despite their case. After each
// case the stored hash matches "K" only if the case completed, and SecretCodeMustBeChosen says the
// opposite.
TEST_F(SecretCodeTest, ChoosingTheCodeAsksTwiceRefusesTheSamplesAndStoresOnlyItsHash) {
  const QString oneLetter = "The Secret Code is one letter, A to Z.  Please choose again.";
  const QString differ = "The two letters differ.  Please choose the Secret Code again.";
  const struct {
    std::vector<QString> entries;  // then Escape
    Outcome result;
    std::vector<QString> boxes;  // their texts begin so
  } cases[] = {
      {{"K", "k"}, Outcome::Completed, {}},
      {{"v", "K", "K"}, Outcome::Completed, {"The letter V is the sample installation's code"}},
      {{"KK", "K", "J", "k", "K"}, Outcome::Completed, {oneLetter, differ}},
      {{}, Outcome::Cancelled, {}},
      {{"K"}, Outcome::Cancelled, {}},  // Escape on the second prompt
  };
  const auto& ini = session.install.IniFile;
  for (const auto& c : cases) {
    ASSERT_TRUE(StoreSecretCode(ini, "V"));
    entries.assign(c.entries.begin(), c.entries.end());
    boxes.clear();
    EXPECT_EQ(nav::ChooseSecretCode(services, nullptr, ini), c.result);
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i].title, "Secret Code");
      EXPECT_TRUE(boxes[i].text.startsWith(c.boxes[i])) << boxes[i].text.toStdString();
    }
    const auto stored = ReadSecretCodeHash(ini);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(SecretCodeEntryMatches(*stored, "K"), c.result == Outcome::Completed);
    EXPECT_EQ(SecretCodeMustBeChosen(ini), c.result != Outcome::Completed);
  }
  // After all the cases, the settings file nowhere holds "=K", so the chosen letter is kept only
  // as its hash.
  EXPECT_EQ(ReadFileBytes(ini).find("=K"), std::string::npos);
}

// The installation still holds the sample code "V", so preparing the per-user folder first asks
// for a new code. The two "Q" entries agree, no box shows, and the stored hash then matches
// lower-case "q" as well.
TEST_F(SecretCodeTest, APerUserFolderWithTheSamplesCodeHasItChosenBeforeAnythingElse) {
  const auto& ini = session.install.IniFile;
  ASSERT_TRUE(StoreSecretCode(ini, "V"));
  entries = {"Q", "Q"};
  EXPECT_TRUE(PreparePerUserFolder(services, dir.path()));
  EXPECT_EQ(prompts.size(), 2);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(SecretCodeEntryMatches(*ReadSecretCodeHash(ini), "q"));

  // Once chosen, later starts ask nothing.
  prompts.clear();
  EXPECT_TRUE(PreparePerUserFolder(services, dir.path()));
  EXPECT_TRUE(prompts.isEmpty());

  // Without a code the program does not start, and says it will ask again.
  WriteFileBytes(ini, "[Settings]\r\nNumLock=True\r\n");
  EXPECT_FALSE(PreparePerUserFolder(services, dir.path()));
  EXPECT_EQ(prompts.size(), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("ask again at the next start")) << boxes[0].text.toStdString();
}

// Adds nothing to ShellTest; these tests build the dialog themselves and show it through
// services.ShowModal.
class InputBoxTest : public ShellTest {};

// In plain mode the text comes back exactly as typed, spaces and case included, and longer than
// eight characters. Return on the empty field first gives the plain "required data" box instead of
// the password wording.
TEST_F(InputBoxTest, PlainInputReturnsTheTextAsTyped) {
  ui::MyInputBox box(services);
  box.setWindowTitle("Question");
  box.SetHelpMessage("Type something.");
  WhenModal("frmMyInputBox", [](QDialog* d) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    auto* field = Field(d);
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    QTest::keyClick(field, Qt::Key_Return);  // empty first
    QTest::keyClicks(field, " Mixed Case text, longer than eight ");
    auto* ok = d->findChild<QPushButton*>("cmdMenuChoice(0)");
    // Tab moves the focus from the field to the OK button, which is then drawn in bold.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_TRUE(ok->font().bold());
    // A letter typed on the focused button neither clicks it nor closes the dialog.
    QTest::keyClick(ok, Qt::Key_A);  // swallowed
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(ok, Qt::Key_Return);
  });
  EXPECT_EQ(services.ShowModal(&box), QDialog::Accepted);
  EXPECT_FALSE(box.Cancelled());
  EXPECT_EQ(box.InputValue(), " Mixed Case text, longer than eight ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Please enter the required data.");
}

// The Cancel button, Escape in the field and the close box all reject the dialog. Each time
// Cancelled() is true and InputValue() is empty although "abc" was typed, and no message box
// shows.
TEST_F(InputBoxTest, CancelButtonEscapeAndCloseBoxAllCancel) {
  const std::function<void(QDialog*)> ways[] = {
      [](QDialog* d) {
        auto* cancel = d->findChild<QPushButton*>("cmdMenuChoice(1)");
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
      },
      [](QDialog* d) { QTest::keyClick(Field(d), Qt::Key_Escape); },
      [](QDialog* d) { d->close(); },
  };
  for (const auto& way : ways) {
    ui::MyInputBox box(services);
    WhenModal("frmMyInputBox", [&](QDialog* d) {
      QTest::keyClicks(Field(d), "abc");
      way(d);
    });
    EXPECT_EQ(services.ShowModal(&box), QDialog::Rejected);
    EXPECT_TRUE(box.Cancelled());
    EXPECT_TRUE(box.InputValue().isEmpty());
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace vlt::test
