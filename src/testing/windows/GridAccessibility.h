#pragma once
// The response grid as a screen reader meets it: each row is heard on its label cell, whose
// name the grid's model gives ("Item 4, True"), and the accessible focus follows the highlighted
// row of the grid with the keyboard.
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemView;

namespace vlt {

// Says the row's name again at once: its answer changed while the reader is on it.
void AnnounceGridRow(QAbstractItemView* grid, int row);

// Keeps the accessible focus on the row the cursor is on. The row is said once the event that
// moved the cursor is done, so it comes after the grid's own focus change; it is said again
// whenever a grid gets the keyboard back (Tab, a move into the next grid, the window
// reactivated).
class GridFocusFollower : public QObject {
 public:
  explicit GridFocusFollower(QObject* parent) : QObject(parent) {}
  void Watch(QAbstractItemView* grid);
  // The cursor is on `row` of `grid`, the grid with the keyboard.
  void Follow(QAbstractItemView* grid, int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Queue();
  void Say();

  QPointer<QAbstractItemView> grid_;
  int row_ = 0;
  QPointer<QAbstractItemView> spokenGrid_;
  int spokenRow_ = 0;
  bool queued_ = false;
};

}  // namespace vlt
