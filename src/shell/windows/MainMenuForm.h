#pragma once
// frmMainMenu: the program's home screen. Its Load brings the whole program up; afterwards it
// shows the client list and the four menu choices, and every other window returns here.
#include <QPointer>
#include <filesystem>
#include <functional>

#include "shell/windows/FormConventions.h"

class QAction;
class QGroupBox;
class QListWidget;
class QMenu;
class QMenuBar;
class QTimer;

namespace vlt {
struct Session;
}

namespace vlt::ui {

class AboutForm;

class MainMenuForm : public Form {
  Q_OBJECT
 public:
  // Works on `session`, which start-up owns and fills in Load().
  explicit MainMenuForm(Session& session, QWidget* parent = nullptr);
  ~MainMenuForm() override;

  // Form_Load: the start-up sequence on the installation in `appFolder`. Returns false when a
  // start-up error ended the program (the windows are closed then).
  bool Load(const std::filesystem::path& appFolder);

  // Form_Activate, as the window runs it each time it becomes active.
  void Activate();
  void FillClientList();
  void UpdateEditChoice();

  bool NumLockOn() const { return numLockOn_; }
  bool UnloadOthersOnActivate() const { return unloadOthersOnActivate_; }
  // The program was ended (Exit, the close box or a start-up error).
  bool Ended() const { return ended_; }

  // A later copy of the program asked this one to come to the front.
  void BringProgramToFront();

  // Steps of the start-up sequence as they run; tests and the start-up benchmark watch it.
  static void SetStartupObserver(std::function<void(int step, MainMenuForm*)> observer);

 protected:
  void MenuChoiceClick(int index) override;
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool RunStartupStep(int step, const std::function<void()>& action);
  void EndProgram();
  void UnloadOtherForms();
  void RunWithMenuHidden(const std::function<void()>& action);
  void ClientListFocusIn();
  void ClientListFocusOut();
  void ClientSelected();
  void NumLockClick();
  void PrintDOSClick();
  void NumLockTick();
  void NonDeviantClick();

 public:
  // Controls under their form names.
  QMenuBar* menuBar = nullptr;
  QAction* mnuExit = nullptr;
  QMenu* mnuAudio = nullptr;
  QAction* mnuOptionsNumLock = nullptr;
  QAction* mnuOptionsPrintDOS = nullptr;
  QAction* mnuHelpAbout = nullptr;
  QWidget* frMainMenu = nullptr;
  QGroupBox* fraClient = nullptr;
  QListWidget* lbNameDisplay = nullptr;
  QLabel* imgQNRLogo = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Image3 = nullptr;
  QPushButton* cmdNonDeviant = nullptr;
  QPushButton* cmdSoundDemo = nullptr;
  QTimer* timNumLock = nullptr;

 private:
  Session& session_;
  QWidget* clientArea_ = nullptr;
  QPointer<AboutForm> splash_;
  bool numLockOn_ = false;
  bool unloadOthersOnActivate_ = false;
  bool ended_ = false;
};

// The program's font: the desktop's sans-serif at a size that fits the captions.
void ApplyApplicationFont();

}  // namespace vlt::ui
