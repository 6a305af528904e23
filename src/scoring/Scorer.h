#pragma once
// Scoring of one client's answers into six scale results, as pure functions of the record and
// the scoring tables.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "clients/ClientRecord.h"
#include "scoring/ScoringTables.h"

namespace vlt {

// Risk range names by index 1..4.
inline constexpr std::array<const char*, 5> RiskRangeNames = {"", "LOW", "MEDIUM", "PROBLEM",
                                                              "MAXIMUM"};

// The scoring results of one client. Arrays are indexed from 1 (index 0 unused).
struct ScoringState {
  std::array<std::string, 7> ClientFields{};  // Name, Age, Gender, Race, Education, TestDate
  std::array<std::int16_t, kItemCount + 1> Answers{};
  std::array<std::int16_t, kItemCount + 1> ItemPoints{};
  std::array<std::int16_t, kScaleCount + 1> RawScore{};
  std::array<std::int16_t, kScaleCount + 1> Percentile{};
  std::array<std::int16_t, kScaleCount + 1> OmittedCount{};
  std::array<std::int16_t, kScaleCount + 1> PointItemCount{};
  std::int16_t TestNumber = 0;
};

// The truthfulness percentile from which the report calls every percentile inaccurate, and
// the one from which it calls the whole test invalid.
inline constexpr int kInaccurateTruthfulness = 90;
inline constexpr int kInvalidTruthfulness = 95;

// A scale with more than 4 of its items omitted is not scored: the report shows no percentile
// and no paragraph for it.
bool ScaleNotScored(const ScoringState& state, int scale);
// The truthfulness scale says the answers cannot be relied on at all: the report gives the
// invalid-test page instead of the paragraphs.
bool TestInvalid(const ScoringState& state);
// The truthfulness scale casts doubt on every percentile: the profile marks them with "*".
bool ResultsInaccurate(const ScoringState& state);

// True when low <= value <= high.
bool InRange(int value, int low, int high);

// The report's name of a percentile's risk range ("LOW" ... "MAXIMUM-HIGH"); empty outside 0..99.
std::string RiskRange(int percentile);

// Key group (1..3) of an item and its position in the group; group 0 for items 103-142.
struct KeyPosition {
  int group = 0;
  int position = 0;
};
KeyPosition KeyGroupOf(int item);

// Fills ClientFields, Answers and TestNumber from the record.
void LoadClientAnswers(const ClientRecord& record, std::int16_t testNumber, ScoringState& state);

// Raw scores, omitted and point-earning item counts. Clears ItemPoints first, so nothing of a
// client scored earlier can reach this one.
void ComputeRawScores(const ScoringTables& tables, ScoringState& state);

// Percentiles of the six scales from the raw scores. Throws ReportError for a sex code above 2
// and for a truthfulness correction that takes a raw score outside the 16-bit range.
void ComputePercentiles(const ScoringTables& tables, ScoringState& state);

// LoadClientAnswers, ComputeRawScores and ComputePercentiles on a fresh state.
ScoringState ScoreClient(const ClientRecord& record, std::int16_t testNumber,
                         const ScoringTables& tables);

}  // namespace vlt
