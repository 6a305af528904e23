/*
 * Checks the layout rules through their results: the answer format read from an item's second
 * answer text, the highest digit and help line of a format, and the section of each item number.
 */
#include <gtest/gtest.h>

#include "testing/TestLayout.h"

namespace vlt {
namespace {

TEST(TestLayout, AnswerFormatFromAnswer2) {
  const struct {
    const char* answer2;
    AnswerFormat format;
  } cases[] = {{"False", AnswerFormat::TrueFalse},
               {"False statement", AnswerFormat::TrueFalse},
               {"No", AnswerFormat::YesNo},
               {"Nothing", AnswerFormat::OneToFour},
               {"false", AnswerFormat::OneToFour},
               {"Sometimes", AnswerFormat::Frequency4},
               {"Mostly True", AnswerFormat::TrueFalse5},
               {"Often", AnswerFormat::Frequency5},
               {"", AnswerFormat::OneToFour},
               {"Fals", AnswerFormat::OneToFour},
               {"I drink daily", AnswerFormat::OneToFour}};
  // The match is case-sensitive and needs the whole word: "False statement" still gives TrueFalse,
  // but "false" and "Fals" fall back to OneToFour, as an empty or unknown text does.
  for (const auto& c : cases) EXPECT_EQ(AnswerFormatFromAnswer2(c.answer2), c.format) << c.answer2;
}

TEST(TestLayout, DigitsAndHelpLines) {
  EXPECT_EQ(MaxDigit(AnswerFormat::TrueFalse), 2);
  EXPECT_EQ(MaxDigit(AnswerFormat::Frequency4), 4);
  EXPECT_EQ(MaxDigit(AnswerFormat::Frequency5), 5);
  EXPECT_EQ(GridHelpLine(AnswerFormat::OneToFour),
            "0=No answer, 1=1, 2=2,  3=3, 4=4, Tab=Next grid");
}

TEST(TestLayout, Sections) {
  const struct {
    int item, section;
  } cases[] = {{0, 0}, {1, 1}, {102, 1}, {103, 2}, {142, 2}, {143, 3}, {153, 3}, {154, 0}};
  // Items 1 to 102 are section 1, 103 to 142 section 2 and 143 to 153 section 3; 0 and 154 lie
  // outside the test and give 0.
  for (const auto& c : cases) EXPECT_EQ(SectionOfItem(c.item), c.section) << c.item;
}

}  // namespace
}  // namespace vlt
