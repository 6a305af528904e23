#pragma once
// frmMyInputBox: the program's own one-line input dialog, with an optional "*" mask and a
// maximum length. The caller sets the properties and the caption, shows it modally, then reads
// Cancelled and InputValue.
#include "shell/windows/FormConventions.h"

class QLabel;

namespace vlt::ui {

class SecretField;

class MyInputBox : public Form {
  Q_OBJECT
 public:
  explicit MyInputBox(const Services& services, QWidget* parent = nullptr);

  void SetPasswordInput(bool on) { passwordInput_ = on; }
  // Maximum number of characters; 0 = no limit.
  void SetInputLength(int length) { inputLength_ = length; }
  void SetHelpMessage(const QString& text) { helpMessage_ = text; }
  // The text confirmed with Information OK, exactly as typed.
  QString InputValue() const { return inputValue_; }
  // Cancel Input, Escape or the close box; False at every load.
  bool Cancelled() const { return cancelled_; }

 protected:
  void CancelRequested() override;
  // Information OK: the typed text, or a box asking for it.
  void Accept();
  void FormActivate() override;
  void showEvent(QShowEvent* e) override;

 private:
  void ApplyProperties();

  QLabel* promptLabel = nullptr;
  SecretField* inputField = nullptr;

  bool passwordInput_ = false;
  int inputLength_ = 0;
  QString helpMessage_;
  QString inputValue_;
  bool cancelled_ = false;
};

}  // namespace vlt::ui
