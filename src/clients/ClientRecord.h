#pragma once
// One test's record as it is stored in the client data file: 196 bytes of space-padded text,
// one byte per character (Windows-1252), no terminators.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/Trim.h"

namespace vlt {

inline constexpr int kItemCount = 153;
inline constexpr std::size_t kRecordSize = 196;

struct ClientRecord {
  char Name[25];
  char Age[3];
  char Gender[1];
  char Race[1];
  char Education[1];
  char TestDate[10];
  char Responses[153];
  char EditCount[1];
  char NameDeleted[1];
};
static_assert(sizeof(ClientRecord) == kRecordSize, "the record is stored as raw bytes");

// Sets a fixed-width field: shorter values are padded with spaces, longer ones cut.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view value) {
  for (std::size_t i = 0; i < N; ++i) field[i] = i < value.size() ? value[i] : ' ';
}

// The field's bytes exactly as stored (padding included).
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, N);
}

// The field with leading and trailing blanks removed.
template <std::size_t N>
std::string FieldTrimmed(const char (&field)[N]) {
  return std::string(Trimmed(std::string_view(field, N)));
}

// A record of 196 spaces.
ClientRecord BlankRecord();

// The record of a newly registered client before the test: 153 answers "0", both flags "0".
ClientRecord NewClientRecord(std::string_view name, std::string_view age, char gender, char race,
                             char education, std::string_view testDate);

// The fixed sample client's answers and record.
inline constexpr std::string_view kSampleAnswers =
    "1222112211222212121222212222212222122211212211222112222222111122121212222122222122221212"
    "21212122221221441414111414114411414114141441444114141414444414444";
ClientRecord SampleClientRecord(std::string_view testDate);

// Demographic label tables, indexed by the stored code digit.
inline constexpr std::array<const char*, 3> GenderLabels = {"N/A", "Male", "Female"};
inline constexpr std::array<const char*, 7> RaceLabels = {
    "N/A", "Caucasian", "Black", "Hispanic", "Asian", "Native American", "Other"};
inline constexpr std::array<const char*, 9> EducationLabels = {"N/A",
                                                               "8 th grade Or less",
                                                               "Some High School",
                                                               "GED",
                                                               "High School Graduate",
                                                               "Some College",
                                                               "Technical/Business School",
                                                               "College Graduate",
                                                               "Prof./Graduate School"};

}  // namespace vlt
