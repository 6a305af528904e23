/*
 * Tests ResponseGrid, the keyboard logic of the answer grids. Items are split into one grid per
 * answer format, in the order the formats first appear, with 1-based rows, and answers live in one
 * character per item with '0' for none. Type, Down, Up, Enter, Leave and Select move the
 * highlighted row and the focus between grids. Each returns an Outcome whose beep flags a refused
 * or blocked key, whose focusGrid is -1 when focus stays, and whose changedItem is 0 when no
 * answer changed. ScrollTopRow, PlaceOf and OnAnsweredLastItem are checked as plain lookups.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/ResponseGrid.h"

namespace vlt {
namespace {

// This test's layout: 102 True/False items, 40 frequency ratings, 11 interview items.
std::vector<GridItem> TestItems() {
  // 153 items: 1 to 102 True/False, 103 to 142 Frequency4, 143 to 153 OneToFour, giving three
  // grids.
  std::vector<GridItem> items;
  for (int i = 1; i <= 153; ++i)
    items.push_back({i, i <= 102   ? AnswerFormat::TrueFalse
                        : i <= 142 ? AnswerFormat::Frequency4
                                   : AnswerFormat::OneToFour});
  return items;
}

// One '0' per item; an item's character sits at index item − 1.
const std::string kBlank(153, '0');

TEST(ResponseGrid, OneGridPerFormatInTableOrder) {
  ResponseGrid grid(TestItems(), kBlank);
  ASSERT_EQ(grid.GridCount(), 3);
  EXPECT_EQ(grid.Grids()[0].format, AnswerFormat::TrueFalse);
  EXPECT_EQ(grid.Grids()[1].format, AnswerFormat::Frequency4);
  EXPECT_EQ(grid.Grids()[2].format, AnswerFormat::OneToFour);
  EXPECT_EQ(grid.RowCount(0), 102);
  EXPECT_EQ(grid.RowCount(1), 40);
  EXPECT_EQ(grid.RowCount(2), 11);
  // ItemAt takes a grid and a 1-based row: grid 1's row 1 is item 103, the first item after the
  // 102 True/False ones.
  EXPECT_EQ(grid.ItemAt(1, 1), 103);
  EXPECT_EQ(grid.ItemAt(2, 11), 153);
}

TEST(ResponseGrid, InterleavedFormatsGoToTheGridOfTheirFormat) {
  const std::vector<GridItem> items = {{1, AnswerFormat::YesNo},
                                       {2, AnswerFormat::Frequency5},
                                       {3, AnswerFormat::YesNo},
                                       {4, AnswerFormat::TrueFalse5},
                                       {5, AnswerFormat::Frequency5}};
  // Formats first appear as YesNo (item 1), Frequency5 (item 2), TrueFalse5 (item 4), and that is
  // the grids' order.
  ResponseGrid grid(items, kBlank);
  ASSERT_EQ(grid.GridCount(), 3);
  EXPECT_EQ(grid.Grids()[0].items, (std::vector<int>{1, 3}));
  EXPECT_EQ(grid.Grids()[1].items, (std::vector<int>{2, 5}));
  EXPECT_EQ(grid.Grids()[2].items, (std::vector<int>{4}));
}

TEST(ResponseGrid, MarksFollowTheStoredAnswers) {
  std::string responses = kBlank;
  responses[0] = '2';    // item 1, column 2
  responses[102] = '4';  // item 103
  responses[5] = '5';    // item 6: no column 5 in a True/False grid
  responses[6] = ' ';    // item 7: not a digit
  // '5' has no column in a True/False grid and ' ' is no digit, so both show no mark; the string
  // itself is kept unchanged.
  ResponseGrid grid(TestItems(), responses);
  EXPECT_EQ(grid.MarkColumn(0, 1), 2);
  EXPECT_EQ(grid.MarkColumn(1, 1), 4);
  EXPECT_EQ(grid.MarkColumn(0, 2), 0);
  EXPECT_EQ(grid.MarkColumn(0, 6), 0);
  EXPECT_EQ(grid.MarkColumn(0, 7), 0);
  // What cannot be shown is still kept as it was.
  EXPECT_EQ(grid.Responses(), responses);
}

TEST(ResponseGrid, AWholeSheetTypedWithDigitsAlone) {
  ResponseGrid grid(TestItems(), kBlank);
  grid.Enter(0);
  std::string sheet;
  // Item i gets i % 3 in the True/False grid (0 to 2) and i % 5 elsewhere (0 to 4), so every digit
  // is accepted. Example: item 103 gets 3.
  for (int i = 1; i <= 153; ++i) sheet += static_cast<char>('0' + (i <= 102 ? i % 3 : i % 5));
  int focused = 0, beeps = 0;
  for (int i = 0; i < 153; ++i) {
    const auto out = grid.Type(focused, sheet[i]);
    beeps += out.beep;
    // A focusGrid of 0 or more means typing moved on to another grid, whose index is used for the
    // next key.
    if (out.focusGrid >= 0) focused = out.focusGrid;
  }
  EXPECT_EQ(grid.Responses(), sheet);
  EXPECT_EQ(beeps, 1);  // only the digit on item 153
  EXPECT_EQ(focused, 2);
  EXPECT_EQ(grid.HighlightedRow(2), 11);
}

TEST(ResponseGrid, DigitsAllowedByFormat) {
  const struct {
    AnswerFormat format;
    std::string taken, refused;
  } cases[] = {
      {AnswerFormat::TrueFalse, "012", "3459a -"},  {AnswerFormat::YesNo, "012", "345"},
      {AnswerFormat::OneToFour, "01234", "59x"},    {AnswerFormat::Frequency4, "01234", "5"},
      {AnswerFormat::TrueFalse5, "012345", "6789"}, {AnswerFormat::Frequency5, "012345", "6\r"},
  };
  for (const auto& c : cases) {
    for (char ch : c.taken) EXPECT_TRUE(GridAcceptsDigit(c.format, ch)) << int(c.format) << ch;
    for (char ch : c.refused) EXPECT_FALSE(GridAcceptsDigit(c.format, ch)) << int(c.format) << ch;
  }
}

TEST(ResponseGrid, ARefusedKeyBeepsAndChangesNothing) {
  ResponseGrid grid(TestItems(), kBlank);
  // Entering a grid that has never held the cursor highlights row 1.
  grid.Enter(0);
  const auto out = grid.Type(0, '3');
  EXPECT_TRUE(out.beep);
  EXPECT_EQ(out.changedItem, 0);
  EXPECT_EQ(grid.HighlightedRow(0), 1);
  EXPECT_EQ(grid.Responses(), kBlank);
  EXPECT_TRUE(grid.Type(0, 'x').beep);
  EXPECT_EQ(grid.Responses(), kBlank);
}

TEST(ResponseGrid, DigitOnAGridsLastRowMovesToTheNextGrid) {
  ResponseGrid grid(TestItems(), kBlank);
  // Row 102 is the first grid's last row.
  grid.Select(0, 102);
  const auto out = grid.Type(0, '1');
  EXPECT_FALSE(out.beep);
  EXPECT_EQ(out.focusGrid, 1);
  EXPECT_EQ(out.changedItem, 102);
  EXPECT_EQ(grid.AnswerOf(102), '1');
  EXPECT_EQ(grid.FocusedGrid(), 1);
  EXPECT_EQ(grid.CurrentGrid(), 1);
  EXPECT_EQ(grid.HighlightedRow(1), 1);
  // The grid left shows no highlight (row 0) but keeps its current row, so entering it again
  // returns there.
  EXPECT_EQ(grid.HighlightedRow(0), 0);
  // The grid left keeps its last row as its current row.
  EXPECT_EQ(grid.Grids()[0].currentRow, 102);
}

TEST(ResponseGrid, ThreeMarksColumnThreeInTheSecondGridAndZeroClears) {
  ResponseGrid grid(TestItems(), kBlank);
  // Grid 1's row 5 is item 107; typing moves the cursor to row 6, and Up brings it back.
  grid.Select(1, 5);
  EXPECT_FALSE(grid.Type(1, '3').beep);
  EXPECT_EQ(grid.MarkColumn(1, 5), 3);
  EXPECT_EQ(grid.HighlightedRow(1), 6);
  grid.Up(1);
  EXPECT_FALSE(grid.Type(1, '0').beep);
  EXPECT_EQ(grid.MarkColumn(1, 5), 0);
  // Typing '0' stores '0', so the string is blank again.
  EXPECT_EQ(grid.Responses(), kBlank);
}

TEST(ResponseGrid, DigitOnTheVeryLastItemStoresStaysAndBeeps) {
  ResponseGrid grid(TestItems(), kBlank);
  grid.Select(2, 11);
  // On the test's last item the answer is stored, the cursor cannot move on, so the key beeps and
  // focusGrid stays -1.
  const auto out = grid.Type(2, '4');
  EXPECT_TRUE(out.beep);
  EXPECT_EQ(out.focusGrid, -1);
  EXPECT_EQ(grid.AnswerOf(153), '4');
  EXPECT_EQ(grid.HighlightedRow(2), 11);
  EXPECT_TRUE(grid.Down(2).beep);
  EXPECT_EQ(grid.HighlightedRow(2), 11);
}

TEST(ResponseGrid, DownAndUpAcrossGrids) {
  ResponseGrid grid(TestItems(), kBlank);
  grid.Select(0, 101);
  // From row 101, Down stays in the grid at row 102; only Down from the last row crosses into the
  // next grid.
  EXPECT_EQ(grid.Down(0).focusGrid, -1);
  EXPECT_EQ(grid.HighlightedRow(0), 102);
  EXPECT_EQ(grid.Down(0).focusGrid, 1);
  EXPECT_EQ(grid.HighlightedRow(1), 1);
  // Up on row 1 goes back to the last row of the grid before.
  auto out = grid.Up(1);
  EXPECT_FALSE(out.beep);
  EXPECT_EQ(out.focusGrid, 0);
  EXPECT_EQ(grid.HighlightedRow(0), 102);
  EXPECT_EQ(grid.CurrentGrid(), 0);
  grid.Select(0, 2);
  // Up from row 2 moves to row 1 silently; Up on the first grid's row 1 has nowhere to go and
  // beeps.
  EXPECT_FALSE(grid.Up(0).beep);
  EXPECT_EQ(grid.HighlightedRow(0), 1);
  out = grid.Up(0);
  EXPECT_TRUE(out.beep);
  EXPECT_EQ(grid.HighlightedRow(0), 1);
  EXPECT_EQ(grid.Responses(), kBlank);
}

TEST(ResponseGrid, LeavingAndEnteringKeepEachGridsRow) {
  ResponseGrid grid(TestItems(), kBlank);
  grid.Select(0, 40);
  grid.Leave(0);
  // Leaving clears the focus (-1) and the grid's highlight, but not its current row.
  EXPECT_EQ(grid.FocusedGrid(), -1);
  EXPECT_EQ(grid.HighlightedRow(0), 0);
  grid.Enter(1);
  EXPECT_EQ(grid.HighlightedRow(1), 1);
  grid.Leave(1);
  grid.Enter(0);
  EXPECT_EQ(grid.HighlightedRow(0), 40);
}

TEST(ResponseGrid, ScrollTopRow) {
  const struct {
    int row, rows, top;
  } cases[] = {
      {1, 103, 1},                 // the first row: the top
      {50, 103, 49},               // the row above it
      {87, 103, 86},               // 87 + 16 = 103: not past the end yet
      {88, 103, 86},               // near the end: the last full page
      {102, 103, 86}, {5, 12, 1},  // a short grid never goes below row 1
      {2, 41, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScrollTopRow(c.row, c.rows), c.top) << c.row << "/" << c.rows;
}

TEST(ResponseGrid, PlaceOfAnItemIsItsGridAndRow) {
  const ResponseGrid grid(TestItems(), kBlank);
  // Item 4 is absent from this list, so PlaceOf finds it in no grid.
  const std::vector<GridItem> mixed = {{1, AnswerFormat::YesNo},
                                       {2, AnswerFormat::Frequency5},
                                       {3, AnswerFormat::YesNo},
                                       {5, AnswerFormat::Frequency5}};
  const ResponseGrid interleaved(mixed, kBlank);
  const struct {
    const ResponseGrid& grid;
    int item, gridIndex, row;
  } cases[] = {
      {grid, 1, 0, 1},        {grid, 102, 0, 102},    {grid, 103, 1, 1},
      {grid, 153, 2, 11},     {grid, 0, -1, 0},       {grid, 154, -1, 0},
      {interleaved, 3, 0, 2}, {interleaved, 5, 1, 2}, {interleaved, 4, -1, 0},
  };
  // An item in no grid, including 0 and 154, gives grid -1 and row 0.
  for (const auto& c : cases) {
    const ResponseGrid::Place place = c.grid.PlaceOf(c.item);
    EXPECT_EQ(place.grid, c.gridIndex) << c.item;
    EXPECT_EQ(place.row, c.row) << c.item;
  }
}

// True only on the test's last item (grid 2, row 11), and only once it holds an answer that grid
// shows.
TEST(ResponseGrid, OnlyTheLastItemWithAnAnswerItsGridShowsIsTheAnsweredLastItem) {
  std::string answers = kBlank;
  answers[101] = '1';  // item 102, the first grid's last row
  ResponseGrid grid(TestItems(), answers);
  EXPECT_FALSE(grid.OnAnsweredLastItem(2, 11));   // no answer yet
  EXPECT_FALSE(grid.OnAnsweredLastItem(0, 102));  // answered, but not the test's last item
  EXPECT_FALSE(grid.OnAnsweredLastItem(2, 0));
  answers[152] = '5';  // a digit the 1-4 grid has no column for
  // A fresh grid is built from the changed answers, since grid was built before item 153 got '5'.
  EXPECT_FALSE(ResponseGrid(TestItems(), answers).OnAnsweredLastItem(2, 11));
  grid.Select(2, 11);
  // Typing '4' on item 153 stores an answer the 1 to 4 grid shows, so only now does the check turn
  // true.
  grid.Type(2, '4');
  EXPECT_TRUE(grid.OnAnsweredLastItem(2, 11));
  EXPECT_FALSE(grid.OnAnsweredLastItem(2, 10));
}

}  // namespace
}  // namespace vlt
