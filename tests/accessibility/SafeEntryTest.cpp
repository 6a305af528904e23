// What a person cannot take back and what must stay secret: Enter in the name-deleting warning
// keeps the names, and the supervisor's code reaches assistive technology only as asterisks.
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "accessibility/AccessibilityFixture.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/SecretField.h"
#include "support/FileBytes.h"

namespace vlt {
namespace {

using R = QAccessible::Role;

class SafeEntryTest : public test::AccessibilityTest {};

// Presses Enter in the real message box once it is up, as a person would, and tells the name
// and role a reader gives its default button. A box that never comes leaves the name empty.
test::Heard EnterInTheNextBox() {
  QMessageBox* box = nullptr;
  test::WaitFor([&] {
    box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible();
  });
  if (!box) return {};
  const test::Heard heard =
      box->defaultButton() ? test::HeardAt(box->defaultButton()) : test::Heard{};
  QTest::keyClick(box, Qt::Key_Return);
  // A box that did not take Enter is closed all the same, so a failure cannot hang the test.
  QTimer::singleShot(100, box, [box] { box->reject(); });
  return heard;
}

TEST_F(SafeEntryTest, EnterInTheDeleteWarningKeepsEveryName) {
  const auto before = test::ReadFileBytes(session.install.DataFileName);
  test::Heard defaultButton;
  services.messageBox = [&](QWidget* parent, const ui::MessageBoxRequest& request) {
    boxes.push_back(request);
    QTimer::singleShot(0, [&] { defaultButton = EnterInTheNextBox(); });
    return ui::ShowMessageBox(parent, request);
  };
  EXPECT_EQ(nav::DeleteClientNames(services, nullptr, session), Outcome::Cancelled);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "WARNING!");
  EXPECT_EQ(defaultButton, (test::Heard{"No", QAccessible::Button, ""}));
  EXPECT_EQ(test::ReadFileBytes(session.install.DataFileName), before);
}

TEST_F(SafeEntryTest, BoxesDefaultToTheirFirstButtonUnlessAskedOtherwise) {
  const struct {
    ui::Buttons buttons;
    std::optional<ui::Answer> defaultAnswer;
    ui::Answer enter;  // what Enter answers
  } cases[] = {
      {ui::Buttons::YesNo, std::nullopt, ui::Answer::Yes},
      {ui::Buttons::YesNo, ui::Answer::No, ui::Answer::No},
      {ui::Buttons::OkCancel, std::nullopt, ui::Answer::Ok},
      {ui::Buttons::OkCancel, ui::Answer::Cancel, ui::Answer::Cancel},
      {ui::Buttons::YesNoCancel, ui::Answer::Cancel, ui::Answer::Cancel},
      // A default the box has no button for leaves the first.
      {ui::Buttons::Ok, ui::Answer::No, ui::Answer::Ok},
  };
  for (const auto& c : cases) {
    QTimer::singleShot(0, [] { EnterInTheNextBox(); });
    EXPECT_EQ(ui::ShowMessageBox(nullptr,
                                 {"Title", "Text", ui::Icon::Critical, c.buttons, c.defaultAnswer}),
              c.enter);
  }
}

// Every accessibility event of the secret field, and what its interface gives on request, is
// free of the letters typed.
TEST_F(SafeEntryTest, TheSecretCodeReachesAssistiveTechnologyOnlyAsAsterisks) {
  const struct {
    const char* keys;  // typed into the field, then the field is checked
    const char* code;  // what the field holds as typed
  } cases[] = {
      {"V", "V"},
      {"VQ\b", "V"},
      {"vk", "vk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    QString held;
    QString heardValue, heardText;
    QAccessible::Role role = QAccessible::NoRole;
    bool password = false;
    WhenModal("frmMyInputBox", test::Active([&](QDialog* d) {
                auto* field = d->findChild<ui::SecretField*>("txtInput");
                ASSERT_NE(field, nullptr);
                ASSERT_TRUE(test::WaitFor([&] { return field->hasFocus(); }));
                events->Clear();
                test::Type(c.keys);
                held = field->Typed();
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
                role = iface->role();
                password = iface->state().passwordEdit;
                heardValue = iface->text(QAccessible::Value);
                if (QAccessibleTextInterface* text = iface->textInterface())
                  heardText = text->text(0, text->characterCount());
                for (const auto& e : events->Events()) {
                  for (QChar letter : QString::fromLatin1(c.keys)) {
                    if (letter.isLetter()) {
                      EXPECT_FALSE(e.text.contains(letter, Qt::CaseInsensitive))
                          << "event " << e.type << " carries " << e.text.toStdString();
                    }
                  }
                }
                d->reject();
              }));
    nav::AskSecretCode(services, nullptr, session);
    ForgetModalActions();
    EXPECT_EQ(held, c.code);
    EXPECT_EQ(role, R::EditableText);
    EXPECT_TRUE(password);
    EXPECT_EQ(heardValue, QString(held.size(), QLatin1Char('*')));
    // The text a reader asks for is nothing or asterisks.
    EXPECT_EQ(heardText.count(QLatin1Char('*')), heardText.size()) << heardText.toStdString();
  }
}

// A masked field takes only what is typed: a paste or an undo never fills it.
TEST_F(SafeEntryTest, TheMaskedFieldTakesOnlyTypedLetters) {
  ui::SecretField field;
  field.SetMasked(true);
  field.show();
  field.setFocus();
  QApplication::clipboard()->setText(QStringLiteral("PASTED"));
  const struct {
    QKeySequence::StandardKey key;
    const char* typedBefore;
    const char* held;
  } cases[] = {
      {QKeySequence::Paste, "ab", "ab"},
      {QKeySequence::Undo, "ab", "ab"},
      {QKeySequence::SelectAll, "ab", ""},  // then Backspace clears the selection
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    field.ClearTyped();
    QTest::keyClicks(&field, QString::fromLatin1(c.typedBefore));
    QTest::keySequence(&field, QKeySequence(c.key));
    if (c.key == QKeySequence::SelectAll) QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.Typed(), c.held);
    EXPECT_EQ(field.text(), QString(field.Typed().size(), QLatin1Char('*')));
  }
  // Typing over a selection, and in the middle, keeps the letters in their places.
  field.ClearTyped();
  QTest::keyClicks(&field, QStringLiteral("abc"));
  QTest::keyClick(&field, Qt::Key_Left);
  QTest::keyClicks(&field, QStringLiteral("X"));
  EXPECT_EQ(field.Typed(), "abXc");
  QTest::keyClick(&field, Qt::Key_Home);
  QTest::keyClick(&field, Qt::Key_Delete);
  EXPECT_EQ(field.Typed(), "bXc");
  QTest::keySequence(&field, QKeySequence::SelectAll);
  QTest::keyClicks(&field, QStringLiteral("Z"));
  EXPECT_EQ(field.Typed(), "Z");
  field.close();
}

}  // namespace
}  // namespace vlt
