#pragma once
// The response grid's answers, rows and cursor, without the widgets: one grid per answer
// format in the order the formats first appear, one row per item, the operator's digits and the
// automatic moving on. The window feeds it the keys and focus changes and paints what it says.
#include <string>
#include <string_view>
#include <vector>

#include "testing/TestLayout.h"

namespace vlt {

// One row of the question table as the grid needs it.
struct GridItem {
  int id = 0;
  AnswerFormat format = AnswerFormat::TrueFalse;
};

class ResponseGrid {
 public:
  struct Grid {
    AnswerFormat format = AnswerFormat::TrueFalse;
    std::vector<int> items;  // item numbers, row 1 first
    int currentRow = 1;      // the row highlighted while the grid has the focus
  };

  // What the window must do after an event besides repainting.
  struct Outcome {
    bool beep = false;
    int focusGrid = -1;   // the grid that must take the keyboard focus, or -1
    int changedItem = 0;  // the item whose answer was typed, or 0
  };

  // Lays the items out in table order; `responses` gives the answers (character i = item i).
  ResponseGrid(const std::vector<GridItem>& items, std::string_view responses);

  const std::vector<Grid>& Grids() const { return grids_; }
  int GridCount() const { return static_cast<int>(grids_.size()); }
  int RowCount(int grid) const;
  int ItemAt(int grid, int row) const;

  // The answer character of an item ("0" for none) and the column (1..5) its mark sits in,
  // 0 when it has no mark in its grid.
  char AnswerOf(int item) const;
  int MarkColumn(int grid, int row) const;
  // The 153-character response string: the answers as edited.
  std::string Responses() const { return answers_; }

  // The grid holding the keyboard, -1 when a button has it.
  int FocusedGrid() const { return focused_; }
  // The grid the keyboard moves last put the cursor in.
  int CurrentGrid() const { return current_; }
  // The cyan row of a grid: its current row while it has the focus, else 0.
  int HighlightedRow(int grid) const;
  bool IsLastGrid(int grid) const { return grid == GridCount() - 1; }
  // The row is the last item of the test, and that item has an answer.
  bool OnAnsweredLastItem(int grid, int row) const;
  // Where an item sits: its grid (-1 when no grid holds it) and row.
  struct Place {
    int grid = -1;
    int row = 0;
  };
  Place PlaceOf(int item) const;

  // The grid got the focus (Tab, a click, a move): its current row lights up.
  void Enter(int grid);
  // The grid lost the focus: it keeps its current row, unlit.
  void Leave(int grid);
  // A click on a row, or the grid's own jumps (Page Up/Down, Home, End).
  void Select(int grid, int row);
  // A typed character: a digit the grid's format allows is stored and the cursor moves on;
  // anything else beeps.
  Outcome Type(int grid, char ch);
  Outcome Down(int grid);
  Outcome Up(int grid);

 private:
  // Moving on after a digit or Down: one row down, into the next grid after a grid's last
  // row, a beep after the very last one.
  Outcome MoveOn(int grid);
  bool ValidRow(int grid, int row) const;

  std::vector<Grid> grids_;
  std::string answers_;
  int focused_ = -1;
  int current_ = 0;
};

// Whether a grid of the format takes the digit.
bool GridAcceptsDigit(AnswerFormat format, char ch);

// Rows a grid shows at once below its header.
inline constexpr int kGridVisibleRows = 17;

// The top row after `row` was highlighted while out of sight, in a grid of `rowsWithHeader`
// rows: the last full page near the end, row 1 for row 1, otherwise the row above it.
int ScrollTopRow(int row, int rowsWithHeader);

}  // namespace vlt
