#pragma once
// One grid of the response grid as a table: the item label, then one cell per digit the grid's
// format takes, the answer's cell marked "X". Colours and the rows' accessible names come from
// the grid's state, so a view only has to be told which rows changed.
#include <QAbstractTableModel>

#include "testing/ResponseGrid.h"

namespace vlt {

class ResponseGridModel : public QAbstractTableModel {
 public:
  // Shows grid `index` of `logic`, which must outlive the model.
  ResponseGridModel(const ResponseGrid& logic, int index, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  int GridIndex() const { return index_; }
  // The answer on `row` (1-based) changed.
  void RowChanged(int row);
  // The highlighted row may have moved: the row that lost it and the one that got it change.
  void HighlightMoved();
  // The label cell of `row` (1-based), where a screen reader hears the row.
  QModelIndex LabelOf(int row) const { return index(row - 1, 0); }

 private:
  const ResponseGrid& logic_;
  int index_;
  int lit_ = 0;  // the row last shown highlighted, 0 for none
};

}  // namespace vlt
