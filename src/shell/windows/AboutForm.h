#pragma once
// frmAbout: the About box and, at start-up, the splash window. Six blue strips shrink away to
// reveal the logo; the splash then holds itself open about seven seconds when unloaded.
#include <QPointer>
#include <array>

#include "shell/windows/FormConventions.h"

class QLabel;
class QPushButton;
class QTimer;

namespace vlt::ui {

class AboutForm : public Form {
  Q_OBJECT
 public:
  explicit AboutForm(const Services& services, QWidget* parent = nullptr);

  // Set before Load(): splash mode has no OK button and holds itself open when unloaded.
  void SetSplash(bool splash) { splash_ = splash; }
  // The reveal has finished (and, while the splash closes, after each one-second tick).
  bool FadeDone() const { return fadeDone_; }

  // Form_Load: branding by the installation's distributor code, splash mode, then shows itself
  // modeless and starts the reveal.
  void Load(char distributorCode);
  // Unloads the window; in splash mode only after seven one-second ticks.
  void Unload();
  // Closes at once, skipping the splash's hold (the program is ending after an error).
  void CloseNow();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Tick();
  void StartTimer(int designMs);
  void SetStripHeight(int index, int heightTwips);

  QLabel* logo = nullptr;
  std::array<QWidget*, 6> revealStrips{};
  std::array<int, 6> stripHeight_{};
  QLabel* titleLine = nullptr;
  QLabel* companyLine = nullptr;
  QLabel* noticeLine = nullptr;
  QLabel* phoneLine = nullptr;
  QLabel* emailLine = nullptr;
  QLabel* webLine = nullptr;
  QPushButton* okButton = nullptr;
  QWidget* okPanel = nullptr;
  QTimer* revealTimer = nullptr;

  bool splash_ = false;
  bool fadeDone_ = false;
  bool closing_ = false;   // an unload of the splash has begun
  bool mayClose_ = false;  // the program itself is closing the window
};

// mnuHelpAbout: the About box, modeless over `parent`; a second request raises the open one.
// One About box for the whole program, like the menu item it answers: the one open is kept here.
void ShowAbout(const Services& services, QWidget* parent, char distributorCode);

}  // namespace vlt::ui
