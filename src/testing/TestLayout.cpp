/*
 * Maps item numbers to sections and ANSWER2 texts to answer formats, and gives each format's
 * highest digit and help line for the response grid.
 */
#include "testing/TestLayout.h"

namespace vlt {

// Item s belongs to section s when it lies after the previous end and up to its own, e.g. 103 is
// in section 2 because 102 < 103 <= 142.
int SectionOfItem(int item) {
  for (int s = 1; s <= 3; ++s)
    if (item > SectionEnds[s - 1] && item <= SectionEnds[s]) return s;
  return 0;
}

AnswerFormat AnswerFormatFromAnswer2(std::string_view answer2) {
  const std::string_view first5 = answer2.substr(0, 5);
  if (first5 == "False") return AnswerFormat::TrueFalse;
  if (first5 == "Somet") return AnswerFormat::Frequency4;
  if (first5 == "Mostl") return AnswerFormat::TrueFalse5;
  if (first5 == "Often") return AnswerFormat::Frequency5;
  // Five-character prefixes never equal "No", so this matches only when the whole text is "No";
  // "Not at all" does not match.
  if (first5 == "No") return AnswerFormat::YesNo;
  // Any text matching none of the prefixes falls back to OneToFour.
  return AnswerFormat::OneToFour;
}

int MaxDigit(AnswerFormat format) {
  switch (format) {
    case AnswerFormat::TrueFalse:
    case AnswerFormat::YesNo:
      return 2;
    case AnswerFormat::OneToFour:
    case AnswerFormat::Frequency4:
      return 4;
    case AnswerFormat::TrueFalse5:
    case AnswerFormat::Frequency5:
      return 5;
  }
  // Reached only for a value outside the enumerators; 0 lets such a grid take only '0'.
  return 0;
}

std::string_view GridHelpLine(AnswerFormat format) {
  switch (format) {
    case AnswerFormat::TrueFalse:
      return "0=No answer, 1=True, 2=False, Tab=Next grid";
    case AnswerFormat::YesNo:
      return "0=No answer, 1=Yes, 2=No, Tab=Next grid";
    case AnswerFormat::OneToFour:
      return "0=No answer, 1=1, 2=2,  3=3, 4=4, Tab=Next grid";
    case AnswerFormat::Frequency4:
      return "0=No answer, 1=Rare/Never, 2=Sometimes, 3=Often, 4=Very Often, Tab=Next grid";
    case AnswerFormat::TrueFalse5:
      return "0=No answer, 1=True, 2=Mostly True, 3=Can't Decide, 4=Mostly False, 5=False, "
             "Tab=Next grid";
    case AnswerFormat::Frequency5:
      return "0=No answer, 1=Very Often, 2=Often, 3=Can't Decide, 4=Often, 5=Very Often, Tab=Next "
             "grid";
  }
  return {};
}

}  // namespace vlt
