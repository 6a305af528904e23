/*
 * Builds the input dialog's controls at fixed twip positions and reapplies the caller's settings
 * each time the box is shown or activated, so settings changed between showings take effect.
 * Information OK accepts only non-empty text and keeps it as the input value. Cancel Input marks
 * the box cancelled. Both end the box through Finish with their outcome.
 */
#include "shell/windows/MyInputBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/windows/Accessibility.h"
#include "shell/windows/SecretField.h"
#include "shell/windows/Ui.h"

namespace vlt::ui {
namespace {

// Twip places: the message above, the one-line field below it; the two choices stand in a column
// to their right.
constexpr Place kHelpMsg{120, 120, 3915, 675}, kInput{120, 900, 3915, 315};
constexpr int kChoiceLeft = 4260;
constexpr int kOkTop = 180;
constexpr int kCancelTop = 840;

}  // namespace

MyInputBox::MyInputBox(const Services& services, QWidget* parent)
    : Form(services, parent, QStringLiteral("frmMyInputBox"), QString(), 6690, 1365) {
  promptLabel = new QLabel(this);
  promptLabel->setObjectName(QStringLiteral("lblHelpMsg"));
  promptLabel->setGeometry(TwipRect(kHelpMsg));
  promptLabel->setWordWrap(true);
  promptLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTextColour(promptLabel, kWhite);

  inputField = new SecretField(this);
  inputField->setObjectName(QStringLiteral("txtInput"));
  inputField->setGeometry(TwipRect(kInput));

  enum class Choice { Ok = 0, Cancel = 1 };
  auto* ok = AddMenuChoice(Choice::Ok, QStringLiteral("Information OK"), kChoiceLeft, kOkTop,
                           [this] { Accept(); });
  auto* cancel = AddMenuChoice(Choice::Cancel, QStringLiteral("Cancel Input"), kChoiceLeft,
                               kCancelTop, [this] { CancelRequested(); });
  SetDefaultChoice(Choice::Ok);
  SetCancelChoice(Choice::Cancel);
  // Tab runs from the field to OK, then to Cancel.
  setTabOrder(inputField, ok);
  setTabOrder(ok, cancel);
  inputField->setFocus();
}

void MyInputBox::ApplyProperties() {
  // A length of 0 or less means no limit, given as 32767, QLineEdit's own default maximum.
  inputField->setMaxLength(inputLength_ > 0 ? inputLength_ : 32767);
  promptLabel->setText(helpMessage_);
  // The field is named by the box's caption ("Secret Code") and described by its message.
  inputField->setAccessibleName(windowTitle().isEmpty() ? ApplicationTitle() : windowTitle());
  DescribeWithHelp(inputField, helpMessage_);
  inputField->SetMasked(passwordInput_);
  // The mask character is "*" whatever the desktop style would use.
  inputField->setStyleSheet(passwordInput_
                                ? QStringLiteral("QLineEdit { lineedit-password-character: 42; }")
                                : QString());
}

void MyInputBox::showEvent(QShowEvent* e) {
  // Reset before the properties are applied, so a box shown again after a Cancel starts as not
  // cancelled.
  cancelled_ = false;
  ApplyProperties();
  Form::showEvent(e);
}

void MyInputBox::FormActivate() { ApplyProperties(); }

void MyInputBox::Accept() {
  // An empty entry is refused with a box, and the focus goes back to the field, so the box stays
  // open until text is given or it is cancelled.
  if (!inputField->Typed().isEmpty()) {
    inputValue_ = inputField->Typed();
    Finish(Outcome::Completed);
    return;
  }
  Platform().MessageBox(this, QStringLiteral("Input required"),
                        passwordInput_ ? QStringLiteral("Please enter the required password.")
                                       : QStringLiteral("Please enter the required data."),
                        Icon::Question, Buttons::Ok);
  inputField->setFocus();
}

void MyInputBox::CancelRequested() {
  cancelled_ = true;
  Finish(Outcome::Cancelled);
}

}  // namespace vlt::ui
