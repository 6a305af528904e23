/*
 * Builds and runs the Print Selected Reports window, a multi-selection list of client lines beside
 * three menu choices, and links it to report printing. ShowPrintSelected builds the lines with
 * PrintSelectionLines and gives the form a print callback that wraps PrintClientReports. It then
 * runs the form modally and returns the last client printed, or 0. Row k of the list is client
 * k+1. Each activation refills the list but keeps the selection and current row. The Print choice
 * is enabled only while a row is current, and selection changes made in the list are spoken aloud.
 */
#include "scoring/windows/PrintSelectedForm.h"

#include <QEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>
#include <vector>

#include "clients/ClientRecord.h"
#include "scoring/windows/ReportPrinting.h"
#include "shell/Session.h"
#include "shell/Text1252.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Announcement.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"

namespace vlt {
namespace {

// Twips: window client area, then each control relative to its container.
using ui::Place;
constexpr int kFormWidth = 9135, kFormHeight = 6015;
constexpr Place kFraAll{0, 0, 8655, 4440};
constexpr Place kTxtInstructions{120, 180, 3135, 4140};
constexpr Place kFraClient{3375, 120, 2775, 4200};
constexpr Place kLbNameDisplay{120, 270, 2535, 3810};
constexpr int kChoiceLeft = 6315;
// The three choice buttons share a left edge and stand 660 twips apart.
constexpr int kChoiceTops[] = {300, 960, 1620};

const QString kListHelp = QStringLiteral("Use up or down arrow keys or mouse to select client.");

const QString kInstructions = QStringLiteral(
    "Select the clients whose reports you want to print: click a name, or move to it with the "
    "up and down arrow keys and press the Space bar. Click or press Space again to take a name "
    "off the selection.\n\n"
    "Names scrolled out of view stay selected.\n\n"
    "\"Select All\" selects every client in the list.\n\n"
    "\"Print Selected\" writes the reports of all selected clients and then prints them, in "
    "list order.\n\n"
    "\"Return to Main Menu\" closes this window without printing.");

}  // namespace

PrintSelectedForm::PrintSelectedForm(const ui::Services& services, QStringList clientLines,
                                     PrintRun print, QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmPrintSelected"),
               QStringLiteral("Print Selected Reports"), kFormWidth, kFormHeight),
      clientLines_(std::move(clientLines)),
      print_(std::move(print)) {
  selectionFrame = new QGroupBox(this);
  selectionFrame->setObjectName(QStringLiteral("fraAll"));
  selectionFrame->setGeometry(ui::TwipRect(kFraAll));
  selectionFrame->setFlat(true);
  ui::SetBackground(selectionFrame, ui::kBlue);
  ui::SetTextColour(selectionFrame, ui::kWhite);

  instructions = new QPlainTextEdit(kInstructions, selectionFrame);
  instructions->setObjectName(QStringLiteral("txtInstructions"));
  instructions->setGeometry(ui::TwipRect(kTxtInstructions));
  instructions->setReadOnly(true);
  instructions->setFocusPolicy(Qt::NoFocus);
  instructions->setAccessibleName(QStringLiteral("Instructions"));

  clientListFrame = new QGroupBox(QStringLiteral("Client List"), selectionFrame);
  clientListFrame->setObjectName(QStringLiteral("fraClient"));
  clientListFrame->setGeometry(ui::TwipRect(kFraClient));
  ui::SetFrameHighlight(clientListFrame, false);

  clientList = new QListWidget(clientListFrame);
  clientList->setObjectName(QStringLiteral("lbNameDisplay"));
  clientList->setGeometry(ui::TwipRect(kLbNameDisplay));
  // In this mode a click or Space toggles one row and leaves the other rows selected.
  clientList->setSelectionMode(QAbstractItemView::MultiSelection);
  clientList->setAccessibleName(clientListFrame->title());
  clientList->installEventFilter(this);
  // Focus events reach the list itself, while mouse releases reach its viewport, so both are
  // watched.
  clientList->viewport()->installEventFilter(this);
  connect(clientList, &QListWidget::currentRowChanged, this, [this] { UpdatePrintChoice(); });
  // A reader hears Space only as "space": the line and its new state are said.
  connect(clientList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SayCurrentState(); });

  AddMenuChoice(
      Choice::Print, QStringLiteral("Print Selected"), kChoiceLeft, kChoiceTops[0],
      [this] { PrintSelected(); }, QStringLiteral("Print selected client reports"), selectionFrame);
  AddMenuChoice(
      Choice::SelectAll, QStringLiteral("Select All"), kChoiceLeft, kChoiceTops[1],
      [this] {
        // The Print choice is checked again afterwards, because it depends on the current row, not
        // on the selection.
        clientList->selectAll();
        UpdatePrintChoice();
      },
      QStringLiteral("Select all client reports for printing"), selectionFrame);
  AddMenuChoice(
      Choice::Return, QStringLiteral("Return to Main Menu"), kChoiceLeft, kChoiceTops[2],
      [this] { Finish(Outcome::Cancelled); }, QStringLiteral("Cancel selections and printing."),
      selectionFrame);
  AddMsgPanel();
  SetCancelChoice(Choice::Return);

  // Tab moves from the list to Print, then Select All, then Return.
  setTabOrder(clientList, MenuChoiceButton(Choice::Print));
  setTabOrder(MenuChoiceButton(Choice::Print), MenuChoiceButton(Choice::SelectAll));
  setTabOrder(MenuChoiceButton(Choice::SelectAll), MenuChoiceButton(Choice::Return));
  clientList->setFocus();
}

void PrintSelectedForm::FormActivate() {
  ui::CenterFrame(selectionFrame);
  FillList();
  UpdatePrintChoice();
}

// Selection is restored by row index, which matches because clientLines_ does not change while the
// form is open.
void PrintSelectedForm::FillList() {
  // The window comes back active after every box and every switch to another program: the
  // clients the person has selected so far, and the line they are on, must survive that.
  std::vector<int> selected;
  for (int k = 0; k < clientList->count(); ++k)
    if (clientList->item(k)->isSelected()) selected.push_back(k);
  const int current = clientList->currentRow();
  // Blocking the selection signals stops the restore from being spoken through SayCurrentState.
  const QSignalBlocker quiet(clientList->selectionModel());  // nothing new to say aloud
  clientList->clear();
  for (const QString& line : clientLines_) ui::AddListLine(clientList, line);
  for (const int k : selected)
    if (k < clientList->count()) clientList->item(k)->setSelected(true);
  if (current >= 0 && current < clientList->count())
    clientList->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

// Each line is the client number, a dash and the name converted from CP1252 to UTF-8, such as "3-"
// followed by the name for client 3. Lines follow table slots 1..ClientCount.
QStringList PrintSelectionLines(const ClientTable& table) {
  QStringList lines;
  for (int client = 1; client <= table.ClientCount; ++client) {
    lines << QString::number(client) + QLatin1Char('-') +
                 QString::fromStdString(Cp1252ToUtf8(FieldText(table.Clients[client].Name)));
  }
  return lines;
}

void PrintSelectedForm::UpdatePrintChoice() {
  // With an empty list there is never a current row, so Print stays disabled.
  MenuChoiceButton(Choice::Print)->setEnabled(clientList->currentRow() >= 0);
}

void PrintSelectedForm::PrintSelected() {
  std::vector<int> clients;
  for (int k = 0; k < clientList->count(); ++k)
    if (clientList->item(k)->isSelected()) clients.push_back(k + 1);
  if (clients.empty()) {
    // Closing here would look as if something had been printed.
    Platform().MessageBox(
        this, QStringLiteral("Print Selected Reports"),
        QStringLiteral("No client is selected.\nSelect clients with the Space bar or "
                       "the mouse, or choose Select All."),
        ui::Icon::Information);
    // Back where Space selects one client at a time, not on a button where it selects all.
    clientList->setFocus(Qt::OtherFocusReason);
    return;
  }
  // While printing, the current row follows the client being printed, and NoUpdate leaves the
  // selection as it was.
  print_(this, clients, [this](int, int client) {
    clientList->setCurrentRow(client - 1, QItemSelectionModel::NoUpdate);
  });
  // The form closes as Completed whatever the print run did.
  Finish(Outcome::Completed);
}

void PrintSelectedForm::SayCurrentState() {
  // Selection changes made while a button has focus, such as Select All, are not spoken.
  if (!clientList->hasFocus()) return;
  const QListWidgetItem* item = clientList->currentItem();
  if (!item) return;
  ui::Announce(this,
               item->text().trimmed() + (item->isSelected() ? QStringLiteral(", selected")
                                                            : QStringLiteral(", not selected")));
}

bool PrintSelectedForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == clientList || watched == clientList->viewport()) {
    switch (e->type()) {
      case QEvent::FocusIn:
        // Focus events are handled only for the list itself, not for its viewport.
        if (watched != clientList) break;
        if (clientLines_.isEmpty()) {
          // An empty list hands focus on to the next control instead of holding it.
          focusNextChild();
        } else {
          ui::SetFrameHighlight(clientListFrame, true);
          SetHelp(kListHelp);
        }
        UpdatePrintChoice();
        break;
      case QEvent::FocusOut:
        if (watched != clientList) break;
        ui::SetFrameHighlight(clientListFrame, false);
        SetHelp(QString());
        break;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
        // A key or mouse release may have moved the current row, so Print is checked again.
        UpdatePrintChoice();
        break;
      default:
        break;
    }
  }
  return ui::Form::eventFilter(watched, e);
}

int ShowPrintSelected(const ui::Services& services, QWidget* parent, const Installation& install,
                      const ClientTable& table, bool onePageSummary) {
  int last = 0;
  // last records each client PrintClientReports reports, so it ends as the last one printed. It
  // stays 0 when nothing was printed.
  auto print = [&services, &install, &table, onePageSummary, &last](
                   QWidget* boxParent, const std::vector<int>& clients,
                   const std::function<void(int n, int client)>& onClient) {
    PrintClientReports(services, boxParent, install, table, clients, onePageSummary,
                       [&](int n, int client) {
                         last = client;
                         // The onClient callback may be empty.
                         if (onClient) onClient(n, client);
                       });
  };
  PrintSelectedForm form(services, PrintSelectionLines(table), print, parent);
  // The form runs to its end before last is returned, so the references the lambda holds are still
  // valid while it can be called.
  services.ShowModal(&form);
  return last;
}

int ShowPrintSelected(const ui::Services& services, QWidget* parent, const Session& session,
                      bool onePageSummary) {
  return ShowPrintSelected(services, parent, session.install, session.clients.Table(),
                           onePageSummary);
}

int ui::WindowScreens::PrintSelected(const ClientTable& table, bool onePageSummary) {
  // SupervisorFlow makes the client returned here current when it is stored.
  return ShowPrintSelected(services_, Parent(), session_.install, table, onePageSummary);
}

}  // namespace vlt
