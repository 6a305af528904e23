#pragma once
// frmNewEntry, "Edit Client Responses": the response grid an operator types a paper answer
// sheet into, one grid per answer format, one digit per item.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

class NewEntryForm : public ui::Form {
  Q_OBJECT
 public:
  // What the answers are handed to, to be written: true once written, false when the person gave up
  // (the window then stays open with the answers). `boxParent` is the window, for the boxes the
  // write shows.
  using HandAnswers = std::function<bool(QWidget* boxParent, const std::string& responses)>;

  // `name`: the client's, shown above the grids. `items`: the rows of the "English" question table
  // in table order. `responses`: the answers the grids start with. `save`: what Save hands the
  // answers to. `check`: what the hidden check button hands them to without closing the window
  // (none for a client being added, who is only ever written whole, by Save). `progress`: where
  // each typed answer is kept on the data disk until Save or Cancel; a sheet it holds typing
  // for goes on after the last answer kept.
  NewEntryForm(const ui::Services& services, QWidget* parent, const QString& name,
               std::vector<GridItem> items, const std::string& responses, HandAnswers save,
               HandAnswers check = {}, ProgressKeeper* progress = nullptr);
  ~NewEntryForm() override;

  // The menu buttons, cmdMenuChoice(0) to (2); Check stays hidden.
  enum class Choice { Save = 0, Cancel = 1, Check = 2 };

  // Builds the grids from the items and the client's answers; runs once, when the window
  // first becomes active.
  void BuildGrids();
  bool Built() const { return built_; }
  const ResponseGrid* Logic() const { return logic_.get(); }
  // The answers as the grids hold them.
  std::string Responses() const { return logic_->Responses(); }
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

  HandAnswers save_;
  HandAnswers check_;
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
