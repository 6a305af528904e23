#pragma once
// frmVerify, "Test Data Input Verification": the 153 answers typed a second time, one key per
// item, then once more wherever the two entries differ.
#include "clients/Verification.h"
#include "shell/windows/FormConventions.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vlt {

struct Session;

class VerifyForm : public ui::Form {
  Q_OBJECT
 public:
  // Works on the slot CurrentClient of the session's client table.
  VerifyForm(const ui::Services& services, Session& session, QWidget* parent);

  const Verification& Logic() const { return logic_; }

 protected:
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Handle(Verification::Result result);
  void ShowQuestion();
  // Writes `responses` into the client's record and the file; on a failed write asks whether
  // to try again. False when the operator gives up; the table then holds the old record.
  bool SaveRecord(const std::string& responses);

  Session& session_;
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
