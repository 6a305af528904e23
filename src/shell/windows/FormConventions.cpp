/*
 * Sets the shared look and behaviour of the application's dialog windows: blue and white colours,
 * twip-sized fixed windows, centring, a wait cursor and a help line along the bottom. Each menu
 * choice is a raised QFrame panel behind a QPushButton, kept in choices_ by index with its help
 * text and its action; the form filters the buttons' events, so focusing one lights its panel
 * cyan, bolds it and puts its help on the help line and into its accessible description. On a
 * button only Space, Tab and Backtab act normally, Enter clicks it and Escape clicks the cancel
 * choice. Closing goes through Finish, which completes once, while a close request before that
 * goes to CancelRequested; window activation unlights every choice, runs FormActivate and relights
 * the focused button.
 */
#include "shell/windows/FormConventions.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "shell/Screens.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/FocusRing.h"
#include "shell/windows/ScreenFit.h"

namespace vlt::ui {

void SetBackground(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
  // Without auto-fill the Window colour is not painted behind a child widget.
  w->setAutoFillBackground(true);
}

void SetTextColour(QWidget* w, const QColor& colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, colour);
  w->setPalette(p);
}

void SetBold(QWidget* w, bool bold) {
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

void SetFrameHighlight(QWidget* frame, bool on) {
  // Lit is cyan with black text, unlit blue with white.
  SetBackground(frame, on ? kCyan : kBlue);
  SetTextColour(frame, on ? kBlack : kWhite);
  if (auto* box = qobject_cast<QGroupBox*>(frame)) {
    // Only the caption turns bold; the field inside keeps its own font.
    QFont f = box->font();
    f.setBold(on);
    box->setFont(f);
    // Direct children otherwise inherit the box's bold font, so each gets an explicit plain one.
    for (auto* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      QFont cf = child->font();
      cf.setBold(false);
      child->setFont(cf);
    }
  }
}

void CenterForm(QWidget* form) {
  // A maximized form is left where it is.
  if (!form->isMaximized()) CenterOnScreen(form);
}

void CenterFrame(QWidget* frame, int height) {
  const QWidget* parent = frame->parentWidget();
  if (!parent) return;
  // A negative height means the parent's own height; a given height centres within that band from
  // the top.
  const int h = height >= 0 ? height : parent->height();
  // Horizontally centred, vertically 500 twips above centre: parent 600 px wide and frame 200 px
  // wide give x = 200.
  frame->move(parent->width() / 2 - frame->width() / 2, h / 2 - Twips(500) - frame->height() / 2);
}

void SelectAllText() {
  QWidget* w = QApplication::focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // Only an editable combo has a line edit to select.
    if (combo->lineEdit()) combo->lineEdit()->selectAll();
  }
}

void WaitCursorOn() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Processing events lets the cursor change show before the work that follows blocks the loop.
  QApplication::processEvents();
}

void WaitCursorOff() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  QApplication::processEvents();
}

Form::Form(const Services& services, QWidget* parent, const QString& formName,
           const QString& caption, int clientWidthTwips, int clientHeightTwips)
    : QDialog(parent), services_(services) {
  setObjectName(formName);
  setWindowTitle(caption);
  setFixedSize(Twips(clientWidthTwips), Twips(clientHeightTwips));
  SetBackground(this, kBlue);
  SetTextColour(this, kWhite);
  InstallAccessibility(this);
  InstallFocusRing(this);
}

QPushButton* Form::AddMenuChoice(int index, const QString& caption, int left, int top,
                                 const QString& help, QWidget* container, int width, int height) {
  if (!container) container = this;
  // choices_ grows to fit the index; gaps stay as entries with a null button, which
  // MenuChoiceButton returns and MenuChoicesOff skips.
  if (static_cast<int>(choices_.size()) <= index) choices_.resize(index + 1);
  auto* panel = new QFrame(container);
  panel->setObjectName(QStringLiteral("sspMenuChoice(%1)").arg(index));
  // The panel reaches 60 twips past the button on every side, forming the highlight border.
  panel->setGeometry(TwipRect(left - 60, top - 60, width + 120, height + 120));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  SetBackground(panel, kBlue);
  HideFromAccessibility(panel);
  auto* button = new QPushButton(caption, container);
  button->setObjectName(QStringLiteral("cmdMenuChoice(%1)").arg(index));
  button->setGeometry(TwipRect(left, top, width, height));
  // With no default button, Enter reaches the event filter instead of QDialog's default handling.
  button->setAutoDefault(false);
  button->setDefault(false);
  // Panel and button are siblings, so the button must be raised above its panel.
  button->raise();
  button->installEventFilter(this);
  ShowsOwnFocus(button);
  connect(button, &QPushButton::clicked, this, [this, index] { ClickMenuChoice(index); });
  DescribeWithHelp(button, help);
  // An action stored earlier by OnMenuChoice is kept, so OnMenuChoice may come before or after
  // AddMenuChoice.
  choices_[index] = {button, panel, help, std::move(choices_[index].action)};
  return button;
}

QPushButton* Form::MenuChoiceButton(int index) const {
  return index >= 0 && index < static_cast<int>(choices_.size()) ? choices_[index].button : nullptr;
}

void Form::OnMenuChoice(int index, std::function<void()> action) {
  if (index < 0) return;
  if (static_cast<int>(choices_.size()) <= index) choices_.resize(index + 1);
  choices_[index].action = std::move(action);
}

void Form::ClickMenuChoice(int index) {
  // An index out of range or without an action does nothing.
  if (index >= 0 && index < static_cast<int>(choices_.size()) && choices_[index].action)
    choices_[index].action();
}

QFrame* Form::MenuChoicePanel(int index) const {
  return index >= 0 && index < static_cast<int>(choices_.size()) ? choices_[index].panel : nullptr;
}

QLabel* Form::AddMsgPanel() {
  msgPanel_ = new QLabel(this);
  msgPanel_->setObjectName(QStringLiteral("MsgPanel"));
  const int h = Twips(375);
  // Placed from the form's size at this moment: full width along the bottom, 375 twips tall.
  msgPanel_->setGeometry(0, height() - h, width(), h);
  msgPanel_->setFrameShape(QFrame::Panel);
  msgPanel_->setFrameShadow(QFrame::Sunken);
  msgPanel_->setIndent(6);
  SetBackground(msgPanel_, kBlue);
  SetTextColour(msgPanel_, kWhite);
  MarkHelpLine(msgPanel_);
  return msgPanel_;
}

void Form::SetHelp(const QString& text) {
  if (msgPanel_) msgPanel_->setText(text);
  // What the help line says is what a reader hears as the focused control's description.
  if (QWidget* focused = focusWidget()) DescribeWithHelp(focused, text);
}

void Form::reject() {
  // Until Finish sets finishing_, a close request only asks CancelRequested and the window stays
  // open.
  if (finishing_)
    QDialog::reject();
  else
    CancelRequested();
}

void Form::Finish(Outcome outcome) {
  // A second Finish does nothing, so the result is set once.
  if (finishing_) return;
  finishing_ = true;
  done(outcome == Outcome::Completed ? QDialog::Accepted : QDialog::Rejected);
}

bool SaveWithRetry(const Services& services, QWidget* parent, const QString& title,
                   const QString& failure, const std::function<void()>& write) {
  // The callback turns a failure reason into a Retry/Cancel box and returns true only for Retry;
  // `failure` needs a %1 for the reason.
  return vlt::SaveWithRetry(write, [&](const std::string& reason) {
    return services.MessageBox(parent, title, failure.arg(QString::fromLocal8Bit(reason.c_str())),
                               Icon::Critical, Buttons::RetryCancel) == Answer::Retry;
  });
}

void Form::MenuChoicesOff() {
  for (auto& c : choices_) {
    if (!c.button) continue;
    SetBackground(c.panel, kBlue);
    SetBold(c.button, false);
  }
}

void Form::MenuChoiceOn(int index) {
  MenuChoicesOff();
  // After an invalid index every choice stays unlit.
  if (index < 0 || index >= static_cast<int>(choices_.size()) || !choices_[index].button) return;
  SetBackground(choices_[index].panel, kCyan);
  SetBold(choices_[index].button, true);
}

int Form::IndexOf(QObject* button) const {
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i].button == button) return static_cast<int>(i);
  // -1 for anything that is not a menu button.
  return -1;
}

void Form::RelightFocusedChoice() {
  // The button that has (or is about to get back) the window's focus lost its highlight with
  // a reset; give it back. Its focus-in may come before or after the activation.
  if (QWidget* f = focusWidget(); f && IndexOf(f) >= 0 && f->isEnabled() && f->isVisible())
    MenuChoiceOn(IndexOf(f));
}

bool Form::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // The base handles activation first; then all highlights are reset, the hook runs and the
    // focused button is relit, in that order.
    const bool handled = QDialog::event(e);
    MenuChoicesOff();
    FormActivate();
    RelightFocusedChoice();
    return handled;
  }
  return QDialog::event(e);
}

void Form::showEvent(QShowEvent* e) {
  FitToScreen(this);
  QDialog::showEvent(e);
  // Centring happens on the first show only, and only when centerOnLoad_ is set; fitting happens
  // on every show.
  if (centerOnLoad_ && !centered_) {
    centered_ = true;
    CenterForm(this);
  }
}

void Form::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      // A form without a cancel button does nothing on Escape; it never just closes.
      if (cancelChoice_ >= 0) ClickMenuChoice(cancelChoice_);
      e->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is likewise accepted without a default choice.
      if (defaultChoice_ >= 0) ClickMenuChoice(defaultChoice_);
      e->accept();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
  const int index = IndexOf(watched);
  // Events of anything but a menu button go straight to QDialog.
  if (index < 0) return QDialog::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      MenuChoiceOn(index);
      SetHelp(choices_[index].help);
      // Lights the button, shows its help on the line and in its description, then tells the
      // subclass.
      MenuChoiceFocused(index);
      break;
    case QEvent::FocusOut:
      // Without resetOnFocusLost_ the highlight stays until another choice is lit.
      if (resetOnFocusLost_) MenuChoicesOff();
      break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      switch (k->key()) {
        case Qt::Key_Space:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          return false;  // Space clicks as usual; Tab moves the focus
        case Qt::Key_Escape:
          // Auto-repeat is ignored, so holding the key clicks once.
          if (cancelChoice_ >= 0 && !k->isAutoRepeat()) ClickMenuChoice(cancelChoice_);
          return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (!k->isAutoRepeat()) ClickMenuChoice(index);
          return true;
        default:
          // All other keys are swallowed, so arrows and letters do nothing on a button.
          return true;
      }
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Every release except Space is swallowed; the Space release reaches the button, which
      // clicks on it.
      return k->key() != Qt::Key_Space;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace vlt::ui
