/*
 * Runs the second typing of a client's stored answers in a modal window. Each key typed into the
 * answer box is filtered and handed to a Verification object. Its result decides whether the form
 * beeps, shows the next question, asks for corrections or ends. The form shows the current
 * question and, when there is one, the previous question with its answer. When verification ends,
 * the form hands either the stored answers unchanged (nothing differed) or the verified ones to
 * the save callback, and the outcome is Completed only when that save returns true.
 * WindowScreens::Verify builds the form with a save that holds an Over object, given a
 * Retry/Cancel box maker, while the caller's save runs.
 */
#include "clients/windows/VerifyForm.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "clients/ClientRecord.h"
#include "clients/VerifyFlow.h"
#include "shell/Session.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Announcement.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"

namespace vlt {
namespace {

// The status panel shows one of two help texts, and eventFilter swaps them as focus moves between
// the answer box and Cancel.
const QString kEnterHelp = QStringLiteral("Enter response data from answer sheet. ") +
                           QStringLiteral("Press Backspace for previous question.");
const QString kCancelHelp = QStringLiteral("Press Enter to Cancel Data Verification ") +
                            QStringLiteral("and return to Main Menu");

// Geometry in twips.
using ui::Place;
// The form measures 8400 by 5400 twips; each Place below is converted by TwipRect relative to its
// parent widget.
constexpr int kFormWidth = 8400;
constexpr int kFormHeight = 5400;
constexpr Place kAll{0, 0, 6000, 3300};  // placed when the window becomes active
// The two question frames have the same size and sit side by side: the current one spans 300 to
// 2800, leaving a 400-twip gap before the previous one at 3200.
constexpr Place kCurrentFrame{300, 400, 2500, 1600};
constexpr Place kPreviousFrame{3200, 400, 2500, 1600};
constexpr Place kQuestionLabel{150, 350, 2200, 300};
// One Place serves both answer boxes, because each box is a child of its own frame and is
// positioned inside it.
constexpr Place kAnswerBox{850, 800, 800, 550};
constexpr Place kCancel{1900, 2450, 2200, 450};

// Item 7 gives "Question #7"; the same text labels the frame and is announced.
QString QuestionLabel(int item) { return QStringLiteral("Question #") + QString::number(item); }

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption,
                     const Place& place) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(ui::TwipRect(place));
  ui::SetTextColour(frame, ui::kWhite);
  return frame;
}

// No context menu, no drops and no input method: text can reach the box only as key events, which
// the filter consumes and then clears.
QLineEdit* MakeAnswerBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(ui::TwipRect(kAnswerBox));
  box->setAlignment(Qt::AlignCenter);
  QFont f = box->font();
  f.setPointSize(16);
  f.setBold(true);
  box->setFont(f);
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setAcceptDrops(false);
  box->setAttribute(Qt::WA_InputMethodEnabled, false);
  return box;
}

QLabel* MakeQuestionLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(ui::TwipRect(kQuestionLabel));
  label->setAlignment(Qt::AlignCenter);
  ui::SetTextColour(label, ui::kWhite);
  return label;
}

}  // namespace

// The stored answers are kept so an agreeing verification can save them unchanged, and they also
// seed the Verification logic.
VerifyForm::VerifyForm(const ui::Services& services, const std::string& storedResponses,
                       SaveVerified save, QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmVerify"),
               QStringLiteral("Test Data Input Verification"), kFormWidth, kFormHeight),
      storedResponses_(storedResponses),
      save_(std::move(save)),
      logic_(storedResponses) {
  verificationFrame = MakeFrame(this, "frAll", QStringLiteral("Data Verification"), kAll);
  currentFrame =
      MakeFrame(verificationFrame, "Frame2", QStringLiteral("Current Question"), kCurrentFrame);
  currentItemLabel = MakeQuestionLabel(currentFrame, "lblCurQuestion");
  answerBox = MakeAnswerBox(currentFrame, "txtCurQuestion");
  // The filter sees every key before the line edit does, which is what keeps the box from holding
  // typed text.
  answerBox->installEventFilter(this);
  previousFrame =
      MakeFrame(verificationFrame, "Frame1", QStringLiteral("Previous Question"), kPreviousFrame);
  previousItemLabel = MakeQuestionLabel(previousFrame, "lblPrevQuestion");
  previousAnswerBox = MakeAnswerBox(previousFrame, "txtPrevQuestion");
  // The previous answer is display only; without focus it stays out of the Tab order, which links
  // just the answer box and Cancel.
  previousAnswerBox->setReadOnly(true);
  previousAnswerBox->setFocusPolicy(Qt::NoFocus);

  cancelButton = new QPushButton(QStringLiteral("Cancel"), verificationFrame);
  cancelButton->setObjectName(QStringLiteral("cmdCancel"));
  cancelButton->setGeometry(ui::TwipRect(kCancel));
  // With auto-default, Enter on the focused Cancel clicks it, which is what kCancelHelp tells the
  // user to do.
  cancelButton->setAutoDefault(true);
  cancelButton->installEventFilter(this);
  connect(cancelButton, &QPushButton::clicked, this, [this] { Finish(Outcome::Cancelled); });

  AddMsgPanel()->setObjectName(QStringLiteral("pnlMessage"));
  SetHelp(kEnterHelp);
  setTabOrder(answerBox, cancelButton);
  // The first question is shown before focus is set, so hasFocus is still false and nothing is
  // announced during construction.
  ShowQuestion();
  answerBox->setFocus();
}

// The whole verification frame is centred again each time the window becomes active.
void VerifyForm::FormActivate() { ui::CenterFrame(verificationFrame); }

void VerifyForm::ShowQuestion() {
  currentItemLabel->setText(QuestionLabel(logic_.CurrentItem()));
  // The answer box is named by its question, so each new question is heard.
  ui::LabelField(currentItemLabel, answerBox);
  // A previous item of 0 or less means there is no earlier question, as on the first item, and the
  // whole previous frame is hidden.
  const int previous = logic_.PreviousItem();
  if (previous > 0) {
    previousItemLabel->setText(QuestionLabel(previous));
    ui::LabelField(previousItemLabel, previousAnswerBox);
    previousAnswerBox->setText(QString::fromStdString(logic_.PreviousValue()));
    previousFrame->show();
  } else {
    previousItemLabel->clear();
    previousAnswerBox->clear();
    previousFrame->hide();
  }
  // The box is emptied on every new question, so it never shows a stale answer.
  answerBox->clear();
  // The announcement is made only while the user is in the answer box, so it is never heard while
  // focus is on Cancel.
  if (answerBox->hasFocus()) ui::Announce(this, QuestionLabel(logic_.CurrentItem()));
}

// For Cancel the only change is the help text. Other objects the base class watches pass straight
// through. Only the answer box's events are taken over.
bool VerifyForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == cancelButton) {
    if (e->type() == QEvent::FocusIn) SetHelp(kCancelHelp);
    return ui::Form::eventFilter(watched, e);
  }
  if (watched != answerBox) return ui::Form::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      SetHelp(kEnterHelp);
      break;
    // Accepting ShortcutOverride turns a would-be shortcut into an ordinary KeyPress, which the
    // case below then consumes.
    case QEvent::ShortcutOverride:
      // Every key is ours: no shortcut (Ctrl+V, Ctrl+Z ...) may touch the box.
      e->accept();
      return true;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Returning false for Tab and Backtab lets the normal focus change to Cancel and back.
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
      // Once the form is finishing, keys are swallowed so no second result can arrive while it
      // closes.
      if (Finishing()) return true;
      if (k->key() == Qt::Key_Backspace) {
        Handle(logic_.Backspace());
      } else if (!k->text().isEmpty()) {
        const QString t = k->text();
        // Anything other than one ASCII character becomes '\0'; typing "é" therefore passes '\0'
        // to Key. Keys with no text, such as arrows, reach neither branch but are still consumed.
        const char ch =
            t.size() == 1 && t[0].unicode() < 128 ? static_cast<char>(t[0].unicode()) : '\0';
        Handle(logic_.Key(ch));
      }
      answerBox->clear();
      return true;
    }
    // Releases are swallowed too, and the box is emptied again.
    case QEvent::KeyRelease:
      answerBox->clear();
      return true;
    default:
      break;
  }
  return ui::Form::eventFilter(watched, e);
}

// Each result ends in one of three ways: a beep, a refreshed question, or a finish that depends on
// the save.
void VerifyForm::Handle(Verification::Result result) {
  using R = Verification::Result;
  switch (result) {
    case R::Beep:
      Platform().Beep();
      return;
    case R::Shown:
      ShowQuestion();
      return;
    // The save gets storedResponses_, so a save that returns false ends the window cancelled even
    // though no entries differed.
    case R::NoCorrections:
      Platform().MessageBox(this, QStringLiteral("Data Verification."),
                            QStringLiteral("Data Verification complete. No corrections needed."));
      // The entries agree: the record goes back to the file as it is.
      Finish(SaveRecord(storedResponses_) ? Outcome::Completed : Outcome::Cancelled);
      return;
    case R::CorrectionNeeded:
      Platform().MessageBox(
          this, QStringLiteral("Data Corrections"),
          QStringLiteral("Data Correction needed. Please correct the following questions."));
      // The question shown is the first one to correct, and focus returns to the box once the
      // modal box has closed.
      ShowQuestion();
      answerBox->setFocus();
      return;
    case R::Complete:
      // Written first, so "complete" is never shown for answers that did not reach the file.
      if (!SaveRecord(logic_.Responses())) {
        Finish(Outcome::Cancelled);
        return;
      }
      Platform().MessageBox(this, QStringLiteral("Data Verification"),
                            QStringLiteral("Data Verification complete."));
      Finish(Outcome::Completed);
      return;
  }
}

// An empty save function counts as not written, which ends the window cancelled.
bool VerifyForm::SaveRecord(const std::string& responses) {
  return save_ && save_(this, responses);
}

namespace nav {

// Verifies the session's current client through VerifyFlow, which gets the window screens to open
// this form.
Outcome Verify(const ui::Services& services, QWidget* parent, Session& session) {
  ui::WindowScreens screens(services, parent, session);
  return VerifyFlow(session.clients, screens).Run(session.clients.CurrentClient());
}

}  // namespace nav

Outcome ui::WindowScreens::Verify(const std::string& storedResponses, const SaveAnswers& save) {
  VerifyForm form(
      services_, storedResponses,
      [this, &save](QWidget* boxParent, const std::string& responses) {
        const Over window(*this, boxParent, [](const std::string& reason) {
          return MessageBoxRequest{
              QStringLiteral("Data Verification"),
              QStringLiteral("The verified answers could not be saved.\n%1\n\nRetry to try "
                             "again; Cancel leaves the client's record as it was.")
                  .arg(QString::fromLocal8Bit(reason.c_str())),
              Icon::Critical, Buttons::RetryCancel};
        });
        return save(responses);
      },
      Parent());
  // Blocks until the form finishes and returns the outcome it finished with.
  return services_.ShowModalOutcome(&form);
}
}  // namespace vlt
