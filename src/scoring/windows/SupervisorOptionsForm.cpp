/*
 * Builds the supervisor's options window, with tabs for reports, data verification and name
 * deletion, and hands the chosen operation to an Execute callback. The constructor places controls
 * in twips and records the print option as its radio buttons toggle. TabChanged and eventFilter
 * keep the help text, the name label and the focus highlights in step. busy_ blocks further
 * presses once an operation or the empty-disk box has started, and those paths end in Finish.
 * WindowScreens::SupervisorOptions shows the form modally and runs the caller's execute under the
 * form.
 */
#include "scoring/windows/SupervisorOptionsForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <string>
#include <utility>

#include "scoring/SupervisorFlow.h"
#include "shell/Session.h"
#include "shell/windows/AccessibleControls.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"

namespace vlt {
namespace {

// Twips: window client area, then each control relative to its container.
using ui::Place;
constexpr int kFormWidth = 9135, kFormHeight = 5790;
constexpr Place kFrControls{0, 0, 8655, 4200};
constexpr Place kTabs{120, 120, 5535, 3960};
constexpr Place kFrame1{120, 120, 5175, 2175};
constexpr std::array<Place, 3> kOptPrintOption{
    {{240, 420, 4800, 375}, {240, 930, 4800, 375}, {240, 1440, 4800, 375}}};
constexpr Place kChkSummary{360, 2520, 4200, 375};
constexpr Place kCommentFrame{120, 120, 5175, 3240};
constexpr Place kCommentLabel{180, 360, 4815, 2760};
constexpr Place kFrCurrentClient{5835, 120, 2700, 855};
constexpr Place kLblNameDisplay{120, 330, 2460, 375};
constexpr int kChoiceLeft = 6075;
constexpr int kExecuteTop = 1560, kMainMenuTop = 2400;

const QString kOptionHelp =
    QStringLiteral("Use the arrow keys or mouse to choose print operation.");

// Indexed by tab. The Reports tab has no tab help of its own; its help appears when a print option
// gets focus.
const std::array<QString, 3> kTabHelp = {
    QString(), QStringLiteral("Click Execute to perform data verification."),
    QStringLiteral("Click Execute to perform delete names operation.")};

// The titles of the "Database empty." box, by tab.
const std::array<QString, 3> kOperationTitle = {
    QStringLiteral("Print Report"), QStringLiteral("Verify Data"), QStringLiteral("Delete Names")};

// A named group box with blue background and white text, placed in twips inside its parent.
QGroupBox* BlueFrame(QWidget* parent, const char* name, const QString& caption,
                     const Place& place) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(ui::TwipRect(place));
  ui::SetBackground(frame, ui::kBlue);
  ui::SetTextColour(frame, ui::kWhite);
  return frame;
}

QLabel* Comment(QGroupBox* frame, const char* name, const QString& text) {
  auto* label = new QLabel(text, frame);
  label->setObjectName(QString::fromLatin1(name));
  // Every comment label shares one placement, inside frames that share kCommentFrame.
  label->setGeometry(ui::TwipRect(kCommentLabel));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ui::SetTextColour(label, ui::kWhite);
  return label;
}

}  // namespace

SupervisorOptionsForm::SupervisorOptionsForm(const ui::Services& services, int clientCount,
                                             const QString& currentClientName, Execute execute,
                                             QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmSupervisorOptions"),
               QStringLiteral("Supervisor Options"), kFormWidth, kFormHeight),
      clientCount_(clientCount),
      currentClientName_(currentClientName),
      execute_(std::move(execute)) {
  controlsFrame = BlueFrame(this, "frControls", QString(), kFrControls);
  controlsFrame->setFlat(true);

  operationTabs = new QTabWidget(controlsFrame);
  operationTabs->setObjectName(QStringLiteral("sstSupervisorOperations"));
  operationTabs->setGeometry(ui::TwipRect(kTabs));
  ui::SetBackground(operationTabs, ui::kBlue);
  ui::SetBackground(operationTabs->tabBar(), ui::kBlue);
  // Tab captions sit on the light tab shapes, not on the blue.
  ui::SetTextColour(operationTabs->tabBar(), ui::kBlack);
  // The filter on the tab bar lets it turn cyan while it has focus.
  operationTabs->tabBar()->installEventFilter(this);

  auto newPage = [this](const QString& caption) {
    // Pages are made without a parent; addTab reparents them into the tab widget.
    auto* page = new QWidget;
    ui::SetBackground(page, ui::kBlue);
    ui::SetTextColour(page, ui::kWhite);
    operationTabs->addTab(page, caption);
    return page;
  };
  QWidget* reports = newPage(QStringLiteral("&Reports"));
  QWidget* verify = newPage(QStringLiteral("&Verify Data"));
  QWidget* deleteNames = newPage(QStringLiteral("&Delete Names"));

  reportOptionsFrame =
      BlueFrame(reports, "Frame1", QStringLiteral("Choose Report Option"), kFrame1);
  const std::array<QString, 3> optionCaptions = {
      QStringLiteral("Print above current client's report"),
      QStringLiteral("Select and print multiple clients' reports"),
      QStringLiteral("Print all clients' reports")};
  for (int i = 0; i < 3; ++i) {
    auto* opt = new QRadioButton(optionCaptions[i], reportOptionsFrame);
    opt->setObjectName(QStringLiteral("optPrintOption(%1)").arg(i));
    opt->setGeometry(ui::TwipRect(kOptPrintOption[i]));
    ui::SetTextColour(opt, ui::kWhite);
    opt->installEventFilter(this);
    // printOption_ follows whichever button turned on, so the choice survives switching tabs.
    connect(opt, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) printOption_ = i;
    });
    printOptions[i] = opt;
  }
  // Checking this fires toggled, so printOption_ is 0 from the start.
  printOptions[0]->setChecked(true);

  summaryCheckBox = new QCheckBox(QStringLiteral("One-page summary report"), reports);
  summaryCheckBox->setObjectName(QStringLiteral("chkPrintSummarypage"));
  summaryCheckBox->setGeometry(ui::TwipRect(kChkSummary));
  ui::SetTextColour(summaryCheckBox, ui::kWhite);

  verifyCommentFrame =
      BlueFrame(verify, "Frame3", QStringLiteral("Option Comments"), kCommentFrame);
  verifyComment = Comment(
      verifyCommentFrame, "Label1",
      QStringLiteral("This option gives you the opportunity to re-enter the client's responses "
                     "from the answer sheet.  After you enter the responses, any differences "
                     "from what was just entered and what was previously stored will be "
                     "reported.  This gives you the opportunity to correct any errors."));
  deleteCommentFrame =
      BlueFrame(deleteNames, "Frame4", QStringLiteral("Option Comments"), kCommentFrame);
  deleteComment = Comment(
      deleteCommentFrame, "Label2",
      QStringLiteral("This option will delete the client's name from the client database.  USE "
                     "WITH CAUTION!  Once the name has been deleted on this data disk, it CANNOT "
                     "be retrieved.  All other associated client data, demographics and "
                     "responses will NOT be deleted.  Use this option to protect client "
                     "confidentiality when you are done with the disk."));

  currentClientFrame = BlueFrame(controlsFrame, "frCurrentClient", QStringLiteral("Current Client"),
                                 kFrCurrentClient);
  // "No Clients" stays only when clientCount is below 1; the end of the constructor replaces it
  // otherwise.
  currentClientLabel = new QLabel(QStringLiteral("No Clients"), currentClientFrame);
  currentClientLabel->setObjectName(QStringLiteral("lblNameDisplay"));
  currentClientLabel->setGeometry(ui::TwipRect(kLblNameDisplay));
  ui::SetTextColour(currentClientLabel, ui::kWhite);

  AddMenuChoice(
      Choice::Execute, QStringLiteral("Execute Selection"), kChoiceLeft, kExecuteTop,
      [this] { Press(Choice::Execute); }, QStringLiteral("Perform the selected operation."),
      controlsFrame);
  AddMenuChoice(
      Choice::MainMenu, QStringLiteral("Go to Main Menu"), kChoiceLeft, kMainMenuTop,
      [this] { Press(Choice::MainMenu); },
      QStringLiteral("Close the Utilities window returning to the Main Menu."), controlsFrame);
  AddMsgPanel();
  SetDefaultChoice(Choice::Execute);
  SetCancelChoice(Choice::MainMenu);

  // A reader meets the tab list by what it is, and each tab with the help and comment a sighted
  // supervisor reads when it opens.
  QTabBar* tabs = operationTabs->tabBar();
  tabs->setAccessibleName(QStringLiteral("Supervisor Options sections"));
  const std::array<QLabel*, 3> comments = {nullptr, verifyComment, deleteComment};
  for (int tab = 0; tab < 3; ++tab) {
    QStringList said;
    if (!kTabHelp[tab].isEmpty()) said << kTabHelp[tab];
    if (comments[tab]) said << comments[tab]->text();
    // Tab 0 gets an empty description, as it has neither tab help nor a comment.
    ui::DescribeTab(tabs, tab, said.join(QLatin1Char(' ')));
  }

  // Tab order runs from the tab bar through the three options and the summary box to the two menu
  // buttons. Focus starts on the tab bar.
  setTabOrder(operationTabs->tabBar(), printOptions[0]);
  setTabOrder(printOptions[0], printOptions[1]);
  setTabOrder(printOptions[1], printOptions[2]);
  setTabOrder(printOptions[2], summaryCheckBox);
  setTabOrder(summaryCheckBox, MenuChoiceButton(Choice::Execute));
  setTabOrder(MenuChoiceButton(Choice::Execute), MenuChoiceButton(Choice::MainMenu));
  operationTabs->tabBar()->setFocus();

  connect(operationTabs, &QTabWidget::currentChanged, this, [this](int tab) { TabChanged(tab); });

  // noClients_ is cleared only here, so FormActivate's empty-disk box depends on this count.
  if (clientCount_ >= 1) {
    currentClientLabel->setText(currentClientName_);
    noClients_ = false;
  }
}

void SupervisorOptionsForm::FormActivate() {
  ui::CenterFrame(controlsFrame);
  ui::SetBackground(operationTabs, ui::kBlue);
  // busy_ stops a later activation from showing the box again. Finish is deferred by a zero timer,
  // so the form closes after activation handling returns.
  if (noClients_ && !busy_) {
    busy_ = true;
    Platform().MessageBox(
        this, QStringLiteral("Empty Data Disk"),
        QStringLiteral("There are no clients on this data disk.\nReturning to main menu."),
        ui::Icon::Information);
    QTimer::singleShot(0, this, [this] { Finish(Outcome::Cancelled); });
  }
}

void SupervisorOptionsForm::CancelRequested() {
  // Ignored while an operation or the empty-disk box is under way.
  if (!busy_) Finish(Outcome::Cancelled);
}

void SupervisorOptionsForm::TabChanged(int tab) {
  // Returns early for the tab already shown and for indexes outside the three tabs, such as -1.
  if (tab == lastTab_ || tab < 0 || tab > 2) return;
  lastTab_ = tab;
  SetHelp(kTabHelp[tab]);
  // Delete Names acts on all clients, so the label says so there instead of giving the current
  // name.
  currentClientLabel->setText(tab == kDeleteNames ? QStringLiteral("All Clients")
                                                  : currentClientName_);
  // Checks the radio button that matches printOption_ again when Reports is shown.
  if (tab == kReports) printOptions[printOption_]->setChecked(true);
}

void SupervisorOptionsForm::Press(Choice choice) {
  if (busy_) return;
  lastButton_ = choice;
  if (choice == Choice::Execute)
    ExecuteSelection();
  else
    Finish(Outcome::Cancelled);
}

void SupervisorOptionsForm::ExecuteSelection() {
  // busy_ is never cleared here. Each way out calls Finish, and presses are ignored meanwhile.
  busy_ = true;
  const int tab = operationTabs->currentIndex();
  // With no clients, every tab shows "Database empty." under that tab's title, and the form closes
  // as cancelled.
  if (clientCount_ < 1) {
    Platform().MessageBox(this, kOperationTitle[tab],
                          QStringLiteral("Database empty.\nCannot perform this function."),
                          ui::Icon::Information);
    Finish(Outcome::Cancelled);
    return;
  }
  // Delete Names and Verify Data ignore printOption_. On Reports, option 1 selects PrintSelected,
  // option 2 PrintAll, and anything else the current client's report.
  SupervisorOperation operation = SupervisorOperation::PrintCurrent;
  if (tab == kDeleteNames)
    operation = SupervisorOperation::DeleteNames;
  else if (tab == kVerifyData)
    operation = SupervisorOperation::VerifyData;
  else if (printOption_ == 1)
    operation = SupervisorOperation::PrintSelected;
  else if (printOption_ == 2)
    operation = SupervisorOperation::PrintAll;
  // The summary box's state goes with the reports it asks for.
  const bool executed = execute_(this, operation, summaryCheckBox->isChecked());
  // Completed only when execute_ returns true.
  Finish(executed ? Outcome::Completed : Outcome::Cancelled);
}

bool SupervisorOptionsForm::eventFilter(QObject* watched, QEvent* e) {
  const bool focusIn = e->type() == QEvent::FocusIn;
  const bool focusOut = e->type() == QEvent::FocusOut;
  if (focusIn || focusOut) {
    // The tab bar is cyan with focus and blue without. A print option turns bold with focus and
    // shows the option help.
    if (watched == operationTabs->tabBar()) {
      ui::SetBackground(operationTabs->tabBar(), focusIn ? ui::kCyan : ui::kBlue);
    } else {
      for (QRadioButton* opt : printOptions) {
        if (watched != opt) continue;
        ui::SetBold(opt, focusIn);
        if (focusIn) SetHelp(kOptionHelp);
      }
    }
  }
  // The event is always passed on, so this filter never consumes it.
  return ui::Form::eventFilter(watched, e);
}

namespace {

// What the supervisor's operations need of the running program's installation.
SupervisorSetting SettingOf(const Session& session) {
  const Installation& install = session.install;
  return {install.AppFolder, install.DataFileName};
}

}  // namespace

namespace nav {

Outcome DeleteClientNames(const ui::Services& services, QWidget* parent, Session& session) {
  ui::WindowScreens screens(services, parent, session);
  // DeleteClientNames goes straight to name deletion, while SupervisorOptions runs the whole flow.
  return SupervisorFlow(session.clients, screens, SettingOf(session)).DeleteNames();
}

Outcome SupervisorOptions(const ui::Services& services, QWidget* parent, Session& session) {
  ui::WindowScreens screens(services, parent, session);
  return SupervisorFlow(session.clients, screens, SettingOf(session)).Run();
}

}  // namespace nav

Outcome ui::WindowScreens::SupervisorOptions(int clientCount, const std::string& currentClientName,
                                             const SupervisorExecute& execute) {
  SupervisorOptionsForm form(
      services_, clientCount, QString::fromStdString(currentClientName),
      [this, &execute](QWidget* boxParent, SupervisorOperation operation, bool onePageSummary) {
        // `window` is held for the whole execute call and is tied to boxParent, the form passed in
        // by ExecuteSelection.
        const Over window(*this, boxParent);
        return execute(operation, onePageSummary);
      },
      Parent());
  // Shown modally; the Outcome returned is the one the form's Finish set.
  return services_.ShowModalOutcome(&form);
}

}  // namespace vlt
