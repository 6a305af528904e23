/*
 * Draws a ResponseGridModel as a fixed-size table that cannot be edited, and turns the person's
 * input into signals instead of acting on it. The constructor takes ownership of the model and
 * gives every row and column a fixed size in twips. It also installs a delegate that paints each
 * cell from the model's colour and alignment roles. Focus changes raise Entered and Left only when
 * the person caused them. Mouse presses become RowClicked with a 1-based row, and every key goes
 * out through KeyPressed, so the view never moves a cursor or selection itself.
 */
#include "testing/windows/ResponseGridView.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "shell/windows/FormConventions.h"
#include "testing/windows/ResponseGridModel.h"

namespace vlt {
namespace {

constexpr int kLabelColumn = 425;
constexpr int kAnswerColumn = 200;
// The grey of a fixed row, used for the header and the corners.
const QColor kFixedGrey(212, 208, 200);

// Cells drawn the way a flex grid draws them: the cell's colour edge to edge and its text with
// a one-pixel margin, so "153." fits its 425-twip column; no focus rectangle, since the cyan
// row is the cursor.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    // A cell with no BackgroundRole value falls back to the palette's base colour, which the
    // constructor sets to white.
    painter->fillRect(option.rect, background.canConvert<QBrush>() ? background.value<QBrush>()
                                                                   : option.palette.base());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                    : option.palette.text().color());
    painter->setFont(option.font);
    const QVariant align = index.data(Qt::TextAlignmentRole);
    // The text is inset by one pixel on each side only; a cell with no alignment role is centred.
    painter->drawText(option.rect.adjusted(1, 0, -1, 0),
                      align.isValid() ? align.value<Qt::Alignment>() : Qt::AlignCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
};

// A message box or another program taking the window's focus is not entering or leaving the
// grid.
bool ByThePerson(const QFocusEvent* e) {
  // Focus that changes because a window was activated or a popup opened or closed is not reported.
  return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

}  // namespace

int GridWidthTwips(AnswerFormat format) {
  // A format whose highest digit is 2 is 1120 twips wide and one whose highest digit is 4 is 1550;
  // any other format takes 1750.
  switch (MaxDigit(format)) {
    case 2:
      return 1120;
    case 4:
      return 1550;
    default:
      return 1750;
  }
}

ResponseGridView::ResponseGridView(ResponseGridModel* model, AnswerFormat format, QWidget* parent)
    : QTableView(parent), model_(model) {
  // Reparenting makes the view own the model, so the model is deleted with the view.
  model_->setParent(this);
  setItemDelegate(new GridCellDelegate(this));
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  setLineWidth(1);
  // Editing, selection, tab navigation and auto-scroll are all switched off, because the window
  // handles every key and click itself.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  setAutoScroll(false);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  // A minimum of 1 keeps the style's minimum section size from raising the fixed kGridRowTwips row
  // height.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(ui::Twips(kGridRowTwips));
  QHeaderView* header = horizontalHeader();
  header->setMinimumSectionSize(1);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setFixedHeight(ui::Twips(kGridRowTwips));
  header->setHighlightSections(false);
  header->setSectionsClickable(false);
  header->setFont(small);
  QPalette p = palette();
  p.setColor(QPalette::Base, ui::kWhite);
  p.setColor(QPalette::Text, ui::kNavy);
  // The header and the corners in the grey of a fixed row, apart from the answer cells.
  p.setColor(QPalette::Window, kFixedGrey);
  p.setColor(QPalette::Button, kFixedGrey);
  p.setColor(QPalette::WindowText, ui::kBlack);
  p.setColor(QPalette::ButtonText, ui::kBlack);
  setPalette(p);

  // The model is set before the column widths because the header sections those widths apply to
  // exist only once the model supplies its columns.
  setModel(model_);
  setColumnWidth(0, ui::Twips(kLabelColumn));
  // Columns 1 to MaxDigit are the digit cells, matching the model's columnCount.
  for (int c = 1; c <= MaxDigit(format); ++c) setColumnWidth(c, ui::Twips(kAnswerColumn));
}

void ResponseGridView::ScrollToRow(int row) {
  if (row < 1) return;
  // rowAt(0) is -1 when no row is at the top of the viewport, and the row then counts as out of
  // sight.
  const int top = rowAt(0);
  const int y = rowViewportPosition(row - 1);
  const bool visible = top >= 0 && y >= 0 && y + rowHeight(row - 1) <= viewport()->height();
  if (visible) return;
  // ScrollTopRow gives a 1-based top row, and subtracting one turns it into the scroll bar's
  // value, which counts items because of ScrollPerItem.
  verticalScrollBar()->setValue(ScrollTopRow(row, model_->rowCount() + 1) - 1);
}

void ResponseGridView::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  if (ByThePerson(e)) emit Entered();
}

void ResponseGridView::focusOutEvent(QFocusEvent* e) {
  QTableView::focusOutEvent(e);
  if (ByThePerson(e)) emit Left();
}

void ResponseGridView::mousePressEvent(QMouseEvent* e) {
  // A press below the last row gives -1: the view still takes focus, but no click is reported.
  const int row = rowAt(e->position().toPoint().y());
  setFocus(Qt::MouseFocusReason);
  if (row >= 0) emit RowClicked(row + 1);
  // The base class is not called, so a click never changes the view's current index or scrolls it.
  e->accept();
}

// Moves, releases and double clicks are consumed so that the base view does nothing with them.
void ResponseGridView::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void ResponseGridView::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void ResponseGridView::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
// The base handler is skipped, so arrow keys never move the view itself; the receiver of
// KeyPressed decides what a key does.
void ResponseGridView::keyPressEvent(QKeyEvent* e) { emit KeyPressed(e); }

}  // namespace vlt
