// Random installations within the tables file's layout: each file is written out with the
// layout's freedoms (commas, blanks or line ends between values, quoted or bare key strings,
// CR LF or LF), read back, and every client scored from it, with its report. A client scores
// unless a truthfulness correction takes a raw score outside 16 bits, and then the error says so.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "scoring/ReportWriter.h"
#include "scoring/ScoringTestSupport.h"

namespace vlt {
namespace {

const std::filesystem::path kFixtureInstall =
    std::filesystem::path(VLT_SOURCE_DIR) / "tests/fixtures/core/install";

class RandomInstallation {
 public:
  explicit RandomInstallation(unsigned seed) : rng_(seed) {
    eol_ = Pick(0, 1) ? "\r\n" : "\n";
    for (int i = 1; i <= 28; ++i) Value(t_.SignificantItems[i] = Item(), i == 28);
    for (int i = 1; i <= 28; ++i) TextLine(t_.SignificantItemTexts[i] = RandomLine());
    TextLine(RandomLine());
    for (int i = 1; i <= 44; ++i) TextLine(t_.InterviewTexts[i] = RandomLine());
    for (int g = 1; g <= 3; ++g)
      for (int a = 0; a <= KeyGroupLastAnswer[g]; ++a) KeyString(t_.AnswerKeys[g][a] = Keys());
    for (int sex = 1; sex <= 2; ++sex)
      for (int s = 1; s <= 5; ++s) {
        PercentileRow& row = t_.PercentileTable[sex][s];
        Value(row.N = Small(0, kMaxTableCount));
        for (int i = 1; i <= row.N; ++i) Value(row.Values[i] = Small(0, 99));
      }
    for (int k = 1; k <= 47; ++k) Value(t_.StressThresholds[k] = Any());
    for (int k = 1; k <= 46; ++k) Value(t_.StressPercentiles[k] = Small(0, 99));
    for (int s = 1; s <= 5; ++s) {
      Value(t_.ScaleItems[s].Count = Small(0, kMaxTableCount));
      for (int i = 1; i <= t_.ScaleItems[s].Count; ++i) Value(t_.ScaleItems[s].Items[i] = Item());
    }
    for (int s = 2; s <= 6; ++s)
      for (int row = 1; row <= 5; ++row) Value(t_.TruthCorrection[row][s] = Correction());
    for (int i = 1; i <= 30; ++i) Value(t_.EscalationItems[i] = i <= 28 ? Item() : Any());
    t_.FileName = "VLTB.TXT";
    if (Pick(0, 1)) text_ += eol_;
  }

  const std::string& Text() const { return text_; }
  const ScoringTables& Tables() const { return t_; }

  // A client with any characters a record's answer and sex fields may hold.
  ClientRecord Client() {
    std::string answers;
    const std::string codes = "0123456789 x";
    for (int i = 0; i < kItemCount; ++i)
      answers += Pick(0, 3) ? codes[static_cast<std::size_t>(Pick(0, 4))]
                            : codes[static_cast<std::size_t>(Pick(0, 11))];
    return test::RecordWith(answers, " 012"[Pick(0, 3)]);
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  std::int16_t Small(int low, int high) { return static_cast<std::int16_t>(Pick(low, high)); }
  std::int16_t Any() { return Small(kMinScore, kMaxScore); }
  std::int16_t Item() { return Small(1, kItemCount); }
  // Ordinary corrections, ones at the ends of the range, and any 16-bit value alike.
  std::int16_t Correction() {
    switch (Pick(0, 2)) {
      case 0:
        return Small(-200, 200);
      case 1:
        return Pick(0, 1) ? Small(32300, kMaxScore) : Small(kMinScore, -32300);
      default:
        return Any();
    }
  }
  std::string RandomLine() {
    std::string s;
    for (int n = Pick(0, 60); n > 0; --n) s += static_cast<char>(Pick(0x20, 0x7e));
    return s;
  }
  std::string Keys() {
    std::string s;
    for (int n = Pick(0, 55); n > 0; --n) s += static_cast<char>('0' + Pick(0, 9));
    return s;
  }

  std::string Blanks() { return std::string(static_cast<std::size_t>(Pick(0, 2)), ' '); }

  // A number written as the layout allows; `endLine` when the line reads follow it.
  void Value(int v, bool endLine = false) {
    std::string field = std::to_string(v);
    if (Pick(0, 9) == 0) field = (v < 0 ? "-00" : "+0") + std::to_string(v < 0 ? -v : v);
    text_ += Blanks() + field + Blanks();
    Separator(endLine ? 2 : Pick(0, 3), true);
  }
  void KeyString(const std::string& keys) {
    text_ += Blanks();
    text_ += (keys.empty() || Pick(0, 1)) ? "\"" + keys + "\"" : keys;
    text_ += Blanks();
    Separator(Pick(1, 2), false);
  }
  void Separator(int kind, bool blankAllowed) {
    if (kind == 0 && blankAllowed)
      text_ += " ";
    else if (kind == 1)
      text_ += ",";
    else
      text_ += eol_;
    if (kind == 3 && Pick(0, 3) == 0) text_ += Blanks() + eol_;  // an empty line between values
  }
  void TextLine(const std::string& line) { text_ += line + eol_; }

  std::mt19937 rng_;
  std::string eol_;
  std::string text_;
  ScoringTables t_;
};

void ExpectSameTables(const ScoringTables& a, const ScoringTables& b, unsigned seed) {
  EXPECT_EQ(a.SignificantItems, b.SignificantItems) << seed;
  EXPECT_EQ(a.SignificantItemTexts, b.SignificantItemTexts) << seed;
  EXPECT_EQ(a.InterviewTexts, b.InterviewTexts) << seed;
  EXPECT_EQ(a.AnswerKeys, b.AnswerKeys) << seed;
  for (int sex = 1; sex <= 2; ++sex)
    for (int s = 1; s <= 5; ++s) {
      EXPECT_EQ(a.PercentileTable[sex][s].N, b.PercentileTable[sex][s].N) << seed;
      EXPECT_EQ(a.PercentileTable[sex][s].Values, b.PercentileTable[sex][s].Values) << seed;
    }
  EXPECT_EQ(a.StressThresholds, b.StressThresholds) << seed;
  EXPECT_EQ(a.StressPercentiles, b.StressPercentiles) << seed;
  for (int s = 1; s <= 5; ++s) {
    EXPECT_EQ(a.ScaleItems[s].Count, b.ScaleItems[s].Count) << seed;
    EXPECT_EQ(a.ScaleItems[s].Items, b.ScaleItems[s].Items) << seed;
  }
  EXPECT_EQ(a.TruthCorrection, b.TruthCorrection) << seed;
  EXPECT_EQ(a.EscalationItems, b.EscalationItems) << seed;
}

int CorrectionRow(int truthPercentile) {
  if (truthPercentile >= 90) return 4;
  if (truthPercentile >= 70) return 3;
  if (truthPercentile >= 56) return 2;
  if (truthPercentile >= 40) return 1;
  return 0;
}

TEST(RandomInstallation, EveryInstallationTheLayoutAllowsScoresItsClients) {
  int scored = 0, refused = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomInstallation inst(seed);
    ScoringTables tables;
    try {
      tables = ParseScoringTables(inst.Text(), "VLTB.TXT");
    } catch (const ReportError& e) {
      ADD_FAILURE() << "seed " << seed << ": " << e.what();
      continue;
    }
    ExpectSameTables(tables, inst.Tables(), seed);

    // The same tables without corrections give the raw scores the corrections are added to;
    // scale 1 never gets one, so its percentile picks the same row.
    ScoringTables uncorrected = tables;
    for (auto& row : uncorrected.TruthCorrection) row.fill(0);
    for (int n = 1; n <= 5; ++n) {
      const ClientRecord client = inst.Client();
      const ScoringState base = ScoreClient(client, 1, uncorrected);
      const int row = CorrectionRow(base.Percentile[1]);
      bool outside = false;
      for (int t = 2; t <= 6 && row != 0; ++t) {
        const int sum = base.RawScore[t] + tables.TruthCorrection[row][t];
        if (base.PointItemCount[t] >= 2 && (sum < kMinScore || sum > kMaxScore)) outside = true;
      }
      ScoringState s;
      try {
        s = ScoreClient(client, 1, tables);
      } catch (const ReportError& e) {
        EXPECT_TRUE(outside) << "seed " << seed << ": " << e.what();
        EXPECT_EQ(std::string(e.what()).rfind("VLTB.TXT: the ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("outside the range of scores"), std::string::npos);
        ++refused;
        continue;
      }
      EXPECT_FALSE(outside) << "seed " << seed << ": a score left 16 bits and was kept";
      for (int t = 2; t <= 6; ++t) {
        const int added =
            row != 0 && base.PointItemCount[t] >= 2 ? tables.TruthCorrection[row][t] : 0;
        EXPECT_EQ(s.RawScore[t], base.RawScore[t] + added) << "seed " << seed << " scale " << t;
      }
      for (int scale = 1; scale <= kScaleCount; ++scale)
        EXPECT_NE(RiskRange(s.Percentile[scale]), "") << "seed " << seed << " scale " << scale;
      ReportOptions options;
      options.AppFolder = kFixtureInstall;
      options.OnePageSummary = n % 2 == 0;
      const std::string report = ReportText(s, tables, options);
      EXPECT_NE(report.find("VLT RESPONSES"), std::string::npos) << seed;
      ++scored;
    }
  }
  // Both outcomes were met, so neither side of the check went untried.
  EXPECT_GT(scored, 500);
  EXPECT_GT(refused, 10);
}

}  // namespace
}  // namespace vlt
