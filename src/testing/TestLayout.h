#pragma once
// What the test is: 153 items in three sections, and the answer formats a grid can have.
#include <array>
#include <cstdint>
#include <string_view>

namespace vlt {

// Last item of each section behind a leading 0, and the answer choices per section.
inline constexpr std::array<std::int16_t, 4> SectionEnds = {0, 102, 142, 153};
inline constexpr std::array<std::int16_t, 4> SectionChoices = {0, 2, 4, 4};  // index 1..3

// The section (1..3) of an item (1..153); 0 outside.
int SectionOfItem(int item);

enum class AnswerFormat : int {
  TrueFalse = 0,
  YesNo = 1,
  OneToFour = 2,
  Frequency4 = 3,
  TrueFalse5 = 4,
  Frequency5 = 5,
};

// The format an item's ANSWER2 text selects: its first five characters compared exactly,
// case-sensitively, with "False", "Somet", "Mostl", "Often", "No" in that order.
AnswerFormat AnswerFormatFromAnswer2(std::string_view answer2);

// Highest digit a grid of the format accepts (0 clears).
int MaxDigit(AnswerFormat format);

// The response grid's help line for the format.
std::string_view GridHelpLine(AnswerFormat format);

}  // namespace vlt
