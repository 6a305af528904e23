#pragma once
// frmNewEntry, "Edit Client Responses": the response grid an operator types a paper answer
// sheet into, one grid per answer format, one digit per item.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "clients/NewClient.h"
#include "shell/windows/FormConventions.h"
#include "testing/ResponseGrid.h"
#include "testing/windows/GridAccessibility.h"

class QGroupBox;
class QKeyEvent;
class QLabel;
class QTableView;

namespace vlt {

class ProgressKeeper;
class ResponseGridView;
struct Session;

class NewEntryForm : public ui::Form {
  Q_OBJECT
 public:
  // `items`: the rows of the "English" question table in table order. `newClient`: the client
  // being added, whose answers are typed and which Save commits; without one, the window works
  // on the stored client CurrentClient. `progress`: where each typed answer is kept on the data
  // disk until Save or Cancel; a stored client's corrections it holds are shown instead of the
  // stored answers.
  NewEntryForm(const ui::Services& services, Session& session, QWidget* parent,
               std::vector<GridItem> items, std::optional<NewClientDraft> newClient = std::nullopt,
               ProgressKeeper* progress = nullptr);
  ~NewEntryForm() override;

  // The menu buttons, cmdMenuChoice(0) to (2); Check stays hidden.
  enum class Choice { Save = 0, Cancel = 1, Check = 2 };

  // Builds the grids from the items and the client's answers; runs once, when the window
  // first becomes active.
  void BuildGrids();
  bool Built() const { return built_; }
  const ResponseGrid* Logic() const { return logic_.get(); }
  QTableView* Grid(int index) const;

  // What the grids report to the window.
  void GridEntered(int index);
  void GridLeft(int index);
  void GridClicked(int index, int row);
  void GridKey(int index, QKeyEvent* e);

 protected:
  void MenuChoiceFocused(int index) override;
  void FormActivate() override;
  // The close box is Cancel; Escape does nothing here.
  void CancelRequested() override { Cancel(); }

 private:
  void Save();
  void Cancel();
  void Check();
  void KeepAnswers(int item);
  ResponseGridView* MakeGrid(int index, AnswerFormat format, int leftTwips);
  // Shows whatever the last event changed and scrolls the focused grid's row into view.
  void Sync(const ResponseGrid::Outcome& outcome = {});

  Session& session_;
  std::optional<NewClientDraft> newClient_;
  ProgressKeeper* progress_ = nullptr;
  std::vector<GridItem> items_;
  std::unique_ptr<ResponseGrid> logic_;
  QLabel* clientName = nullptr;
  QGroupBox* gridsFrame = nullptr;
  std::vector<ResponseGridView*> grids;
  std::vector<QLabel*> sectionCaptions;
  int helpGrid_ = -1;                             // the grid whose help line is showing
  GridFocusFollower* accessibleFocus_ = nullptr;  // the screen reader's cursor
  bool built_ = false;
  bool building_ = false;
};

}  // namespace vlt
