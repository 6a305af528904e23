#pragma once
// frmSelectEntryMethod: how a new client's answers reach the program, on the screen or from a
// paper answer sheet; both ways start with the client information form. This window owns the
// client being added: it commits through the window that takes the answers, or is dropped here.
#include <QString>
#include <functional>
#include <optional>

#include "clients/NewClient.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Outcome.h"

class QGroupBox;

namespace vlt {

struct Session;

class ProgressKeeper;

class SelectEntryMethodForm : public ui::Form {
  Q_OBJECT
 public:
  SelectEntryMethodForm(const ui::Services& services, Session& session, QWidget* parent = nullptr);

 protected:
  void FormActivate() override;

  // Closing the window is the Cancel choice; while a choice runs, it ends the window itself.
  void CancelRequested() override;

 private:
  // Runs a choice once; the window ends Completed when it committed a new client.
  void Choose(const std::function<bool()>& action);
  // The client form, then the answers; every end that commits nothing drops the new client.
  // From the accepted client form on, the test is kept on the data disk as a test in progress.
  // True when the new client was committed.
  bool AddNewClient(int entryMethod);
  // Each takes the new client's answers and commits it; false when it was not committed.
  bool OnScreenPresentation(NewClientDraft draft, ProgressKeeper& progress);
  bool AnswerSheet(NewClientDraft draft, ProgressKeeper& progress);
  // The language of an on-screen test, once the supervisor has agreed to go on without sound
  // where there is none; nothing when the test must not begin (said in a box).
  std::optional<QString> ChooseTestLanguage();
  void ShowEmptyFrame();
  bool RoomForNewClient();

  Session& session_;
  QGroupBox* methodFrame = nullptr;
  QGroupBox* emptyFrame = nullptr;
  bool busy_ = false;  // a choice is running
};

}  // namespace vlt
