// The report viewer, the supervisor options and the print selection, driven by keys.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include "scoring/ReportText.h"
#include "scoring/ReportsGuiSupport.h"
#include "scoring/windows/PrintSelectedForm.h"
#include "scoring/windows/SupervisorOptionsForm.h"
#include "scoring/windows/ViewReportForm.h"
#include "shell/Hex.h"
#include "shell/windows/Navigation.h"
#include "testing/TestProgress.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::Choice;
using test::Press;
using test::ReadFileBytes;
using test::TabTo;

// Finds a descendant widget by its object name. A missing widget is recorded as a test failure and
// comes back as null.
template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// The Reports tab, print option `option` chosen with the arrow keys, then Execute Selection.
void ExecutePrintOption(QDialog* d, int option) {
  auto* opt0 = Child<QRadioButton>(d, "optPrintOption(0)");
  // Focus goes to the first radio button. Each Down moves the check one option on, so option n
  // needs n presses from option 0.
  TabTo(opt0);
  for (int i = 0; i < option; ++i) Press(Qt::Key_Down);
  // Object names are built like "optPrintOption(2)". If the wrong option is checked, this ASSERT
  // returns from the helper before Execute is pressed.
  ASSERT_TRUE(Child<QRadioButton>(
                  d, QStringLiteral("optPrintOption(%1)").arg(option).toLatin1().constData())
                  ->isChecked());
  // Choice 0 is Execute Selection; Return presses it.
  TabTo(Choice(d, 0));
  Press(Qt::Key_Return);
}

class ReportWindowsTest : public test::GuiTest {
 protected:
  // Supervisor Options, the Delete Names tab, Execute Selection.
  void ExecuteDeleteNames(test::ReportsInstallation& inst) {
    // The handler is registered before SupervisorOptions opens the modal dialog, because that call
    // returns only after the dialog closes. Alt+D switches to the Delete Names tab.
    WhenModal("frmSupervisorOptions", test::Active([](QDialog* d) {
                Press(Qt::Key_D, Qt::AltModifier);
                TabTo(Choice(d, 0));
                Press(Qt::Key_Return);
              }));
    nav::SupervisorOptions(services, nullptr, inst.session);
  }
};

// ---- Report viewer ----

TEST_F(ReportWindowsTest, ViewerShowsTheCurrentClientsReportAndRescoresOnEachActivation) {
  test::ReportsInstallation inst(2);
  // With two clients and client 2 current, the viewer must show client 2's report.
  inst.session.clients.Select(2);
  bool ran = false;
  WhenModal("frmViewReport", test::Active([&](QDialog* d) {
              auto* v = static_cast<ViewReportForm*>(d);
              EXPECT_EQ(v->windowTitle(), QStringLiteral("Client Report"));
              // A monospaced font keeps the report's columns aligned.
              EXPECT_EQ(v->reportText->font().family(), QStringLiteral("Liberation Mono"));
              EXPECT_TRUE(v->reportText->toPlainText().contains(
                  QLatin1String("NAME           : Client 2")));
              // Every line of REPORT.PRN is one line of the text box, no more: CR LF is not two
              // lines.
              const std::string report = ReadFileBytes(inst.Report());
              // Counts the CR LF pairs in REPORT.PRN; the text box must show exactly that many
              // line breaks.
              int lineEnds = 0;
              for (std::size_t at = report.find("\r\n"); at != std::string::npos;
                   at = report.find("\r\n", at + 2))
                ++lineEnds;
              EXPECT_EQ(v->reportText->toPlainText().count(QLatin1Char('\n')), lineEnds);
              // The form feeds between pages are not shown in the text box.
              EXPECT_FALSE(v->reportText->toPlainText().contains(QLatin1Char('\f')));

              // Another window comes to the front and goes; the report is made again.
              ClientRecord renamed = inst.session.clients.Record(2);
              SetField(renamed.Name, "Renamed Client");
              inst.session.clients.SaveInformation(2, renamed);
              QWidget other;
              other.show();
              other.activateWindow();
              // Another window takes activation, and the test waits until the viewer has lost it,
              // so the next activateWindow is a fresh activation.
              test::WaitFor([&] { return !v->isActiveWindow(); });
              other.close();
              v->activateWindow();
              // Reactivation scores and writes the report again, so the new name appears both in
              // the text box and in REPORT.PRN.
              EXPECT_TRUE(test::WaitFor([&] {
                return v->reportText->toPlainText().contains(QLatin1String("Renamed Client"));
              }));
              EXPECT_NE(ReadFileBytes(inst.Report()).find("Renamed Client"), std::string::npos);
              // ran proves the handler ran; without it, a dialog that never opened would pass.
              ran = true;
              Press(Qt::Key_Escape);
            }));
  ShowViewReport(services, nullptr, inst.session, false);
  EXPECT_TRUE(ran);
  // boxes records every message box shown, and none may appear here.
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(fs::exists(inst.Report()));
}

TEST_F(ReportWindowsTest, ViewerScrollKeysOnAButtonMoveTheFocusIntoTheText) {
  test::ReportsInstallation inst(1);
  WhenModal("frmViewReport", test::Active([&](QDialog* d) {
              auto* v = static_cast<ViewReportForm*>(d);
              // Down, Up, PageDown and PageUp, each pressed while the Close button has focus, must
              // move focus into the report text.
              for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
                v->closeButton->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), v->closeButton);
                Press(key);
                EXPECT_EQ(QApplication::focusWidget(), v->reportText) << key;
              }
              // Now the same keys scroll the report.
              const int before = v->reportText->verticalScrollBar()->value();
              Press(Qt::Key_PageDown);
              // Once the text has focus, PageDown scrolls. This needs a report longer than one
              // screen.
              EXPECT_GT(v->reportText->verticalScrollBar()->value(), before);
              v->closeButton->setFocus();
              Press(Qt::Key_Return);
            }));
  ShowViewReport(services, nullptr, inst.session, false);
  // Only the viewer opened, and no other modal.
  EXPECT_EQ(modalsOpened, QStringList{"frmViewReport"});
}

TEST_F(ReportWindowsTest, ViewerPrintsWithAltPAndSavesAPdfWithAltD) {
  test::ReportsInstallation inst(1);
  // A file stands in for the print device; printing writes the report's bytes into it.
  const auto device = inst.path() / "lp0";
  inst.UsePrintDevice(device);
  const auto pdf = inst.path() / "saved.pdf";
  QString suggested;
  // Stands in for the save dialog: it records the suggested name and answers with the pdf path.
  services.pdfFileName = [&](QWidget*, const QString& s) {
    suggested = s;
    return QString::fromStdString(pdf.string());
  };
  std::string shown;
  WhenModal(
      "frmViewReport", test::Active([&](QDialog* d) {
        // The report made for this viewing, captured before printing.
        shown = ReadFileBytes(inst.Report());
        // A mnemonic presses its button a moment later, as a click would look.
        Press(Qt::Key_P, Qt::AltModifier);
        // Alt+P acts a moment later, so the test polls until the device file has content.
        EXPECT_TRUE(test::WaitFor([&] { return fs::exists(device) && fs::file_size(device) > 0; }));
        // Alt+D saves the PDF and confirms with a box; Alt+C then closes the viewer.
        Press(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(test::WaitFor([&] { return !boxes.empty(); }));
        Press(Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(test::WaitFor([&] { return !d->isVisible(); }));
      }));
  ShowViewReport(services, nullptr, inst.session, false);
  // The device receives the report followed by a form feed and CR LF.
  EXPECT_EQ(ReadFileBytes(device), shown + "\f\r\n");
  EXPECT_TRUE(suggested.endsWith(QLatin1String("Veltrane report client 1.pdf")));
  // One PDF page for each page of the report, as SplitReportPages divides it.
  EXPECT_EQ(test::PdfPageCount(pdf), static_cast<int>(SplitReportPages(shown).size()));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Save as PDF"));
  EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(pdf.string())));
}

TEST_F(ReportWindowsTest, ViewerWithAReportThatCannotBeMadeSaysSoAndCloses) {
  test::ReportsInstallation inst(1);
  // Without the tables file the report cannot be made. The viewer opens, shows one critical box
  // titled Client Report that names VLTB.TXT, and closes without any handler.
  fs::remove(inst.path() / "VLTB.TXT");
  ShowViewReport(services, nullptr, inst.session, false);
  EXPECT_EQ(modalsOpened, QStringList{"frmViewReport"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Client Report"));
  EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("VLTB.TXT")));
}

// ---- Supervisor options ----

TEST_F(ReportWindowsTest, NoClientsShowsEmptyDataDiskAndReturns) {
  test::ReportsInstallation inst(0);
  // A data disk with no clients: the options dialog opens and returns after one information box,
  // with no handler needed.
  nav::SupervisorOptions(services, nullptr, inst.session);
  EXPECT_EQ(modalsOpened, QStringList{"frmSupervisorOptions"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Empty Data Disk"));
  EXPECT_EQ(boxes[0].text,
            QStringLiteral("There are no clients on this data disk.\nReturning to main menu."));
  EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
}

TEST_F(ReportWindowsTest, CancelOnTheSecretCodePrintsNothingAndCloses) {
  test::ReportsInstallation inst(3);
  // PdfPrinter stands in for the printer and records each printed report in reports.
  test::PdfPrinter printer(services, inst);
  // Options 0, 1 and 2 in turn. Each asks for the secret code, and Escape on that box cancels.
  for (int option = 0; option < 3; ++option) {
    WhenModal("frmSupervisorOptions",
              test::Active([&](QDialog* d) { ExecutePrintOption(d, option); }));
    WhenModal("frmMyInputBox", test::Active([](QDialog*) { Press(Qt::Key_Escape); }));
    nav::SupervisorOptions(services, nullptr, inst.session);
  }
  // Each round opens only the options dialog and the code box, so no print selection or viewer
  // follows a cancel.
  EXPECT_EQ(modalsOpened,
            (QStringList{"frmSupervisorOptions", "frmMyInputBox", "frmSupervisorOptions",
                         "frmMyInputBox", "frmSupervisorOptions", "frmMyInputBox"}));
  // A cancel prints nothing, writes no REPORT.PRN and leaves no print-run files.
  EXPECT_TRUE(printer.reports.empty());
  EXPECT_FALSE(fs::exists(inst.Report()));
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ReportWindowsTest, PrintSelectedEntriesThreeAndFivePrintsClientsFourAndSixFromTheCopies) {
  test::ReportsInstallation inst(6);
  test::PdfPrinter printer(services, inst);
  // Option 1 prints selected clients once the secret code is entered.
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) { ExecutePrintOption(d, 1); }));
  WhenModal("frmMyInputBox", test::Active([](QDialog* d) { test::EnterSecretCode(d); }));
  WhenModal("frmPrintSelected", test::Active([&](QDialog* d) {
              auto* list = Child<QListWidget>(d, "lbNameDisplay");
              ASSERT_EQ(list->count(), 6);
              // The number, "-", and the 25-character name field as stored.
              EXPECT_EQ(list->item(2)->text(),
                        QStringLiteral("3-") + QStringLiteral("Client 3").leftJustified(25));
              ASSERT_EQ(QApplication::focusWidget(), list);
              while (list->currentRow() < 3) Press(Qt::Key_Down);
              // Space toggles the current row's selection without clearing the others.
              Press(Qt::Key_Space);
              Press(Qt::Key_Down);
              Press(Qt::Key_Down);
              Press(Qt::Key_Space);
              EXPECT_TRUE(list->item(3)->isSelected());
              EXPECT_TRUE(list->item(5)->isSelected());
              EXPECT_EQ(list->selectedItems().size(), 2);
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
            }));
  nav::SupervisorOptions(services, nullptr, inst.session);

  EXPECT_EQ(modalsOpened,
            (QStringList{"frmSupervisorOptions", "frmMyInputBox", "frmPrintSelected"}));
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(printer.reports.size(), 2u);
  // copies[0] holds the numbered copies present when the first job printed. Each printed report
  // must equal its copy: temp1 for client 4, temp2 for client 6.
  const auto& copies = printer.copies[0];
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(printer.reports[0], copies.at("temp1"));
  EXPECT_EQ(printer.reports[1], copies.at("temp2"));
  EXPECT_NE(printer.reports[0].find("NAME           : Client 4"), std::string::npos);
  EXPECT_NE(printer.reports[1].find("NAME           : Client 6"), std::string::npos);
  // The copies, full reports with the names, went with the run.
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
  // After printing, the current client is the last one printed.
  EXPECT_EQ(inst.session.clients.CurrentClient(), 6);
  // Each client's report runs to at least two pages.
  for (const auto& pdf : printer.pdfs) EXPECT_GE(test::PdfPageCount(pdf), 2);
}

TEST_F(ReportWindowsTest, PrintAllWritesEveryCopyBeforePrintingAndLeavesClientOneCurrent) {
  test::ReportsInstallation inst(3);
  // Client 2 is current before the run; printing all leaves client 1 current afterwards.
  inst.session.clients.Select(2);
  // The folder of a run that was cut off goes when the next run starts.
  fs::create_directory(inst.path() / "print-run.cutoff");
  // A stale copy inside that folder.
  test::WriteFileBytes(inst.path() / "print-run.cutoff/temp1", "stale");
  test::PdfPrinter printer(services, inst);
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) { ExecutePrintOption(d, 2); }));
  WhenModal("frmMyInputBox", test::Active([](QDialog* d) { test::EnterSecretCode(d); }));
  nav::SupervisorOptions(services, nullptr, inst.session);

  ASSERT_EQ(printer.reports.size(), 3u);
  // All three copies already exist when the first job prints, so every copy is written before any
  // printing starts.
  const auto& copiesAtFirstPrint = printer.copies[0];
  ASSERT_EQ(copiesAtFirstPrint.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const std::string& copy = copiesAtFirstPrint.at("temp" + std::to_string(i + 1));
    EXPECT_NE(copy.find("NAME           : Client " + std::to_string(i + 1)), std::string::npos);
    EXPECT_EQ(printer.reports[i], copy);
  }
  // The stale folder is gone as well.
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
  EXPECT_EQ(inst.session.clients.CurrentClient(), 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ReportWindowsTest, PrintAllStopsAtTheFirstRefusedJobWithOneMessage) {
  test::ReportsInstallation inst(3);
  // The third argument sends the printer output to a folder that does not exist, so the first job
  // is refused.
  test::PdfPrinter printer(services, inst, inst.path() / "no-such-folder");
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) { ExecutePrintOption(d, 2); }));
  WhenModal("frmMyInputBox", test::Active([](QDialog* d) { test::EnterSecretCode(d); }));
  nav::SupervisorOptions(services, nullptr, inst.session);
  // Only one job is tried; the run stops there with one Print Report box instead of one box per
  // client.
  EXPECT_EQ(printer.reports.size(), 1u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Print Report"));
  // The refused client's REPORT.PRN stays, but the run's copies are removed.
  EXPECT_TRUE(fs::exists(inst.Report()));
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
}

TEST_F(ReportWindowsTest, PrintSelectedThatFailsHalfWayLeavesNoCopies) {
  test::ReportsInstallation inst(3);
  int jobs = 0;
  std::map<std::string, std::string> copiesAtFailure;
  services.printerStandIn = [&](QPrinter& printer, QString* error) {
    if (++jobs == 2) {
      // At the moment of failure all three copies exist, since they were written before printing
      // started.
      copiesAtFailure = test::NumberedCopies(inst.path());
      *error = QStringLiteral("The test printer jammed.");
      return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((inst.path() / "print.pdf").string()));
    return true;
  };
  WhenModal("frmPrintSelected", test::Active([&](QDialog* d) {
              // Choice 1 selects every client, and Choice 0 then prints.
              TabTo(Choice(d, 1));
              Press(Qt::Key_Return);
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
            }));
  ShowPrintSelected(services, nullptr, inst.session, false);
  // The failed second job ends the run, and no third job is tried.
  EXPECT_EQ(jobs, 2);
  EXPECT_EQ(copiesAtFailure.size(), 3u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("jammed"))) << boxes[0].text.toStdString();
  // The copies are removed even after the failure.
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
}

TEST_F(ReportWindowsTest,
       SwitchingTabsShowsAllClientsAndBackTheCurrentNameWithTheRememberedOption) {
  test::ReportsInstallation inst(3);
  inst.session.clients.Select(2);
  WhenModal(
      "frmSupervisorOptions", test::Active([&](QDialog* d) {
        auto* label = Child<QLabel>(d, "lblNameDisplay");
        auto* help = Child<QLabel>(d, "MsgPanel");
        auto* tabs = Child<QTabWidget>(d, "sstSupervisorOperations");
        // Client 2 is current, so the label shows its name.
        EXPECT_EQ(label->text(), QStringLiteral("Client 2"));
        auto* opt2 = Child<QRadioButton>(d, "optPrintOption(2)");
        TabTo(Child<QRadioButton>(d, "optPrintOption(0)"));
        // Two Downs from option 0 check option 2. It shows in bold, and the help line explains the
        // arrow keys.
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        ASSERT_TRUE(opt2->isChecked());
        EXPECT_EQ(help->text(),
                  QStringLiteral("Use the arrow keys or mouse to choose print operation."));
        EXPECT_TRUE(opt2->font().bold());

        // Alt+D opens the Delete Names tab, index 2, whose label covers all clients.
        Press(Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(tabs->currentIndex(), 2);
        EXPECT_EQ(label->text(), QStringLiteral("All Clients"));
        EXPECT_EQ(help->text(), QStringLiteral("Click Execute to perform delete names operation."));
        // Alt+V shows the verification tab, with the current client's name again.
        Press(Qt::Key_V, Qt::AltModifier);
        EXPECT_EQ(label->text(), QStringLiteral("Client 2"));
        EXPECT_EQ(help->text(), QStringLiteral("Click Execute to perform data verification."));
        // Alt+R returns to the Reports tab with an empty help line and option 2 still checked.
        Press(Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(label->text(), QStringLiteral("Client 2"));
        EXPECT_EQ(help->text(), QString());
        EXPECT_TRUE(opt2->isChecked());
        Press(Qt::Key_Escape);
      }));
  nav::SupervisorOptions(services, nullptr, inst.session);
  EXPECT_EQ(modalsOpened, QStringList{"frmSupervisorOptions"});
}

TEST_F(ReportWindowsTest, TheSummaryBoxMakesTheReportCarryTheOnePageSummary) {
  test::ReportsInstallation inst(1);
  QString shown;
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) {
              auto* box = Child<QCheckBox>(d, "chkPrintSummarypage");
              // The summary box starts unchecked, and Space checks it.
              EXPECT_FALSE(box->isChecked());
              TabTo(box);
              Press(Qt::Key_Space);
              EXPECT_TRUE(box->isChecked());
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
            }));
  WhenModal("frmMyInputBox", test::Active([](QDialog* d) { test::EnterSecretCode(d); }));
  // After the secret code, the viewer opens, and its text is captured before Escape closes it.
  WhenModal("frmViewReport", test::Active([&](QDialog* d) {
              shown = static_cast<ViewReportForm*>(d)->reportText->toPlainText();
              Press(Qt::Key_Escape);
            }));
  nav::SupervisorOptions(services, nullptr, inst.session);
  // With the box checked, the report shown includes the one-page summary.
  EXPECT_TRUE(shown.contains(QLatin1String("ONE-PAGE SUMMARY")));

  // The next opening starts unchecked, and the report has no summary.
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) {
              // The check box is not remembered from one opening to the next.
              EXPECT_FALSE(Child<QCheckBox>(d, "chkPrintSummarypage")->isChecked());
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
            }));
  nav::SupervisorOptions(services, nullptr, inst.session);
  // shown still holds the first run's text; REPORT.PRN after the second opening has no summary.
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_FALSE(QString::fromStdString(ReadFileBytes(inst.Report()))
                   .contains(QLatin1String("ONE-PAGE SUMMARY")));
}

TEST_F(ReportWindowsTest, VerifyDataOpensVerificationWithoutTheSecretCode) {
  test::ReportsInstallation inst(2);
  // The verification dialog is recorded as opened but not driven.
  SkipModal("frmVerify");
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) {
              Press(Qt::Key_V, Qt::AltModifier);
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
            }));
  nav::SupervisorOptions(services, nullptr, inst.session);
  // The verification dialog follows directly, with no secret code box before it.
  EXPECT_EQ(modalsOpened, (QStringList{"frmSupervisorOptions", "frmVerify"}));
}

TEST_F(ReportWindowsTest, DeleteNamesAsksAndKeepsTheNamesOnNo) {
  test::ReportsInstallation inst(2);
  // The one confirmation box is answered No.
  AnswerBoxes({ui::Answer::No});
  ExecuteDeleteNames(inst);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
  // Client 1 keeps its name; the table's entry 1 holds client 1.
  EXPECT_EQ(FieldTrimmed(inst.session.clients.Table().Clients[1].Name), "Client 1");
}

TEST_F(ReportWindowsTest, DeleteNamesLeavesNoRealNameInAnyFileAndSaysWhatItRemoved) {
  test::ReportsInstallation inst(3);
  // Three test names replace the default ones, so the scan below can look for them.
  const char* stored[] = {"Ada Quimby", "Bo Zettelmeyer", "Cy Varganova"};
  for (int n = 1; n <= 3; ++n) {
    ClientRecord named = inst.session.clients.Record(n);
    SetField(named.Name, stored[n - 1]);
    inst.session.clients.SaveInformation(n, named);
  }
  const ClientTable& table = inst.session.clients.Table();
  // What printing and saving leave about: the last report, copies left by an older version, and
  // a save and a report write that were cut off (the saves of the scrambled names take that
  // save's place).
  ScoreAndReport(inst.session.install, table, 2, true);
  const std::string report = ReadFileBytes(inst.Report());
  // A numbered copy left in the application folder, and a report file with a suffix after its
  // name.
  test::WriteFileBytes(inst.path() / "temp1", report);
  test::WriteFileBytes(inst.path() / "REPORT.PRN.999-0", report);
  // A partial save of the data file, placed beside it.
  test::WriteFileBytes(inst.session.install.DataFileName.parent_path() / "DATA201.NEW",
                       ReadFileBytes(inst.session.install.DataFileName));
  // And the answer sheet of a fourth client, begun and set aside.
  TestProgress sheet = ProgressOfStoredClient(table, 3, "03/14/2026 10:00");
  sheet.storedClient = false;
  sheet.slot = 4;
  sheet.clientsAtStart = 3;
  SetField(sheet.record.Name, "Dee Ostrander");
  test::WriteFileBytes(inst.session.install.DataFileName.parent_path() / "PROGRESS.001",
                       EncodeProgress(sheet));
  const std::vector<std::string> names = {"Ada Quimby", "Bo Zettelmeyer", "Cy Varganova",
                                          "Dee Ostrander"};

  // Yes to the confirmation box.
  AnswerBoxes({ui::Answer::Yes});
  ExecuteDeleteNames(inst);

  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, ui::ApplicationTitle());
  // The closing box gives the count of deleted names, lists each removed file and each changed
  // test in progress, and says that saved PDFs are left alone.
  EXPECT_EQ(boxes[1].text.toStdString(),
            std::string("Process complete. Press Enter to continue.\n\n"
                        "The names of 3 clients were deleted. These files, which held client "
                        "names, were removed:\n    REPORT.PRN\n    REPORT.PRN.999-0\n"
                        "    temp1\n\n"
                        "The name was deleted in these tests in progress, which keep their "
                        "answers:\n    data/PROGRESS.001\n\n"
                        "Reports saved as PDF files are not changed."));
  // Not one file in the application or the data folder holds any of the names, in the clear or
  // as the hexadecimal record of a test in progress.
  for (const auto& e : fs::recursive_directory_iterator(inst.path())) {
    if (!e.is_regular_file()) continue;
    const std::string bytes = ReadFileBytes(e.path());
    for (const auto& name : names) {
      EXPECT_EQ(bytes.find(name), std::string::npos) << name << " in " << e.path();
      // HexText covers names kept as hexadecimal text, as in the record of a test in progress.
      EXPECT_EQ(bytes.find(HexText(name)), std::string::npos) << name << " in " << e.path();
    }
  }
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
}

// ---- Print selection ----

TEST_F(ReportWindowsTest, PrintSelectionListsEveryClientAndSelectsAll) {
  test::ReportsInstallation inst(3);
  test::PdfPrinter printer(services, inst);
  WhenModal("frmPrintSelected", test::Active([&](QDialog* d) {
              auto* list = Child<QListWidget>(d, "lbNameDisplay");
              // The frame behind the list is cyan while the list has focus and turns blue once
              // focus moves to a button.
              auto* frame = Child<QWidget>(d, "fraClient");
              EXPECT_EQ(Child<QLabel>(d, "MsgPanel")->text(),
                        QStringLiteral("Use up or down arrow keys or mouse to select client."));
              EXPECT_EQ(frame->palette().color(QPalette::Window), ui::kCyan);
              QStringList texts;
              for (int k = 0; k < list->count(); ++k) texts << list->item(k)->text();
              // Each entry pads the name to 25 characters.
              EXPECT_EQ(texts,
                        (QStringList{"1-Client 1                 ", "2-Client 2                 ",
                                     "3-Client 3                 "}));
              // Choice 1 is the select-all button.
              TabTo(Choice(d, 1));
              EXPECT_EQ(frame->palette().color(QPalette::Window), ui::kBlue);
              Press(Qt::Key_Return);
              EXPECT_EQ(list->selectedItems().size(), 3);
              // Return to Main Menu prints nothing, whatever is selected.
              TabTo(Choice(d, 2));
              Press(Qt::Key_Return);
            }));
  ShowPrintSelected(services, nullptr, inst.session, false);
  EXPECT_TRUE(printer.reports.empty());
  EXPECT_TRUE(boxes.empty());
}

// The window is made active again after each box over it and each return from another program.
TEST_F(ReportWindowsTest, PrintSelectionKeepsTheSelectedClientsAndTheLineWhenActiveAgain) {
  test::ReportsInstallation inst(4);
  test::PdfPrinter printer(services, inst);
  WhenModal("frmPrintSelected", test::Active([&](QDialog* d) {
              auto* list = Child<QListWidget>(d, "lbNameDisplay");
              ASSERT_EQ(QApplication::focusWidget(), list);
              // Space selects client 1; Down twice and Space select client 3; Up then leaves the
              // current row on client 2, which stays unselected.
              Press(Qt::Key_Space);  // client 1
              Press(Qt::Key_Down);
              Press(Qt::Key_Down);
              Press(Qt::Key_Space);  // client 3
              Press(Qt::Key_Up);     // resting on client 2, not selected
              // A WindowActivate event sent straight to the dialog, as after a box over it closes.
              // The selection, the current row and the enabled Execute button must all survive it.
              QEvent activated(QEvent::WindowActivate);
              QApplication::sendEvent(d, &activated);
              ASSERT_EQ(list->count(), 4);
              EXPECT_TRUE(list->item(0)->isSelected());
              EXPECT_FALSE(list->item(1)->isSelected());
              EXPECT_TRUE(list->item(2)->isSelected());
              EXPECT_FALSE(list->item(3)->isSelected());
              EXPECT_EQ(list->currentRow(), 1);
              EXPECT_TRUE(Choice(d, 0)->isEnabled());
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
            }));
  // The returned value, 3, equals the last of the two clients printed.
  EXPECT_EQ(ShowPrintSelected(services, nullptr, inst.session, false), 3);
  EXPECT_TRUE(boxes.empty());
  // Reports print in list order: client 1, then client 3.
  ASSERT_EQ(printer.reports.size(), 2u);
  EXPECT_NE(printer.reports[0].find("NAME           : Client 1"), std::string::npos);
  EXPECT_NE(printer.reports[1].find("NAME           : Client 3"), std::string::npos);
}

TEST_F(ReportWindowsTest, PrintSelectedWithNothingSelectedSaysSoAndStays) {
  test::ReportsInstallation inst(2);
  test::PdfPrinter printer(services, inst);
  WhenModal("frmPrintSelected", test::Active([&](QDialog* d) {
              // Execute with nothing selected shows a box and keeps the dialog open; Escape then
              // closes it.
              TabTo(Choice(d, 0));
              Press(Qt::Key_Return);
              EXPECT_TRUE(d->isVisible());
              Press(Qt::Key_Escape);
            }));
  ShowPrintSelected(services, nullptr, inst.session, false);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith(QLatin1String("No client is selected.")));
  EXPECT_TRUE(printer.reports.empty());
}

}  // namespace
}  // namespace vlt
