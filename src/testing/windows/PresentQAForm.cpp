#include "testing/windows/PresentQAForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <filesystem>
#include <system_error>

#include "clients/ClientRecord.h"
#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/Trim.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Announcement.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"
#include "testing/InstructionTexts.h"
#include "testing/ProgressKeeper.h"
#include "testing/windows/SoundPlayer.h"

namespace vlt {
namespace {

using ui::TwipRect;

// Geometry in twips. The instruction frame and the question-and-answer frame take turns in the
// same place, where every window's frame sits.
constexpr int kFormWidth = 15000, kFormHeight = 10800;
constexpr int kMsgPanelHeight = 840;
constexpr int kFrameWidth = 14100, kFrameHeight = 8900;
const QRect kInstructionsField = TwipRect(180, 420, 13740, 8300);
const QRect kQuestionsFrame = TwipRect(0, 0, kFrameWidth, 2500);
const QRect kQuestionField = TwipRect(180, 420, 13740, 1900);
const QRect kAnswerFrame = TwipRect(0, 2640, kFrameWidth, 6260);
// Answer choice i: button at (kChoiceLeft, kChoiceTop + i * kChoiceStep), the answer text lying
// on it, kTextInset in from its edges.
constexpr int kChoiceLeft = 300, kChoiceTop = 480, kChoiceStep = 1140;
constexpr int kChoiceWidth = 13500, kChoiceHeight = 900;
constexpr int kTextInsetX = 120, kTextInsetY = 45;

// Point sizes: read from a chair at arm's length.
constexpr int kInstructionPoints = 14;
constexpr int kQuestionPoints = 18;
constexpr int kAnswerPoints = 14;
constexpr int kCaptionPoints = 12;
constexpr int kHelpPoints = 12;

void SetPointSize(QWidget* w, int points) {
  QFont f = w->font();
  f.setPointSize(points);
  w->setFont(f);
}

void SetFieldColours(QWidget* field, const QColor& back, const QColor& text) {
  QPalette p = field->palette();
  p.setColor(QPalette::Base, back);
  p.setColor(QPalette::Window, back);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::WindowText, text);
  field->setPalette(p);
}

QTextEdit* MakeTextField(QWidget* parent, const QString& name, const QRect& geometry, int points) {
  auto* field = new QTextEdit(parent);
  field->setObjectName(name);
  field->setGeometry(geometry);
  field->setReadOnly(true);
  field->setAcceptRichText(false);
  field->setTextInteractionFlags(Qt::NoTextInteraction);
  field->setFocusPolicy(Qt::StrongFocus);
  field->setLineWrapMode(QTextEdit::WidgetWidth);
  field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetPointSize(field, points);
  SetFieldColours(field, ui::kBlue, ui::kWhite);
  return field;
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& geometry) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(name);
  frame->setGeometry(geometry);
  SetPointSize(frame, kCaptionPoints);
  ui::SetTextColour(frame, ui::kWhite);
  return frame;
}

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The text fields of the program show Windows line ends as plain line breaks.
QString FieldText(const std::string& text) {
  return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A box the client reads: its words and its buttons' in the test's language.
ui::MessageBoxRequest ClientBoxRequest(PresentationLanguage language, const PresentationNote& note,
                                       ui::Icon icon, ui::Buttons buttons) {
  ui::MessageBoxRequest r{Q(note.title), FieldText(note.text), icon, buttons};
  if (buttons == ui::Buttons::RetryCancel) {
    const RetryCancelCaptions c = RetryCancelButtons(language);
    r.captions = {Q(c.retry), Q(c.cancel)};
  } else if (buttons == ui::Buttons::Ok) {
    r.captions = {Q(OkButton(language))};
  }
  return r;
}

// A test can only go on from its first unanswered item when its rows are the items in order.
bool IsWholeTest(const std::vector<int>& ids) {
  if (ids.size() != static_cast<std::size_t>(kItemCount)) return false;
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] != static_cast<int>(i) + 1) return false;
  return true;
}

}  // namespace

PresentQAForm::PresentQAForm(const ui::Services& services, const std::string& answered,
                             std::vector<QuestionRow> rows, const QString& language,
                             std::filesystem::path soundRoot, SaveAnswers save, QWidget* parent,
                             ProgressKeeper* progress)
    : ui::Form(services, parent, QStringLiteral("frmPresentQA"),
               QStringLiteral("Question Presentation"), kFormWidth, kFormHeight),
      save_(std::move(save)),
      progress_(progress),
      language_(language),
      soundRoot_(std::move(soundRoot)),
      rows_(std::move(rows)) {
  const QRect frameRect = TwipRect(0, 0, kFrameWidth, kFrameHeight);
  SetMessagePointSize(kInstructionPoints);  // the notes are read by the client, like the screens

  instructionsFrame =
      MakeFrame(this, QStringLiteral("fraInstructions"), QStringLiteral("Instructions"), frameRect);
  instructionsText = MakeTextField(instructionsFrame, QStringLiteral("txtInstructions"),
                                   kInstructionsField, kInstructionPoints);

  itemPanel = new QWidget(this);
  itemPanel->setObjectName(QStringLiteral("frQandA"));
  itemPanel->setGeometry(frameRect);
  ui::CenterFrame(instructionsFrame);
  ui::CenterFrame(itemPanel);
  questionFrame = MakeFrame(itemPanel, QStringLiteral("fraQuestions"), QStringLiteral("Question"),
                            kQuestionsFrame);
  questionText =
      MakeTextField(questionFrame, QStringLiteral("txtQuestion"), kQuestionField, kQuestionPoints);
  answerFrame = MakeFrame(itemPanel, QStringLiteral("fraAnswer"), QStringLiteral("Choose Answer"),
                          kAnswerFrame);

  for (int i = 0; i < 5; ++i) {
    const int top = kChoiceTop + i * kChoiceStep;
    AddMenuChoice(i, QString(), kChoiceLeft, top, QString(), answerFrame, kChoiceWidth,
                  kChoiceHeight);
    OnMenuChoice(i, [this, i] { AnswerChosen(i); });
    auto* text = new QLabel(answerFrame);
    text->setObjectName(QStringLiteral("txtButtonText(%1)").arg(i));
    text->setGeometry(TwipRect(kChoiceLeft + kTextInsetX, top + kTextInsetY,
                               kChoiceWidth - 2 * kTextInsetX, kChoiceHeight - 2 * kTextInsetY));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The choice's button carries its text for a reader; Tab past the last choice is handled
    // by the choices themselves, so the text never holds the focus.
    text->setFocusPolicy(Qt::NoFocus);
    ui::HideFromAccessibility(text);
    SetPointSize(text, kAnswerPoints);
    ui::SetTextColour(text, ui::kBlack);
    text->raise();
    text->installEventFilter(this);
    answerTexts[static_cast<std::size_t>(i)] = text;
  }

  QLabel* help = AddMsgPanel();
  help->setGeometry(0, height() - ui::Twips(kMsgPanelHeight), width(), ui::Twips(kMsgPanelHeight));
  help->setWordWrap(true);
  SetPointSize(help, kHelpPoints);

  instructionsText->installEventFilter(this);
  questionText->installEventFilter(this);

  QWidget::setTabOrder(instructionsText, questionText);
  QWidget::setTabOrder(questionText, MenuChoiceButton(0));
  for (int i = 0; i < 4; ++i) QWidget::setTabOrder(MenuChoiceButton(i), MenuChoiceButton(i + 1));

  instructionsFrame->hide();
  ShowQuestionAndAnswers(false);

  setWindowTitle(Q(PresentationCaption(TestLanguage())));
  std::vector<int> ids;
  ids.reserve(rows_.size());
  for (const auto& r : rows_) ids.push_back(r.ID);
  const bool resumed = answered.find_first_not_of('0') != std::string::npos;
  sequence_ = resumed ? std::make_unique<PresentationSequence>(std::move(ids), answered)
                      : std::make_unique<PresentationSequence>(std::move(ids));
  if (!rows_.empty() && sequence_->Screen() != PresentationScreen::Complete) ShowItem();
}

PresentQAForm::~PresentQAForm() = default;

bool PresentQAForm::Spanish() const { return TestLanguage() == PresentationLanguage::Spanish; }

PresentationLanguage PresentQAForm::TestLanguage() const {
  return LanguageOfTable(Language().toStdString());
}

ui::Answer PresentQAForm::ClientBox(const PresentationNote& note, ui::Icon icon,
                                    ui::Buttons buttons) {
  return Platform().MessageBox(this, ClientBoxRequest(TestLanguage(), note, icon, buttons));
}

bool PresentQAForm::KeepAnswers() {
  if (!progress_) return false;
  progress_->SetAnswers(sequence_->ResponseString(), 0);
  return progress_->Keep([this](const std::string& why) {
    return ClientBox(AnswerNotKeptNote(TestLanguage(), why), ui::Icon::Warning,
                     ui::Buttons::RetryCancel) == ui::Answer::Retry;
  });
}

QString PresentQAForm::ArrowHelp() const {
  return Spanish()
             ? QStringLiteral(
                   "Oprima las teclas de flechas Hacia Arriba o Hacia Abajo para iluminar su "
                   "respuesta. Luego oprima la tecla «Enter». Oprima la tecla «F10» para ver la "
                   "pregunta anterior.")
             : QStringLiteral(
                   "Use Up or Down arrow keys to highlight answer, then press Enter. Press F10 to "
                   "go back to previous question.");
}

QString PresentQAForm::ChoiceHelp() const {
  if (Spanish())
    return QStringLiteral("Ilumine la respuesta que usted escoja y luego oprima la tecla «Enter».");
  return audio_
             ? QStringLiteral(
                   "Press Enter to select this answer. Press Tab or Arrows to hear question again.")
             : QStringLiteral("Press Enter to select this answer.");
}

void PresentQAForm::showEvent(QShowEvent* e) {
  ui::Form::showEvent(e);
  if (!started_) {
    started_ = true;
    Start();
  }
}

void PresentQAForm::Start() {
  if (Finishing() || rows_.empty()) return;
  sound_ = Platform().soundDevice();
  audio_ = sound_ && sound_->Usable();
  if (sequence_->Screen() == PresentationScreen::Complete) {
    // Every answer was kept before the end of a test that stopped while it was being saved.
    // Saved once the window runs, not while it is being shown.
    QMetaObject::invokeMethod(
        this, [this] { Complete(); }, Qt::QueuedConnection);
    return;
  }
  // A resumed test starts with the instructions of the section it goes on in.
  const int section = sequence_->InstructionSection();
  TestInstructions(section);
  PlaySound(InstructionSoundName(section));
  MenuChoicesOff();
}

void PresentQAForm::ShowQuestionAndAnswers(bool visible) {
  itemPanel->setVisible(visible);
  questionFrame->setVisible(visible);
  answerFrame->setVisible(visible);
}

void PresentQAForm::TestInstructions(int section) {
  instructionsText->clear();
  ShowQuestionAndAnswers(false);
  instructionsFrame->show();
  instructionsFrame->raise();
  if (section >= 0 && section <= 3)
    instructionsText->setPlainText(
        FieldText(InstructionText(LanguageOfTable(Language().toStdString()), section)));
  instructionsText->moveCursor(QTextCursor::Start);
  instructionsText->setFocus(Qt::OtherFocusReason);
  // A page that turns under the focus is not heard by itself; the whole page is said, as a
  // sighted client sees all of it at once. On arrival the window is said with its page.
  if (isActiveWindow()) ui::Announce(this, instructionsText->toPlainText());
  SetHelp(Spanish() ? QStringLiteral("Oprima la tecla «Enter» para seguir.")
                    : QStringLiteral("When ready press Enter to continue."));
  for (auto* t : answerTexts) ui::SetBold(t, false);
}

void PresentQAForm::LeaveInstructions() {
  if (!sequence_ || sequence_->Screen() != PresentationScreen::Instructions) return;
  const bool general = sequence_->InstructionSection() == 0;
  sequence_->LeaveInstructions();
  if (general) {
    TestInstructions(1);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    PlaySound(InstructionSoundName(1));
    return;
  }
  instructionsFrame->hide();
  ShowQuestionAndAnswers(true);
  SetHelp(ArrowHelp());
  questionText->setFocus(Qt::OtherFocusReason);
}

void PresentQAForm::ShowItem() {
  const QuestionRow& row = rows_[static_cast<std::size_t>(sequence_->Row())];
  questionText->setPlainText(QString::number(row.ID) + QStringLiteral(". ") + Q(row.TestQuestion));
  itemSound_ = std::string(Trimmed(row.QuestionAudio.value_or(std::string())));
  int choices = 2, position = 0;
  for (int n = 2; n < 5; ++n)
    if (HasAnswer(row, n + 1)) ++choices;
  for (int n = 0; n < 5; ++n) {
    const auto i = static_cast<std::size_t>(n);
    QLabel* text = answerTexts[i];
    QPushButton* button = MenuChoiceButton(n);
    ui::SetBold(text, false);
    // The first two answers are always there; a third to fifth without text is no choice.
    if (n >= 2 && !HasAnswer(row, n + 1)) {
      button->hide();
      text->hide();
      MenuChoicePanel(n)->hide();  // no empty box where there is no choice
      continue;
    }
    text->setText(Q(row.Answers[i].value_or(std::string())));
    answerSounds_[i] = std::string(Trimmed(row.ChoiceAudio[i].value_or(std::string())));
    button->setAccessibleName(text->text());
    ui::SetAccessiblePosition(button, ++position, choices);
    MenuChoicePanel(n)->show();
    button->show();
    text->show();
  }
  questionText->moveCursor(QTextCursor::Start);
}

void PresentQAForm::ApplyScreen() {
  switch (sequence_->Screen()) {
    case PresentationScreen::Complete:
      Complete();
      return;
    case PresentationScreen::Instructions: {
      StopSound();
      ShowItem();
      const int section = sequence_->InstructionSection();
      TestInstructions(section);
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      PlaySound(InstructionSoundName(section));
      return;
    }
    case PresentationScreen::Item:
      ShowQuestionAndAnswers(true);
      ShowItem();
      questionText->setFocus(Qt::OtherFocusReason);
      return;
  }
}

void PresentQAForm::AnswerChosen(int index) {
  if (Finishing() || !sequence_ || sequence_->Screen() != PresentationScreen::Item) return;
  if (index < 0 || index > 4 || !MenuChoiceButton(index)->isVisible()) return;
  ui::SetBold(answerTexts[static_cast<std::size_t>(index)], false);
  const PresentationNoteKind kind = sequence_->Choose(index + 1);
  // On the disk before anything else shows: a crash from here on loses nothing given.
  KeepAnswers();
  if (kind != PresentationNoteKind::None) {
    StopSound();
    ShowQuestionAndAnswers(false);
    SetHelp(QString());
    const auto language = TestLanguage();
    ClientBox(kind == PresentationNoteKind::TestCompleted ? FinalNote(language)
                                                          : SectionEndNote(language),
              ui::Icon::None, ui::Buttons::Ok);
  }
  ApplyScreen();
}

void PresentQAForm::GoBack() {
  if (!sequence_ || instructionsFrame->isVisible() ||
      sequence_->Screen() != PresentationScreen::Item)
    return;
  if (!sequence_->GoBack()) {
    Platform().Beep();
    return;
  }
  ShowItem();
  // Through the first choice to the question, so the question is highlighted and heard anew.
  MenuChoiceButton(0)->setFocus(Qt::OtherFocusReason);
  questionText->setFocus(Qt::OtherFocusReason);
  ui::Announce(this, questionText->toPlainText());
}

void PresentQAForm::Abandon() {
  // A deliberate end: nothing is written, and nothing is left to resume.
  if (progress_) progress_->Remove();
  Finish(Outcome::Cancelled);
}

void PresentQAForm::Complete() {
  SetHelp(QString());
  // The answers stay here while the supervisor fixes the disk and tries again; given up, the
  // client is not committed and kept answers stay on the disk to resume.
  if (!save_ || !save_(this, sequence_->ResponseString())) {
    Finish(Outcome::Cancelled);
    return;
  }
  if (progress_) progress_->Remove();
  Finish(Outcome::Completed);
}

void PresentQAForm::done(int result) {
  StopSound();
  sound_.reset();
  ui::Form::done(result);
}

void PresentQAForm::PlaySound(const std::string& baseName) {
  if (!audio_ || !sound_) return;
  sound_->Stop();
  const auto file = SoundFileName(soundRoot_, Language().toStdString(), baseName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  sound_->Play(QString::fromStdString(file.string()));
}

void PresentQAForm::StopSound() {
  if (audio_ && sound_) sound_->Stop();
}

int PresentQAForm::ChoiceIndexOf(QObject* o) const {
  for (int i = 0; i < 5; ++i)
    if (MenuChoiceButton(i) == o) return i;
  return -1;
}

int PresentQAForm::AnswerTextIndexOf(QObject* o) const {
  for (std::size_t i = 0; i < answerTexts.size(); ++i)
    if (answerTexts[i] == o) return static_cast<int>(i);
  return -1;
}

void PresentQAForm::FocusChoice(int index) {
  if (QPushButton* b = MenuChoiceButton(index)) b->setFocus(Qt::OtherFocusReason);
}

void PresentQAForm::MenuChoiceFocused(int index) {
  ui::SetBold(answerTexts[static_cast<std::size_t>(index)], true);
  SetHelp(ChoiceHelp());
  if (!reactivating_) PlaySound(answerSounds_[static_cast<std::size_t>(index)]);
}

void PresentQAForm::SetQuestionHighlight(bool on) {
  SetFieldColours(questionText, on ? ui::kCyan : ui::kBlue, on ? ui::kBlack : ui::kWhite);
}

void PresentQAForm::QuestionFocusIn() {
  if (instructionsFrame->isVisible()) {
    instructionsText->setFocus(Qt::OtherFocusReason);
    return;
  }
  MenuChoicesOff();
  SetQuestionHighlight(true);
  SetHelp(ArrowHelp());
  PlaySound(itemSound_);
}

bool PresentQAForm::HandleWindowKey(QKeyEvent* k) {
  if (k->key() != Qt::Key_F10) return false;
  const auto shiftAlt = Qt::ShiftModifier | Qt::AltModifier;
  if ((k->modifiers() & shiftAlt) == shiftAlt)
    Abandon();
  else
    GoBack();
  return true;
}

bool PresentQAForm::QuestionKey(QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Down:
      FocusChoice(0);
      return true;
    case Qt::Key_Tab:
      return false;  // the tab order goes on to the choices
    case Qt::Key_Backtab:
      QuestionFocusIn();  // the question again, and its recording
      return true;
    default:
      return true;
  }
}

bool PresentQAForm::ChoiceKey(int index, QKeyEvent* k) {
  auto visible = [this](int i) { return MenuChoiceButton(i) && MenuChoiceButton(i)->isVisible(); };
  switch (k->key()) {
    case Qt::Key_Backtab:
    case Qt::Key_Up: {
      int i = index - 1;
      while (i >= 0 && !visible(i)) --i;
      if (i < 0)
        questionText->setFocus(Qt::OtherFocusReason);
      else
        FocusChoice(i);
      return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Down: {
      int i = index + 1;
      while (i <= 4 && !visible(i)) ++i;
      // Past the last choice the question comes back, as Tab does.
      if (i > 4)
        questionText->setFocus(Qt::OtherFocusReason);
      else
        FocusChoice(i);
      return true;
    }
    default:
      return false;  // Enter chooses, every other key is swallowed by the form conventions
  }
}

void PresentQAForm::keyPressEvent(QKeyEvent* e) {
  if (HandleWindowKey(e)) {
    e->accept();
    return;
  }
  ui::Form::keyPressEvent(e);
}

bool PresentQAForm::eventFilter(QObject* watched, QEvent* e) {
  const int choice = ChoiceIndexOf(watched);
  const int answerText = AnswerTextIndexOf(watched);
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // The window sees every key before its fields do.
      if (HandleWindowKey(k)) return true;
      if (watched == instructionsText) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab)
          LeaveInstructions();
        return true;
      }
      if (watched == questionText) return QuestionKey(k);
      if (choice >= 0 && ChoiceKey(choice, k)) return true;
      if (answerText >= 0) return true;
      break;
    }
    case QEvent::KeyRelease:
      if (watched == instructionsText || watched == questionText || answerText >= 0) return true;
      break;
    case QEvent::FocusIn: {
      // Coming back from another window replays nothing.
      reactivating_ = static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason;
      if (reactivating_ && watched == questionText) return false;
      if (watched == questionText) QuestionFocusIn();
      break;
    }
    case QEvent::FocusOut: {
      if (static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason) break;
      if (watched == questionText)
        SetQuestionHighlight(false);
      else if (choice >= 0)
        ui::SetBold(answerTexts[static_cast<std::size_t>(choice)], false);
      break;
    }
    case QEvent::MouseButtonPress:
      if (answerText >= 0 && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        AnswerChosen(answerText);
        return true;
      }
      break;
    default:
      break;
  }
  return ui::Form::eventFilter(watched, e);
}

}  // namespace vlt

namespace vlt::nav {
namespace {

// The box of a finished test that could not be saved, in the test's language.
ui::MessageBoxRequest TestNotSavedBox(PresentationLanguage lang, const std::string& why,
                                      const ProgressKeeper* progress) {
  return ClientBoxRequest(lang, TestNotSavedNote(lang, why, progress && progress->Kept()),
                          ui::Icon::Critical, ui::Buttons::RetryCancel);
}

// frmPresentQA over `answered` in `language`; the finished test's answers go to `save`.
Outcome Present(const ui::Services& services, QWidget* parent, const Session& session,
                const std::string& answered, const QString& language, ProgressKeeper* progress,
                const PresentQAForm::SaveAnswers& save) {
  const std::string table = language.toStdString();
  const PresentationLanguage lang = LanguageOfTable(table);
  if (progress && progress->Progress().language != table) {
    progress->SetLanguage(table);
    progress->Keep(nullptr);  // the language is kept with the first answer if not now
  }

  // The client may be in front of the screen already: what stops the test is said in the
  // test's language.
  auto cannotPresent = [&](const std::string& why) {
    services.MessageBox(parent, ClientBoxRequest(lang, CannotPresentNote(lang, why),
                                                 ui::Icon::Critical, ui::Buttons::Ok));
    return Outcome::Cancelled;
  };
  std::unique_ptr<QuestionStore> store;
  std::vector<QuestionRow> rows;
  try {
    store = std::make_unique<QuestionStore>(session.install.DatabaseFileName);
    rows = store->ReadTable(table);
  } catch (const QuestionStoreError& e) {
    return cannotPresent(e.what());
  }
  std::vector<int> ids;
  ids.reserve(rows.size());
  for (const auto& r : rows) ids.push_back(r.ID);
  if (answered.find_first_not_of('0') != std::string::npos && !IsWholeTest(ids))
    return cannotPresent("The question table does not hold the items 1 to " +
                         std::to_string(kItemCount) +
                         " in order, so the test cannot go on from where it stopped.");

  PresentQAForm form(services, answered, std::move(rows), language, session.install.SoundRoot, save,
                     parent, progress);
  const Outcome outcome = services.ShowModalOutcome(&form);
  // The question database closes with the window.
  store.reset();
  return outcome;
}

// The on-screen test as the client meets it: the start box, `present`, then the supervisor's
// secret code however the test ended.
Outcome Administer(const ui::Services& services, QWidget* parent, const Session& session,
                   const QString& language, const std::function<void(const QString&)>& helpLine,
                   const std::function<Outcome()>& present) {
  const PresentationLanguage lang = LanguageOfTable(language.toStdString());
  if (helpLine)
    helpLine(Q(lang == PresentationLanguage::Spanish ? "Oprima la tecla «Enter» para seguir."
                                                     : "When ready press Enter to continue."));
  services.MessageBox(parent,
                      ClientBoxRequest(lang, StartNote(lang), ui::Icon::None, ui::Buttons::Ok));
  const Outcome presented = present();
  QApplication::processEvents();
  // However the test ended, the client may still be at the keyboard: the main menu lists every
  // client, so only the supervisor's code leads back to it.
  if (helpLine) helpLine(QStringLiteral("Enter the secret code to continue."));
  while (AskSecretCode(services, parent, session) != Outcome::Completed) {
    // Without a stored code no entry can ever match, and the prompt has said so: asking
    // again would never end.
    if (!ReadSecretCodeHash(session.install.IniFile)) break;
  }
  return presented;
}

}  // namespace

}  // namespace vlt::nav

namespace vlt {

Outcome ui::WindowScreens::PresentTest(const NewClientDraft& draft, const std::string& language,
                                       ProgressKeeper* progress, const SaveAnswers& save) {
  const PresentationLanguage lang = LanguageOfTable(language);
  return nav::Present(services_, Parent(), session_, FieldText(draft.record.Responses),
                      QString::fromStdString(language), progress,
                      [&](QWidget* boxParent, const std::string& responses) {
                        const Over window(*this, boxParent, [&](const std::string& why) {
                          return nav::TestNotSavedBox(lang, why, progress);
                        });
                        return save(responses);
                      });
}

Outcome ui::WindowScreens::AdministerTest(const NewClientDraft& draft, const std::string& language,
                                          ProgressKeeper& progress, const SaveAnswers& save) {
  return nav::Administer(services_, Parent(), session_, QString::fromStdString(language), helpLine_,
                         [&] { return PresentTest(draft, language, &progress, save); });
}

}  // namespace vlt
