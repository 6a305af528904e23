/*
 * Drives the scoring-tables reader with a fixture file and with edited copies of its text, then
 * checks the values it puts into ScoringTables and the ReportError messages it gives. Lines splits
 * the fixture into lines and Join rebuilds it with a chosen line end, so a test can replace, drop
 * or cut whole lines. ReplaceOnce edits a single substring instead. Each case passes the edited
 * text to ParseScoringTables under the name VLTB.TXT. Messages are matched as substrings, so a
 * case names only the part it cares about.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "scoring/ScoringTables.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

// Anchored on VLT_SOURCE_DIR so the fixture path does not depend on the directory the tests run
// from.
const std::filesystem::path kFixture =
    std::filesystem::path(VLT_SOURCE_DIR) / "tests/fixtures/core/install";

using test::ReadFileBytes;

// std::getline drops each '\n' but keeps a '\r', and it yields no empty last entry for text ending
// in '\n'. An empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Puts eol after every line, the last one included; {"a","b"} with "\r\n" gives "a\r\nb\r\n", so
// Join(Lines(text)) ends in a line end.
std::string Join(const std::vector<std::string>& lines, const char* eol = "\n") {
  std::string s;
  for (const auto& l : lines) s += l + eol;
  return s;
}

// Read again on each call, so every test edits its own copy.
std::string FixtureText() { return ReadFileBytes(kFixture / "VLTB.TXT"); }

// Every block of the fixture, checked at its ends and at the places the file's layout varies:
// several values on a line, blanks around numbers, quoted and bare key strings, a count on the
// same line as its values, a key string shorter than its group.
TEST(ScoringTables, FixtureLoadsEveryBlock) {
  // Tables are numbered from 1 as the file numbers them, except the answer index of AnswerKeys,
  // which starts at 0 (the messages speak of group 1, answer 0).
  const ScoringTables t = LoadScoringTables(kFixture / "VLTB.TXT");
  EXPECT_EQ(t.SignificantItems[1], 3);
  EXPECT_EQ(t.SignificantItems[10], 101);
  EXPECT_EQ(t.SignificantItems[11], 7);
  EXPECT_EQ(t.SignificantItems[20], 148);
  EXPECT_EQ(t.SignificantItems[21], 5);
  EXPECT_EQ(t.SignificantItems[28], 50);
  EXPECT_EQ(t.SignificantItemTexts[1], "Drinks to relax (3)");
  EXPECT_EQ(t.SignificantItemTexts[10], "Family says cut down on drinking, often (101)");
  EXPECT_EQ(t.SignificantItemTexts[28], "Distrusts counselors (50)");
  EXPECT_EQ(t.InterviewTexts[1], "143. Interview statement 1 of 143 (demonstration).");
  // An interview text is the whole line as it stands, leading blanks and quotes included.
  EXPECT_EQ(t.InterviewTexts[6], "   144. Says: \"not often\", but drinks weekly.");
  EXPECT_EQ(t.InterviewTexts[44], "153. Interview statement 4 of 153 (demonstration).");
  EXPECT_EQ(t.AnswerKeys[1][0], "00000000000000000000000000000000000000000001000000");
  EXPECT_EQ(t.AnswerKeys[1][1], "01202020020202020020202021020200020021001001002022");
  EXPECT_EQ(t.AnswerKeys[1][2], "00000000100000001000000000000000000000000000000000");
  // Group 2's answer 0 key has 10 digits while its answer 2 key has 52: each key string keeps the
  // length the file gives it.
  EXPECT_EQ(t.AnswerKeys[2][0], "0000000000");
  EXPECT_EQ(t.AnswerKeys[2][2], "0000000010000000100000000000000000000000000000001000");
  EXPECT_EQ(t.AnswerKeys[3][0], "00000000000");
  EXPECT_EQ(t.AnswerKeys[3][1], "00000000000");
  EXPECT_EQ(t.AnswerKeys[3][2], "01111111010");
  EXPECT_EQ(t.AnswerKeys[3][3], "02222222020");
  EXPECT_EQ(t.AnswerKeys[3][4], "03333333030");
  EXPECT_EQ(t.PercentileTable[1][1].N, 12);
  EXPECT_EQ(t.PercentileTable[1][1].Values[1], 12);
  EXPECT_EQ(t.PercentileTable[1][1].Values[12], 98);
  EXPECT_EQ(t.PercentileTable[1][3].N, 20);
  EXPECT_EQ(t.PercentileTable[1][3].Values[1], 10);
  EXPECT_EQ(t.PercentileTable[1][3].Values[20], 99);
  EXPECT_EQ(t.PercentileTable[1][5].Values[25], 99);
  EXPECT_EQ(t.PercentileTable[2][1].Values[1], 15);
  EXPECT_EQ(t.PercentileTable[2][5].N, 24);
  EXPECT_EQ(t.PercentileTable[2][5].Values[24], 99);
  EXPECT_EQ(t.StressThresholds[1], 0);
  EXPECT_EQ(t.StressThresholds[47], 230);
  EXPECT_EQ(t.StressPercentiles[1], 4);
  EXPECT_EQ(t.StressPercentiles[46], 94);
  EXPECT_EQ(t.ScaleItems[1].Count, 10);
  EXPECT_EQ(t.ScaleItems[1].Items[10], 99);
  EXPECT_EQ(t.ScaleItems[4].Count, 12);
  EXPECT_EQ(t.ScaleItems[4].Items[12], 148);
  EXPECT_EQ(t.ScaleItems[5].Items[9], 150);
  EXPECT_EQ(t.TruthCorrection[1][2], 1);
  EXPECT_EQ(t.TruthCorrection[4][2], 4);
  EXPECT_EQ(t.TruthCorrection[5][2], 9);
  EXPECT_EQ(t.TruthCorrection[4][3], 3);
  EXPECT_EQ(t.TruthCorrection[1][6], 2);
  EXPECT_EQ(t.TruthCorrection[4][6], 8);
  EXPECT_EQ(t.EscalationItems[1], 3);
  EXPECT_EQ(t.EscalationItems[15], 16);
  EXPECT_EQ(t.EscalationItems[28], 150);
  // Entries 29 and 30 hold 0 and -1. Only entries up to 28 are bound to item numbers 1..153; these
  // two take any 16-bit value, as a later test shows.
  EXPECT_EQ(t.EscalationItems[29], 0);
  EXPECT_EQ(t.EscalationItems[30], -1);
}

// Compares the text tables, where a '\r' left at a line end would show, plus some numeric tables,
// after rebuilding the fixture with CRLF line ends.
TEST(ScoringTables, CrLfAndLfReadAlike) {
  const std::string lf = FixtureText();
  const ScoringTables a = ParseScoringTables(lf, "VLTB.TXT");
  const ScoringTables b = ParseScoringTables(Join(Lines(lf), "\r\n"), "VLTB.TXT");
  EXPECT_EQ(a.SignificantItemTexts, b.SignificantItemTexts);
  EXPECT_EQ(a.InterviewTexts, b.InterviewTexts);
  EXPECT_EQ(a.AnswerKeys, b.AnswerKeys);
  EXPECT_EQ(a.StressThresholds, b.StressThresholds);
  EXPECT_EQ(a.EscalationItems, b.EscalationItems);
}

TEST(ScoringTables, LineReadsStartAfterTheLineOfTheLastValue) {
  // The last significant item ends its line; a comma after it would leave an empty first line.
  std::vector<std::string> lines = Lines(FixtureText());
  lines[2] += ",";
  lines.erase(lines.begin() + 31);  // one line fewer keeps the later blocks in place
  const ScoringTables t = ParseScoringTables(Join(lines), "VLTB.TXT");
  // The first text is the empty remainder after the comma, so every fixture text lands one number
  // later; text 2 is the fixture's text 1.
  EXPECT_EQ(t.SignificantItemTexts[1], "");
  EXPECT_EQ(t.SignificantItemTexts[2], "Drinks to relax (3)");
  EXPECT_EQ(t.SignificantItemTexts[28], "Skips appointments (37)");
  EXPECT_EQ(t.InterviewTexts[1], "143. Interview statement 1 of 143 (demonstration).");
}

// A whole-line replacement of the fixture and the message it must give.
struct Malformed {
  int line;  // 1-based line of the fixture to replace; 0 = cut the file after `cutAfter` lines
  // The whole new content of that line.
  std::string replacement;
  // A substring the ReportError message must contain.
  std::string message;
};

TEST(ScoringTables, MalformedFilesNameTheValueOrLine) {
  const std::vector<std::string> fixture = Lines(FixtureText());
  // A value too large to hold is quoted as written ("99999999") while one that fits is printed
  // plain, and 9.5 counts as not a whole number.
  const Malformed cases[] = {
      {1, "3,12,x,30,47,53,62,81,96,101",
       "VLTB.TXT: value 3, line 1: expected a whole number for significant item 3, found \"x\""},
      {1, "3,12,154,30,47,53,62,81,96,101",
       "value 3, line 1: significant item 3 is 154, outside 1..153"},
      {1, "3,12,0,30,47,53,62,81,96,101", "significant item 3 is 0, outside 1..153"},
      {3, "  5  14  23  10  19  28  37  50x",
       "value 28, line 3: expected a whole number for significant item 28"},
      // After a number ending at a blank the rest of its line is the first line read, so the
      // texts shift by one and the key strings start on a text line.
      {3, "  5  14  23  10  19  28  37  50 x",
       "value 29, line 76: expected a key string of digits for the key string of group 1, answer "
       "0"},
      {77, "\"0000000000000000000000000000000000000000000100000",
       "value 29, line 77: the quoted key string for the key string of group 1, answer 0 has no "
       "closing quote"},
      {80, "00000A0000",
       "value 32, line 80: expected a key string of digits for the key string of group 2, answer "
       "0"},
      {85, "41",
       "value 40, line 85: the count of the male TRUTHFULNESS table is 41, outside 0..40"},
      {86, "12,25,38,45,52,60,68,75,85,100",
       "value 50, line 86: the percentile of raw score 10 in the male TRUTHFULNESS table is 100, "
       "outside 0..99"},
      {86, "12,25,38,45,52,60,68,75,85,-1", "is -1, outside 0..99"},
      {86, "12,25,38,45,52,60,68,75,85,99999999",
       "the percentile of raw score 10 in the male TRUTHFULNESS table is \"99999999\", outside "
       "0..99"},
      {86, "12,25,38,45,52,60,68,75,85,9.5",
       "expected a whole number for the percentile of raw score 10"},
  };
  for (const Malformed& c : cases) {
    std::vector<std::string> lines = fixture;
    // c.line is 1-based, hence the -1.
    lines[static_cast<std::size_t>(c.line - 1)] = c.replacement;
    try {
      ParseScoringTables(Join(lines), "VLTB.TXT");
      // Reached only when parsing returned, so an edit the reader accepts fails the test.
      ADD_FAILURE() << "no error for: " << c.replacement;
    } catch (const ReportError& e) {
      // On a mismatch both messages are printed, so the failure shows what changed.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "message: " << e.what() << "\nexpected: " << c.message;
    }
  }
}

// Replaces the first occurrence only. A pattern not found is a test failure and the text comes
// back unchanged, so the case's own expectation also fails.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The bounds that protect a look-up: counts, item numbers that pick an item, printed
// percentiles; and the 16-bit range of every number.
TEST(ScoringTables, BoundsThatProtectALookUp) {
  // Each case finds its spot by the text around it, with a leading '\n' pinning a pattern to the
  // start of a line. It expects a message naming the value, what it was read as, and the bound it
  // broke: 0..40 for counts, 1..153 for item numbers, 0..99 for percentiles, 16 bits for
  // everything else.
  const std::string text = FixtureText();
  const struct {
    std::string from, to, message;
  } cases[] = {
      {"\n10\n2,9,17,", "\n41\n2,9,17,", "the item count of TRUTHFULNESS is 41, outside 0..40"},
      {"\n10\n2,9,17,", "\n-1\n2,9,17,", "the item count of TRUTHFULNESS is -1, outside 0..40"},
      {"\n10\n2,9,17,", "\n10\n2,154,17,", "item 2 of TRUTHFULNESS is 154, outside 1..153"},
      {"\n10\n2,9,17,", "\n10\n2,0,17,", "item 2 of TRUTHFULNESS is 0, outside 1..153"},
      {"37,150,0,-1", "37,154,0,-1", "escalation item 28 is 154, outside 1..153"},
      {"\n84,86,88,90,92,94\n", "\n84,86,88,90,92,940\n",
       "stress percentile 46 is 940, outside 0..99"},
      {"1 1 2 3 9", "1 1 2 3 32768",
       "the AGGRESSIVITY correction of row 5 is 32768, outside -32768..32767"},
      {"1 1 2 3 9", "1 1 2 3 -32769",
       "the AGGRESSIVITY correction of row 5 is -32769, outside -32768..32767"},
      {"\n0,5,10,15,", "\n-32769,5,10,15,", "stress threshold 1 is -32769, outside"},
      {"150,0,-1", "150,0,32768", "escalation item 30 is 32768, outside -32768..32767"},
  };
  for (const auto& c : cases) {
    try {
      ParseScoringTables(ReplaceOnce(text, c.from, c.to), "VLTB.TXT");
      ADD_FAILURE() << "no error for: " << c.to;
    } catch (const ReportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Wherever the layout sets no bound but 16 bits, every 16-bit value is read as it stands.
TEST(ScoringTables, EveryValueTheLayoutAllowsIsRead) {
  std::string text = FixtureText();
  // A leading '+' with long zero padding reads as 7, and -0 reads as 0.
  text = ReplaceOnce(text, "1 1 2 3 9", "-32768 -190 +00000000000000000007 32767 -0");
  text = ReplaceOnce(text, "\n0,5,10,15,", "\n-32768,5,10,15,");
  // "225,230" ends the stress thresholds, so this sets threshold 47.
  text = ReplaceOnce(text, "225,230\n", "225,32767\n");
  // Sets escalation entries 29 and 30 to the two ends of the 16-bit range.
  text = ReplaceOnce(text, "150,0,-1", "150,-32768,32767");
  // Items 103-142 have no answer keys; listed in a scale they score no points.
  text = ReplaceOnce(text, "\n10\n2,9,17,", "\n10\n2,120,17,");
  const ScoringTables t = ParseScoringTables(text, "VLTB.TXT");
  EXPECT_EQ(t.TruthCorrection[1][3], -32768);
  EXPECT_EQ(t.TruthCorrection[2][3], -190);
  EXPECT_EQ(t.TruthCorrection[3][3], 7);
  EXPECT_EQ(t.TruthCorrection[4][3], 32767);
  EXPECT_EQ(t.TruthCorrection[5][3], 0);
  EXPECT_EQ(t.StressThresholds[1], -32768);
  EXPECT_EQ(t.StressThresholds[47], 32767);
  EXPECT_EQ(t.EscalationItems[29], -32768);
  EXPECT_EQ(t.EscalationItems[30], 32767);
  EXPECT_EQ(t.ScaleItems[1].Items[2], 120);
  // FileName keeps the name given to ParseScoringTables.
  EXPECT_EQ(t.FileName, "VLTB.TXT");
}

TEST(ScoringTables, ShortFilesSayWhatWasExpected) {
  const std::vector<std::string> fixture = Lines(FixtureText());
  const struct {
    std::size_t keep;
    std::string message;
  } cases[] = {
      {0, "VLTB.TXT: value 1, line 1: the file ends where significant item 1 was expected"},
      {2, "value 21, line 3: the file ends where significant item 21 was expected"},
      {20, "line 21: the file ends where significant item text 18 was expected (a line)"},
      {72, "line 73: the file ends where interview text 41 was expected (a line)"},
      {76,
       "value 29, line 77: the file ends where the key string of group 1, answer 0 was expected"},
      {fixture.size() - 1, "the file ends where escalation item 16 was expected"},
  };
  for (const auto& c : cases) {
    // The cast turns the size into the signed type iterator arithmetic takes.
    const std::vector<std::string> lines(fixture.begin(),
                                         fixture.begin() + static_cast<long>(c.keep));
    try {
      ParseScoringTables(Join(lines), "VLTB.TXT");
      ADD_FAILURE() << "no error after " << c.keep << " lines";
    } catch (const ReportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// Lengths run from 0 to size-1, so the whole text is never parsed here; only the last line end is
// ever missing.
TEST(ScoringTables, EveryCutOfTheFileFailsCleanly) {
  // Cut anywhere, the file either still holds every block (only the last value shortened)
  // or gives a ReportError; nothing else ever escapes.
  const std::string text = FixtureText();
  int parsed = 0;
  for (std::size_t n = 0; n < text.size(); ++n) {
    // Only ReportError is caught; any other exception leaves the test and gtest reports it as a
    // failure.
    try {
      ParseScoringTables(std::string_view(text).substr(0, n), "VLTB.TXT");
      ++parsed;
    } catch (const ReportError&) {
    }
  }
  // Only the cut of the final line end leaves every value whole.
  EXPECT_EQ(parsed, 1);
}

// The message must name both the kind of file and its full path. A directory at that path must
// also give a ReportError.
TEST(ScoringTables, MissingFileIsAClearError) {
  test::TempDir dir;
  try {
    LoadScoringTables(dir.path() / "VLTB.TXT");
    FAIL();
  } catch (const ReportError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("scoring tables file"), std::string::npos) << m;
    EXPECT_NE(m.find((dir.path() / "VLTB.TXT").string()), std::string::npos) << m;
  }
  std::filesystem::create_directory(dir.path() / "VLTB.TXT");
  EXPECT_THROW(LoadScoringTables(dir.path() / "VLTB.TXT"), ReportError);
}

}  // namespace
}  // namespace vlt
