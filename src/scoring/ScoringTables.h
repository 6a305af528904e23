#pragma once
// The test's norms and report texts as read from the scoring tables file (VLTB.TXT).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "scoring/ReportError.h"

namespace vlt {

inline constexpr const char* kScoringTablesFileName = "VLTB.TXT";
inline constexpr int kScaleCount = 6;
inline constexpr int kMaxTableCount = 40;  // longest percentile table and scale item list

// Scale names by index 1..6, as the report prints them.
inline constexpr std::array<const char*, 7> ScaleNames = {
    "", "TRUTHFULNESS", "ALCOHOL", "AGGRESSIVITY", "DRUGS", "RESISTANCE", "STRESS COPING"};

// Raw-score-to-percentile table of one scale: Values[1..N], the percentiles of raw 1..N.
struct PercentileRow {
  std::int16_t N = 0;
  std::array<std::int16_t, kMaxTableCount + 1> Values{};
};

// Items of one scale: Items[1..Count].
struct ScaleItemList {
  std::int16_t Count = 0;
  std::array<std::int16_t, kMaxTableCount + 1> Items{};
};

// Every array is indexed from 1 as the file numbers it; index 0 is unused.
struct ScoringTables {
  std::array<std::int16_t, 29> SignificantItems{};
  std::array<std::string, 29> SignificantItemTexts{};
  std::array<std::string, 45> InterviewTexts{};
  std::array<std::array<std::string, 5>, 4> AnswerKeys{};         // [group 1..3][answer 0..4]
  std::array<std::array<PercentileRow, 6>, 3> PercentileTable{};  // [sex 1..2][scale 1..5]
  std::array<std::int16_t, 48> StressThresholds{};
  std::array<std::int16_t, 47> StressPercentiles{};
  std::array<ScaleItemList, 6> ScaleItems{};                     // [scale 1..5]
  std::array<std::array<std::int16_t, 7>, 6> TruthCorrection{};  // [row 1..5][scale 2..6]
  std::array<std::int16_t, 31> EscalationItems{};
};

// Answer codes each key group has a key string for: 0-2 for groups 1 and 2, 0-4 for group 3.
inline constexpr std::array<int, 4> KeyGroupLastAnswer = {0, 2, 2, 4};

// Limits beyond the file's layout, checked on reading so that scoring and the report can
// never index outside their tables: percentiles 0..99, corrections -99..99, item numbers
// 1..153 (scale items only in a key group: 1-102 or 143-153).
inline constexpr int kMaxCorrection = 99;

// Parses the text of a tables file. `fileName` only names the file in error messages.
// Throws ReportError naming the file, the value number or line and what was expected.
ScoringTables ParseScoringTables(std::string_view text, const std::string& fileName);

// Reads the tables file. Throws ReportError, for a missing or unreadable file too.
ScoringTables LoadScoringTables(const std::filesystem::path& file);

}  // namespace vlt
