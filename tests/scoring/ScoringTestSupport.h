#pragma once
// Small scoring tables and records built in code, so that each scoring rule can be driven on
// its own.
#include <cstring>
#include <string>

#include "clients/ClientRecord.h"
#include "scoring/Scorer.h"
#include "scoring/ScoringTables.h"

namespace vlt::test {

// Scale s (1..5) holds items 10(s-1)+1 .. 10s. A True answer to an item 1-50 earns one point,
// everything else none. Every percentile table has 40 entries, raw r -> percentile 2r.
// Escalation items: ALCOHOL 11-19, AGGRESSIVITY 21-24, DRUGS 31-40, RESISTANCE 41-45.
// Stress thresholds 0, 10, ..., 460 with percentiles k + 10. No truthfulness corrections.
inline ScoringTables SimpleTables() {
  ScoringTables t;
  for (int s = 1; s <= 5; ++s) {
    t.ScaleItems[s].Count = 10;
    for (int i = 1; i <= 10; ++i)
      t.ScaleItems[s].Items[i] = static_cast<std::int16_t>(10 * (s - 1) + i);
  }
  t.AnswerKeys[1] = {std::string(50, '0'), std::string(50, '1'), std::string(50, '0'), "", ""};
  t.AnswerKeys[2] = {std::string(52, '0'), std::string(52, '0'), std::string(52, '0'), "", ""};
  for (int a = 0; a <= 4; ++a) t.AnswerKeys[3][a] = std::string(11, '0');
  for (int sex = 1; sex <= 2; ++sex)
    for (int s = 1; s <= 5; ++s) {
      t.PercentileTable[sex][s].N = 40;
      for (int r = 1; r <= 40; ++r)
        t.PercentileTable[sex][s].Values[r] = static_cast<std::int16_t>(2 * r);
    }
  for (int k = 1; k <= 47; ++k) t.StressThresholds[k] = static_cast<std::int16_t>(10 * (k - 1));
  for (int k = 1; k <= 46; ++k) t.StressPercentiles[k] = static_cast<std::int16_t>(k + 10);
  const int escalation[28] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 31,
                              32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
  for (int i = 1; i <= 28; ++i) t.EscalationItems[i] = static_cast<std::int16_t>(escalation[i - 1]);
  const int significant[28] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 31, 32, 33, 34,
                               35, 36, 37, 38, 39, 40, 21, 22, 23, 41, 42, 43, 44, 45};
  for (int i = 1; i <= 28; ++i) {
    t.SignificantItems[i] = static_cast<std::int16_t>(significant[i - 1]);
    t.SignificantItemTexts[i] = "Significant item " + std::to_string(significant[i - 1]);
  }
  for (int i = 1; i <= 44; ++i)
    t.InterviewTexts[i] = "Item " + std::to_string(142 + (i - 1) / 4 + 1) + " statement " +
                          std::to_string((i - 1) % 4 + 1);
  return t;
}

// All items answered and earning nothing: items 1-102 False, 103-153 answer 1, except 131, 133
// (answer 2) and 152 (answer 3), whose answer 1 changes a raw score.
inline std::string NeutralAnswers() {
  std::string a = std::string(102, '2') + std::string(51, '1');
  a[130] = '2';
  a[132] = '2';
  a[151] = '3';
  return a;
}

inline ClientRecord RecordWith(const std::string& answers, char gender = '1',
                               const std::string& name = "Test Client",
                               const std::string& age = "30") {
  ClientRecord r = NewClientRecord(name, age, gender, '1', '4', "03/14/2026");
  SetField(r.Responses, answers);
  return r;
}

// Sets item `item` (1-based) of an answer string.
inline void Answer(std::string& answers, int item, char code) {
  answers[static_cast<std::size_t>(item - 1)] = code;
}

}  // namespace vlt::test
