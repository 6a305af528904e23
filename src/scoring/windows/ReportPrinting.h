#pragma once
// Printing REPORT.PRN: through the system's printer (or a PDF file) one page per form-feed piece
// in Liberation Mono 11.5 pt, or by copying the file to the printer device.
#include <QFont>
#include <QString>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

class QPrinter;
class QWidget;

namespace vlt {

struct Installation;
struct Session;

// Prints REPORT.PRN by the path install.PrintDOS selects: the printer device named by
// [Settings] PrintDevice, or the printer named by [Settings] PrinterName (the system's default
// printer when empty). Every failure is shown in a message box over `parent` and leaves REPORT.PRN
// in place. True only when the report went out whole.
bool PrintReport(QWidget* parent, const Installation& install);

// A multi-client print run: each client's report is written and kept as a numbered copy (temp1,
// temp2, … beside REPORT.PRN), and only then are the copies printed one by one. `onClient(n,
// client)` runs before client number n of the run is scored. A failure is shown in a box and ends
// the run. Each report carries the one-page summary when `onePageSummary` is set. The session's
// CurrentClient is left at the last client scored. True when every report was printed.
bool PrintClientReports(QWidget* parent, Session& session, const std::vector<int>& clients,
                        bool onePageSummary,
                        const std::function<void(int n, int client)>& onClient = {});

// Lays the report out on a printer that is already chosen (a real one or a PDF file): one page per
// form-feed piece, with a piece too long for the sheet running on to another. False, with the
// reason, when the printer refused the job. `pages` gets the number of sheets laid out.
bool PaintReport(QPrinter& printer, std::string_view reportBytes, QString* error,
                 int* pages = nullptr);

// Writes REPORT.PRN (or any report file) as a PDF through the same layout as printing.
bool SaveReportAsPdf(const std::filesystem::path& reportFile, const QString& pdfFile,
                     QString* error);

// Monospaced, as the report's columns need; Courier-metric so a line keeps its width.
QFont ReportFont(qreal points);

// Chooses the printer for the printer path. The default takes the printer named in the settings
// or the system's default, and refuses when there is none. Tests install one that points the
// printer at a PDF file; an empty function restores the default.
using PrinterSetup = std::function<bool(QPrinter& printer, QString* error)>;
void SetPrinterSetup(PrinterSetup setup);

}  // namespace vlt
