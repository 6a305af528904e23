#include "testing/windows/GridAccessibility.h"

#include <QTableWidget>

#include "shell/windows/Accessibility.h"

namespace vlt {

void NameGridRow(QTableWidget* grid, int row, const QString& name) {
  QTableWidgetItem* label = grid->item(row - 1, 0);
  if (label && label->data(Qt::AccessibleTextRole).toString() != name)
    label->setData(Qt::AccessibleTextRole, name);
}

void FocusGridRow(QTableWidget* grid, int row) {
  ui::FocusItem(grid, grid->model()->index(row - 1, 0));
}

void AnnounceGridRow(QTableWidget* grid, int row) {
  ui::AnnounceItemName(grid, grid->model()->index(row - 1, 0));
}

}  // namespace vlt
