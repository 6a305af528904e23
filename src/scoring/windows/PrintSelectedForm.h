#pragma once
// frmPrintSelected: a list of all clients to pick from; prints the picked clients' reports in
// one run.
#include "shell/windows/FormConventions.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;

namespace vlt {

struct Session;

class PrintSelectedForm : public ui::Form {
  Q_OBJECT
 public:
  // Prints with the one-page summary when `onePageSummary` is set.
  PrintSelectedForm(const ui::Services& services, Session& session, QWidget* parent,
                    bool onePageSummary);

  QGroupBox* selectionFrame;
  QPlainTextEdit* instructions;
  QGroupBox* clientListFrame;
  QListWidget* clientList;

  // The menu buttons, cmdMenuChoice(0) to (2).
  enum class Choice { Print = 0, SelectAll = 1, Return = 2 };

 protected:
  void FormActivate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillList();
  void UpdatePrintChoice();
  void SayCurrentState();
  void PrintSelected();

  Session& session_;
  bool onePageSummary_ = false;
};

// Shows the print selection modally.
void ShowPrintSelected(const ui::Services& services, QWidget* parent, Session& session,
                       bool onePageSummary);

}  // namespace vlt
