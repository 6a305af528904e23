/*
 * Prints the report file, or saves it as PDF, and tells the person how each attempt ended.
 * PrintOnce chooses the device path, the test printer or the CUPS path, and returns a PrintResult
 * without showing any box. PrintReport and PrintClientReports turn those results into message
 * boxes through Tell, where a Refused result offers the unprinted reports as one PDF. PaintReport
 * does the page layout shared by CUPS printing, the test printer and every PDF save. Every wait on
 * the printer or the printing system goes through WaitForPrinter.
 */
#include "scoring/windows/ReportPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "scoring/CupsQueue.h"
#include "scoring/ReportText.h"
#include "scoring/ScoreAndReport.h"
#include "scoring/windows/PrintWait.h"
#include "shell/PrivateFiles.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Text1252.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"

namespace vlt {
namespace {

const QString kPrintTitle = QStringLiteral("Print Report");

// Report bytes are read as Windows-1252 and pass through UTF-8 into a QString.
QString FromReport(std::string_view bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// How one report's printing ended.
struct PrintResult {
  // Callers count Printed and Waiting as success. Failed shows a plain error box, and Refused adds
  // the offer to save as PDF.
  enum Kind { Printed, Waiting, Failed, Refused } kind = Printed;
  QString message;  // for Failed and Refused: what the box says
  QString queue;    // the CUPS queue, for Waiting
  QString reason;   // CUPS's words, for Waiting
  // The CUPS job number, told with Waiting.
  int job = 0;
};

PrintResult Failure(const QString& message, PrintResult::Kind kind = PrintResult::Failed) {
  PrintResult r;
  r.kind = kind;
  r.message = message;
  return r;
}

// Empty when CUPS gave no reason, so the message then ends without a quoted part.
QString CupsSays(const std::string& reason) {
  return reason.empty() ? QString() : QStringLiteral("\n\nCUPS says: \"%1\"").arg(Q(reason));
}

// The device path reads the report in the form the device takes and sends it with its own give-up
// time. AddPortPageBreak runs only after a send that did not throw. Any PrintError, including one
// thrown again from the worker, becomes Failed.
PrintResult PrintToPort(const ui::Services& services, QWidget* parent, const Installation& inst) {
  const auto device = ResolveAppPath(inst.AppFolder, GetINIPrintDevice(inst.IniFile));
  try {
    const std::string bytes = ReportForPort(ReportFileName(inst.AppFolder));
    PrintProgress progress;
    const auto giveUp = services.printWait.portGiveUp;
    WaitForPrinter(services, parent,
                   QStringLiteral("Waiting for the printer device \"%1\" to take the report.")
                       .arg(Q(device.string())),
                   progress, [&] { SendToPort(bytes, device, progress, giveUp); });
    AddPortPageBreak(ReportFileName(inst.AppFolder));
    return {};
  } catch (const PrintError& e) {
    return Failure(Q(e.what()));
  }
}

// The test's stand-in for the system's printer draws straight onto the QPrinter it set up.
PrintResult PrintToStandIn(const ui::Services& services, const std::string& bytes) {
  QString error;
  QPrinter printer(QPrinter::HighResolution);
  if (!services.printerStandIn(printer, &error) || !PaintReport(printer, bytes, &error))
    return Failure(error);
  return {};
}

// A PWG media name ends in its size, such as "iso_a4_210x297mm" or "na_letter_8.5x11in".
QPageSize PageSizeOf(const std::string& media) {
  // Example: "na_letter_8.5x11in" gives 8.5 by 11 inches, which FuzzyMatch can take to a standard
  // size. A name with no trailing size gives an invalid QPageSize, and the caller then keeps the
  // printer's default.
  static const QRegularExpression size(QStringLiteral("_([0-9.]+)x([0-9.]+)(mm|in)$"));
  const auto m = size.match(Q(media));
  if (!m.hasMatch()) return {};
  return QPageSize(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                   m.captured(3) == QLatin1String("mm") ? QPageSize::Millimeter : QPageSize::Inch,
                   QString(), QPageSize::FuzzyMatch);
}

// The printer path: CUPS is asked whether the queue is there and takes jobs, the report is
// drawn into a PDF, and CUPS takes that PDF as one job, whose fate it then tells.
PrintResult PrintThroughCups(const ui::Services& services, QWidget* parent,
                             const Installation& inst, const std::string& bytes,
                             const QString& title) {
  const std::string wanted = GetINIPrinterName(inst.IniFile);
  PrintProgress progress;
  CupsQueueState queue;
  try {
    WaitForPrinter(services, parent, QStringLiteral("Waiting for the printing system to answer."),
                   progress, [&] { queue = AskCupsQueue(wanted, progress); });
  } catch (const PrintError& e) {
    return Failure(Q(e.what()));
  }
  // With no printer name set, the lookup was for the system's default, so finding no queue means
  // no printer is set up at all.
  if (!queue.exists && wanted.empty()) {
    return Failure(QStringLiteral(
        "No printer is set up on this computer, so the report was not printed.\n\n"
        "Set up a printer in the system's printer settings, or name one under [Settings] "
        "PrinterName in VLT.ini. The report window's \"Save as PDF\" keeps the report as a "
        "file meanwhile."));
  }
  if (!queue.exists) {
    return Failure(
        QStringLiteral("The printer \"%1\" named under [Settings] PrinterName in VLT.ini "
                       "is not set up on this computer, so the report was not printed.")
            .arg(Q(wanted)));
  }
  // A queue that rejects jobs is Refused, so the person is offered a PDF instead.
  if (!queue.accepting) {
    return Failure(QStringLiteral("The printer \"%1\" is not accepting print jobs, so the report "
                                  "was not printed.%2")
                       .arg(Q(queue.name), CupsSays(queue.reason)),
                   PrintResult::Refused);
  }

  // The temporary folder and its PDF are removed when this function returns, so the submit below
  // must be done with the file within this call.
  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
  QString error;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  if (const QPageSize size = PageSizeOf(queue.media); size.isValid()) printer.setPageSize(size);
  // Checked after setup. An invalid folder reports its own errorString rather than PaintReport's
  // error.
  if (!folder.isValid() || !PaintReport(printer, bytes, &error)) {
    return Failure(QStringLiteral("The report could not be prepared for printing (%1), so it was "
                                  "not printed.")
                       .arg(folder.isValid() ? error : folder.errorString()));
  }

  CupsJob job;
  try {
    WaitForPrinter(
        services, parent,
        QStringLiteral("Sending the report to the printer \"%1\".").arg(Q(queue.name)), progress,
        [&] { job = SubmitToCups(queue.name, pdf.toStdString(), title.toStdString(), progress); });
  } catch (const PrintCancelled& e) {
    return Failure(Q(e.what()));
  } catch (const PrintError& e) {
    return Failure(Q(e.what()), PrintResult::Refused);
  }
  if (job.stopped) {
    return Failure(QStringLiteral("The printer \"%1\" stopped the print job at once, so the report "
                                  "was not printed.%2")
                       .arg(Q(queue.name), CupsSays(job.reason)),
                   PrintResult::Refused);
  }
  PrintResult r;
  r.queue = Q(queue.name);
  r.job = job.id;
  // A paused queue or a held job still counts as success but is told as waiting. The held job's
  // own reason is used when it has one; otherwise the queue's reason is used.
  if (queue.paused || job.held) {
    r.kind = PrintResult::Waiting;
    r.reason = Q(job.held && !job.reason.empty() ? job.reason : queue.reason);
  }
  return r;
}

// The report in REPORT.PRN, printed by the path the settings choose; no box is shown.
PrintResult PrintOnce(const ui::Services& services, QWidget* parent, const Installation& inst,
                      const QString& title) {
  // The device path reads the report itself and is not wrapped in the wait cursor set below.
  if (inst.PrintDOS) return PrintToPort(services, parent, inst);
  std::string bytes;
  try {
    bytes = ReadReportText(ReportFileName(inst.AppFolder));
  } catch (const PrintError& e) {
    return Failure(Q(e.what()));
  }
  ui::WaitCursorOn();
  PrintResult r = services.printerStandIn ? PrintToStandIn(services, bytes)
                                          : PrintThroughCups(services, parent, inst, bytes, title);
  ui::WaitCursorOff();
  return r;
}

// A client of 0 or less gives a title without a number.
QString JobTitle(int client) {
  return client > 0 ? QStringLiteral("Veltrane report, client %1").arg(client)
                    : QStringLiteral("Veltrane report");
}

QString AskPdfFileName(const ui::Services& services, QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent, QStringLiteral("Save Report as PDF"), suggested,
                     QStringLiteral("PDF files (*.pdf)"));
  dialog.setObjectName(QStringLiteral("dlgSaveReportPdf"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  // A cancelled dialog yields an empty name, which SaveReportsAsPdfAsking takes as cancel.
  if (services.ShowModal(&dialog) != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

// Says how printing ended. A refusal offers to keep `unprinted` as a PDF file instead.
void Tell(const ui::Services& services, QWidget* parent, const PrintResult& r,
          const std::vector<std::filesystem::path>& unprinted, const QString& pdfName) {
  // Printed and Waiting results show nothing here; the callers say what waiting means.
  if (r.kind == PrintResult::Failed) {
    services.MessageBox(parent, kPrintTitle, r.message, ui::Icon::Critical);
  } else if (r.kind == PrintResult::Refused) {
    // The offer's wording follows how many report files are passed.
    const QString offer = unprinted.size() == 1
                              ? QStringLiteral("Save the report as a PDF file instead?")
                              : QStringLiteral(
                                    "Save the %1 reports not printed as one PDF file "
                                    "instead?")
                                    .arg(unprinted.size());
    if (services.MessageBox(parent, kPrintTitle, r.message + QStringLiteral("\n\n") + offer,
                            ui::Icon::Critical, ui::Buttons::YesNo) == ui::Answer::Yes)
      SaveReportsAsPdfAsking(services, parent, unprinted, pdfName);
  }
}

}  // namespace

QFont ReportFont(qreal points) {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  return font;
}

bool PaintReport(QPrinter& printer, std::string_view reportBytes, QString* error, int* pages) {
  // Zeroed first so that a failed run reports no sheets.
  if (pages) *pages = 0;
  // Narrow margins: 80 columns at 11.5 pt must fit an A4 sheet's width and 59 lines a Letter
  // sheet's height. The printer widens them to what it can reach.
  printer.setFullPage(false);
  printer.setPageMargins(QMarginsF(25, 18, 14, 18), QPageLayout::Point);
  printer.setDocName(QStringLiteral("Veltrane report"));

  QPainter painter;
  if (!painter.begin(&printer)) {
    *error =
        QStringLiteral("The printer did not accept the print job; the report was not printed.");
    return false;
  }
  const QFont font = ReportFont(11.5);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QFontMetricsF metrics(font, painter.device());
  // The paintable rectangle in device pixels, the same units as the font metrics, which were built
  // on the painter's device.
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  const qreal natural = metrics.lineSpacing();
  // Columns are how many 'M' advances fit across the printable width, since in the monospaced font
  // every character has that width. Both columns and rows are at least 1, so the wrap loop always
  // moves forward.
  const int columns = std::max(
      1, static_cast<int>(std::floor(area.width() / metrics.horizontalAdvance(QLatin1Char('M')))));
  const int rowsAtNatural = std::max(1, static_cast<int>(std::floor(area.height() / natural)));

  int sheets = 0;
  bool ok = true;
  // painter.begin already opened the first sheet, so only later sheets call newPage; a newPage
  // that fails stops the layout.
  auto nextSheet = [&] {
    if (sheets > 0 && !printer.newPage()) ok = false;
    ++sheets;
  };

  for (const std::string_view piece : SplitReportPages(reportBytes)) {
    std::vector<QString> rows;
    for (const std::string_view line : PageLines(piece)) {
      // An empty line still yields one empty row, because the wrap loop always runs once. For
      // example, 170 characters at 80 columns give rows of 80, 80 and 10.
      const QString text = FromReport(line);
      // A line wider than the sheet goes on in the next row rather than off the paper.
      for (qsizetype at = 0; at == 0 || at < text.size(); at += columns)
        rows.push_back(text.mid(at, columns));
    }
    // A full report page sits a line or so over what fits at the font's own spacing on Letter;
    // closing the lines up a little keeps one sheet per page.
    qreal step = natural;
    int perSheet = rowsAtNatural;
    // Example: an area 58.5 natural lines tall gives rowsAtNatural 58. A piece of 66 rows needs
    // spacing of 58.5/66 ≈ 0.886 of natural, which is at least 0.85, so all 66 rows go on one
    // sheet. A piece of 70 rows would need 0.836, so it keeps natural spacing and runs on to a
    // second sheet after 58 rows.
    if (static_cast<int>(rows.size()) > rowsAtNatural &&
        area.height() / rows.size() >= natural * 0.85) {
      step = area.height() / rows.size();
      perSheet = static_cast<int>(rows.size());
    }
    std::size_t row = 0;
    // A do-while, so that an empty piece still takes a sheet of its own.
    do {
      nextSheet();
      for (int r = 0; r < perSheet && row < rows.size(); ++r, ++row)
        painter.drawText(QPointF(0, r * step + metrics.ascent()), rows[row]);
    } while (row < rows.size() && ok);
    if (!ok) break;
  }

  // end() is called even after a newPage failed, so the job is closed. An Error state after end
  // also counts as refusal.
  const bool ended = painter.end();
  if (!ok || !ended || printer.printerState() == QPrinter::Error) {
    *error = QStringLiteral("The printer refused the print job; the report was not printed.");
    return false;
  }
  if (pages) *pages = sheets;
  return true;
}

bool SaveReportsAsPdf(const std::vector<std::filesystem::path>& reportFiles, const QString& pdfFile,
                      QString* error) {
  std::string bytes;
  try {
    for (const auto& file : reportFiles) {
      // The form-feed line between files makes each file start on a sheet of its own, since
      // PaintReport starts a new sheet at each form-feed piece.
      if (!bytes.empty()) bytes += kFormFeedLine;
      bytes += ReadReportText(file);
    }
  } catch (const PrintError& e) {
    *error = QString::fromStdString(e.what());
    return false;
  }
  // A new PDF is the owner's alone; one written over keeps its mode, as the printer truncates it.
  const std::filesystem::path target = QFile::encodeName(pdfFile).toStdString();
  std::error_code ec;
  // Only a file created here is removed when painting fails, and PaintReport's reason is replaced
  // by a message naming the file.
  const bool created = CreatePrivateFile(target, ec);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfFile);
  if (!PaintReport(printer, bytes, error)) {
    if (created) std::filesystem::remove(target, ec);
    *error = QStringLiteral("The PDF file \"%1\" could not be written.").arg(pdfFile);
    return false;
  }
  return true;
}

bool SaveReportAsPdf(const std::filesystem::path& reportFile, const QString& pdfFile,
                     QString* error) {
  return SaveReportsAsPdf({reportFile}, pdfFile, error);
}

bool SaveReportsAsPdfAsking(const ui::Services& services, QWidget* parent,
                            const std::vector<std::filesystem::path>& reportFiles,
                            const QString& fileName) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when there is no documents folder.
  if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
  const QString suggested = QDir(dir).filePath(fileName);
  // services.pdfFileName, when set, takes the place of the save dialog.
  const QString file = services.pdfFileName ? services.pdfFileName(parent, suggested)
                                            : AskPdfFileName(services, parent, suggested);
  if (file.isEmpty()) return false;
  QString error;
  if (!SaveReportsAsPdf(reportFiles, file, &error)) {
    services.MessageBox(parent, QStringLiteral("Save as PDF"), error, ui::Icon::Critical);
    return false;
  }
  services.MessageBox(
      parent, QStringLiteral("Save as PDF"),
      QStringLiteral("The report was saved as \"%1\".").arg(QDir::toNativeSeparators(file)),
      ui::Icon::Information);
  return true;
}

bool PrintReport(const ui::Services& services, QWidget* parent, const Installation& install,
                 int client) {
  const PrintResult r = PrintOnce(services, parent, install, JobTitle(client));
  // This box comes before Tell, and Tell shows nothing for Waiting, so a report that waits gets
  // this one box.
  if (r.kind == PrintResult::Waiting) {
    services.MessageBox(
        parent, kPrintTitle,
        QStringLiteral("The report went to the printer \"%1\" as job %2, but the "
                       "printer is paused: the report waits in its queue and prints "
                       "when the printer is resumed.%3")
            .arg(r.queue)
            .arg(r.job)
            .arg(CupsSays(r.reason.toStdString())),
        ui::Icon::Information);
  }
  Tell(services, parent, r, {ReportFileName(install.AppFolder)},
       QStringLiteral("Veltrane report client %1.pdf").arg(client));
  return r.kind == PrintResult::Printed || r.kind == PrintResult::Waiting;
}

bool PrintClientReports(const ui::Services& services, QWidget* parent, const Installation& install,
                        const ClientTable& table, const std::vector<int>& clients,
                        bool onePageSummary,
                        const std::function<void(int n, int client)>& onClient) {
  const auto reportFile = ReportFileName(install.AppFolder);
  QString error;
  int printed = 0;
  std::size_t tried = 0;
  std::optional<PrintResult> failed;
  std::optional<PrintResult> waiting;
  int waitingCount = 0;
  int scoring = 0;  // the client whose report is being made
  // The copies hold every client's report: they last only as long as this run.
  std::optional<PrintRunFolder> copies;
  ui::WaitCursorOn();
  try {
    // Created inside the try, so what it throws can reach the same catches as the passes.
    copies.emplace(reportFile);
    // The first callback scores and writes one client's report. The second prints one copy, with
    // `tried` counting print calls so that each job title comes from `clients` in order.
    printed = RunPrintPasses(
        clients, reportFile, copies->path(),
        [&](int n, int client) {
          if (onClient) onClient(n, client);
          scoring = client;
          ScoreAndReport(install, table, client, onePageSummary);
        },
        [&] {
          const PrintResult r = PrintOnce(services, parent, install, JobTitle(clients[tried++]));
          // Only the first waiting result is kept, for its queue and reason, while waitingCount
          // counts all of them.
          if (r.kind == PrintResult::Waiting && waitingCount++ == 0) waiting = r;
          if (r.kind == PrintResult::Failed || r.kind == PrintResult::Refused) failed = r;
          // False once a report has failed, which ends the run.
          return !failed;
        });
  } catch (const ReportError& e) {
    // `scoring` names the client whose ScoreAndReport threw.
    error =
        QStringLiteral("The report of client %1 could not be made, so nothing was printed.\n\n%2")
            .arg(scoring)
            .arg(QString::fromStdString(e.what()));
  } catch (const PrintError& e) {
    error = QString::fromStdString(e.what());
  }
  ui::WaitCursorOff();

  QString waits;
  if (waiting) {
    waits = QStringLiteral(
                "%1 of the reports went to the printer \"%2\", but the printer is "
                "paused: they wait in its queue and print when the printer is resumed.%3")
                .arg(waitingCount)
                .arg(waiting->queue, CupsSays(waiting->reason.toStdString()));
  }
  if (!error.isEmpty()) {
    services.MessageBox(parent, kPrintTitle, error, ui::Icon::Critical);
  } else if (failed) {
    // One box for the run: what failed, what waits, and the offer for the reports not printed.
    if (!waits.isEmpty()) failed->message += QStringLiteral("\n\n") + waits;
    std::vector<std::filesystem::path> unprinted;
    // The failed report was print call number `tried`, counting from 1. So copies from `tried` to
    // the last are the failed report and those never tried. For example, with 5 clients and the
    // third failing, `tried` is 3 and copies 3, 4 and 5 are offered.
    for (std::size_t n = tried; n <= clients.size(); ++n)
      unprinted.push_back(NumberedCopyName(copies->path(), static_cast<int>(n)));
    Tell(services, parent, *failed, unprinted, QStringLiteral("Veltrane reports not printed.pdf"));
  } else if (!waits.isEmpty()) {
    services.MessageBox(parent, kPrintTitle, waits, ui::Icon::Information);
  }
  // True only with no error, no failure, and a printed count equal to the number of clients.
  return error.isEmpty() && !failed && printed == static_cast<int>(clients.size());
}

void ui::WindowScreens::PrintReports(const ClientTable& table, const std::vector<int>& clients,
                                     bool onePageSummary) {
  // No onClient is passed, so the run reports no per-client progress.
  PrintClientReports(services_, Parent(), session_.install, table, clients, onePageSummary);
}

}  // namespace vlt
