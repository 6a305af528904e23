/*
 * Tests that PresentationSequence leads a client through a 153-item test split into three
 * sections, each preceded by its own instruction page after a general one. Each test builds a
 * sequence from row IDs, and optionally from a saved response string, then drives it with
 * LeaveInstructions, Choose and GoBack. Where and the note kinds returned by Choose record what
 * the client would see. Helpers answer items by a fixed rule (ChoiceFor), so the expected response
 * strings can be rebuilt independently of the sequence.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "testing/PresentationSequence.h"

namespace vlt {
namespace {

// Row IDs 1..153 in plain order, so by default row r shows item r+1.
std::vector<int> AllIds() {
  std::vector<int> ids(153);
  std::iota(ids.begin(), ids.end(), 1);
  return ids;
}

// What the client sees now, as one word: "inst0".."inst3", "item17", "complete".
std::string Where(const PresentationSequence& s) {
  switch (s.Screen()) {
    case PresentationScreen::Instructions:
      return "inst" + std::to_string(s.InstructionSection());
    case PresentationScreen::Item:
      return "item" + std::to_string(s.Item());
    case PresentationScreen::Complete:
      return "complete";
  }
  // Reached only if Screen returns a value outside the three handled enumerators.
  return "?";
}

// Deterministic answers: items 1..102 alternate 2,1,2,… (item 1 gives 1+1=2), and later items
// cycle through 1..4 (item 103 gives 1+103%4=4). No item gets 0, so any '0' left in a response
// string marks an unanswered item.
int ChoiceFor(int item) { return item <= 102 ? 1 + item % 2 : 1 + item % 4; }

TEST(PresentationSequence, EnterOnEveryScreenWalksTheWholeTestInOrder) {
  PresentationSequence s(AllIds());
  std::vector<std::string> seen{Where(s)};
  std::string expectedResponses;
  // Enter stands for LeaveInstructions on a page and for a ChoiceFor answer on an item. Notes are
  // recorded before the screen that follows them.
  while (s.Screen() != PresentationScreen::Complete) {
    if (s.Screen() == PresentationScreen::Instructions) {
      s.LeaveInstructions();
    } else {
      const int choice = ChoiceFor(s.Item());
      expectedResponses += static_cast<char>('0' + choice);
      switch (s.Choose(choice)) {
        case PresentationNoteKind::PartCompleted:
          seen.push_back("part-note");
          break;
        case PresentationNoteKind::TestCompleted:
          seen.push_back("test-note");
          break;
        case PresentationNoteKind::None:
          break;
      }
    }
    seen.push_back(Where(s));
  }

  // The three sections end after items 102, 142 and 153. The first two end with a part note, the
  // last with the test note.
  std::vector<std::string> expected{"inst0", "inst1"};
  for (int i = 1; i <= 102; ++i) expected.push_back("item" + std::to_string(i));
  expected.insert(expected.end(), {"part-note", "inst2"});
  for (int i = 103; i <= 142; ++i) expected.push_back("item" + std::to_string(i));
  expected.insert(expected.end(), {"part-note", "inst3"});
  for (int i = 143; i <= 153; ++i) expected.push_back("item" + std::to_string(i));
  expected.insert(expected.end(), {"test-note", "complete"});
  EXPECT_EQ(seen, expected);

  EXPECT_EQ(s.ResponseString(), expectedResponses);
  // Every item was answered, so no unanswered marker remains.
  EXPECT_EQ(s.ResponseString().find('0'), std::string::npos);
}

TEST(PresentationSequence, StartsOnTheGeneralInstructionsWithNothingAnswered) {
  PresentationSequence s(AllIds());
  EXPECT_EQ(Where(s), "inst0");
  EXPECT_EQ(s.Item(), 1);
  EXPECT_EQ(s.Row(), 0);
  // One '0' per item until answered.
  EXPECT_EQ(s.ResponseString(), std::string(153, '0'));
  // Neither answering nor going back does anything while instructions are on screen.
  EXPECT_EQ(s.Choose(1), PresentationNoteKind::None);
  EXPECT_FALSE(s.GoBack());
  EXPECT_EQ(Where(s), "inst0");
  EXPECT_EQ(s.Answer(1), 0);
}

// Answers the items up to (not including) `item`, leaving that item on screen.
void AdvanceTo(PresentationSequence& s, int item) {
  while (!(s.Screen() == PresentationScreen::Item && s.Item() == item)) {
    // A fatal assertion here returns only from this helper. It also stops the loop from spinning
    // if the item is never reached.
    ASSERT_NE(s.Screen(), PresentationScreen::Complete);
    if (s.Screen() == PresentationScreen::Instructions)
      s.LeaveInstructions();
    else
      s.Choose(ChoiceFor(s.Item()));
  }
}

TEST(PresentationSequence, BackFromASectionsFirstItemSkipsItsInstructionsAndComesBackThroughThem) {
  PresentationSequence s(AllIds());
  AdvanceTo(s, 103);
  ASSERT_TRUE(s.GoBack());
  EXPECT_EQ(Where(s), "item102");
  EXPECT_EQ(s.Row(), 101);
  // Going back does not erase the earlier answer.
  EXPECT_EQ(s.Answer(102), ChoiceFor(102));  // kept until replaced

  // Re-answering the last item of a section after going back still ends that section and shows the
  // next page.
  EXPECT_EQ(s.Choose(1), PresentationNoteKind::PartCompleted);
  EXPECT_EQ(Where(s), "inst2");
  EXPECT_EQ(s.Answer(102), 1);
  s.LeaveInstructions();
  EXPECT_EQ(Where(s), "item103");
}

TEST(PresentationSequence, BackOnTheFirstItemChangesNothing) {
  PresentationSequence s(AllIds());
  AdvanceTo(s, 1);
  // Item 1 has no predecessor: GoBack reports false and Row stays 0.
  EXPECT_FALSE(s.GoBack());
  EXPECT_EQ(Where(s), "item1");
  EXPECT_EQ(s.Row(), 0);

  s.Choose(2);
  ASSERT_EQ(Where(s), "item2");
  ASSERT_TRUE(s.GoBack());
  EXPECT_EQ(Where(s), "item1");
  EXPECT_EQ(s.Row(), 0);
  EXPECT_FALSE(s.GoBack());
}

TEST(PresentationSequence, BackFromTheLastItemNeverCompletesAndBackTwiceGoesTwoItems) {
  PresentationSequence s(AllIds());
  AdvanceTo(s, 153);
  ASSERT_TRUE(s.GoBack());
  EXPECT_EQ(Where(s), "item152");
  ASSERT_TRUE(s.GoBack());
  EXPECT_EQ(Where(s), "item151");
  // The last answers land in item order even after two steps back. Choose accepts 5, though
  // ChoiceFor never produces it, and 5 is stored as given.
  EXPECT_EQ(s.Choose(4), PresentationNoteKind::None);
  EXPECT_EQ(Where(s), "item152");
  EXPECT_EQ(s.Choose(3), PresentationNoteKind::None);
  EXPECT_EQ(Where(s), "item153");
  EXPECT_EQ(s.Choose(5), PresentationNoteKind::TestCompleted);
  EXPECT_EQ(Where(s), "complete");
  const std::string r = s.ResponseString();
  // Indices 150..152 hold items 151, 152 and 153.
  EXPECT_EQ(r.substr(150), "435");
}

TEST(PresentationSequence, BackFromTheFirstItemOfSectionThreeShowsItemOneFortyTwo) {
  PresentationSequence s(AllIds());
  AdvanceTo(s, 143);
  ASSERT_TRUE(s.GoBack());
  EXPECT_EQ(Where(s), "item142");
  EXPECT_EQ(s.Choose(2), PresentationNoteKind::PartCompleted);
  EXPECT_EQ(Where(s), "inst3");
}

TEST(PresentationSequence, TheItemNumberIsTheRowsId) {
  // Rows numbered out of the plain order still show their own IDs.
  std::vector<int> ids = AllIds();
  // Rows 4 and 5 now hold IDs 6 and 5. Item 6 follows item 4 on screen, and answers are looked up
  // by ID, not by row.
  std::swap(ids[4], ids[5]);
  PresentationSequence s(ids);
  AdvanceTo(s, 4);
  s.Choose(1);
  EXPECT_EQ(Where(s), "item6");
  // Row counts screens in table order, while Item reports that row's ID.
  EXPECT_EQ(s.Row(), 4);
  s.Choose(3);
  EXPECT_EQ(Where(s), "item5");
  EXPECT_EQ(s.Row(), 5);
  s.Choose(4);
  EXPECT_EQ(Where(s), "item7");
  EXPECT_EQ(s.Answer(6), 3);
  EXPECT_EQ(s.Answer(5), 4);
}

TEST(PresentationSequence, ATableShorterThanTheTestEndsWhereItsRowsEnd) {
  std::vector<int> ids(10);
  std::iota(ids.begin(), ids.end(), 1);
  PresentationSequence s(ids);
  AdvanceTo(s, 10);
  s.Choose(1);
  EXPECT_EQ(Where(s), "complete");
  // Items 1..9 get 2,1,2,…, and item 10 gets the explicit 1. Index 10 stays '0', because the table
  // has no row for item 11.
  EXPECT_EQ(s.ResponseString().substr(0, 11), "21212121210");
}

// The answers of a client who answered every item before `item` by ChoiceFor.
std::string AnsweredBefore(int item) {
  // Positions are item−1, so item 1 is r[0].
  std::string r(153, '0');
  for (int i = 1; i < item; ++i)
    r[static_cast<std::size_t>(i - 1)] = static_cast<char>('0' + ChoiceFor(i));
  return r;
}

TEST(PresentationSequence, AResumedTestStartsOnTheSectionPageOfItsFirstUnansweredItem) {
  const struct {
    int firstUnanswered;
    std::string where;
  } cases[] = {{1, "inst0"},   {2, "inst1"},   {102, "inst1"}, {103, "inst2"},
               {120, "inst2"}, {143, "inst3"}, {153, "inst3"}, {154, "complete"}};
  for (const auto& c : cases) {
    // For 1, nothing is answered and the general page shows. For 2, the resumed test skips the
    // general page and opens on section one's page. For 154, everything is answered and the test
    // is already complete.
    PresentationSequence s(AllIds(), AnsweredBefore(c.firstUnanswered));
    EXPECT_EQ(Where(s), c.where) << c.firstUnanswered;
    EXPECT_EQ(s.ResponseString(), AnsweredBefore(c.firstUnanswered));
    // These two cases have no item screen to check after the page.
    if (c.firstUnanswered == 1 || c.firstUnanswered == 154) continue;
    EXPECT_EQ(s.Item(), c.firstUnanswered);
    EXPECT_EQ(s.Row(), c.firstUnanswered - 1);
    // One page: Enter passes it to the item itself.
    s.LeaveInstructions();
    EXPECT_EQ(Where(s), "item" + std::to_string(c.firstUnanswered));
  }
}

TEST(PresentationSequence, AResumedTestEndsWithTheAnswersOfAnUninterruptedOne) {
  PresentationSequence whole(AllIds());
  AdvanceTo(whole, 153);
  whole.Choose(ChoiceFor(153));
  // Cuts inside each section and at its boundaries, including one just before the last item.
  for (int cut : {2, 80, 103, 150, 153}) {
    PresentationSequence s(AllIds(), AnsweredBefore(cut));
    AdvanceTo(s, 153);
    EXPECT_EQ(s.Choose(ChoiceFor(153)), PresentationNoteKind::TestCompleted);
    EXPECT_EQ(s.ResponseString(), whole.ResponseString()) << cut;
  }
}

TEST(PresentationSequence, BackFromAResumedItemReachesTheEarlierAnswers) {
  // Resuming at item 103 opens on section two's page. Back from item 103 then returns to the
  // answers given before the interruption.
  PresentationSequence s(AllIds(), AnsweredBefore(103));
  s.LeaveInstructions();
  ASSERT_TRUE(s.GoBack());
  EXPECT_EQ(Where(s), "item102");
  EXPECT_EQ(s.Answer(102), ChoiceFor(102));
  ASSERT_TRUE(s.GoBack());
  EXPECT_EQ(Where(s), "item101");
  s.Choose(1);
  EXPECT_EQ(s.Choose(2), PresentationNoteKind::PartCompleted);
  EXPECT_EQ(Where(s), "inst2");
  // The changed answer replaces the resumed one.
  EXPECT_EQ(s.Answer(101), 1);
}

}  // namespace
}  // namespace vlt
