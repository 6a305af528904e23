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
struct DiskSwitch;
class Workplace;
}  // namespace vlt

namespace vlt::ui {

class AboutForm;
class MainMenuCommands;

class MainMenuForm : public Form {
  Q_OBJECT
 public:
  // Shows `workplace`, which start-up owns and fills in Load(), and asks it for the menu's own
  // changes (data disk, installation, settings, selection); the buttons' flows go through
  // `commands`. With start-up's `services`.
  MainMenuForm(const Services& services, Workplace& workplace, MainMenuCommands& commands,
               QWidget* parent = nullptr);
  ~MainMenuForm() override;

  // The menu buttons, cmdMenuChoice(0) to (3).
  enum class Choice { EditClient = 0, NewClient = 1, SupervisorOptions = 2, Exit = 3 };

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

 protected:
  void MenuChoiceFocused(int index) override;
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool RunStartupStep(int step, const std::function<void()>& action);
  // A data folder that is there without a client file gets one only when the person says Yes.
  bool NewDataDiskAllowed(const std::filesystem::path& folder);
  void WarnOfOldPlatformSndPath();
  // Start-up's boxes show over the splash while it is up.
  QWidget* BoxParent();
  void EndProgram();
  // What the menu buttons do.
  void EditCurrentClient();
  void AddNewClient();
  void OpenSupervisorOptions();
  void UnloadOtherForms();
  void RunWithMenuHidden(const std::function<void()>& action);
  // A test in progress left on the data disk is offered before the menu is used again.
  void OfferTestInProgress(bool codeJustGiven = false);
  void ClientListFocusIn();
  void ClientListFocusOut();
  void ClientSelected();
  void NumLockClick();
  void PrintDOSClick();
  void NumLockTick();
  void NonDeviantClick();
  // Options, Choose Data Disk… and New Data Disk…, behind the secret code.
  void ChooseDataDiskClick();
  // `confirm`: ask first whether to start one (the full-disk box has asked already). True when
  // the program now works on the new data disk.
  bool NewDataDiskClick(bool confirm);
  // Add New Client on a full data disk: says so and offers a new data disk.
  void DataDiskFull();
  // The menu on the data disk a switch took, or why it was not changed; true once switched.
  bool TakeDataDisk(const DiskSwitch& done);
  void ShowDataDisk();
  // Options, Bring an Installation…: folder dialogs, the import, its report, and the program
  // on the new installation.
  void BringInstallationClick();
  // Works on the installation in `appFolder` from now on; false (said in a box) when its client
  // file cannot be loaded, and the installation in use stays.
  bool SwitchInstallation(const std::filesystem::path& appFolder);
  // The settings start-up applies to the menu: Num Lock, Print to DOS port, the logo.
  void ApplySettings();

 public:
  // The controls; each keeps its form name as its objectName.
  QMenuBar* menuBar = nullptr;
  QAction* exitAction = nullptr;
  QMenu* optionsMenu = nullptr;
  QAction* numLockAction = nullptr;
  QAction* printToPortAction = nullptr;
  QAction* chooseDataDiskAction = nullptr;
  QAction* newDataDiskAction = nullptr;
  QAction* bringInstallationAction = nullptr;
  QAction* aboutAction = nullptr;
  QWidget* menuPanel = nullptr;
  QGroupBox* clientListFrame = nullptr;
  QListWidget* clientList = nullptr;
  QLabel* logo = nullptr;
  QLabel* dataDiskLabel = nullptr;  // the data disk in use and its clients
  QLabel* makerLogo = nullptr;
  QLabel* distributorLogo = nullptr;
  QPushButton* sampleClientButton = nullptr;
  QPushButton* soundDemoButton = nullptr;
  QTimer* numLockTimer = nullptr;

 private:
  Workplace& workplace_;
  MainMenuCommands& commands_;
  QWidget* clientArea_ = nullptr;
  QPointer<AboutForm> splash_;
  std::filesystem::path newDiskAccepted_;  // the data folder the person let start-up fill
  bool numLockOn_ = false;
  bool unloadOthersOnActivate_ = false;
  bool ended_ = false;
};

// The program's font: the desktop's sans-serif at a size that fits the captions.
void ApplyApplicationFont();

}  // namespace vlt::ui
