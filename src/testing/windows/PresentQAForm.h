#pragma once
// frmPresentQA: the client takes the test on the screen, item by item, keyboard only, hearing
// the instructions, items and answers read aloud where the machine has sound.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/windows/FormConventions.h"
#include "testing/InstructionTexts.h"
#include "testing/PresentationSequence.h"
#include "testing/QuestionStore.h"

class QGroupBox;
class QLabel;
class QTextEdit;

namespace vlt {

class ProgressKeeper;
class SoundDevice;

class PresentQAForm : public ui::Form {
  Q_OBJECT
 public:
  // Writes the answers of the finished test: true once written, false when the person gave up
  // (the window then ends cancelled). `boxParent` is the window, for the boxes the write shows.
  using SaveAnswers = std::function<bool(QWidget* boxParent, const std::string& responses)>;

  // `answered`: the client's answers so far, one digit per item; a test holding answers already
  // is resumed at its first unanswered item, and `rows` must then be the items in order.
  // `rows`: the question table `language` ("English" or "Spanish"), in table order. `soundRoot`:
  // the folder of the recordings. `save`: what the end of the test hands the answers to.
  // `progress`: where each answer is kept on the data disk before the next item shows (none:
  // the answers live in memory until the end); removed once saved or abandoned.
  PresentQAForm(const ui::Services& services, const std::string& answered,
                std::vector<QuestionRow> rows, const QString& language,
                std::filesystem::path soundRoot, SaveAnswers save, QWidget* parent = nullptr,
                ProgressKeeper* progress = nullptr);
  ~PresentQAForm() override;

  // The language table presented ("English" or "Spanish").
  QString Language() const { return language_; }
  // The answers given so far, one digit per item.
  std::string Responses() const { return sequence_->ResponseString(); }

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

  QGroupBox* instructionsFrame = nullptr;
  QTextEdit* instructionsText = nullptr;
  QWidget* itemPanel = nullptr;
  QGroupBox* questionFrame = nullptr;
  QTextEdit* questionText = nullptr;
  QGroupBox* answerFrame = nullptr;
  std::array<QLabel*, 5> answerTexts{};

  SaveAnswers save_;
  ProgressKeeper* progress_ = nullptr;
  QString language_;
  std::filesystem::path soundRoot_;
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
