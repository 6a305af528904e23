/*
 * Shows one client's report as read-only text in a blue frame, with buttons to print it, save it
 * as PDF and close. Each time the window becomes active, until one attempt has failed, it
 * recentres itself, calls view_.write to rescore the client and get the report's bytes, converts
 * them from Windows-1252, evens out the line ends, and replaces the text only when it changed.
 * Printing and the PDF go through view_ and act on the report file that the last write left.
 * Scroll keys pressed anywhere but the text move the focus to it. ShowViewReport builds the
 * ReportView and runs the window modally.
 */
#include "scoring/windows/ViewReportForm.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <utility>

#include "scoring/ReportText.h"
#include "scoring/ScoreAndReport.h"
#include "scoring/windows/ReportPrinting.h"
#include "shell/Session.h"
#include "shell/Text1252.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"

namespace vlt {
namespace {

// Twips: window client area, then each control relative to its container.
using ui::Place;
constexpr int kFormWidth = 11700, kFormHeight = 9000;
constexpr Place kFraAll{0, 0, 11100, 7800};
constexpr Place kText1{120, 240, 10860, 6660};
constexpr Place kPrintReport{1080, 7140, 2235, 375};
constexpr Place kSavePdf{4432, 7140, 2235, 375};
constexpr Place kCancel{7785, 7140, 2235, 375};

// Only up, down and the page keys count; eventFilter and keyPressEvent use this to send them to
// the text box.
bool IsScrollKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown;
}

}  // namespace

// The constructor only builds the controls; the report is first made by FormActivate.
ViewReportForm::ViewReportForm(const ui::Services& services, ReportView view, QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmViewReport"), QStringLiteral("Client Report"),
               kFormWidth, kFormHeight),
      view_(std::move(view)) {
  // The viewer centres itself each time it becomes active instead.
  SetCenterOnLoad(false);

  reportFrame = new QGroupBox(this);
  reportFrame->setObjectName(QStringLiteral("fraAll"));
  reportFrame->setGeometry(ui::TwipRect(kFraAll));
  ui::SetBackground(reportFrame, ui::kBlue);
  ui::SetTextColour(reportFrame, ui::kWhite);

  reportText = new QPlainTextEdit(reportFrame);
  reportText->setObjectName(QStringLiteral("Text1"));
  reportText->setGeometry(ui::TwipRect(kText1));
  reportText->setReadOnly(true);
  // NoWrap keeps each report line as a single row, and long lines scroll sideways.
  reportText->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportText->setFont(ReportFont(9));
  // Read-only text still takes the keyboard, so the arrows and page keys scroll it.
  reportText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  reportText->setAccessibleName(windowTitle());

  // Each button gets this form as its event filter, so eventFilter sees the button's key presses
  // before the button does.
  auto addButton = [this](const char* name, const QString& caption, const Place& place) {
    auto* b = new QPushButton(caption, reportFrame);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(ui::TwipRect(place));
    b->installEventFilter(this);
    return b;
  };
  printButton = addButton("cmdPrintReport", QStringLiteral("&Print Report"), kPrintReport);
  savePdfButton = addButton("cmdSavePdf", QStringLiteral("Save as P&DF…"), kSavePdf);
  closeButton = addButton("cmdCancel", QStringLiteral("&Close"), kCancel);

  // Tab goes Print, Save, Close, then the text, and the Print button starts with the focus.
  setTabOrder(printButton, savePdfButton);
  setTabOrder(savePdfButton, closeButton);
  setTabOrder(closeButton, reportText);
  printButton->setFocus();

  // view_.print prints reportFile as it stands, which is the file FormActivate last wrote.
  connect(printButton, &QPushButton::clicked, this, [this] { view_.print(this); });
  connect(savePdfButton, &QPushButton::clicked, this, [this] { SaveAsPdf(); });
  connect(closeButton, &QPushButton::clicked, this, [this] { Finish(Outcome::Cancelled); });
}

void ViewReportForm::FormActivate() {
  // Once failed_ is set, activating again does nothing, and the window only waits for the queued
  // Finish.
  if (failed_) return;
  ui::CenterForm(this);
  ui::CenterFrame(reportFrame);

  ui::WaitCursorOn();
  std::string bytes;
  QString error;
  try {
    bytes = view_.write();
  } catch (const ReportError& e) {
    error = QString::fromStdString(e.what());
  } catch (const PrintError& e) {
    error = QString::fromStdString(e.what());
  }
  ui::WaitCursorOff();

  if (!error.isEmpty()) {
    // Closing the box activates the window again; without this it would try once more, forever.
    failed_ = true;
    Platform().MessageBox(this, QStringLiteral("Client Report"),
                          QStringLiteral("The report could not be made.\n\n%1").arg(error),
                          ui::Icon::Critical);
    // A zero-delay timer lets this activation and the message box return before the window closes.
    QTimer::singleShot(0, this, [this] { Finish(Outcome::Cancelled); });
    return;
  }

  // The text box makes a line of every CR and of every LF; the page breaks show as empty lines.
  QString text = QString::fromStdString(Cp1252ToUtf8(bytes));
  // CRLF must be replaced first: "a\r\nb" becomes "a\nb", whereas turning lone CRs into LFs first
  // would give "a\n\nb" with a false empty line.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.remove(QLatin1Char('\f'));
  // setPlainText resets the scroll position, so skipping it for equal text keeps the reader's
  // place.
  if (text != reportText->toPlainText()) {
    // The same report again keeps the reader's place; a different one starts at the top.
    reportText->setPlainText(text);
  }
}

// The single report file is passed; for client 7 the suggested name is "Veltrane report client
// 7.pdf".
void ViewReportForm::SaveAsPdf() {
  // The client's number, not the name: the file name is seen by anyone who sees the folder.
  SaveReportsAsPdfAsking(Platform(), this, {view_.reportFile},
                         QStringLiteral("Veltrane report client %1.pdf").arg(view_.client));
}

// Escape closes the window as the Close button does. A scroll key reaching the form while the
// focus is elsewhere only moves the focus, so the next press scrolls.
void ViewReportForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    Finish(Outcome::Cancelled);
    return;
  }
  if (IsScrollKey(e->key()) && focusWidget() != reportText) {
    reportText->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::keyPressEvent(e);
}

// A scroll key pressed on a button is consumed (true) and moves the focus to the text, so the
// button never acts on it.
bool ViewReportForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && watched != reportText) {
    if (IsScrollKey(static_cast<QKeyEvent*>(e)->key())) {
      reportText->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return ui::Form::eventFilter(watched, e);
}

void ShowViewReport(const ui::Services& services, QWidget* parent, const Installation& install,
                    const ClientTable& table, int client, bool onePageSummary) {
  // write and print hold table, install and services by reference; the callers' objects outlive
  // them because the window ends inside this call.
  ReportView view;
  view.client = client;
  view.reportFile = ReportFileName(install.AppFolder);
  // Each call rescores the client and rereads the file at ReportFileName, the same path reportFile
  // holds.
  view.write = [&table, &install, client, onePageSummary] {
    ScoreAndReport(install, table, client, onePageSummary);
    return ReadReportText(ReportFileName(install.AppFolder));
  };
  view.print = [&services, &install, client](QWidget* boxParent) {
    PrintReport(services, boxParent, install, client);
  };
  ViewReportForm form(services, std::move(view), parent);
  ui::WaitCursorOn();
  services.ShowModal(&form);
  ui::WaitCursorOff();
}

// Uses the session's install and its current client.
void ShowViewReport(const ui::Services& services, QWidget* parent, const Session& session,
                    bool onePageSummary) {
  ShowViewReport(services, parent, session.install, session.clients.Table(),
                 session.clients.CurrentClient(), onePageSummary);
}

void ui::WindowScreens::ViewReport(const ClientTable& table, int client, bool onePageSummary) {
  ShowViewReport(services_, Parent(), session_.install, table, client, onePageSummary);
}

}  // namespace vlt
