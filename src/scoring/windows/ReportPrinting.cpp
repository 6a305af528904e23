#include "scoring/windows/ReportPrinting.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <vector>

#include "scoring/ReportText.h"
#include "scoring/ScoreAndReport.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Text1252.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Ui.h"

namespace vlt {
namespace {

const QString kPrintTitle = QStringLiteral("Print Report");

PrinterSetup& SetupOverride() {
  static PrinterSetup s;
  return s;
}

bool SystemPrinterSetup(const std::filesystem::path& ini, QPrinter& printer, QString* error) {
  const QString name = QString::fromStdString(GetINIPrinterName(ini));
  QPrinterInfo info;
  if (name.isEmpty()) {
    info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
      *error = QStringLiteral(
          "No printer is set up on this computer, so the report was not printed.\n\n"
          "Set up a printer in the system's printer settings, or name one under [Settings] "
          "PrinterName in VLT.ini. The report window's \"Save as PDF\" keeps the report as a "
          "file meanwhile.");
      return false;
    }
  } else {
    info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
      *error = QStringLiteral(
                   "The printer \"%1\" named under [Settings] PrinterName in VLT.ini is not set "
                   "up on this computer, so the report was not printed.")
                   .arg(name);
      return false;
    }
  }
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(info.printerName());
  return true;
}

QString FromReport(std::string_view bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }

}  // namespace

QFont ReportFont(qreal points) {
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  return font;
}

void SetPrinterSetup(PrinterSetup setup) { SetupOverride() = std::move(setup); }

bool PaintReport(QPrinter& printer, std::string_view reportBytes, QString* error, int* pages) {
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
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  const qreal natural = metrics.lineSpacing();
  const int columns = std::max(
      1, static_cast<int>(std::floor(area.width() / metrics.horizontalAdvance(QLatin1Char('M')))));
  const int rowsAtNatural = std::max(1, static_cast<int>(std::floor(area.height() / natural)));

  int sheets = 0;
  bool ok = true;
  auto nextSheet = [&] {
    if (sheets > 0 && !printer.newPage()) ok = false;
    ++sheets;
  };

  for (const std::string_view piece : SplitReportPages(reportBytes)) {
    std::vector<QString> rows;
    for (const std::string_view line : PageLines(piece)) {
      const QString text = FromReport(line);
      // A line wider than the sheet goes on in the next row rather than off the paper.
      for (qsizetype at = 0; at == 0 || at < text.size(); at += columns)
        rows.push_back(text.mid(at, columns));
    }
    // A full report page sits a line or so over what fits at the font's own spacing on Letter;
    // closing the lines up a little keeps one sheet per page.
    qreal step = natural;
    int perSheet = rowsAtNatural;
    if (static_cast<int>(rows.size()) > rowsAtNatural &&
        area.height() / rows.size() >= natural * 0.85) {
      step = area.height() / rows.size();
      perSheet = static_cast<int>(rows.size());
    }
    std::size_t row = 0;
    do {
      nextSheet();
      for (int r = 0; r < perSheet && row < rows.size(); ++r, ++row)
        painter.drawText(QPointF(0, r * step + metrics.ascent()), rows[row]);
    } while (row < rows.size() && ok);
    if (!ok) break;
  }

  const bool ended = painter.end();
  if (!ok || !ended || printer.printerState() == QPrinter::Error) {
    *error = QStringLiteral("The printer refused the print job; the report was not printed.");
    return false;
  }
  if (pages) *pages = sheets;
  return true;
}

bool SaveReportAsPdf(const std::filesystem::path& reportFile, const QString& pdfFile,
                     QString* error) {
  std::string bytes;
  try {
    bytes = ReadReportText(reportFile);
  } catch (const PrintError& e) {
    *error = QString::fromStdString(e.what());
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdfFile);
  if (!PaintReport(printer, bytes, error)) {
    *error = QStringLiteral("The PDF file \"%1\" could not be written.").arg(pdfFile);
    return false;
  }
  return true;
}

bool PrintReport(QWidget* parent, const Installation& inst) {
  if (inst.PrintDOS) {
    const auto device = ResolveAppPath(inst.AppFolder, GetINIPrintDevice(inst.IniFile));
    try {
      PrintReportToPort(ReportFileName(inst.AppFolder), device);
      return true;
    } catch (const PrintError& e) {
      ui::MessageBox(parent, kPrintTitle, QString::fromStdString(e.what()), ui::Icon::Critical);
      return false;
    }
  }

  QString error;
  bool printed = false;
  ui::WaitCursorOn();
  try {
    const std::string bytes = ReadReportText(ReportFileName(inst.AppFolder));
    QPrinter printer(QPrinter::HighResolution);
    const PrinterSetup setup =
        SetupOverride() ? SetupOverride() : [&inst](QPrinter& p, QString* e) {
          return SystemPrinterSetup(inst.IniFile, p, e);
        };
    if (setup(printer, &error)) printed = PaintReport(printer, bytes, &error);
  } catch (const PrintError& e) {
    error = QString::fromStdString(e.what());
  }
  ui::WaitCursorOff();
  if (!printed) ui::MessageBox(parent, kPrintTitle, error, ui::Icon::Critical);
  return printed;
}

bool PrintClientReports(QWidget* parent, Session& session, const std::vector<int>& clients,
                        bool onePageSummary,
                        const std::function<void(int n, int client)>& onClient) {
  QString error;
  int printed = 0;
  bool printFailed = false;
  ui::WaitCursorOn();
  try {
    printed = RunPrintPasses(
        clients, ReportFileName(session.install.AppFolder),
        [&](int n, int client) {
          if (onClient) onClient(n, client);
          session.clients.CurrentClient = static_cast<std::int16_t>(client);
          ScoreAndReport(session.install, session.clients, client, onePageSummary);
        },
        [&] {
          // PrintReport shows its own box on failure.
          printFailed = !PrintReport(parent, session.install);
          return !printFailed;
        });
  } catch (const ReportError& e) {
    error =
        QStringLiteral("The report of client %1 could not be made, so nothing was printed.\n\n%2")
            .arg(session.clients.CurrentClient)
            .arg(QString::fromStdString(e.what()));
  } catch (const PrintError& e) {
    error = QString::fromStdString(e.what());
  }
  ui::WaitCursorOff();
  if (!error.isEmpty()) ui::MessageBox(parent, kPrintTitle, error, ui::Icon::Critical);
  return error.isEmpty() && !printFailed && printed == static_cast<int>(clients.size());
}

}  // namespace vlt
