#include "testing/windows/GridAccessibility.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>

#include "shell/windows/Accessibility.h"
#include "shell/windows/Announcement.h"

namespace vlt {

void AnnounceGridRow(QAbstractItemView* grid, int row) {
  if (!grid->hasFocus()) return;
  const QModelIndex cell = grid->model()->index(row - 1, 0);
  ui::AnnounceItemName(grid, cell);
  // Readers ignore a table cell's new name, so the row is also said aloud as it reads now: the
  // answer, and on the last item how the answer sheet stands.
  ui::Announce(grid, cell.data(Qt::AccessibleTextRole).toString());
}

void GridFocusFollower::Watch(QAbstractItemView* grid) { grid->installEventFilter(this); }

void GridFocusFollower::Follow(QAbstractItemView* grid, int row) {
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
