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

struct Session;

class ViewReportForm : public ui::Form {
  Q_OBJECT
 public:
  // The report of the session's CurrentClient, with the one-page summary when asked for.
  ViewReportForm(const ui::Services& services, const Session& session, QWidget* parent,
                 bool onePageSummary);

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
  const Session& session_;
  bool onePageSummary_ = false;
  bool failed_ = false;
};

// Shows the viewer modally for the session's CurrentClient.
void ShowViewReport(const ui::Services& services, QWidget* parent, const Session& session,
                    bool onePageSummary);

}  // namespace vlt
