#pragma once
// frmVerify, "Test Data Input Verification": the 153 answers typed a second time, one key per
// item, then once more wherever the two entries differ. The window gets the stored answers and
// hands the verified ones to the save it is given; it writes nothing itself.
#include <functional>
#include <string>

#include "clients/Verification.h"
#include "shell/windows/FormConventions.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vlt {

class VerifyForm : public ui::Form {
  Q_OBJECT
 public:
  // Writes the verified answers: true once written, false when the person gave up (the window
  // then ends cancelled). `boxParent` is the window, for the boxes the save shows.
  using SaveVerified = std::function<bool(QWidget* boxParent, const std::string& responses)>;
  // `storedResponses`: the client's answers as stored, the first entry.
  VerifyForm(const ui::Services& services, const std::string& storedResponses, SaveVerified save,
             QWidget* parent);

  const Verification& Logic() const { return logic_; }

 protected:
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Handle(Verification::Result result);
  void ShowQuestion();
  // Hands `responses` to the save; false when it was not written.
  bool SaveRecord(const std::string& responses);

  std::string storedResponses_;
  SaveVerified save_;
  Verification logic_;
  QGroupBox* verificationFrame = nullptr;
  QGroupBox* previousFrame = nullptr;
  QGroupBox* currentFrame = nullptr;
  QLineEdit* answerBox = nullptr;
  QLabel* currentItemLabel = nullptr;
  QLineEdit* previousAnswerBox = nullptr;
  QLabel* previousItemLabel = nullptr;
  QPushButton* cancelButton = nullptr;
};

}  // namespace vlt
