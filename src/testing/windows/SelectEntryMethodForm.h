#pragma once
// frmSelectEntryMethod: how a new client's answers reach the program, on the screen or from a
// paper answer sheet. The window stays behind while the client is added the way chosen, by the
// add it is given; it holds no client itself.
#include <QString>
#include <functional>

#include "shell/windows/FormConventions.h"
#include "shell/windows/Outcome.h"
#include "testing/TestProgress.h"

class QGroupBox;

namespace vlt {

class SelectEntryMethodForm : public ui::Form {
  Q_OBJECT
 public:
  // Shows a help text on the window behind what the add opens.
  using HelpLine = std::function<void(const QString&)>;
  // Adds a new client whose answers come `method`'s way, over `parent` (this window): true once
  // the client was committed. Every other end leaves no client behind.
  using AddClient =
      std::function<bool(EntryMethod method, QWidget* parent, const HelpLine& helpLine)>;

  SelectEntryMethodForm(const ui::Services& services, AddClient addClient,
                        QWidget* parent = nullptr);

 protected:
  void FormActivate() override;

  // Closing the window is the Cancel choice; while a choice runs, it ends the window itself.
  void CancelRequested() override;

 private:
  // Runs a choice once; the window ends Completed when it committed a new client.
  void Choose(const std::function<bool()>& action);
  // Hands the new client to the add, `method`'s way; true once it was committed.
  bool AddClientBy(EntryMethod method);
  void ShowEmptyFrame();

  AddClient addClient_;
  QGroupBox* methodFrame = nullptr;
  QGroupBox* emptyFrame = nullptr;
  bool busy_ = false;  // a choice is running
};

}  // namespace vlt
