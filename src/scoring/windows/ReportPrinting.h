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

struct ClientTable;
struct Installation;
namespace ui {
struct Services;
}

// Prints REPORT.PRN by the path install.PrintDOS selects: the printer device named by
// [Settings] PrintDevice, or the CUPS queue named by [Settings] PrinterName (the system's default
// when empty), as one job of a PDF drawn from the report. Neither path ever blocks the window
// (see PrintWait.h); a printer standing in for the system's (services.printerStandIn) takes its
// place. Every failure is shown in a message box over `parent` and leaves REPORT.PRN in place; a
// queue that refuses the job offers Save as PDF; a paused queue keeps the job, and a box says it
// waits. True when the report went out whole or waits in a queue. `client` names the print job and
// the suggested PDF file (by number, never by name).
bool PrintReport(const ui::Services& services, QWidget* parent, const Installation& install,
                 int client);

// A multi-client print run: each client's report is written and kept as a numbered copy (temp1,
// temp2, … in a private folder that goes when the run ends), and only then are the copies
// printed one by one. `clients` are slots of `table`; `onClient(n, client)` runs before client
// number n of the run is scored. A failure is shown in one box and ends the run, offering the
// reports not printed as a PDF when the queue refused; reports that wait in a paused queue are
// told of once, at the end. Each report carries the one-page summary when `onePageSummary` is
// set. Which client is current is left to the caller. True when every report was printed or
// waits in a queue.
bool PrintClientReports(const ui::Services& services, QWidget* parent, const Installation& install,
                        const ClientTable& table, const std::vector<int>& clients,
                        bool onePageSummary,
                        const std::function<void(int n, int client)>& onClient = {});

// Lays the report out on a printer that is already chosen (a real one or a PDF file): one page per
// form-feed piece, with a piece too long for the sheet running on to another. False, with the
// reason, when the printer refused the job. `pages` gets the number of sheets laid out.
bool PaintReport(QPrinter& printer, std::string_view reportBytes, QString* error,
                 int* pages = nullptr);

// Writes REPORT.PRN (or any report files, one after the other) as a PDF through the same layout
// as printing.
bool SaveReportAsPdf(const std::filesystem::path& reportFile, const QString& pdfFile,
                     QString* error);
bool SaveReportsAsPdf(const std::vector<std::filesystem::path>& reportFiles, const QString& pdfFile,
                      QString* error);

// Save as PDF with the person: asks where (services.pdfFileName, or a save dialog shown through
// services.ShowModal, suggesting `fileName` in the documents folder), writes the reports there as
// one PDF and says how it went in a box. False when cancelled or failed.
bool SaveReportsAsPdfAsking(const ui::Services& services, QWidget* parent,
                            const std::vector<std::filesystem::path>& reportFiles,
                            const QString& fileName);

// Monospaced, as the report's columns need; Courier-metric so a line keeps its width.
QFont ReportFont(qreal points);

}  // namespace vlt
