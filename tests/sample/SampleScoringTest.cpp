// The norms and report texts of the sample installation: the tables file passes the reader,
// its keying agrees with the sample client, and the sample and deviant clients score and
// report as the installation promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "clients/ClientFile.h"
#include "scoring/ReportWriter.h"
#include "scoring/Scorer.h"
#include "scoring/ScoringTables.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

const std::filesystem::path kApp = VLT_APP_DIR;

// Reads the tables file from the application folder; each test loads it again.
ScoringTables Tables() { return LoadScoringTables(kApp / kScoringTablesFileName); }

// The highest answer number: items up to 102 have answers 1–2, and later items 1–4.
int LastAnswer(int item) { return item <= 102 ? 2 : 4; }

// KeyGroupOf gives the item's key group and a 1-based position. AnswerKeys[group][answer] is a
// string with one character per position, and a digit there is the points. For example, key "0203"
// at position 2 gives 2 points. A position past the end of the string, or a character that is not
// a digit, gives 0.
int Points(const ScoringTables& t, int item, int answer) {
  const KeyPosition k = KeyGroupOf(item);
  const std::string& key =
      t.AnswerKeys[static_cast<std::size_t>(k.group)][static_cast<std::size_t>(answer)];
  const auto p = static_cast<std::size_t>(k.position);
  return p <= key.size() && key[p - 1] >= '0' && key[p - 1] <= '9' ? key[p - 1] - '0' : 0;
}

// The scale (1..5) whose list holds the item; 0 for none.
int ScaleOf(const ScoringTables& t, int item) {
  for (int s = 1; s <= 5; ++s) {
    const auto& list = t.ScaleItems[static_cast<std::size_t>(s)];
    for (int i = 1; i <= list.Count; ++i)
      if (list.Items[static_cast<std::size_t>(i)] == item) return s;
  }
  return 0;
}

// A client who answers every keyed item with its highest-scoring answer and every other item
// against the sample client. With `candid`, the truthfulness items are answered as the sample
// client does: someone admitting to every problem is not faking good.
std::string DeviantAnswers(const ScoringTables& t, bool candid) {
  std::string s(kSampleAnswers);
  for (int item = 1; item <= 153; ++item) {
    // Every item is first moved away from the sample answer: items up to 102 swap 1 and 2, items
    // 103–142 go to 4 when the sample is 1 and to 1 otherwise, and later items all become 1.
    char& c = s[static_cast<std::size_t>(item - 1)];
    if (item <= 102)
      c = c == '1' ? '2' : '1';
    else if (item <= 142)
      c = c == '1' ? '4' : '1';
    else
      c = '1';
    const int scale = ScaleOf(t, item);
    if (scale == 0) continue;
    // When candid, scale 1 items keep the sample client's answer.
    if (candid && scale == 1) {
      c = kSampleAnswers[static_cast<std::size_t>(item - 1)];
      continue;
    }
    // Picks the lowest-numbered answer with the most points, because only a strictly greater score
    // replaces best.
    int best = 1;
    for (int a = 2; a <= LastAnswer(item); ++a)
      if (Points(t, item, a) > Points(t, item, best)) best = a;
    c = static_cast<char>('0' + best);
  }
  return s;
}

// Starts from the sample client and replaces only the responses and the gender.
ClientRecord Client(std::string_view answers, char gender) {
  ClientRecord r = SampleClientRecord("03/14/2026");
  SetField(r.Responses, answers);
  r.Gender[0] = gender;
  return r;
}

TEST(SampleTables, PassTheReaderAndHoldTogether) {
  const ScoringTables t = Tables();
  // Significant items 1-10 ALCOHOL, 11-20 DRUGS, 21-23 AGGRESSIVITY, 24-28 RESISTANCE; escalation
  // 1-9 ALCOHOL, 10-13 AGGRESSIVITY, 14-23 DRUGS, 24-28 RESISTANCE. Each must be an item of its
  // scale that can earn points (two or more for escalation), or it could never show.
  const auto significantScale = [](int i) { return i <= 10 ? 2 : i <= 20 ? 4 : i <= 23 ? 3 : 5; };
  const auto escalationScale = [](int i) { return i <= 9 ? 2 : i <= 13 ? 3 : i <= 23 ? 4 : 5; };
  // Each of the 28 positions is checked in both lists: the item must belong to the right scale and
  // must be able to earn points.
  for (int i = 1; i <= 28; ++i) {
    const int item = t.SignificantItems[static_cast<std::size_t>(i)];
    EXPECT_EQ(ScaleOf(t, item), significantScale(i)) << "significant item " << item;
    int most = 0;
    for (int a = 1; a <= LastAnswer(item); ++a) most = std::max(most, Points(t, item, a));
    EXPECT_GT(most, 0) << "significant item " << item;
    const std::string& text = t.SignificantItemTexts[static_cast<std::size_t>(i)];
    // rfind with position 0 returning 0 means the text starts with the item number followed by ".
    // ".
    EXPECT_EQ(text.rfind(std::to_string(item) + ". ", 0), 0u) << text;
    EXPECT_LE(text.size(), 35u) << "must fit its column of the two-column panel: " << text;

    const int esc = t.EscalationItems[static_cast<std::size_t>(i)];
    EXPECT_EQ(ScaleOf(t, esc), escalationScale(i)) << "escalation item " << esc;
    most = 0;
    for (int a = 1; a <= LastAnswer(esc); ++a) most = std::max(most, Points(t, esc, a));
    EXPECT_GE(most, 2) << "escalation item " << esc;
  }
  // Escalation positions 29 and 30 only need to belong to some scale.
  for (int i = 29; i <= 30; ++i)
    EXPECT_NE(ScaleOf(t, t.EscalationItems[static_cast<std::size_t>(i)]), 0);

  for (int i = 1; i <= 11; ++i)
    for (int a = 1; a <= 4; ++a) {
      // Each interview item has four texts at (i - 1) * 4 + answer. Item 145 (i = 3) with answer
      // 2, for example, uses index 10.
      const std::string& text = t.InterviewTexts[static_cast<std::size_t>((i - 1) * 4 + a)];
      EXPECT_EQ(text.rfind(std::to_string(142 + i) + ". ", 0), 0u) << text;
      EXPECT_LE(text.size(), 72u) << text;
    }

  // Highest raw score a scale can reach, with the largest truthfulness correction: the
  // percentile tables reach that far, so deviant answers are scored from the norms.
  for (int sex = 1; sex <= 2; ++sex)
    for (int s = 1; s <= 5; ++s) {
      const auto& list = t.ScaleItems[static_cast<std::size_t>(s)];
      int most = 0;
      for (int i = 1; i <= list.Count; ++i) {
        const int item = list.Items[static_cast<std::size_t>(i)];
        int best = 0;
        // Starts at answer 0, so an unanswered item is counted too.
        for (int a = 0; a <= LastAnswer(item); ++a) best = std::max(best, Points(t, item, a));
        most += best;
      }
      if (s == 5) most += 2 + 1 + 1 + 2;  // items 124, 131, 133, 137
      if (s >= 2)
        most += std::max(0, static_cast<int>(t.TruthCorrection[4][static_cast<std::size_t>(s)]));
      const auto& row =
          t.PercentileTable[static_cast<std::size_t>(sex)][static_cast<std::size_t>(s)];
      // N must cover the highest raw score that can be reached, and the percentile values may
      // never decrease as the raw score rises.
      EXPECT_GE(row.N, most) << ScaleNames[static_cast<std::size_t>(s)] << " sex " << sex;
      for (int r = 2; r <= row.N; ++r)
        EXPECT_GE(row.Values[static_cast<std::size_t>(r)],
                  row.Values[static_cast<std::size_t>(r - 1)]);
    }
  // Stress coping is a ratio of coping to strain: the higher, the lower the risk.
  for (int k = 2; k <= 47; ++k)
    EXPECT_GT(t.StressThresholds[static_cast<std::size_t>(k)],
              t.StressThresholds[static_cast<std::size_t>(k - 1)]);
  for (int k = 2; k <= 46; ++k)
    EXPECT_LE(t.StressPercentiles[static_cast<std::size_t>(k)],
              t.StressPercentiles[static_cast<std::size_t>(k - 1)]);
}

TEST(SampleTables, TheSampleClientsAnswersEarnNoPoints) {
  const ScoringTables t = Tables();
  for (int s = 1; s <= 5; ++s) {
    const auto& list = t.ScaleItems[static_cast<std::size_t>(s)];
    for (int i = 1; i <= list.Count; ++i) {
      const int item = list.Items[static_cast<std::size_t>(i)];
      const int answer = kSampleAnswers[static_cast<std::size_t>(item - 1)] - '0';
      EXPECT_EQ(Points(t, item, answer), 0) << "item " << item;
      // Leaving an item unanswered must never earn points.
      EXPECT_EQ(Points(t, item, 0), 0) << "item " << item << " unanswered";
      int most = 0;
      for (int a = 1; a <= LastAnswer(item); ++a) most = std::max(most, Points(t, item, a));
      EXPECT_GT(most, 0) << "item " << item << " of scale " << s << " never earns a point";
    }
  }
}

TEST(SampleScoring, SampleClientIsValidAndLowOnEveryScale) {
  const ScoringTables t = Tables();
  // Gender '0' is scored as well as '1' and '2'.
  for (char gender : {'1', '2', '0'}) {
    const ScoringState st = ScoreClient(Client(kSampleAnswers, gender), 1, t);
    for (int s = 1; s <= 6; ++s) {
      EXPECT_EQ(RiskRange(st.Percentile[static_cast<std::size_t>(s)]), "LOW")
          << ScaleNames[static_cast<std::size_t>(s)] << " gender " << gender;
      EXPECT_EQ(st.OmittedCount[static_cast<std::size_t>(s)], 0);
    }
  }
}

TEST(SampleScoring, DeviantClientIsMaximumOnTheSubstanceScales) {
  const ScoringTables t = Tables();
  for (char gender : {'1', '2'}) {
    const ScoringState st = ScoreClient(Client(DeviantAnswers(t, true), gender), 1, t);
    // A LOW result on scale 1 is what makes the candid deviant test valid.
    EXPECT_EQ(RiskRange(st.Percentile[1]), "LOW") << "an open deviant client is a valid test";
    for (int s = 2; s <= 6; ++s)
      EXPECT_GE(st.Percentile[static_cast<std::size_t>(s)], 90)
          << ScaleNames[static_cast<std::size_t>(s)] << " gender " << gender;
    // Not by the escalation floor alone: the norms themselves put them at the top.
    EXPECT_GE(st.Percentile[2], 95);
    EXPECT_GE(st.Percentile[4], 95);
  }
  const ScoringState faking = ScoreClient(Client(DeviantAnswers(t, false), '1'), 1, t);
  // Without candour, scale 1 reaches at least 95 and the test counts as invalid.
  EXPECT_GE(faking.Percentile[1], 95) << "denying every common fault makes the test invalid";
}

// Section headings of the paragraph files and the range each heading belongs to.
const char* const kRanges[] = {"LOW",     "MEDIUM-LOW",  "MEDIUM-HIGH",
                               "PROBLEM", "MAXIMUM-LOW", "MAXIMUM-HIGH"};

// For each of the six paragraph files, every heading must appear exactly once. Its section runs to
// the next "END" and must hold at least two lines, each no longer than 70 characters and none of
// them another heading.
TEST(SampleParagraphs, EveryFileHasEveryRangeOnce) {
  for (int s = 1; s <= 6; ++s) {
    const auto file = kApp / ParagraphFileNames[static_cast<std::size_t>(s)];
    const auto lines = ReadTextFileLines(file);
    for (const char* range : kRanges) {
      const auto heading = std::find(lines.begin(), lines.end(), range);
      ASSERT_NE(heading, lines.end()) << file << " " << range;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), range), 1) << file << " " << range;
      const auto end = std::find(heading, lines.end(), "END");
      ASSERT_NE(end, lines.end()) << file << " " << range;
      EXPECT_GE(end - heading, 3) << file << " " << range << " is too short";
      for (auto l = heading + 1; l != end; ++l) {
        EXPECT_LE(l->size(), 70u) << file << ": " << *l;
        EXPECT_EQ(std::find(std::begin(kRanges), std::end(kRanges), *l), std::end(kRanges))
            << file << ": a heading inside the " << range << " section";
      }
    }
  }
  // The invalid-test text needs an "END" line of its own.
  const auto invalid = ReadTextFileLines(kApp / kInvalidTextFileName);
  EXPECT_NE(std::find(invalid.begin(), invalid.end(), "END"), invalid.end());
}

std::string FirstParagraphLine(int scale, const std::string& range) {
  const auto lines = ReadTextFileLines(kApp / ParagraphFileNames[static_cast<std::size_t>(scale)]);
  // Returns the line right after the range heading, which is the first line of that range's
  // paragraph.
  return *(std::find(lines.begin(), lines.end(), range) + 1);
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Each search starts one past the last match, so overlapping matches count; "aa" is found 3
  // times in "aaaa".
  for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(SampleReport, SampleClientReadsLowWithTheInstallationsTexts) {
  const ScoringTables t = Tables();
  ScoringState st = ScoreClient(Client(kSampleAnswers, '1'), 1, t);
  ReportOptions options;
  options.AppFolder = kApp;
  const std::string report = ReportText(st, t, options);
  // One risk-range line appears for each of the six scales.
  EXPECT_EQ(Count(report, "SCALE RISK RANGE: "), 6u);
  for (int s = 1; s <= 6; ++s) {
    EXPECT_NE(report.find(std::string(ScaleNames[static_cast<std::size_t>(s)]) +
                          " SCALE RISK RANGE: LOW "),
              std::string::npos)
        << ScaleNames[static_cast<std::size_t>(s)];
    // Paragraph lines appear indented by eight blanks and end in CR LF.
    EXPECT_NE(report.find("        " + FirstParagraphLine(s, "LOW") + "\r\n"), std::string::npos)
        << s;
  }
  // The sample client earns no points on any scale item, and the report shows this note four
  // times; the deviant client, whose 28 significant items all show, gets none.
  EXPECT_EQ(Count(report, "The lack of items may be deceptive."), 4u);
  for (int i = 1; i <= 11; ++i) {
    // Index 141 + i is item 142 + i, so i = 1 reads item 143's answer.
    const int answer = kSampleAnswers[static_cast<std::size_t>(141 + i)] - '0';
    EXPECT_NE(report.find(t.InterviewTexts[static_cast<std::size_t>((i - 1) * 4 + answer)]),
              std::string::npos)
        << "interview item " << 142 + i;
  }
}

TEST(SampleReport, DeviantClientShowsEverySignificantItem) {
  const ScoringTables t = Tables();
  ScoringState st = ScoreClient(Client(DeviantAnswers(t, true), '2'), 1, t);
  ReportOptions options;
  options.AppFolder = kApp;
  const std::string report = ReportText(st, t, options);
  for (int i = 1; i <= 28; ++i)
    EXPECT_NE(report.find(t.SignificantItemTexts[static_cast<std::size_t>(i)]), std::string::npos)
        << i;
  EXPECT_EQ(Count(report, "The lack of items may be deceptive."), 0u);
  // Scale 2 at MAXIMUM-HIGH must print the opening line of that range's paragraph.
  EXPECT_NE(report.find("        " + FirstParagraphLine(2, "MAXIMUM-HIGH") + "\r\n"),
            std::string::npos);

  ScoringState faking = ScoreClient(Client(DeviantAnswers(t, false), '1'), 1, t);
  const std::string invalid = ReportText(faking, t, options);
  // An invalid test prints the banner and leaves out every scale's risk range.
  EXPECT_NE(invalid.find("* * INVALID TEST * *"), std::string::npos);
  EXPECT_EQ(Count(invalid, "SCALE RISK RANGE: "), 0u);
}

TEST(SampleReport, DemonstrationClientsAreValidAndVaried) {
  const ScoringTables t = Tables();
  // The shipped file, not the application folder's copy, which is the user's by now.
  test::TempDir dir;
  // Copies the source data file into a temporary folder and loads it from there.
  std::filesystem::copy_file(std::filesystem::path(VLT_SOURCE_DIR) / "data/DATA201.VLT",
                             dir.path() / "DATA201.VLT");
  ClientTable table;
  LoadClients(table, dir.path() / "DATA201.VLT");
  ASSERT_EQ(table.ClientCount, 3);
  std::set<std::string> ranges;
  for (int slot = 1; slot <= 3; ++slot) {
    const ScoringState st = ScoreClient(table.Clients[static_cast<std::size_t>(slot)],
                                        static_cast<std::int16_t>(slot), t);
    // Each demonstration client must stay below 90 on scale 1, so all three are valid tests.
    EXPECT_LT(st.Percentile[1], 90) << "client " << slot;
    for (int s = 1; s <= 6; ++s)
      ranges.insert(RiskRange(st.Percentile[static_cast<std::size_t>(s)]));
  }
  // The demonstration shows more than the sample client's all-LOW profile.
  EXPECT_GE(ranges.size(), 3u);
}

}  // namespace
}  // namespace vlt
