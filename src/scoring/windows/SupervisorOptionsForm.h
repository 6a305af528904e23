#pragma once
// frmSupervisorOptions: the supervisor's operations — printing reports (current, selected, all),
// verifying typed answers, deleting client names. Closes after one operation.
#include <array>

#include "shell/windows/FormConventions.h"
#include "shell/windows/Outcome.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace vlt {

struct Session;

class SupervisorOptionsForm : public ui::Form {
  Q_OBJECT
 public:
  enum Tab { kReports = 0, kVerifyData = 1, kDeleteNames = 2 };

  SupervisorOptionsForm(Session& session, QWidget* parent);

  // Completed once Execute Selection has run an operation to its end (for reports: once the
  // secret code was given).
  Outcome Result() const { return executed_ ? Outcome::Completed : Outcome::Cancelled; }

  QGroupBox* frControls;
  QTabWidget* sstSupervisorOperations;
  QGroupBox* Frame1;
  std::array<QRadioButton*, 3> optPrintOption{};
  QCheckBox* chkPrintSummarypage;
  QGroupBox* Frame3;
  QLabel* Label1;
  QGroupBox* Frame4;
  QLabel* Label2;
  QGroupBox* frCurrentClient;
  QLabel* lblNameDisplay;

 protected:
  void MenuChoiceClick(int index) override;
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void TabChanged(int tab);
  void ExecuteSelection();
  QString CurrentClientName() const;

  Session& session_;
  int lastButton_ = -1;  // the last button pressed
  int printOption_ = 0;  // the chosen print option, 0 to 2
  int lastTab_ = kReports;
  bool noClients_ = true;
  bool closing_ = false;
  bool executed_ = false;
};

}  // namespace vlt
