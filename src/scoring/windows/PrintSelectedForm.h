#pragma once
// frmPrintSelected: a list of all clients to pick from; prints the picked clients' reports in
// one run.
#include "shell/windows/FormConventions.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;

namespace vlt {

class PrintSelectedForm : public ui::Form {
  Q_OBJECT
 public:
  explicit PrintSelectedForm(QWidget* parent);

  QGroupBox* fraAll;
  QPlainTextEdit* txtInstructions;
  QGroupBox* fraClient;
  QListWidget* lbNameDisplay;

 protected:
  void MenuChoiceClick(int index) override;
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillList();
  void UpdatePrintChoice();
  void PrintSelected();
};

// Shows the print selection modally.
void ShowPrintSelected(QWidget* parent);

}  // namespace vlt
