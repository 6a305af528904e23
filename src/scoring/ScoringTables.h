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
  std::string FileName;  // the file the tables were read from, for messages
};

// Answer codes each key group has a key string for: 0-2 for groups 1 and 2, 0-4 for group 3.
inline constexpr std::array<int, 4> KeyGroupLastAnswer = {0, 2, 2, 4};

// Every number of the file is a 16-bit integer, and so is every score made from them.
inline constexpr int kMinScore = -32768;
inline constexpr int kMaxScore = 32767;
// Only the bounds that protect a look-up are narrower: counts 0..40 (the length of a table or
// item list), item numbers 1..153 where they pick an item (significant items, scale items,
// escalation items 1-28) and percentiles 0..99 where the report prints them (the percentile
// tables and stress percentiles). Corrections, stress thresholds and the unused escalation
// items 29-30 take any 16-bit value.

// Parses the text of a tables file. `fileName` only names the file in error messages.
// Throws ReportError naming the file, the value number or line and what was expected.
ScoringTables ParseScoringTables(std::string_view text, const std::string& fileName);

// Reads the tables file. Throws ReportError, for a missing or unreadable file too.
ScoringTables LoadScoringTables(const std::filesystem::path& file);

}  // namespace vlt
