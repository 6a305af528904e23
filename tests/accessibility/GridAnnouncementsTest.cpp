/*
 * Tests the text functions behind the grid's spoken names, away from any window. AnswerName turns
 * a format and digit into the word the grid's help line uses, GridRowName builds "Item N, answer"
 * from a stored character, and UnansweredItems and LastItemNote find and sum up the missing
 * answers. ResponseGrid, HeardRowName and GridHelpText put these together: the last item adds the
 * note only while it is selected and answered.
 */
#include <gtest/gtest.h>

#include "testing/GridAnnouncements.h"

namespace vlt {
namespace {

TEST(GridAnnouncementsTest, AnswerNamesComeFromTheGridsHelpLines) {
  struct Case {
    AnswerFormat format;
    int digit;
    // The expected word; empty where the format has no column for the digit, as 0 and 3 for
    // True/False show.
    const char* name;
  };
  const Case cases[] = {
      {AnswerFormat::TrueFalse, 1, "True"},
      {AnswerFormat::TrueFalse, 2, "False"},
      {AnswerFormat::TrueFalse, 3, ""},
      {AnswerFormat::TrueFalse, 0, ""},
      {AnswerFormat::YesNo, 2, "No"},
      {AnswerFormat::OneToFour, 3, "3"},
      {AnswerFormat::Frequency4, 1, "Rare/Never"},
      {AnswerFormat::Frequency4, 4, "Very Often"},
      {AnswerFormat::TrueFalse5, 3, "Can't Decide"},
      // A scale that names two answers alike tells them apart by their digits.
      {AnswerFormat::Frequency5, 2, "Often (2)"},
      {AnswerFormat::Frequency5, 4, "Often (4)"},
      {AnswerFormat::Frequency5, 3, "Can't Decide"},
  };
  // On failure the format is printed as its enum number beside the digit.
  for (const Case& c : cases)
    EXPECT_EQ(AnswerName(c.format, c.digit), c.name)
        << static_cast<int>(c.format) << "/" << c.digit;
}

TEST(GridAnnouncementsTest, RowNamesSayTheItemAndItsAnswer) {
  EXPECT_EQ(GridRowName(AnswerFormat::TrueFalse, 4, '1'), "Item 4, True");
  EXPECT_EQ(GridRowName(AnswerFormat::TrueFalse, 4, '0'), "Item 4, no answer");
  EXPECT_EQ(GridRowName(AnswerFormat::Frequency4, 120, '3'), "Item 120, Often");
  // A stored digit the grid's format has no column for is no answer it can show.
  EXPECT_EQ(GridRowName(AnswerFormat::TrueFalse, 9, '4'), "Item 9, no answer");
  // The stored answer is a character, so a blank counts as no answer like '0'.
  EXPECT_EQ(GridRowName(AnswerFormat::TrueFalse, 9, ' '), "Item 9, no answer");
}

TEST(GridAnnouncementsTest, LastItemNoteSaysWhereTheAnswerSheetStands) {
  EXPECT_EQ(LastItemNote({}), "All 153 items have an answer. Press Tab to reach Save.");
  EXPECT_EQ(LastItemNote({17}), "Last item. 1 item has no answer: 17. Press Tab to reach Save.");
  EXPECT_EQ(LastItemNote({3, 45, 88}),
            "Last item. 3 items have no answer: 3, 45, 88. Press Tab to reach Save.");
  std::vector<int> many;
  // Twelve items 10 to 120: the note lists the first ten and counts the other 12 - 10 = 2 as "and
  // 2 more".
  for (int i = 1; i <= 12; ++i) many.push_back(i * 10);
  EXPECT_EQ(LastItemNote(many),
            "Last item. 12 items have no answer: 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 and 2 "
            "more. Press Tab to reach Save.");
}

TEST(GridAnnouncementsTest, UnansweredItemsAreTheZerosAndAnythingButADigit) {
  std::string responses(153, '1');
  responses[0] = '0';
  // Indexes are 0-based and items 1-based, so index 151 is item 152.
  responses[151] = ' ';
  EXPECT_EQ(UnansweredItems(responses), (std::vector<int>{1, 152}));
  EXPECT_TRUE(UnansweredItems(std::string(153, '2')).empty());
}

TEST(GridAnnouncementsTest, TheCursorOnTheAnsweredLastItemAddsTheNoteToRowAndHelpLine) {
  std::vector<GridItem> items;
  // Grid 1 holds items 103 to 153, and rows count from 1, so row 51 is item 153 and row 52 is past
  // the end.
  for (int i = 1; i <= 153; ++i)
    items.push_back({i, i <= 102 ? AnswerFormat::TrueFalse : AnswerFormat::OneToFour});
  std::string answers(153, '1');
  answers[16] = '0';  // item 17
  ResponseGrid grid(items, answers);
  const std::string note = "Last item. 1 item has no answer: 17. Press Tab to reach Save.";
  // Not highlighted: the last row is only its item and answer.
  EXPECT_EQ(HeardRowName(grid, 1, 51), "Item 153, 1");
  grid.Select(1, 50);
  EXPECT_EQ(HeardRowName(grid, 1, 50), "Item 152, 1");
  EXPECT_EQ(GridHelpText(grid, 1), "0=No answer, 1=1, 2=2,  3=3, 4=4, Tab=Next grid");
  grid.Select(1, 51);
  EXPECT_EQ(HeardRowName(grid, 1, 51), "Item 153, 1. " + note);
  EXPECT_EQ(GridHelpText(grid, 1), note);
  // Row 17 of grid 0 is item 17, the only unanswered one, so the sheet becomes complete.
  grid.Select(0, 17);
  grid.Type(0, '2');
  grid.Select(1, 51);
  EXPECT_EQ(GridHelpText(grid, 1), "All 153 items have an answer. Press Tab to reach Save.");
  // Types into the selected row 51, with the cursor still on the last item.
  grid.Type(1, '0');  // the last answer taken away
  EXPECT_EQ(HeardRowName(grid, 1, 51), "Item 153, no answer");
  EXPECT_EQ(GridHelpText(grid, 1), "0=No answer, 1=1, 2=2,  3=3, 4=4, Tab=Next grid");
  // Rows and grids that are not there say nothing.
  EXPECT_EQ(HeardRowName(grid, 1, 52), "");
  EXPECT_EQ(GridHelpText(grid, 2), "");
}

}  // namespace
}  // namespace vlt
