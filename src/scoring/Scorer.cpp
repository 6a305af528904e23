/*
 * Turns one client record into scale results in three ordered steps. LoadClientAnswers copies the
 * text fields and reads each response as a digit. ComputeRawScores adds up keyed points, fixed
 * additions and the stress-coping ratio. ComputePercentiles maps raw scores through the
 * sex-specific tables, applies the truthfulness correction, then the caps and floors, relying on
 * the omission counts, point counts and item points that ComputeRawScores leaves in the state.
 * ScaleNotScored, TestInvalid, ResultsInaccurate and RiskRange turn those results into the
 * decisions the report prints.
 */
#include "scoring/Scorer.h"

namespace vlt {
namespace {

enum Scale {
  kTruthfulness = 1,
  kAlcohol = 2,
  kAggressivity = 3,
  kDrugs = 4,
  kResistance = 5,
  kStressCoping = 6
};

// Stress-coping items; an unanswered numerator item counts as 1, a denominator item as 4.
constexpr std::array<int, 20> kNumeratorItems = {103, 104, 106, 108, 112, 114, 117, 118, 121, 123,
                                                 126, 128, 130, 131, 133, 134, 135, 138, 140, 142};
// The stress-coping raw score is 60 * numerator sum / denominator sum. All 40 items answered 2
// gives 60 * 40 / 40 = 60, and all blank gives 60 * 20 / 80 = 15.
constexpr std::array<int, 20> kDenominatorItems = {105, 107, 109, 110, 111, 113, 115,
                                                   116, 119, 120, 122, 124, 125, 127,
                                                   129, 132, 136, 137, 139, 141};

struct FixedAddition {
  int item, answer, scale, change;
};
// Each entry adds `change` to a scale's raw score when the item has exactly that answer. These are
// applied after the keyed points.
constexpr FixedAddition kFixedAdditions[] = {{124, 3, kResistance, 1},    {124, 4, kResistance, 2},
                                             {131, 1, kResistance, 1},    {133, 1, kResistance, 1},
                                             {137, 3, kResistance, 1},    {137, 4, kResistance, 2},
                                             {152, 1, kAggressivity, -1}, {152, 2, kAlcohol, -1}};

// Escalation item positions (first, last) of scales 2..5.
constexpr std::array<std::array<int, 2>, 6> kEscalationPositions = {
    {{0, -1}, {0, -1}, {1, 9}, {10, 13}, {14, 23}, {24, 28}}};

// The numeric value of a one-character text: its digit, else 0.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

int NumericValue(const std::string& field) {
  // Leading digits only, as a classic numeric conversion reads them; a record's code fields are
  // one character.
  int v = 0;
  for (char c : field) {
    // The v > 1000 check stops before the value can overflow: "12345" reads as 1234, "1x" as 1,
    // and an empty field as 0.
    if (c < '0' || c > '9' || v > 1000) break;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Correction row of a truthfulness percentile; 0 = none.
int CorrectionRow(int percentile) {
  // The rows follow the risk ranges, e.g. percentile 60 uses row 2. Below 40, and above 99, there
  // is no correction.
  if (InRange(percentile, 40, 55)) return 1;
  if (InRange(percentile, 56, 69)) return 2;
  if (InRange(percentile, 70, 89)) return 3;
  if (InRange(percentile, 90, 99)) return 4;
  return 0;
}

// A raw score plus its truthfulness correction. Scores are 16-bit integers: a sum outside that
// range is refused rather than wrapped, since either way the client's result would be wrong.
std::int16_t Corrected(const ScoringTables& tables, int row, int scale, int raw) {
  // row is 1-4 and scale is 2-6, as called from ComputePercentiles.
  const int correction = tables.TruthCorrection[row][scale];
  const int sum = raw + correction;
  if (sum < kMinScore || sum > kMaxScore)
    throw ReportError((tables.FileName.empty() ? kScoringTablesFileName : tables.FileName) +
                      ": the " + ScaleNames[scale] + " correction of row " + std::to_string(row) +
                      ", " + std::to_string(correction) + ", added to the raw score " +
                      std::to_string(raw) + " makes " + std::to_string(sum) +
                      ", outside the range of scores (" + std::to_string(kMinScore) + ".." +
                      std::to_string(kMaxScore) + "); the client cannot be scored.");
  return static_cast<std::int16_t>(sum);
}

}  // namespace

// More than 4 omitted items marks a scale as not scored in the report.
bool ScaleNotScored(const ScoringState& state, int scale) { return state.OmittedCount[scale] > 4; }

bool TestInvalid(const ScoringState& state) {
  return state.Percentile[kTruthfulness] >= kInvalidTruthfulness;
}

bool ResultsInaccurate(const ScoringState& state) {
  return state.Percentile[kTruthfulness] >= kInaccurateTruthfulness;
}

bool InRange(int value, int low, int high) { return low <= value && value <= high; }

std::string RiskRange(int percentile) {
  if (InRange(percentile, 0, 39)) return "LOW";
  if (InRange(percentile, 40, 55)) return "MEDIUM-LOW";
  if (InRange(percentile, 56, 69)) return "MEDIUM-HIGH";
  if (InRange(percentile, 70, 89)) return "PROBLEM";
  if (InRange(percentile, 90, 94)) return "MAXIMUM-LOW";
  if (InRange(percentile, 95, 99)) return "MAXIMUM-HIGH";
  return "";
}

// Examples: item 30 is group 1 position 30, item 60 is group 2 position 10, and item 145 is group
// 3 position 3. Stress-coping items 103-142 get no key position and so earn no keyed points.
KeyPosition KeyGroupOf(int item) {
  if (InRange(item, 1, 50)) return {1, item};
  if (InRange(item, 51, 102)) return {2, item - 50};
  if (InRange(item, 143, 153)) return {3, item - 142};
  return {};
}

void LoadClientAnswers(const ClientRecord& record, std::int16_t testNumber, ScoringState& state) {
  state.ClientFields[1] = FieldTrimmed(record.Name);
  state.ClientFields[2] = FieldTrimmed(record.Age);
  state.ClientFields[3] = FieldTrimmed(record.Gender);
  state.ClientFields[4] = FieldTrimmed(record.Race);
  state.ClientFields[5] = FieldTrimmed(record.Education);
  state.ClientFields[6] = FieldTrimmed(record.TestDate);
  // Any response character that is not a digit, such as a blank, reads as answer 0, which counts
  // as omitted.
  for (int i = 1; i <= kItemCount; ++i)
    state.Answers[i] = static_cast<std::int16_t>(DigitValue(record.Responses[i - 1]));
  state.TestNumber = testNumber;
}

void ComputeRawScores(const ScoringTables& tables, ScoringState& st) {
  st.RawScore.fill(0);
  st.Percentile.fill(0);
  st.OmittedCount.fill(0);
  st.PointItemCount.fill(0);
  st.ItemPoints.fill(0);

  for (int s = 1; s <= 5; ++s) {
    const ScaleItemList& list = tables.ScaleItems[s];
    // Entries past kMaxTableCount, or entries that name no valid item, are skipped.
    for (int i = 1; i <= list.Count && i <= kMaxTableCount; ++i) {
      const int item = list.Items[i];
      if (!InRange(item, 1, kItemCount)) continue;
      const int answer = st.Answers[item];
      if (answer == 0) ++st.OmittedCount[s];
      const KeyPosition key = KeyGroupOf(item);
      int points = 0;
      // An omitted answer is looked up in key row 0 like any other. An answer past the group's
      // last answer, or a key string too short for the position, gives 0 points.
      if (key.group != 0 && answer <= KeyGroupLastAnswer[key.group]) {
        const std::string& keys = tables.AnswerKeys[key.group][answer];
        if (static_cast<std::size_t>(key.position) <= keys.size())
          points = DigitValue(keys[key.position - 1]);
      }
      // An item listed under several scales keeps the points of the last scale that lists it.
      // These points are what the significant items and escalation counts read.
      st.ItemPoints[item] = static_cast<std::int16_t>(points);
      st.RawScore[s] = static_cast<std::int16_t>(st.RawScore[s] + points);
      if (points > 0) ++st.PointItemCount[s];
    }
  }

  for (const FixedAddition& f : kFixedAdditions)
    if (st.Answers[f.item] == f.answer)
      st.RawScore[f.scale] = static_cast<std::int16_t>(st.RawScore[f.scale] + f.change);

  // Stress coping (scale 6) has no key; its omissions are counted over items 103-142.
  for (int item = 103; item <= 142; ++item)
    if (st.Answers[item] == 0) ++st.OmittedCount[kStressCoping];
  int a = 0, b = 0;
  for (int item : kNumeratorItems) a += st.Answers[item] == 0 ? 1 : st.Answers[item];
  for (int item : kDenominatorItems) b += st.Answers[item] == 0 ? 4 : st.Answers[item];
  if (b > 0) st.RawScore[kStressCoping] = static_cast<std::int16_t>((a * 60) / b);
  // Set to 4 so that the truthfulness correction in ComputePercentiles always applies to this
  // scale.
  st.PointItemCount[kStressCoping] = 4;

  int trueCount = 0;
  for (int item = 1; item <= 102; ++item)
    if (st.Answers[item] == 1) ++trueCount;
  // 102 * 95 / 100 is 96, so 97 or more True answers among items 1-102 set the truthfulness raw
  // score to 99.
  if (trueCount > (102 * 95) / 100) st.RawScore[kTruthfulness] = 99;
}

void ComputePercentiles(const ScoringTables& tables, ScoringState& st) {
  // Sex code 0 (N/A) uses the code-1 table, and codes above 2 cannot be scored.
  int sex = NumericValue(st.ClientFields[3]);
  if (sex == 0) sex = 1;
  if (sex > 2)
    throw ReportError(
        "The client's sex code " + st.ClientFields[3] +
        " is not one of 0 (N/A), 1 (Male) or 2 (Female); the client cannot be scored.");

  for (int s = 1; s <= 5; ++s) {
    const PercentileRow& table = tables.PercentileTable[sex][s];
    const int raw = st.RawScore[s];
    int p;
    // Four or more omitted items, or a raw score above the table's N, give percentile 99. A raw
    // score of 0 or below gives 0. Scales 2-5 are capped at 28 with one point item and at 38 with
    // two.
    if (st.OmittedCount[s] < 4 && raw <= table.N && table.N <= kMaxTableCount) {
      p = raw <= 0 ? 0 : table.Values[raw];
      if (s >= 2) {
        if (st.PointItemCount[s] == 1 && p > 28) p = 28;
        if (st.PointItemCount[s] == 2 && p > 38) p = 38;
      }
    } else {
      p = 99;
    }
    st.Percentile[s] = static_cast<std::int16_t>(p);

    // Truthfulness comes first in the loop, so its correction changes the raw scores of scales 2-6
    // before their percentiles are looked up. At or past kInvalidTruthfulness, the other
    // percentiles become 99 and scoring stops.
    if (s == kTruthfulness) {
      const int row = CorrectionRow(p);
      if (row != 0) {
        for (int t = 2; t <= 6; ++t) {
          if (st.PointItemCount[t] >= 2) st.RawScore[t] = Corrected(tables, row, t, st.RawScore[t]);
          if (p >= kInvalidTruthfulness) st.Percentile[t] = 99;
        }
        if (p >= kInvalidTruthfulness) return;
      }
      continue;
    }

    // Each escalation item earning more than one point counts toward a floor: 2 such items give
    // 69, 3 give 70, 4 give 89, and 5 or more give 90. Example: percentile 45 with 3 such items
    // becomes 70.
    int count = 0;
    for (int pos = kEscalationPositions[s][0]; pos <= kEscalationPositions[s][1]; ++pos) {
      const int item = tables.EscalationItems[pos];
      if (InRange(item, 1, kItemCount) && st.ItemPoints[item] > 1) ++count;
    }
    if (s == kResistance) {
      if (st.Answers[124] == 4) ++count;
      if (st.Answers[137] == 4) ++count;
    }
    if (count == 2 && p < 69) p = 69;
    if (count == 3 && p < 70) p = 70;
    if (count == 4 && p < 89) p = 89;
    if (count >= 5 && p < 90) p = 90;

    // Alcohol and drugs are raised to at least 70 when either of two items is answered 1.
    if (s == kAlcohol && p < 70 && (st.Answers[81] == 1 || st.Answers[96] == 1)) p = 70;
    if (s == kDrugs && p < 70 && (st.Answers[7] == 1 || st.Answers[34] == 1)) p = 70;
    st.Percentile[s] = static_cast<std::int16_t>(p);
  }

  const int raw6 = st.RawScore[kStressCoping];
  if (raw6 <= 0) {
    st.Percentile[kStressCoping] = 99;
    return;
  }
  // Uses the percentile of the first band k (1-46) where StressThresholds[k] < raw ≤
  // StressThresholds[k + 1]. A raw score in no band keeps the 0 set by ComputeRawScores.
  for (int k = 1; k <= 46; ++k) {
    if (tables.StressThresholds[k] < raw6 && raw6 <= tables.StressThresholds[k + 1]) {
      st.Percentile[kStressCoping] = tables.StressPercentiles[k];
      return;
    }
  }
}

ScoringState ScoreClient(const ClientRecord& record, std::int16_t testNumber,
                         const ScoringTables& tables) {
  // The steps must run in this order on a fresh state, since each one reads what the one before it
  // wrote.
  ScoringState state;
  LoadClientAnswers(record, testNumber, state);
  ComputeRawScores(tables, state);
  ComputePercentiles(tables, state);
  return state;
}

}  // namespace vlt
