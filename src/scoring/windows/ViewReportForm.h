#pragma once
// frmViewReport: the current client's report on screen, rescored each time the window becomes
// active, with printing and saving as PDF.
#include <QString>
#include <functional>

#include "shell/windows/FormConventions.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace vlt {

class ViewReportForm : public ui::Form {
  Q_OBJECT
 public:
  explicit ViewReportForm(QWidget* parent);

  void MOUSEWAIT();
  void MOUSEDEFAULT();

  QGroupBox* fraAll;
  QPlainTextEdit* Text1;
  QPushButton* cmdPrintReport;
  QPushButton* cmdSavePdf;
  QPushButton* cmdCancel;

 protected:
  void FormActivate() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SaveAsPdf();
  bool failed_ = false;
};

// Shows the viewer modally for State().clients.CurrentClient.
void ShowViewReport(QWidget* parent);

}  // namespace vlt
