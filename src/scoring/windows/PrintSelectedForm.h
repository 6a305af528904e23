#pragma once
// frmPrintSelected: a list of all clients to pick from; prints the picked clients' reports in
// one run.
#include <QStringList>
#include <functional>
#include <vector>

#include "shell/windows/FormConventions.h"

class QGroupBox;
class QListWidget;
class QPlainTextEdit;

namespace vlt {

struct ClientTable;
struct Installation;
struct Session;

class PrintSelectedForm : public ui::Form {
  Q_OBJECT
 public:
  // Prints the reports of `clients` (slots, in list order) as one run, with boxes over
  // `boxParent`; `onClient(n, client)` runs before the report of client number n is made.
  using PrintRun = std::function<void(QWidget* boxParent, const std::vector<int>& clients,
                                      const std::function<void(int n, int client)>& onClient)>;
  // `clientLines`: one line per stored client, the first for slot 1.
  PrintSelectedForm(const ui::Services& services, QStringList clientLines, PrintRun print,
                    QWidget* parent);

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

  QStringList clientLines_;
  PrintRun print_;
};

// The list's lines: the number, "-", and the name field as stored, for slots 1..ClientCount.
QStringList PrintSelectionLines(const ClientTable& table);

// Shows the print selection over the clients of `table` modally; the reports picked print with
// the one-page summary when `onePageSummary` is set. Returns the last client whose report a run
// went to print (0 when none did); which client is current is left to the caller.
int ShowPrintSelected(const ui::Services& services, QWidget* parent, const Installation& install,
                      const ClientTable& table, bool onePageSummary);
// The same over the session's clients.
int ShowPrintSelected(const ui::Services& services, QWidget* parent, const Session& session,
                      bool onePageSummary);

}  // namespace vlt
