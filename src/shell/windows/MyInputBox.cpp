#include "shell/windows/MyInputBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/windows/Ui.h"

namespace vlt::ui {
namespace {

constexpr Place kHelpMsg{120, 120, 3915, 675}, kInput{120, 900, 3915, 315};
constexpr int kChoiceLeft = 4260;
constexpr int kOkTop = 180;
constexpr int kCancelTop = 840;

}  // namespace

MyInputBox::MyInputBox(QWidget* parent)
    : Form(parent, QStringLiteral("frmMyInputBox"), QString(), 6690, 1365) {
  lblHelpMsg = new QLabel(this);
  lblHelpMsg->setObjectName(QStringLiteral("lblHelpMsg"));
  lblHelpMsg->setGeometry(TwipRect(kHelpMsg));
  lblHelpMsg->setWordWrap(true);
  lblHelpMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTextColour(lblHelpMsg, kWhite);

  txtInput = new QLineEdit(this);
  txtInput->setObjectName(QStringLiteral("txtInput"));
  txtInput->setGeometry(TwipRect(kInput));

  auto* ok = AddMenuChoice(0, QStringLiteral("Information OK"), kChoiceLeft, kOkTop);
  auto* cancel = AddMenuChoice(1, QStringLiteral("Cancel Input"), kChoiceLeft, kCancelTop);
  SetDefaultChoice(0);
  SetCancelChoice(1);
  setTabOrder(txtInput, ok);
  setTabOrder(ok, cancel);
  txtInput->setFocus();
}

void MyInputBox::ApplyProperties() {
  txtInput->setMaxLength(inputLength_ > 0 ? inputLength_ : 32767);
  lblHelpMsg->setText(helpMessage_);
  if (passwordInput_) {
    txtInput->setEchoMode(QLineEdit::Password);
    // The mask character is "*" whatever the desktop style would use.
    txtInput->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  } else {
    txtInput->setEchoMode(QLineEdit::Normal);
    txtInput->setStyleSheet(QString());
  }
}

void MyInputBox::showEvent(QShowEvent* e) {
  cancelled_ = false;
  ApplyProperties();
  Form::showEvent(e);
}

void MyInputBox::FormActivate() { ApplyProperties(); }

void MyInputBox::MenuChoiceClick(int index) {
  switch (index) {
    case 0:
      if (!txtInput->text().isEmpty()) {
        inputValue_ = txtInput->text();
        Finish(Outcome::Completed);
        return;
      }
      MessageBox(this, QStringLiteral("Input required"),
                 passwordInput_ ? QStringLiteral("Please enter the required password.")
                                : QStringLiteral("Please enter the required data."),
                 Icon::Question, Buttons::Ok);
      txtInput->setFocus();
      return;
    case 1:
      CancelRequested();
      return;
    default:
      return;
  }
}

void MyInputBox::CancelRequested() {
  cancelled_ = true;
  Finish(Outcome::Cancelled);
}

}  // namespace vlt::ui
