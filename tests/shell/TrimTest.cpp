/*
 * Tests that Trimmed removes the named blank characters from both ends and TrimmedRight only from
 * the end. Inner characters and characters outside the given set are kept, and all-blank input
 * becomes empty.
 */
#include <gtest/gtest.h>

#include "shell/Trim.h"

namespace vlt {
namespace {

TEST(Trim, CutsOnlyTheNamedBlanksAndOnlyAtTheEnds) {
  const struct {
    std::string_view text, blanks, both, right;
  } cases[] = {
      {"", kSpaces, "", ""},
      {"   ", kSpaces, "", ""},
      {"  Ann Example  ", kSpaces, "Ann Example", "  Ann Example"},
      {"A", kSpaces, "A", "A"},
      // A tab is text unless the caller names it a blank.
      {"\tInst0 ", kSpaces, "\tInst0", "\tInst0"},
      {"\t Inst0 \t", kSpacesAndTabs, "Inst0", "\t Inst0"},
      {" \t\v ", " \t\v\f", "", ""},
      {"x\r", " \t\r", "x", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trimmed(c.text, c.blanks), c.both) << '"' << c.text << '"';
    EXPECT_EQ(TrimmedRight(c.text, c.blanks), c.right) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace vlt
