/*
 * Tests the scoring steps. Most tests start from NeutralAnswers, change single items with Answer,
 * edit a copy of SimpleTables, and score through the Score helper. Some call LoadClientAnswers,
 * ComputeRawScores and ComputePercentiles directly, in that order, so they can seed or overwrite a
 * ScoringState value between steps. The checks cover band names and status verdicts, answer
 * loading, points from key strings, fixed additions, percentile lookup with its caps and raises,
 * truthfulness corrections within the 16-bit score range, too many True answers, and the
 * stress-coping ratio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scoring/ScoringTestSupport.h"

namespace vlt {
namespace {

using test::Answer;
using test::NeutralAnswers;
using test::RecordWith;
using test::SimpleTables;

// Scale numbers as they index the per-scale arrays of ScoringState and the second index of the
// tables; loops such as ALC..RES and 2..6 depend on this order.
enum { TRUTH = 1, ALC = 2, AGG = 3, DRG = 4, RES = 5, STRESS = 6 };

// Scores one client whose record holds `answers` and sex code `gender`; no expectation here reads
// the test number 7, and the default '1' selects norm table 1.
ScoringState Score(const std::string& answers, const ScoringTables& t = SimpleTables(),
                   char gender = '1') {
  return ScoreClient(RecordWith(answers, gender), 7, t);
}

// Each pair of cases pins both ends of one band, so moving any band edge by one fails exactly one
// case.
TEST(Scorer, InRangeIsInclusiveAndRiskRangeNamesTheBands) {
  EXPECT_TRUE(InRange(5, 5, 9));
  EXPECT_TRUE(InRange(9, 5, 9));
  EXPECT_FALSE(InRange(4, 5, 9));
  EXPECT_FALSE(InRange(10, 5, 9));
  const struct {
    int p;
    const char* name;
  } cases[] = {{0, "LOW"},          {39, "LOW"},          {40, "MEDIUM-LOW"},
               {55, "MEDIUM-LOW"},  {56, "MEDIUM-HIGH"},  {69, "MEDIUM-HIGH"},
               {70, "PROBLEM"},     {89, "PROBLEM"},      {90, "MAXIMUM-LOW"},
               {94, "MAXIMUM-LOW"}, {95, "MAXIMUM-HIGH"}, {99, "MAXIMUM-HIGH"}};
  for (const auto& c : cases) EXPECT_EQ(RiskRange(c.p), c.name) << c.p;
}

// The report's verdicts at their edges: more than 4 omitted items leave a scale unscored; a
// truthfulness percentile of 90 marks the results inaccurate, of 95 the whole test invalid.
TEST(Scorer, StatusRulesTurnAtTheirThresholds) {
  // The rows probe each threshold from both sides: 89 and 4 set nothing, 94 makes the results
  // inaccurate while 4 omissions still leave the scale scored, and 95 also makes the test invalid.
  const struct {
    int truthPercentile, omitted;
    bool notScored, inaccurate, invalid;
  } cases[] = {{0, 0, false, false, false}, {89, 4, false, false, false},
               {90, 5, true, true, false},  {94, 4, false, true, false},
               {95, 5, true, true, true},   {99, 153, true, true, true}};
  for (const auto& c : cases) {
    ScoringState s;
    // ScoringState holds its scores as int16_t, hence the casts when seeding them.
    s.Percentile[TRUTH] = static_cast<std::int16_t>(c.truthPercentile);
    s.OmittedCount[STRESS] = static_cast<std::int16_t>(c.omitted);
    EXPECT_EQ(ScaleNotScored(s, STRESS), c.notScored) << c.omitted;
    // Another scale's omissions say nothing of this one.
    EXPECT_FALSE(ScaleNotScored(s, ALC)) << c.omitted;
    EXPECT_EQ(ResultsInaccurate(s), c.inaccurate) << c.truthPercentile;
    EXPECT_EQ(TestInvalid(s), c.invalid) << c.truthPercentile;
  }
  // Only truthfulness decides validity: a scale at 99 elsewhere does not.
  ScoringState high;
  high.Percentile[ALC] = 99;
  EXPECT_FALSE(TestInvalid(high));
  EXPECT_FALSE(ResultsInaccurate(high));
}

// Leading spaces are trimmed from the name, a blank or a non-digit answer loads as 0, and items 4
// and 153 keep what NeutralAnswers gave them.
TEST(Scorer, LoadClientAnswersTrimsFieldsAndReadsNonDigitsAsOmitted) {
  ClientRecord r = NewClientRecord("  Ann Example", "34", '2', '3', '5', "03/14/2026");
  std::string answers = NeutralAnswers();
  Answer(answers, 1, ' ');
  Answer(answers, 2, 'x');
  Answer(answers, 3, '5');
  SetField(r.Responses, answers);
  ScoringState s;
  LoadClientAnswers(r, 12, s);
  EXPECT_EQ(s.ClientFields[1], "Ann Example");
  EXPECT_EQ(s.ClientFields[2], "34");
  EXPECT_EQ(s.ClientFields[3], "2");
  EXPECT_EQ(s.ClientFields[6], "03/14/2026");
  EXPECT_EQ(s.Answers[1], 0);
  EXPECT_EQ(s.Answers[2], 0);
  EXPECT_EQ(s.Answers[3], 5);
  EXPECT_EQ(s.Answers[4], 2);
  EXPECT_EQ(s.Answers[153], 1);
  EXPECT_EQ(s.TestNumber, 12);
}

// AnswerKeys is indexed by item block, then answer code, then the item's place in the block, and
// the character there is the item's points. Block 1 holds items 1-50 and block 2 starts at item
// 51, so place 9 of block 2 is item 60.
TEST(Scorer, PointsComeFromTheKeyStringOfTheAnswer) {
  ScoringTables t = SimpleTables();
  t.AnswerKeys[1][0][3] = '3';        // item 4 unanswered earns 3
  t.AnswerKeys[1][1][1] = 'x';        // a non-digit earns nothing
  t.AnswerKeys[2][1] = "0000000004";  // short key: items 61-102 earn nothing
  t.ScaleItems[2].Items[1] = 60;      // ALCOHOL now holds 60 and 62 instead of 11
  t.ScaleItems[2].Items[2] = 62;
  t.ScaleItems[3].Items[1] = 5;  // item 5 counts for TRUTHFULNESS and AGGRESSIVITY
  std::string a = NeutralAnswers();
  Answer(a, 4, '0');
  Answer(a, 2, '1');
  Answer(a, 5, '1');
  Answer(a, 60, '1');
  Answer(a, 62, '1');
  Answer(a, 8, '3');  // an answer code without a key string: no points, not omitted
  const ScoringState s = Score(a, t);
  EXPECT_EQ(s.ItemPoints[4], 3);
  EXPECT_EQ(s.ItemPoints[2], 0);
  EXPECT_EQ(s.ItemPoints[5], 1);
  EXPECT_EQ(s.ItemPoints[60], 4);
  EXPECT_EQ(s.ItemPoints[62], 0);
  EXPECT_EQ(s.ItemPoints[8], 0);
  // Item 4 earns 3 and item 5 earns 1, while item 2 earns nothing. Only the two earning items
  // count as point items, and the unanswered item 4 also counts as omitted.
  EXPECT_EQ(s.RawScore[TRUTH], 3 + 1);
  EXPECT_EQ(s.PointItemCount[TRUTH], 2);
  EXPECT_EQ(s.OmittedCount[TRUTH], 1);
  EXPECT_EQ(s.RawScore[ALC], 4);
  EXPECT_EQ(s.PointItemCount[ALC], 1);
  EXPECT_EQ(s.RawScore[AGG], 1);
}

// Each case changes one item of the base. Only the listed scale's raw score may move, and only by
// the listed amount: item 124 answered 4 adds 2 to RESISTANCE, while item 152 answered 1 takes 1
// from AGGRESSIVITY and answered 2 takes 1 from ALCOHOL.
TEST(Scorer, FixedAdditions) {
  const struct {
    int item;
    char answer;
    int scale;
    int change;
  } cases[] = {{124, '3', RES, 1}, {124, '4', RES, 2}, {131, '1', RES, 1},  {133, '1', RES, 1},
               {137, '3', RES, 1}, {137, '4', RES, 2}, {152, '1', AGG, -1}, {152, '2', ALC, -1}};
  std::string base = NeutralAnswers();
  // The base puts items 131, 133 and 152 on answers that no case lists, so each case measures its
  // addition against a base without it.
  Answer(base, 131, '2');
  Answer(base, 133, '2');
  Answer(base, 152, '3');
  for (int i : {11, 12, 13, 21, 22, 23, 41, 42, 43}) Answer(base, i, '1');
  const ScoringState before = Score(base);
  for (const auto& c : cases) {
    std::string a = base;
    Answer(a, c.item, c.answer);
    const ScoringState s = Score(a);
    // TRUTHFULNESS and STRESS COPING are left out; the fixed additions are only checked on scales
    // 2-5.
    for (int scale = ALC; scale <= RES; ++scale)
      EXPECT_EQ(s.RawScore[scale] - before.RawScore[scale], scale == c.scale ? c.change : 0)
          << "item " << c.item << " answer " << c.answer << " scale " << scale;
  }
}

TEST(Scorer, NegativeRawScoreAndZeroRawScoreGivePercentileZero) {
  ScoringTables t = SimpleTables();
  // Item 152 answered 1 drives AGGRESSIVITY to -1. ALCOHOL stays at 0 even though its table has 50
  // for raw 1, which shows a zero raw score is not looked up.
  t.PercentileTable[1][AGG].N = 0;  // a zero raw score is not looked up, so an empty table is fine
  t.PercentileTable[1][ALC].Values[1] = 50;
  std::string a = NeutralAnswers();
  Answer(a, 152, '1');
  ScoringState s = Score(a, t);
  EXPECT_EQ(s.RawScore[AGG], -1);
  EXPECT_EQ(s.Percentile[AGG], 0);
  EXPECT_EQ(s.RawScore[ALC], 0);
  EXPECT_EQ(s.Percentile[ALC], 0);
  // Answer 2 on item 152 moves the deduction from AGGRESSIVITY to ALCOHOL.
  Answer(a, 152, '2');
  s = Score(a, t);
  EXPECT_EQ(s.RawScore[ALC], -1);
  EXPECT_EQ(s.Percentile[ALC], 0);
}

TEST(Scorer, ThreeOmittedItemsAreLookedUpFourGive99) {
  // Items 40, 39, … are blanked one more per round: up to 3 omissions the table value 10 stands,
  // and from 4 on the percentile is 99.
  for (int omitted = 0; omitted <= 5; ++omitted) {
    std::string a = NeutralAnswers();
    for (int i : {31, 32, 33, 35, 36}) Answer(a, i, '1');  // DRUGS raw 5 -> 10
    for (int i = 0; i < omitted; ++i) Answer(a, 40 - i, '0');
    const ScoringState s = Score(a);
    EXPECT_EQ(s.OmittedCount[DRG], omitted);
    EXPECT_EQ(s.Percentile[DRG], omitted < 4 ? 10 : 99) << omitted;
  }
}

// With N = 2 the table covers raw scores 1 and 2. Raw 2 is looked up and gives 4, while raw 3
// falls past the table and gives 99.
TEST(Scorer, RawScoreAboveTheTableGives99) {
  ScoringTables t = SimpleTables();
  t.PercentileTable[1][AGG].N = 2;
  std::string a = NeutralAnswers();
  for (int i : {25, 26}) Answer(a, i, '1');
  EXPECT_EQ(Score(a, t).Percentile[AGG], 4);
  Answer(a, 27, '1');
  EXPECT_EQ(Score(a, t).Percentile[AGG], 99);
}

// Every table entry for raws 1-3 is 50, so any other result comes from a cap or a rule that
// bypasses the table. DRUGS gets N = 1 so that raw 2 falls above its table.
TEST(Scorer, CapsOf28And38ApplyToTablePercentilesOfScales2To5) {
  ScoringTables t = SimpleTables();
  for (int s = 1; s <= 5; ++s)
    for (int r = 1; r <= 3; ++r) t.PercentileTable[1][s].Values[r] = 50;
  t.PercentileTable[1][DRG].N = 1;
  struct Case {
    std::vector<int> trueItems;
    int scale;
    int expected;
    const char* why;
  };
  const Case cases[] = {
      {{25}, AGG, 28, "one point item"},
      {{25, 26}, AGG, 38, "two point items"},
      {{25, 26, 27}, AGG, 50, "three point items"},
      {{5}, TRUTH, 50, "truthfulness has no cap"},
      {{35, 36}, DRG, 99, "a raw score above the table is not capped"},
  };
  for (const Case& c : cases) {
    std::string a = NeutralAnswers();
    for (int i : c.trueItems) Answer(a, i, '1');
    EXPECT_EQ(Score(a, t).Percentile[c.scale], c.expected) << c.why;
  }
  // 99 from omitted items is not capped either.
  std::string a = NeutralAnswers();
  // One point item plus four omissions: the omission rule's 99 wins over the one-point-item cap of
  // 28.
  Answer(a, 25, '1');
  for (int i : {27, 28, 29, 30}) Answer(a, i, '0');
  const ScoringState s = Score(a, t);
  EXPECT_EQ(s.PointItemCount[AGG], 1);
  EXPECT_EQ(s.Percentile[AGG], 99);
}

// Raw 4 looks up 50, and the two point items cap that to 38. Those same items each earn 2, which
// counts as two escalation items and lifts the result to 69.
TEST(Scorer, EscalationRaisesACappedPercentile) {
  ScoringTables t = SimpleTables();
  t.AnswerKeys[1][1][10] = '2';  // items 11 and 12 earn 2 points each
  t.AnswerKeys[1][1][11] = '2';
  t.PercentileTable[1][ALC].Values[4] = 50;
  std::string a = NeutralAnswers();
  Answer(a, 11, '1');
  Answer(a, 12, '1');
  const ScoringState s = Score(a, t);
  EXPECT_EQ(s.PointItemCount[ALC], 2);
  EXPECT_EQ(s.Percentile[ALC], 69);  // capped to 38, then two escalation items
}

// Read off the cases, escalation never lowers a percentile (75 and 95 stand). It raises one to at
// least 69 for two items above one point, 70 for three, 89 for four and 90 for five or more.
TEST(Scorer, EscalationCountsItemsAboveOnePoint) {
  ScoringTables t = SimpleTables();
  t.AnswerKeys[1][1] = std::string(10, '1') + std::string(40, '2');  // items 11-50: 2 points
  for (int r = 1; r <= 40; ++r) t.PercentileTable[1][ALC].Values[r] = 10;
  const struct {
    int count;
    int tablePercentile;
    int expected;
  } cases[] = {{1, 10, 10}, {2, 10, 69}, {2, 75, 75}, {3, 10, 70}, {3, 69, 70},
               {4, 10, 89}, {4, 89, 89}, {5, 10, 90}, {6, 10, 90}, {9, 95, 95}};
  for (const auto& c : cases) {
    ScoringTables tc = t;
    for (int r = 1; r <= 40; ++r)
      tc.PercentileTable[1][ALC].Values[r] = static_cast<std::int16_t>(c.tablePercentile);
    std::string a = NeutralAnswers();
    for (int i = 0; i < c.count; ++i) Answer(a, 11 + i, '1');
    Answer(a, 20, '1');  // a third point item, so that no cap applies
    EXPECT_EQ(Score(a, tc).Percentile[ALC], c.expected) << c.count << " at " << c.tablePercentile;
  }
  // One-point items never escalate.
  std::string a = NeutralAnswers();
  // Four one-point items on AGGRESSIVITY keep the table value 8 for raw 4, with no escalation.
  for (int i : {21, 22, 23, 24}) Answer(a, i, '1');
  EXPECT_EQ(Score(a).Percentile[AGG], 8);
}

// Item 41 is the one item above one point. Item 124 answered 4 makes a second escalation item
// (69), item 137 answered 4 a third (70), and 137 answered 3 no longer counts (back to 69).
TEST(Scorer, ResistanceEscalationCountsItems124And137AnsweredFour) {
  ScoringTables t = SimpleTables();
  t.AnswerKeys[1][1][40] = '2';  // item 41 earns 2 points
  for (int r = 1; r <= 40; ++r) t.PercentileTable[1][RES].Values[r] = 10;
  std::string a = NeutralAnswers();
  Answer(a, 41, '1');
  Answer(a, 42, '1');
  Answer(a, 43, '1');
  EXPECT_EQ(Score(a, t).Percentile[RES], 10);
  Answer(a, 124, '4');
  EXPECT_EQ(Score(a, t).Percentile[RES], 69);
  Answer(a, 137, '4');
  EXPECT_EQ(Score(a, t).Percentile[RES], 70);
  Answer(a, 137, '3');
  EXPECT_EQ(Score(a, t).Percentile[RES], 69);
}

// ALCOHOL rises to 70 when item 96 or 81 is True, DRUGS when item 7 or 34 is True, and neither
// scale reacts to the other's key items.
TEST(Scorer, AlcoholAndDrugsRiseTo70OnTheirKeyItems) {
  ScoringTables t = SimpleTables();
  t.PercentileTable[1][ALC].Values[3] = 65;
  t.PercentileTable[1][DRG].Values[3] = 65;
  // Moving items 34 and 7 out of the scale lists keeps their own points from changing raw 3, so
  // only the key-item rule can turn 65 into 70.
  t.ScaleItems[DRG].Items[4] = 46;    // keep item 34 out of the DRUGS list
  t.ScaleItems[TRUTH].Items[7] = 47;  // and item 7 out of TRUTHFULNESS
  struct Case {
    int scale;
    std::vector<int> trueItems;
    int expected;
  };
  const Case cases[] = {
      {ALC, {11, 12, 13}, 65},    {ALC, {11, 12, 13, 96}, 70}, {ALC, {11, 12, 13, 81}, 70},
      {DRG, {31, 32, 33}, 65},    {DRG, {31, 32, 33, 7}, 70},  {DRG, {31, 32, 33, 34}, 70},
      {ALC, {11, 12, 13, 7}, 65}, {DRG, {31, 32, 33, 96}, 65},
  };
  for (const Case& c : cases) {
    std::string a = NeutralAnswers();
    for (int i : c.trueItems) Answer(a, i, '1');
    EXPECT_EQ(Score(a, t).Percentile[c.scale], c.expected) << c.scale << " " << c.trueItems.back();
  }
  // Above 70 nothing changes; answered False (2) is not True.
  ScoringTables high = t;
  high.PercentileTable[1][ALC].Values[3] = 72;
  std::string a = NeutralAnswers();
  for (int i : {11, 12, 13, 96}) Answer(a, i, '1');
  EXPECT_EQ(Score(a, high).Percentile[ALC], 72);
  Answer(a, 96, '2');
  EXPECT_EQ(Score(a, t).Percentile[ALC], 65);
}

// Each correction entry is 3*row + scale - 2, so the shift identifies the row chosen. For example,
// a truthfulness of 70 picks row 3, adding 9 to ALCOHOL and 10 to STRESS COPING.
TEST(Scorer, TruthfulnessCorrectionBands) {
  ScoringTables t = SimpleTables();
  for (int row = 1; row <= 5; ++row)
    for (int s = 2; s <= 6; ++s)
      t.TruthCorrection[row][s] = static_cast<std::int16_t>(row == 5 ? 99 : 3 * row + s - 2);
  const struct {
    int truthPercentile;
    int row;
  } cases[] = {{0, 0},  {39, 0}, {40, 1}, {55, 1}, {56, 2}, {69, 2},
               {70, 3}, {89, 3}, {90, 4}, {94, 4}, {95, 4}, {99, 4}};
  std::string a = NeutralAnswers();
  Answer(a, 1, '1');                         // truthfulness raw 1
  // Only ALCOHOL and STRESS COPING are expected to shift: AGGRESSIVITY with one point item and
  // DRUGS keep their plain raw scores.
  for (int i : {11, 12}) Answer(a, i, '1');  // ALCOHOL: two point items -> corrected
  Answer(a, 21, '1');                        // AGGRESSIVITY: one point item -> not corrected
  const ScoringState plain = Score(a);
  for (const auto& c : cases) {
    ScoringTables tc = t;
    tc.PercentileTable[1][TRUTH].Values[1] = static_cast<std::int16_t>(c.truthPercentile);
    const ScoringState s = Score(a, tc);
    const auto corr = [&](int scale) { return c.row == 0 ? 0 : 3 * c.row + scale - 2; };
    EXPECT_EQ(s.Percentile[TRUTH], c.truthPercentile);
    EXPECT_EQ(s.RawScore[ALC], plain.RawScore[ALC] + corr(ALC)) << c.truthPercentile;
    EXPECT_EQ(s.RawScore[AGG], plain.RawScore[AGG]) << c.truthPercentile;
    EXPECT_EQ(s.RawScore[DRG], plain.RawScore[DRG]) << c.truthPercentile;
    EXPECT_EQ(s.RawScore[STRESS], plain.RawScore[STRESS] + corr(STRESS)) << c.truthPercentile;
    // From 95 on, every scale 2-6 must read 99; below that, the simple tables are expected to give
    // twice the corrected raw score.
    if (c.truthPercentile >= 95) {
      for (int scale = 2; scale <= 6; ++scale) EXPECT_EQ(s.Percentile[scale], 99) << scale;
    } else {
      // The corrected raw score is the one converted.
      EXPECT_EQ(s.Percentile[ALC], 2 * s.RawScore[ALC]) << c.truthPercentile;
      EXPECT_EQ(s.Percentile[AGG], 2) << c.truthPercentile;
      EXPECT_NE(s.Percentile[STRESS], 99) << c.truthPercentile;
    }
  }
}

// Scores are 16-bit integers: a correction that would take one outside that range is refused
// with the tables file named, never wrapped; one that reaches an end exactly is kept.
TEST(Scorer, CorrectionsAtBothEndsOfTheScoreRange) {
  ScoringTables t = SimpleTables();
  t.FileName = "/inst/VLTB.TXT";
  t.PercentileTable[1][TRUTH].Values[1] = 45;  // correction row 1
  std::string a = NeutralAnswers();
  Answer(a, 1, '1');
  for (int i : {11, 12}) Answer(a, i, '1');  // ALCOHOL: two point items, raw 2
  const int stressRaw = Score(a).RawScore[STRESS];
  ASSERT_GT(stressRaw, 0);

  // A correction that lands exactly on kMaxScore is kept, and one more point makes Score throw
  // ReportError.
  t.TruthCorrection[1][STRESS] = static_cast<std::int16_t>(kMaxScore - stressRaw);
  EXPECT_EQ(Score(a, t).RawScore[STRESS], kMaxScore);
  t.TruthCorrection[1][STRESS] = static_cast<std::int16_t>(kMaxScore - stressRaw + 1);
  try {
    Score(a, t);
    ADD_FAILURE() << "a raw score of 32768 was accepted";
  } catch (const ReportError& e) {
    EXPECT_EQ(std::string(e.what()),
              "/inst/VLTB.TXT: the STRESS COPING correction of row 1, " +
                  std::to_string(kMaxScore - stressRaw + 1) + ", added to the raw score " +
                  std::to_string(stressRaw) +
                  " makes 32768, outside the range of scores (-32768..32767); the client cannot "
                  "be scored.");
  }

  // From the file no corrected raw score is below 1, so the lower end is driven directly.
  t.TruthCorrection[1][STRESS] = 0;
  t.TruthCorrection[1][ALC] = kMinScore;
  EXPECT_EQ(Score(a, t).RawScore[ALC], kMinScore + 2);
  EXPECT_EQ(Score(a, t).Percentile[ALC], 0);  // a negative raw score gives percentile 0
  // Setting the raw score between the two steps shows that the correction is added in
  // ComputePercentiles. Raw 0 plus kMinScore lands exactly on the lower end, while raw -1 would
  // fall one below it and throws.
  for (const int raw : {0, -1}) {
    ScoringState s;
    LoadClientAnswers(RecordWith(a), 1, s);
    ComputeRawScores(t, s);
    s.RawScore[ALC] = static_cast<std::int16_t>(raw);
    if (raw == 0) {
      ComputePercentiles(t, s);
      EXPECT_EQ(s.RawScore[ALC], kMinScore);
    } else {
      EXPECT_THROW(ComputePercentiles(t, s), ReportError);
    }
  }
}

// Items 11-102 make 92 True answers, and items 1 up to count - 92 add the rest. At 96 truthfulness
// stays at raw 4, percentile 8; at 97 or more its raw score becomes 99 and every scale reads 99.
TEST(Scorer, ExcessiveTrueAnswers) {
  // Items 51-102 and 11-50 (92 items) True, then items 1.. up to the count.
  for (int count : {96, 97, 102}) {
    std::string a = NeutralAnswers();
    for (int i = 11; i <= 102; ++i) Answer(a, i, '1');
    for (int i = 1; i <= count - 92; ++i) Answer(a, i, '1');
    const ScoringState s = Score(a);
    if (count == 96) {
      EXPECT_EQ(s.RawScore[TRUTH], 4);
      EXPECT_EQ(s.Percentile[TRUTH], 8);
      EXPECT_NE(s.Percentile[STRESS], 99);
    } else {
      EXPECT_EQ(s.RawScore[TRUTH], 99) << count;
      for (int scale = 1; scale <= 6; ++scale) EXPECT_EQ(s.Percentile[scale], 99) << scale;
    }
  }
}

// Three omitted truthfulness items still score as usual with percentile 0, while a fourth turns
// all six scales to 99.
TEST(Scorer, FourOmittedTruthfulnessItemsInvalidateEveryScale) {
  std::string a = NeutralAnswers();
  for (int i : {1, 2, 3}) Answer(a, i, '0');
  ScoringState s = Score(a);
  EXPECT_EQ(s.Percentile[TRUTH], 0);
  EXPECT_EQ(s.Percentile[ALC], 0);
  Answer(a, 4, '0');
  s = Score(a);
  for (int scale = 1; scale <= 6; ++scale) EXPECT_EQ(s.Percentile[scale], 99) << scale;
}

// Per the cases, A and B sum the answer codes of 20 items each, and code 0 counts as 1. The raw
// score is A*60/B with the fraction dropped: 21*60/80 = 15.75 gives 15.
TEST(Scorer, StressCoping) {
  // Every item unanswered: A = 20, B = 80.
  ScoringState s = Score(std::string(153, '0'));
  EXPECT_EQ(s.RawScore[STRESS], 15);
  EXPECT_EQ(s.OmittedCount[STRESS], 40);
  EXPECT_EQ(s.PointItemCount[STRESS], 4);

  const int numerator[] = {103, 104, 106, 108, 112, 114, 117, 118, 121, 123,
                           126, 128, 130, 131, 133, 134, 135, 138, 140, 142};
  const int denominator[] = {105, 107, 109, 110, 111, 113, 115, 116, 119, 120,
                             122, 124, 125, 127, 129, 132, 136, 137, 139, 141};
  const auto answers = [&](char num, char den) {
    std::string a = NeutralAnswers();
    for (int i : numerator) Answer(a, i, num);
    for (int i : denominator) Answer(a, i, den);
    return a;
  };
  EXPECT_EQ(Score(answers('2', '3')).RawScore[STRESS], 40);  // 40*60/60
  EXPECT_EQ(Score(answers('3', '4')).RawScore[STRESS], 45);  // 60*60/80
  EXPECT_EQ(Score(answers('0', '0')).RawScore[STRESS], 15);
  std::string a = answers('1', '4');
  Answer(a, 103, '2');  // A = 21, B = 80: 15.75 truncated
  EXPECT_EQ(Score(a).RawScore[STRESS], 15);
  EXPECT_EQ(Score(a).OmittedCount[STRESS], 0);

  // Conversion: thresholds 0, 10, 20, ...; raw 60 lies in (50, 60] -> k = 6 -> 16.
  ScoringTables t = SimpleTables();
  // Answers of 1 throughout give A = 20 and B = 20, which is raw 60, the value every conversion
  // check below starts from.
  EXPECT_EQ(Score(answers('1', '1'), t).RawScore[STRESS], 60);
  EXPECT_EQ(Score(answers('1', '1'), t).Percentile[STRESS], 16);
  t.StressThresholds[1] = 60;  // raw at or below the first threshold: no k fits
  for (int k = 2; k <= 47; ++k) t.StressThresholds[k] = static_cast<std::int16_t>(60 + k);
  EXPECT_EQ(Score(answers('1', '1'), t).Percentile[STRESS], 0);
  for (int k = 1; k <= 47; ++k) t.StressThresholds[k] = static_cast<std::int16_t>(k);
  EXPECT_EQ(Score(answers('1', '1'), t).Percentile[STRESS], 0);  // above the last threshold
  t.StressThresholds[47] = 60;
  EXPECT_EQ(Score(answers('1', '1'), t).Percentile[STRESS], 56);  // equal to T[47] -> P[46]

  // A correction that takes the raw score to 0 or below gives 99.
  ScoringTables neg = SimpleTables();
  // Truthfulness at 45 picks row 1, and -60 takes the raw score of 60 to 0, which reads 99 rather
  // than a table lookup.
  neg.TruthCorrection[1][STRESS] = -60;
  neg.PercentileTable[1][TRUTH].Values[1] = 45;
  std::string b = answers('1', '1');
  Answer(b, 1, '1');
  const ScoringState sb = Score(b, neg);
  EXPECT_EQ(sb.RawScore[STRESS], 0);
  EXPECT_EQ(sb.Percentile[STRESS], 99);
}

// Codes '1', '0' and blank all use norm table 1 (raw 3 gives 6), '2' uses table 2, and any other
// code throws ReportError.
TEST(Scorer, SexCodeSelectsTheNormTable) {
  ScoringTables t = SimpleTables();
  for (int r = 1; r <= 40; ++r) t.PercentileTable[2][ALC].Values[r] = 77;
  std::string a = NeutralAnswers();
  for (int i : {11, 12, 13}) Answer(a, i, '1');
  EXPECT_EQ(Score(a, t, '1').Percentile[ALC], 6);
  EXPECT_EQ(Score(a, t, '0').Percentile[ALC], 6);
  EXPECT_EQ(Score(a, t, ' ').Percentile[ALC], 6);
  EXPECT_EQ(Score(a, t, '2').Percentile[ALC], 77);
  EXPECT_THROW(Score(a, t, '3'), ReportError);
}

// One ScoringState is reused across clients, so points seeded for items 60 and 61 stand in for an
// earlier client's. The pipeline must reset them to 0, or they would count as escalation items and
// lift ALCOHOL's percentile.
TEST(Scorer, ItemPointsOfAnEarlierClientNeverReachTheNext) {
  // Escalation items that no scale lists: their points are never computed for a client.
  ScoringTables t = SimpleTables();
  t.EscalationItems[1] = 60;
  t.EscalationItems[2] = 61;
  ScoringState s;
  s.ItemPoints[60] = 2;  // as an earlier client could have left them
  s.ItemPoints[61] = 2;
  LoadClientAnswers(RecordWith(NeutralAnswers()), 2, s);
  ComputeRawScores(t, s);
  ComputePercentiles(t, s);
  EXPECT_EQ(s.ItemPoints[60], 0);
  EXPECT_EQ(s.ItemPoints[61], 0);
  EXPECT_EQ(s.Percentile[ALC], 0);
}

}  // namespace
}  // namespace vlt
