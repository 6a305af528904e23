#pragma once
// frmSupervisorOptions: the supervisor's operations — printing reports (current, selected, all),
// verifying typed answers, deleting client names. Closes after one operation.
#include <array>
#include <functional>
#include <optional>

#include "scoring/SupervisorOperation.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Outcome.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace vlt {

class SupervisorOptionsForm : public ui::Form {
  Q_OBJECT
 public:
  enum Tab { kReports = 0, kVerifyData = 1, kDeleteNames = 2 };
  // The menu buttons, cmdMenuChoice(0) and (1).
  enum class Choice { Execute = 0, MainMenu = 1 };

  // Runs the chosen operation over the window (`boxParent`); the print operations carry the
  // one-page summary box's state. True when it ran to its end, false when it was given up.
  using Execute =
      std::function<bool(QWidget* boxParent, SupervisorOperation operation, bool onePageSummary)>;
  // `clientCount`: how many clients the data disk holds; `currentClientName`: the current one's
  // name as the window shows it.
  SupervisorOptionsForm(const ui::Services& services, int clientCount,
                        const QString& currentClientName, Execute execute, QWidget* parent);

  QGroupBox* controlsFrame;
  QTabWidget* operationTabs;
  QGroupBox* reportOptionsFrame;
  std::array<QRadioButton*, 3> printOptions{};
  QCheckBox* summaryCheckBox;
  QGroupBox* verifyCommentFrame;
  QLabel* verifyComment;
  QGroupBox* deleteCommentFrame;
  QLabel* deleteComment;
  QGroupBox* currentClientFrame;
  QLabel* currentClientLabel;

 protected:
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  // While an operation runs, it ends the window itself.
  void CancelRequested() override;

 private:
  void Press(Choice choice);
  void TabChanged(int tab);
  void ExecuteSelection();

  int clientCount_ = 0;
  QString currentClientName_;
  Execute execute_;
  std::optional<Choice> lastButton_;  // the last button pressed
  int printOption_ = 0;               // the chosen print option, 0 to 2
  int lastTab_ = kReports;
  bool noClients_ = true;
  bool busy_ = false;  // an operation runs, or the window is on its way out
};

}  // namespace vlt
