/*
 * Holds the answers and cursor behind the response grid. The constructor groups items into one
 * grid per answer format, in the order each format first appears. The query methods turn a grid
 * and a 1-based row into an item and its answer. Type stores a digit and then shares MoveOn with
 * Down, which steps one row down or hands the focus to the next grid. Up does the same backwards.
 * Each move returns an Outcome telling the window whether to beep and which grid must take the
 * focus.
 */
#include "testing/ResponseGrid.h"

#include <algorithm>

#include "clients/ClientRecord.h"

namespace vlt {

// '0' always passes, so it can clear an answer; other digits must not exceed the format's
// MaxDigit, e.g. a YesNo grid (max 2) rejects '3'.
bool GridAcceptsDigit(AnswerFormat format, char ch) {
  return ch >= '0' && ch <= '9' && ch - '0' <= MaxDigit(format);
}

// With 17 visible rows and 40 rows: row 30 gives 30+16=46>40, so the top is 23; row 10 gives top
// 9; in a 10-row grid row 3 gives -7, raised to 1 by the max.
int ScrollTopRow(int row, int rowsWithHeader) {
  int top;
  if (row + (kGridVisibleRows - 1) > rowsWithHeader)
    top = rowsWithHeader - kGridVisibleRows;
  else if (row == 1)
    top = 1;
  else
    top = row - 1;
  return std::max(top, 1);
}

ResponseGrid::ResponseGrid(const std::vector<GridItem>& items, std::string_view responses)
    : answers_(responses.substr(0, kItemCount)) {
  // A short response string is padded with '0' (no answer), so every item from 1 to kItemCount has
  // a character.
  answers_.resize(kItemCount, '0');
  for (const auto& item : items) {
    auto grid = std::find_if(grids_.begin(), grids_.end(),
                             [&](const Grid& g) { return g.format == item.format; });
    if (grid == grids_.end()) {
      grids_.push_back(Grid{item.format, {}, 1});
      grid = grids_.end() - 1;
    }
    grid->items.push_back(item.id);
  }
}

int ResponseGrid::RowCount(int grid) const {
  return grid >= 0 && grid < GridCount() ? static_cast<int>(grids_[grid].items.size()) : 0;
}

bool ResponseGrid::ValidRow(int grid, int row) const { return row >= 1 && row <= RowCount(grid); }

int ResponseGrid::ItemAt(int grid, int row) const {
  return ValidRow(grid, row) ? grids_[grid].items[row - 1] : 0;
}

char ResponseGrid::AnswerOf(int item) const {
  return item >= 1 && item <= kItemCount ? answers_[item - 1] : '0';
}

// An invalid row yields item 0 and answer '0', so no mark; a '4' in a TrueFalse grid (max 2) also
// gives column 0.
int ResponseGrid::MarkColumn(int grid, int row) const {
  const char a = AnswerOf(ItemAt(grid, row));
  if (a < '1' || a > '9') return 0;
  const int column = a - '0';
  return column <= MaxDigit(grids_[grid].format) ? column : 0;
}

int ResponseGrid::HighlightedRow(int grid) const {
  return grid == focused_ && ValidRow(grid, grids_[grid].currentRow) ? grids_[grid].currentRow : 0;
}

bool ResponseGrid::OnAnsweredLastItem(int grid, int row) const {
  return IsLastGrid(grid) && row >= 1 && row == RowCount(grid) && MarkColumn(grid, row) > 0;
}

ResponseGrid::Place ResponseGrid::PlaceOf(int item) const {
  for (int g = 0; g < GridCount(); ++g) {
    const std::vector<int>& rows = grids_[g].items;
    const auto at = std::find(rows.begin(), rows.end(), item);
    if (at != rows.end()) return {g, static_cast<int>(at - rows.begin()) + 1};
  }
  return {};
}

void ResponseGrid::Enter(int grid) {
  if (grid < 0 || grid >= GridCount()) return;
  focused_ = grid;
}

void ResponseGrid::Leave(int grid) {
  if (focused_ == grid) focused_ = -1;
}

void ResponseGrid::Select(int grid, int row) {
  if (!ValidRow(grid, row)) return;
  focused_ = grid;
  grids_[grid].currentRow = row;
}

// changedItem is still set when MoveOn beeps at the very last row, because the digit was stored
// before the move.
ResponseGrid::Outcome ResponseGrid::Type(int grid, char ch) {
  if (grid < 0 || grid >= GridCount() || !GridAcceptsDigit(grids_[grid].format, ch))
    return {true, -1, 0};
  focused_ = grid;
  const int item = ItemAt(grid, grids_[grid].currentRow);
  if (item >= 1 && item <= kItemCount) answers_[item - 1] = ch;
  Outcome out = MoveOn(grid);
  out.changedItem = item;
  return out;
}

ResponseGrid::Outcome ResponseGrid::Down(int grid) {
  if (grid < 0 || grid >= GridCount()) return {};
  focused_ = grid;
  return MoveOn(grid);
}

ResponseGrid::Outcome ResponseGrid::MoveOn(int grid) {
  Grid& g = grids_[grid];
  // The next grid always restarts at row 1, not at its remembered row.
  if (g.currentRow >= RowCount(grid)) {
    if (IsLastGrid(grid)) return {true, -1, 0};  // past the very last item: stay
    const int next = grid + 1;
    grids_[next].currentRow = 1;
    focused_ = next;
    current_ = next;
    return {false, next, 0};
  }
  ++g.currentRow;
  return {};
}

ResponseGrid::Outcome ResponseGrid::Up(int grid) {
  if (grid < 0 || grid >= GridCount()) return {};
  focused_ = grid;
  Grid& g = grids_[grid];
  if (g.currentRow > 1) {
    --g.currentRow;
    return {};
  }
  if (grid == 0) return {true, -1, 0};
  const int previous = grid - 1;
  // Going back lands on the previous grid's last row, not its remembered one.
  grids_[previous].currentRow = std::max(RowCount(previous), 1);
  focused_ = previous;
  current_ = previous;
  return {false, previous, 0};
}

}  // namespace vlt
