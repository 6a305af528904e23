#include "scoring/windows/PrintSelectedForm.h"

#include <QEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "clients/ClientRecord.h"
#include "scoring/windows/ReportPrinting.h"
#include "shell/Session.h"
#include "shell/Text1252.h"
#include "shell/windows/Ui.h"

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

PrintSelectedForm::PrintSelectedForm(Session& session, QWidget* parent, bool onePageSummary)
    : ui::Form(parent, QStringLiteral("frmPrintSelected"), QStringLiteral("Print Selected Reports"),
               kFormWidth, kFormHeight),
      session_(session),
      onePageSummary_(onePageSummary) {
  fraAll = new QGroupBox(this);
  fraAll->setObjectName(QStringLiteral("fraAll"));
  fraAll->setGeometry(ui::TwipRect(kFraAll));
  fraAll->setFlat(true);
  ui::SetBackground(fraAll, ui::kBlue);
  ui::SetTextColour(fraAll, ui::kWhite);

  txtInstructions = new QPlainTextEdit(kInstructions, fraAll);
  txtInstructions->setObjectName(QStringLiteral("txtInstructions"));
  txtInstructions->setGeometry(ui::TwipRect(kTxtInstructions));
  txtInstructions->setReadOnly(true);
  txtInstructions->setFocusPolicy(Qt::NoFocus);

  fraClient = new QGroupBox(QStringLiteral("Client List"), fraAll);
  fraClient->setObjectName(QStringLiteral("fraClient"));
  fraClient->setGeometry(ui::TwipRect(kFraClient));
  ui::SetFrameHighlight(fraClient, false);

  lbNameDisplay = new QListWidget(fraClient);
  lbNameDisplay->setObjectName(QStringLiteral("lbNameDisplay"));
  lbNameDisplay->setGeometry(ui::TwipRect(kLbNameDisplay));
  lbNameDisplay->setSelectionMode(QAbstractItemView::MultiSelection);
  lbNameDisplay->installEventFilter(this);
  lbNameDisplay->viewport()->installEventFilter(this);
  connect(lbNameDisplay, &QListWidget::currentRowChanged, this, [this] { UpdatePrintChoice(); });

  AddMenuChoice(0, QStringLiteral("Print Selected"), kChoiceLeft, kChoiceTops[0],
                QStringLiteral("Print selected client reports"), fraAll);
  AddMenuChoice(1, QStringLiteral("Select All"), kChoiceLeft, kChoiceTops[1],
                QStringLiteral("Select all client reports for printing"), fraAll);
  AddMenuChoice(2, QStringLiteral("Return to Main Menu"), kChoiceLeft, kChoiceTops[2],
                QStringLiteral("Cancel selections and printing."), fraAll);
  AddMsgPanel();
  SetCancelChoice(2);

  setTabOrder(lbNameDisplay, MenuChoiceButton(0));
  setTabOrder(MenuChoiceButton(0), MenuChoiceButton(1));
  setTabOrder(MenuChoiceButton(1), MenuChoiceButton(2));
  lbNameDisplay->setFocus();
}

void PrintSelectedForm::FormActivate() {
  ui::CenterFrame(fraAll);
  FillList();
  UpdatePrintChoice();
}

void PrintSelectedForm::FillList() {
  const ClientTable& table = session_.clients;
  lbNameDisplay->clear();
  for (int client = 1; client <= table.ClientCount; ++client) {
    lbNameDisplay->addItem(
        QString::number(client) + QLatin1Char('-') +
        QString::fromStdString(Cp1252ToUtf8(FieldText(table.Clients[client].Name))));
  }
}

void PrintSelectedForm::UpdatePrintChoice() {
  MenuChoiceButton(0)->setEnabled(lbNameDisplay->currentRow() >= 0);
}

void PrintSelectedForm::MenuChoiceClick(int index) {
  switch (index) {
    case 0:
      PrintSelected();
      break;
    case 1:
      lbNameDisplay->selectAll();
      UpdatePrintChoice();
      break;
    case 2:
      Finish(Outcome::Cancelled);
      break;
  }
}

void PrintSelectedForm::PrintSelected() {
  std::vector<int> clients;
  for (int k = 0; k < lbNameDisplay->count(); ++k)
    if (lbNameDisplay->item(k)->isSelected()) clients.push_back(k + 1);
  if (clients.empty()) {
    // Closing here would look as if something had been printed.
    ui::MessageBox(this, QStringLiteral("Print Selected Reports"),
                   QStringLiteral("No client is selected.\nSelect clients with the Space bar or "
                                  "the mouse, or choose Select All."),
                   ui::Icon::Information);
    return;
  }
  PrintClientReports(this, session_, clients, onePageSummary_, [this](int, int client) {
    lbNameDisplay->setCurrentRow(client - 1, QItemSelectionModel::NoUpdate);
  });
  Finish(Outcome::Completed);
}

bool PrintSelectedForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lbNameDisplay || watched == lbNameDisplay->viewport()) {
    switch (e->type()) {
      case QEvent::FocusIn:
        if (watched != lbNameDisplay) break;
        if (session_.clients.ClientCount < 1) {
          focusNextChild();
        } else {
          ui::SetFrameHighlight(fraClient, true);
          SetHelp(kListHelp);
        }
        UpdatePrintChoice();
        break;
      case QEvent::FocusOut:
        if (watched != lbNameDisplay) break;
        ui::SetFrameHighlight(fraClient, false);
        SetHelp(QString());
        break;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonRelease:
        UpdatePrintChoice();
        break;
      default:
        break;
    }
  }
  return ui::Form::eventFilter(watched, e);
}

void ShowPrintSelected(QWidget* parent, Session& session, bool onePageSummary) {
  PrintSelectedForm form(session, parent, onePageSummary);
  ui::ShowModal(&form);
}

}  // namespace vlt
