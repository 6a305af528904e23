#pragma once
// frmPresentQA: the client takes the test on the screen, item by item, keyboard only, hearing
// the instructions, items and answers read aloud where the machine has sound.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clients/NewClient.h"
#include "shell/windows/FormConventions.h"
#include "testing/InstructionTexts.h"
#include "testing/PresentationSequence.h"
#include "testing/QuestionStore.h"

class QGroupBox;
class QLabel;
class QTextEdit;

namespace vlt {

struct Session;
class ProgressKeeper;
class SoundDevice;

class PresentQAForm : public ui::Form {
  Q_OBJECT
 public:
  // `draft`: the client being added, committed with its answers when the test is finished; a
  // draft that holds answers already is a test resumed at its first unanswered item.
  // `language`: the question table to present; without one, Load() asks.
  // `progress`: where each answer is kept on the data disk before the next item shows (none:
  // the answers live in memory until the end); removed once committed or abandoned.
  PresentQAForm(const ui::Services& services, Session& session, NewClientDraft draft,
                std::optional<QString> language, QWidget* parent = nullptr,
                ProgressKeeper* progress = nullptr);
  ~PresentQAForm() override;

  // The language table presented ("English" or "Spanish").
  QString Language() const { return language_.value_or(QStringLiteral("English")); }

  // Loading: without a language, the language window when the database offers two (English
  // otherwise), then the question rows. False when the presentation must not start: the
  // language window was cancelled, or the question table cannot be read (said in a box).
  bool Load();

 protected:
  void MenuChoiceFocused(int index) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void done(int result) override;

 private:
  bool Spanish() const;
  PresentationLanguage TestLanguage() const;
  // A box the client reads, in the test's language.
  ui::Answer ClientBox(const PresentationNote& note, ui::Icon icon, ui::Buttons buttons);
  // The answers so far onto the data disk; false when they are only in memory.
  bool KeepAnswers();
  void Start();
  void TestInstructions(int section);
  void LeaveInstructions();
  void ShowQuestionAndAnswers(bool visible);
  void ShowItem();
  void ApplyScreen();
  void AnswerChosen(int index);
  void GoBack();
  void Abandon();
  void Complete();
  void PlaySound(const std::string& baseName);
  void StopSound();
  // Handles F10 and Shift+Alt+F10 wherever the focus is; true when the key was one of them.
  bool HandleWindowKey(QKeyEvent* k);
  bool QuestionKey(QKeyEvent* k);
  bool ChoiceKey(int index, QKeyEvent* k);
  void QuestionFocusIn();
  void SetQuestionHighlight(bool on);
  int ChoiceIndexOf(QObject* o) const;
  int AnswerTextIndexOf(QObject* o) const;
  void FocusChoice(int index);
  QString ArrowHelp() const;
  QString ChoiceHelp() const;

  Session& session_;
  QGroupBox* instructionsFrame = nullptr;
  QTextEdit* instructionsText = nullptr;
  QWidget* itemPanel = nullptr;
  QGroupBox* questionFrame = nullptr;
  QTextEdit* questionText = nullptr;
  QGroupBox* answerFrame = nullptr;
  std::array<QLabel*, 5> answerTexts{};

  NewClientDraft draft_;
  ProgressKeeper* progress_ = nullptr;
  std::optional<QString> language_;
  std::unique_ptr<QuestionStore> store_;
  std::vector<QuestionRow> rows_;
  std::unique_ptr<PresentationSequence> sequence_;
  std::unique_ptr<SoundDevice> sound_;
  bool audio_ = false;
  bool started_ = false;
  bool reactivating_ = false;  // the focus comes back with the window
  std::string itemSound_;
  std::array<std::string, 5> answerSounds_;
};

}  // namespace vlt
