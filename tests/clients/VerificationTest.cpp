/*
 * Checks the second entry of an answer sheet against its stored answers. Verification takes the
 * stored string, and Key is called once per typed digit. Key returns Shown after a key it takes,
 * Beep after one it refuses, and at the end of a pass NoCorrections, CorrectionNeeded or Complete.
 * When the first pass differs from the stored answers, a correction pass asks again only the
 * differing items, and Responses then gives the second entry with those items replaced. Backspace
 * moves back one item without clearing what that item holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "clients/Verification.h"

namespace vlt {
namespace {

using R = Verification::Result;

// An answer sheet with every allowed digit somewhere.
std::string Sheet() {
  std::string s;
  // Items 1–102 get i % 3 (1, 2, 0, …) and later items get i % 5; item 103, for example, gets '3'.
  // This way every digit a section allows appears somewhere.
  for (int i = 1; i <= 153; ++i) s += static_cast<char>('0' + (i <= 102 ? i % 3 : i % 5));
  return s;
}

// Types a whole pass; returns the last result.
R TypePass(Verification& v, const std::string& keys) {
  // Starts as Shown, so an empty key string reports Shown.
  R last = R::Shown;
  for (char c : keys) last = v.Key(c);
  return last;
}

TEST(Verification, FirstPassAsksEveryItemInOrder) {
  Verification v(Sheet());
  EXPECT_FALSE(v.CorrectionPass());
  EXPECT_EQ(v.PassLength(), 153);
  EXPECT_EQ(v.CurrentItem(), 1);
  EXPECT_EQ(v.PreviousItem(), 0);
  // Before anything is typed, every entry answer reads '0'.
  EXPECT_EQ(v.EntryAnswers(), std::string(153, '0'));
  EXPECT_EQ(v.Key('2'), R::Shown);
  EXPECT_EQ(v.CurrentItem(), 2);
  EXPECT_EQ(v.PreviousItem(), 1);
  EXPECT_EQ(v.PreviousValue(), "2");
}

TEST(Verification, IdenticalSecondEntryNeedsNoCorrections) {
  Verification v(Sheet());
  const std::string sheet = Sheet();
  // The first 152 keys only advance; the 153rd, matching the stored answers everywhere, ends the
  // pass with NoCorrections.
  for (int i = 0; i < 152; ++i) ASSERT_EQ(v.Key(sheet[i]), R::Shown) << i + 1;
  EXPECT_EQ(v.Key(sheet[152]), R::NoCorrections);
  EXPECT_FALSE(v.CorrectionPass());
}

TEST(Verification, StoredAnswersAreTakenWithoutSurroundingBlanks) {
  Verification v("  " + Sheet() + " ");
  EXPECT_EQ(v.StoredAnswers(), Sheet());
  EXPECT_EQ(TypePass(v, Sheet()), R::NoCorrections);
}

TEST(Verification, KeysAllowedBySection) {
  const struct {
    int item;
    std::string taken, refused;
  } cases[] = {
      {1, "012", "34a\r\x1b "}, {50, "012", "3"},     {102, "012", "3"},
      {103, "01234", "5"},      {120, "01234", "59"}, {153, "01234", "5"},
  };
  for (const auto& c : cases) {
    for (char ch : c.taken) EXPECT_TRUE(Verification::AcceptsKey(c.item, ch)) << c.item << ch;
    for (char ch : c.refused)
      EXPECT_FALSE(Verification::AcceptsKey(c.item, ch)) << c.item << int(ch);
  }
}

TEST(Verification, ARefusedKeyBeepsAndStays) {
  Verification v(Sheet());
  TypePass(v, Sheet().substr(0, 49));
  ASSERT_EQ(v.CurrentItem(), 50);
  EXPECT_EQ(v.Key('3'), R::Beep);
  EXPECT_EQ(v.CurrentItem(), 50);
  // A refused key stores nothing: item 50 still holds its initial '0'.
  EXPECT_EQ(v.EntryAnswers()[49], '0');
  TypePass(v, Sheet().substr(49, 70));
  ASSERT_EQ(v.CurrentItem(), 120);
  // Item 120 lies in the second section, so '3' is taken there.
  EXPECT_EQ(v.Key('3'), R::Shown);
  EXPECT_EQ(v.EntryAnswers()[119], '3');
  EXPECT_EQ(v.CurrentItem(), 121);
}

TEST(Verification, BackspaceGoesBackAndBeepsAtTheFirstQuestion) {
  Verification v(Sheet());
  // At the first question Backspace only beeps, and the position stays at 1.
  EXPECT_EQ(v.Backspace(), R::Beep);
  EXPECT_EQ(v.Position(), 1);
  v.Key('1');
  v.Key('2');
  v.Key('0');
  ASSERT_EQ(v.CurrentItem(), 4);
  EXPECT_EQ(v.Backspace(), R::Shown);
  EXPECT_EQ(v.CurrentItem(), 3);
  EXPECT_EQ(v.PreviousItem(), 2);
  EXPECT_EQ(v.PreviousValue(), "2");  // what item 2 holds
  EXPECT_EQ(v.Backspace(), R::Shown);
  EXPECT_EQ(v.Backspace(), R::Shown);
  EXPECT_EQ(v.CurrentItem(), 1);
  // Item 1 has no previous item, so its previous value is empty.
  EXPECT_EQ(v.PreviousValue(), "");
  // The values stay until typed again.
  EXPECT_EQ(v.EntryAnswers().substr(0, 3), "120");
  EXPECT_EQ(v.Backspace(), R::Beep);
  v.Key('2');
  // Retyping item 1 changes only that item; items 2 and 3 keep their values.
  EXPECT_EQ(v.EntryAnswers().substr(0, 3), "220");
}

TEST(Verification, CorrectionPassAsksTheDifferingItemsAndTakesTheirNewValues) {
  const std::string stored = Sheet();
  std::string second = stored;
  // Index 6 is item 7; its value is swapped between '1' and '2' so that it surely differs.
  second[6] = stored[6] == '1' ? '2' : '1';      // item 7
  second[129] = stored[129] == '4' ? '3' : '4';  // item 130
  Verification v(stored);
  EXPECT_EQ(TypePass(v, second), R::CorrectionNeeded);
  EXPECT_TRUE(v.CorrectionPass());
  // Only the two differing items are asked, in item order.
  EXPECT_EQ(v.QuestionList(), (std::vector<int>{7, 130}));
  EXPECT_EQ(v.PassLength(), 2);
  EXPECT_EQ(v.CurrentItem(), 7);
  EXPECT_EQ(v.PreviousItem(), 0);
  EXPECT_EQ(v.Backspace(), R::Beep);
  EXPECT_EQ(v.Key('3'), R::Beep);  // item 7 is a True/False item
  EXPECT_EQ(v.Key('0'), R::Shown);
  EXPECT_EQ(v.CurrentItem(), 130);
  EXPECT_EQ(v.PreviousItem(), 7);
  // The last item of the correction pass ends with Complete.
  EXPECT_EQ(v.Key('2'), R::Complete);
  std::string expected = second;
  expected[6] = '0';
  expected[129] = '2';
  EXPECT_EQ(v.Responses(), expected);
}

TEST(Verification, AShortStoredStringDiffersWhereItHasNothing) {
  // With only 150 stored answers, items 151–153 have nothing to match, so they count as differing.
  Verification v(Sheet().substr(0, 150));
  EXPECT_EQ(TypePass(v, Sheet()), R::CorrectionNeeded);
  EXPECT_EQ(v.QuestionList(), (std::vector<int>{151, 152, 153}));
}

}  // namespace
}  // namespace vlt
