// Printing REPORT.PRN for real: through QPrinter to PDF files, and by the port path to a file.
#include <QElapsedTimer>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>

#include "scoring/ReportText.h"
#include "scoring/ReportsGuiSupport.h"
#include "scoring/ScoreAndReport.h"
#include "scoring/windows/PrintWait.h"
#include "scoring/windows/ReportPrinting.h"
#include "shell/IniFile.h"
#include "support/FifoDevice.h"
#include "support/FileModes.h"

namespace vlt {
namespace {

using test::PdfFirstWordTops;
using test::PdfPageCount;
using test::PdfPageTexts;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Three pages joined by form-feed lines ("\f\r\n"). The CR LF after each form feed stays with the
// next page, so pages 2 and 3 begin with an empty line. Many tests below compare REPORT.PRN with
// this string to show that a failed print added nothing.
const std::string kThreePages =
    "FIRST page line one\r\nfirst page line two\r\n"
    "\f\r\nSECOND page\r\nsecond page more\r\n"
    "\f\r\nTHIRD page\r\n";

// The members used below without a declaration here (services, boxes, modalsOpened, WhenModal)
// come from test::GuiTest.
class ReportPrintingTest : public test::GuiTest {
 protected:
  // An installation built with 1; the three-client test below builds one with 3 and works on
  // clients up to 3.
  test::ReportsInstallation inst{1};
};

// SaveReportAsPdf renders the report file itself, so each form-feed piece must become its own
// sheet.
TEST_F(ReportPrintingTest, ThreePagesToPdfGiveThreeSheetsEachAfterTheFirstOpeningWithAnEmptyLine) {
  WriteFileBytes(inst.Report(), kThreePages);
  const auto pdf = inst.path() / "three.pdf";
  QString error;
  ASSERT_TRUE(SaveReportAsPdf(inst.Report(), QString::fromStdString(pdf.string()), &error))
      << error.toStdString();

  ASSERT_EQ(PdfPageCount(pdf), 3);
  const QStringList pages = PdfPageTexts(pdf);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages[0].contains(QLatin1String("first page line two")));
  EXPECT_FALSE(pages[0].contains(QLatin1String("SECOND")));
  EXPECT_TRUE(pages[1].contains(QLatin1String("second page more")));
  EXPECT_TRUE(pages[2].contains(QLatin1String("THIRD page")));
  // The form feed is a page break only: the character itself must never reach a sheet's text.
  EXPECT_FALSE(pages[2].contains(QChar(0x0c)));

  // The first text of pages 2 and 3 sits one line lower than that of page 1: the empty rest of
  // the form-feed line comes first.
  const auto tops = PdfFirstWordTops(pdf);
  ASSERT_EQ(tops.size(), 3u);
  // The first text on page 1 is the first line, but on page 2 it is the second line. The
  // difference is therefore one line step: 11.5 × 1.1328 ≈ 13.03 points, allowed to vary by 1.5.
  const double lineStep = tops[1] - tops[0];
  EXPECT_NEAR(lineStep, 11.5 * 1.1328, 1.5);  // Liberation Mono's line spacing at 11.5 pt
  // Page 3 begins the same way as page 2, so its offset must match page 2's to within 0.1 point.
  EXPECT_NEAR(tops[2] - tops[0], lineStep, 0.1);
}

// test::PdfPrinter, set up on services and inst, gathers each printed job as a PDF in `pdfs`. A
// single PrintReport call must therefore make exactly one job.
TEST_F(ReportPrintingTest, PrinterPathPrintsOneJobWithOneSheetPerPiece) {
  WriteFileBytes(inst.Report(), kThreePages);
  test::PdfPrinter printer(services, inst);
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(printer.pdfs.size(), 1u);
  EXPECT_EQ(PdfPageCount(printer.pdfs[0]), 3);
  // Printing leaves the report as it was.
  EXPECT_EQ(ReadFileBytes(inst.Report()), kThreePages);
}

TEST_F(ReportPrintingTest, AFullReportPageFitsOneSheetOfLetterAndOfA4) {
  // 59 lines of 80 columns: the most a report page holds, and over 32,767 bytes in all.
  std::string page;
  for (int line = 1; line <= 59; ++line) {
    std::string text = "line " + std::to_string(line) + " ";
    text += std::string(80 - text.size() - 1, '=') + "|";
    page += text + "\r\n";
  }
  std::string report;
  // Each page is 59 × 82 = 4838 bytes (80 columns plus CR LF). Ten pages plus nine form-feed lines
  // make 48407 bytes, past the 32767 checked next.
  for (int p = 1; p <= 10; ++p) report += (p > 1 ? "\f\r\n" : "") + page;
  ASSERT_GT(report.size(), 32767u);
  WriteFileBytes(inst.Report(), report);

  // The same report is painted on both sizes. The PDF path is reused, so each pass overwrites the
  // previous file.
  for (const auto size : {QPageSize::Letter, QPageSize::A4}) {
    const auto pdf = inst.path() / "full.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageSize(QPageSize(size));
    QString error;
    int sheets = 0;
    // PaintReport draws straight onto the given QPrinter and returns, through `sheets`, how many
    // sheets it started.
    ASSERT_TRUE(PaintReport(printer, report, &error, &sheets)) << error.toStdString();
    EXPECT_EQ(sheets, 10);
    EXPECT_EQ(PdfPageCount(pdf), 10);
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 10);
    // Whole lines, the 80th column included, and the last line of each page on its sheet.
    EXPECT_TRUE(pages[9].contains(QLatin1String("line 59 ")));
    EXPECT_TRUE(pages[9].contains(QLatin1String("=|")));
    // Exactly 59 bars per sheet means no line was cut off or pushed onto the next sheet.
    for (const QString& text : pages) EXPECT_EQ(text.count(QLatin1Char('|')), 59);
  }
}

// On the port path, each print appends one form-feed line to REPORT.PRN and then copies the whole
// file. After two prints, the device holds the report as it now stands, not two copies.
TEST_F(ReportPrintingTest, PortPathTwiceLeavesTwoFormFeedLinesAndTheDeviceHoldsTheReport) {
  WriteFileBytes(inst.Report(), kThreePages);
  const auto device = inst.path() / "lp0";
  inst.UsePrintDevice(device);
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  EXPECT_TRUE(boxes.empty());
  const std::string report = ReadFileBytes(inst.Report());
  EXPECT_EQ(report, kThreePages + "\f\r\n\f\r\n");
  EXPECT_EQ(ReadFileBytes(device), report);
}

// When the device path does not exist, the test expects one critical box naming the path, and
// REPORT.PRN without the extra form-feed line.
TEST_F(ReportPrintingTest, PortPathToAMissingDeviceSaysSoAndKeepsTheReport) {
  WriteFileBytes(inst.Report(), kThreePages);
  inst.UsePrintDevice("/dev/usb/vlt-no-such-lp9");
  EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Print Report"));
  EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("/dev/usb/vlt-no-such-lp9")));
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("was not found")));
  EXPECT_EQ(ReadFileBytes(inst.Report()), kThreePages);
}

// A device name without a folder is resolved against inst.path(), the application folder, and
// receives the report plus its form-feed line.
TEST_F(ReportPrintingTest, ARelativePrintDeviceIsInTheApplicationFolder) {
  WriteFileBytes(inst.Report(), kThreePages);
  inst.UsePrintDevice("printer-output.prn");
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  EXPECT_EQ(ReadFileBytes(inst.path() / "printer-output.prn"), kThreePages + "\f\r\n");
}

// CUPS_SERVER is pointed at a socket path that does not exist, so the printing system cannot be
// reached.
TEST_F(ReportPrintingTest, NoPrintingSystemToReachIsReportedAndNothingIsCalledPrinted) {
  WriteFileBytes(inst.Report(), kThreePages);
  const QByteArray before = qgetenv("CUPS_SERVER");
  qputenv("CUPS_SERVER", QByteArray::fromStdString((inst.path() / "no-cupsd.sock").string()));
  EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
  // The variable is restored before any ASSERT can return early, so later tests see the same
  // environment. isNull tells an unset variable apart from an empty one.
  if (before.isNull())
    qunsetenv("CUPS_SERVER");
  else
    qputenv("CUPS_SERVER", before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("cannot be reached")))
      << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("no-cupsd.sock")));
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("not printed")));
  EXPECT_EQ(ReadFileBytes(inst.Report()), kThreePages);
}

// The reader is started before PrintReport, which returns only after the run ends. Received() then
// gives every byte the reader took.
TEST_F(ReportPrintingTest, PortPathToAFifoWithAReaderSendsTheReportByteForByte) {
  WriteFileBytes(inst.Report(), kThreePages);
  test::FifoDevice device(inst.path() / "lp0");
  inst.UsePrintDevice(device.path());
  device.StartReading();
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  EXPECT_EQ(device.Received(), kThreePages + "\f\r\n");
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(modalsOpened.contains("dlgPrintWait"));
  EXPECT_EQ(ReadFileBytes(inst.Report()), kThreePages + "\f\r\n");
}

// A device that takes nothing: the window keeps working, the wait box comes after a while, and
// the run ends at the deadline (or at Cancel) with one box naming the device; nothing is called
// printed and REPORT.PRN stays as it was.
TEST_F(ReportPrintingTest, PortPathToADeviceThatTakesNothingEndsInTimeWithTheWaitBoxAndOneMessage) {
  // Each case gives a trace name, whether Escape closes the wait box, and words that the one final
  // box must contain.
  struct Case {
    const char* name;
    bool cancel;
    const char* says;
  };
  for (const Case& c : {Case{"deadline", false, "took nothing within 2 seconds"},
                        Case{"cancel", true, "was cancelled. Nothing was printed."}}) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    modalsOpened.clear();
    WriteFileBytes(inst.Report(), kThreePages);
    test::FifoDevice device(inst.path() / "lp0");
    inst.UsePrintDevice(device.path());
    // The second value is the deadline the final message quotes (2 seconds). The first is shorter,
    // leaving time for the wait box to open before the deadline.
    services.printWait = {std::chrono::milliseconds(500), std::chrono::seconds(2)};
    // The window goes on painting meanwhile: a timer of the window's thread keeps firing.
    int ticks = 0;
    // The ticker fires every 50 ms on this thread. More than 5 ticks during the run shows that the
    // event loop kept running while the print waited.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    QString waitText;
    // This hook runs when the wait box opens. It records the box's label, which must name the
    // device, and in the cancel case presses Escape to cancel the run.
    WhenModal("dlgPrintWait", [&](QDialog* box) {
      waitText = box->findChild<QLabel*>("qt_msgbox_label")->text();
      if (c.cancel) QTest::keyClick(box, Qt::Key_Escape);
    });
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
    EXPECT_LT(took.elapsed(), 10000);  // guards against a hang only
    EXPECT_GT(ticks, 5);
    EXPECT_EQ(modalsOpened, QStringList{"dlgPrintWait"});
    EXPECT_TRUE(waitText.contains(QString::fromStdString(device.path().string())))
        << waitText.toStdString();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(device.path().string())));
    EXPECT_TRUE(boxes[0].text.contains(QLatin1String(c.says))) << boxes[0].text.toStdString();
    EXPECT_EQ(ReadFileBytes(inst.Report()), kThreePages);
  }
}

// Here the wait box is 30 seconds away and the deadline is 1 second. The run ends with the
// deadline's message alone, and leaves no copies or run folder behind.
TEST_F(ReportPrintingTest, PrintAllStopsAtTheFirstDeviceThatTakesNothingWithOneBox) {
  test::FifoDevice device(inst.path() / "lp0");
  inst.UsePrintDevice(device.path());
  services.printWait = {std::chrono::seconds(30), std::chrono::seconds(1)};
  EXPECT_FALSE(PrintClientReports(services, nullptr, inst.session.install,
                                  inst.session.clients.Table(), {1}, false));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("took nothing within 1 second")));
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
}

// `printer.reports` holds the text of each printed report. Client 3 is selected first, so the test
// can check that printing clients 1 and 2 does not move the selection.
TEST_F(ReportPrintingTest, APrintRunLeavesTheSelectionAloneAndNamesTheClientWhoseReportFailed) {
  test::ReportsInstallation three(3);
  three.session.clients.Select(3);
  test::PdfPrinter printer(services, three);
  EXPECT_TRUE(PrintClientReports(services, nullptr, three.session.install,
                                 three.session.clients.Table(), {1, 2}, false));
  ASSERT_EQ(printer.reports.size(), 2u);
  EXPECT_NE(printer.reports[1].find("NAME           : Client 2"), std::string::npos);
  EXPECT_EQ(three.session.clients.CurrentClient(), 3);

  // A sex code the norms have no table for: client 2 cannot be scored, so nothing is printed.
  ClientTable table = three.session.clients.Table();
  // With client 2 unscorable, the printed count stays at 2 from the earlier run. Client 1's report
  // is not printed either, because every report is made before the printing starts.
  SetField(table.Clients[2].Gender, "7");
  EXPECT_FALSE(
      PrintClientReports(services, nullptr, three.session.install, table, {1, 2, 3}, false));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith(
      QLatin1String("The report of client 2 could not be made, so nothing was printed.")))
      << boxes[0].text.toStdString();
  EXPECT_EQ(printer.reports.size(), 2u);
  EXPECT_EQ(three.session.clients.CurrentClient(), 3);
  EXPECT_EQ(test::PrintRunLeftovers(three.path()), std::vector<std::string>{});
}

// A PdfPrinter aimed at a missing folder cannot create its PDF. Its scope ends before the second
// part, which then has a printer of its own.
TEST_F(ReportPrintingTest, ARefusedJobAndAMissingReportAreReported) {
  // A PDF that cannot be created is the printer refusing the job.
  WriteFileBytes(inst.Report(), kThreePages);
  {
    test::PdfPrinter printer(services, inst, inst.path() / "no-such-folder");
    EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("not printed")));

  // With REPORT.PRN removed, the box must name it, and printing must not create it again.
  std::filesystem::remove(inst.Report());
  test::PdfPrinter printer(services, inst);
  EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[1].text.contains(QLatin1String("REPORT.PRN")));
  EXPECT_FALSE(std::filesystem::exists(inst.Report()));
}

// Under test::ScopedUmask, files created by scoring, by saving a PDF and by the port path come out
// 0600. An existing PDF set to 0640 keeps that mode when it is overwritten.
TEST_F(ReportPrintingTest, ReportsPdfsAndPrinterFilesMadeNewAreOwnerOnlyAndOldOnesKeepTheirMode) {
  test::ScopedUmask umask;
  ScoreAndReport(inst.session.install, inst.session.clients.Table(), 1, false);
  EXPECT_EQ(test::ModeOf(inst.Report()), 0600);

  QString error;
  const auto pdf = inst.path() / "new.pdf";
  ASSERT_TRUE(SaveReportAsPdf(inst.Report(), QString::fromStdString(pdf.string()), &error));
  EXPECT_EQ(test::ModeOf(pdf), 0600);
  // There is one PDF page for each piece SplitReportPages finds in the scored report.
  EXPECT_EQ(PdfPageCount(pdf),
            static_cast<int>(SplitReportPages(ReadFileBytes(inst.Report())).size()));
  const auto shared = inst.path() / "shared.pdf";
  WriteFileBytes(shared, "an older PDF");
  ::chmod(shared.c_str(), 0640);
  ASSERT_TRUE(SaveReportAsPdf(inst.Report(), QString::fromStdString(shared.string()), &error));
  EXPECT_EQ(test::ModeOf(shared), 0640);
  EXPECT_GE(PdfPageCount(shared), 2);

  // The port path to a plain file: a print run's reports, and nothing left of the run.
  inst.UsePrintDevice(inst.path() / "printed.prn");
  EXPECT_TRUE(PrintClientReports(services, nullptr, inst.session.install,
                                 inst.session.clients.Table(), {1}, false));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(test::ModeOf(inst.path() / "printed.prn"), 0600);
  EXPECT_EQ(test::ModeOf(inst.Report()), 0600);
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
}

// The sample client's real report gives one sheet per form-feed piece. Sheet 1 holds the responses
// and sheet 2 the page heading with the client's name.
TEST_F(ReportPrintingTest, TheRealReportOfTheSampleClientPrintsOneSheetPerPage) {
  ScoreAndReport(inst.session.install, inst.session.clients.Table(), 1, false);
  const std::string report = ReadFileBytes(inst.Report());
  const auto pieces = SplitReportPages(report);
  ASSERT_GE(pieces.size(), 2u);
  const auto pdf = inst.path() / "sample.pdf";
  QString error;
  ASSERT_TRUE(SaveReportAsPdf(inst.Report(), QString::fromStdString(pdf.string()), &error));
  EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(pieces.size()));
  const QStringList pages = PdfPageTexts(pdf);
  ASSERT_EQ(pages.size(), static_cast<int>(pieces.size()));
  EXPECT_TRUE(pages[0].contains(QLatin1String("VLT RESPONSES")));
  EXPECT_TRUE(pages[1].contains(QLatin1String("NAME: Client 1")));
}

}  // namespace
}  // namespace vlt
