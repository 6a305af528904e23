#pragma once
// A one-line field that can keep what is typed in it secret. Masked, it holds only filler
// characters and keeps the typed text to itself: Qt tells assistive technology every text change
// of a line edit with the text in clear, whatever its echo mode, so the letters never reach it.
#include <QLineEdit>

namespace vlt::ui {

class SecretField : public QLineEdit {
  Q_OBJECT
 public:
  explicit SecretField(QWidget* parent = nullptr);

  // Masked: a password field, shown as "*", that no paste, drop or undo can fill.
  void SetMasked(bool on);
  bool Masked() const { return masked_; }
  // What was typed: the secret when masked, else the text.
  QString Typed() const { return masked_ ? secret_ : text(); }
  void ClearTyped();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  bool masked_ = false;
  bool edited_ = false;
  QString secret_;
};

}  // namespace vlt::ui
