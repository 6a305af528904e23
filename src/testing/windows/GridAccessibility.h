#pragma once
// The response grid as a screen reader meets it: each row's label cell carries the row's name
// ("Item 4, True"), and the accessible focus follows the highlighted row of the grid with the
// keyboard.
#include <QObject>
#include <QPointer>
#include <QString>

class QTableWidget;

namespace vlt {

// Names the row (1-based) by its label cell.
void NameGridRow(QTableWidget* grid, int row, const QString& name);
// Says the row's name again at once: its answer changed while the reader is on it.
void AnnounceGridRow(QTableWidget* grid, int row);

// Keeps the accessible focus on the row the cursor is on. The row is said once the event that
// moved the cursor is done, so it comes after the grid's own focus change; it is said again
// whenever a grid gets the keyboard back (Tab, a move into the next grid, the window
// reactivated).
class GridFocusFollower : public QObject {
 public:
  explicit GridFocusFollower(QObject* parent) : QObject(parent) {}
  void Watch(QTableWidget* grid);
  // The cursor is on `row` of `grid`, the grid with the keyboard.
  void Follow(QTableWidget* grid, int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Queue();
  void Say();

  QPointer<QTableWidget> grid_;
  int row_ = 0;
  QPointer<QTableWidget> spokenGrid_;
  int spokenRow_ = 0;
  bool queued_ = false;
};

}  // namespace vlt
