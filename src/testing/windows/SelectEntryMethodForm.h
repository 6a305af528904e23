#pragma once
// frmSelectEntryMethod: how a new client's answers reach the program, on the screen or from a
// paper answer sheet; both ways start with the client information form.
#include "shell/windows/FormConventions.h"

class QGroupBox;

namespace vlt {

struct Session;

class SelectEntryMethodForm : public ui::Form {
  Q_OBJECT
 public:
  SelectEntryMethodForm(Session& session, QWidget* parent = nullptr);

 protected:
  void MenuChoiceClick(int index) override;
  void FormActivate() override;

 public slots:
  void reject() override;

 private:
  void OnScreenPresentation();
  void AnswerSheet();
  void ShowEmptyFrame();
  bool RoomForNewClient();
  void Finish();

  Session& session_;
  QGroupBox* fraEntryMethod = nullptr;
  QGroupBox* fraEmpty = nullptr;
  bool busy_ = false;
};

}  // namespace vlt
