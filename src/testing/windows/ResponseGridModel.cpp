/*
 * Presents one grid of a ResponseGrid to a Qt table view. The rows come from the grid's row count,
 * and the columns are a label column plus one column for each digit up to the format's MaxDigit.
 * Model rows are 0-based while the grid's rows are 1-based, so each lookup adds one. The model
 * caches only the highlighted row, so HighlightMoved can repaint just the row that lost the
 * highlight and the row that gained it, and RowChanged repaints a single answer row.
 */
#include "testing/windows/ResponseGridModel.h"

#include <QBrush>

#include "shell/windows/FormConventions.h"
#include "testing/GridAnnouncements.h"

namespace vlt {

ResponseGridModel::ResponseGridModel(const ResponseGrid& logic, int index, QObject* parent)
    : QAbstractTableModel(parent), logic_(logic), index_(index) {
  // Seeds the cache so the first HighlightMoved compares against the real starting row, not 0.
  lit_ = logic_.HighlightedRow(index_);
}

int ResponseGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : logic_.RowCount(index_);
}

int ResponseGridModel::columnCount(const QModelIndex& parent) const {
  // An index outside the grids gives an empty table instead of reading past Grids().
  if (parent.isValid() || index_ < 0 || index_ >= logic_.GridCount()) return 0;
  // Column 0 is the label, so a format whose MaxDigit is 4 gives five columns: the label, then
  // digits 1 to 4.
  return MaxDigit(logic_.Grids()[index_].format) + 1;
}

QVariant ResponseGridModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  // Qt rows start at 0, the grid's rows at 1, so model row 0 is grid row 1.
  const int row = index.row() + 1;
  const int column = index.column();
  if (column == 0) {
    switch (role) {
      case Qt::DisplayRole:
        return QStringLiteral("%1.").arg(logic_.ItemAt(index_, row));
      case Qt::AccessibleTextRole:
        return QString::fromStdString(HeardRowName(logic_, index_, row));
      case Qt::BackgroundRole:
        return QBrush(ui::kWhite);
      case Qt::ForegroundRole:
        return QBrush(ui::kNavy);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
      default:
        return {};
    }
  }
  // The highlight wins over the mark for the background, so a marked cell on the lit row is cyan,
  // with black text.
  const bool lit = logic_.HighlightedRow(index_) == row;
  const bool marked = logic_.MarkColumn(index_, row) == column;
  switch (role) {
    case Qt::DisplayRole:
      return marked ? QStringLiteral("X") : QString();
    case Qt::BackgroundRole:
      return QBrush(lit ? ui::kCyan : marked ? ui::kGreen : ui::kWhite);
    case Qt::ForegroundRole:
      return QBrush(lit || marked ? ui::kBlack : ui::kNavy);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
      return {};
  }
}

QVariant ResponseGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Column 0 is headed "Num" and each digit column by its own index, so the header matches the
  // digit a mark stands for.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < columnCount())
    return section == 0 ? QStringLiteral("Num") : QString::number(section);
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResponseGridModel::flags(const QModelIndex& index) const {
  // Shown and focusable by the reader, never selected or edited: the cyan row is the cursor.
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void ResponseGridModel::RowChanged(int row) {
  // Rows outside 1 to rowCount are ignored, including 0, which means no highlight.
  if (row < 1 || row > rowCount()) return;
  emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

void ResponseGridModel::HighlightMoved() {
  const int now = logic_.HighlightedRow(index_);
  // If the highlight has not moved, nothing is repainted.
  if (now == lit_) return;
  const int before = lit_;
  lit_ = now;
  // Both the old and the new row repaint; either may be 0, and RowChanged then skips it.
  RowChanged(before);
  RowChanged(now);
}

}  // namespace vlt
