#pragma once
// frmViewReport: a client's report on screen, rescored each time the window becomes active, with
// printing and saving as PDF.
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/windows/FormConventions.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace vlt {

struct ClientTable;
struct Installation;
struct Session;

// What the viewer shows and what its buttons act on.
struct ReportView {
  int client = 0;                    // names the print job and the suggested PDF file
  std::filesystem::path reportFile;  // REPORT.PRN, which printing and the PDF take
  // Scores the client, writes reportFile and returns its bytes; throws ReportError or PrintError.
  std::function<std::string()> write;
  // Prints reportFile, saying in boxes over `boxParent` how it went.
  std::function<void(QWidget* boxParent)> print;
};

class ViewReportForm : public ui::Form {
  Q_OBJECT
 public:
  ViewReportForm(const ui::Services& services, ReportView view, QWidget* parent);

  QGroupBox* reportFrame;
  QPlainTextEdit* reportText;
  QPushButton* printButton;
  QPushButton* savePdfButton;
  QPushButton* closeButton;

 protected:
  void FormActivate() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SaveAsPdf();
  ReportView view_;
  bool failed_ = false;
};

// Shows the viewer modally for client `client` of `table`, which must outlive the window.
void ShowViewReport(const ui::Services& services, QWidget* parent, const Installation& install,
                    const ClientTable& table, int client, bool onePageSummary);
// The same for the session's CurrentClient.
void ShowViewReport(const ui::Services& services, QWidget* parent, const Session& session,
                    bool onePageSummary);

}  // namespace vlt
