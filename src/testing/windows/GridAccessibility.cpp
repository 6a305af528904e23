#include "testing/windows/GridAccessibility.h"

#include <QEvent>
#include <QTableWidget>
#include <QTimer>

#include "shell/windows/Accessibility.h"

namespace vlt {

void NameGridRow(QTableWidget* grid, int row, const QString& name) {
  QTableWidgetItem* label = grid->item(row - 1, 0);
  if (label && label->data(Qt::AccessibleTextRole).toString() != name)
    label->setData(Qt::AccessibleTextRole, name);
}

void AnnounceGridRow(QTableWidget* grid, int row) {
  if (grid->hasFocus()) ui::AnnounceItemName(grid, grid->model()->index(row - 1, 0));
}

void GridFocusFollower::Watch(QTableWidget* grid) { grid->installEventFilter(this); }

void GridFocusFollower::Follow(QTableWidget* grid, int row) {
  grid_ = grid;
  row_ = row;
  Queue();
}

bool GridFocusFollower::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && watched == grid_) {
    spokenGrid_ = nullptr;  // the grid's own focus event comes first; the row follows it
    Queue();
  }
  return QObject::eventFilter(watched, e);
}

void GridFocusFollower::Queue() {
  if (queued_) return;
  queued_ = true;
  QTimer::singleShot(0, this, [this] {
    queued_ = false;
    Say();
  });
}

void GridFocusFollower::Say() {
  if (!grid_ || !grid_->hasFocus() || row_ < 1) return;
  if (spokenGrid_ == grid_ && spokenRow_ == row_) return;
  spokenGrid_ = grid_;
  spokenRow_ = row_;
  ui::FocusItem(grid_, grid_->model()->index(row_ - 1, 0));
}

}  // namespace vlt
