#pragma once
// The response grid as a screen reader meets it: each row's label cell carries the row's name
// ("Item 4, True"), and the accessible focus follows the highlighted row.
#include <QString>

class QTableWidget;

namespace vlt {

// Names the row (1-based) by its label cell.
void NameGridRow(QTableWidget* grid, int row, const QString& name);
// Moves the accessible focus to the row's label cell, which says the row's name.
void FocusGridRow(QTableWidget* grid, int row);
// Says the row's name again: its answer changed while the reader is on it.
void AnnounceGridRow(QTableWidget* grid, int row);

}  // namespace vlt
