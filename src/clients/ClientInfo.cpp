/*
 * Implements the client form's rules: key filters, age and name acceptance, and matching typed
 * text to a list position. Record bytes are fixed-width Windows-1252 text with one-digit codes,
 * while screen values are UTF-8 text and list positions. ValuesFromRecord reads a record into
 * screen values and ApplyClientInfo writes them back. DraftNewClient and ApplyEdit both write
 * through ApplyClientInfo, and ChangeCounter and DecideEdit hold edits of an existing client to
 * kEditLimit.
 */
#include "clients/ClientInfo.h"

#include <algorithm>
#include <cstring>

#include "shell/Text1252.h"
#include "shell/Trim.h"

namespace vlt {
namespace {

// One row of a list's match table, tried in table order. A typed text equal to `digit` (compared
// as typed), or starting with `prefix` once upper-cased, selects `position`.
struct MatchRow {
  int position;
  const char* digit;
  const char* prefix;  // upper case; matched against the start of the upper-cased text
  // Set only for Race's "N" row. There "NATIVE" reaches the earlier "NA" row (5), "N" alone gives
  // 0, and "NO" matches no row.
  bool wholeText;      // the prefix must be the whole text
};

// Education is also the fallback for any value the switch does not name. Row order matters: in
// Education "SOME H" and "SOME C" must precede "H" and "C".
const std::vector<MatchRow>& MatchRows(DemographicList list) {
  static const std::vector<MatchRow> gender = {
      {1, "1", "M", false}, {2, "2", "F", false}, {0, "0", "N", false}};
  static const std::vector<MatchRow> race = {
      {1, "1", "C", false},  {2, "2", "B", false}, {3, "3", "H", false}, {4, "4", "A", false},
      {5, "5", "NA", false}, {6, "6", "O", false}, {0, "0", "N", true}};
  static const std::vector<MatchRow> education = {
      {1, "1", "8T", false}, {2, "2", "SOME H", false}, {3, "3", "G", false},
      {4, "4", "H", false},  {5, "5", "SOME C", false}, {6, "6", "T", false},
      {7, "7", "C", false},  {8, "8", "P", false},      {0, "0", "N", false}};
  switch (list) {
    case DemographicList::Gender:
      return gender;
    case DemographicList::Race:
      return race;
    case DemographicList::Education:
      break;
  }
  return education;
}

// Only a to z are changed; bytes of UTF-8 or Windows-1252 letters pass through unchanged.
std::string UpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The highest code a list stores: 2 for Gender, 6 for Race and 8 for Education.
int LastPosition(DemographicList list) { return static_cast<int>(ListItems(list).size()) - 1; }

// A stored code as a list position, or -1 when it is no item of the list.
int PositionOfCode(DemographicList list, char code) {
  // LeadingNumber reads a blank or non-digit byte as 0 (N/A). Only a digit past the last position
  // gives -1, e.g. '9' in Gender.
  const int n = LeadingNumber(std::string_view(&code, 1));
  return n <= LastPosition(list) ? n : -1;
}

bool ValidPosition(DemographicList list, int position) {
  return position >= 0 && position <= LastPosition(list);
}

// Callers pass positions already checked by ValidPosition or clamped, so the result is always one
// digit.
char CodeOf(int position) { return static_cast<char>('0' + position); }

}  // namespace

const std::vector<std::string>& ListItems(DemographicList list) {
  static const std::vector<std::string> gender = {"N/A", "Male", "Female"};
  static const std::vector<std::string> race = {"N/A",   "Caucasian",       "Black", "Hispanic",
                                                "Asian", "Native American", "Other"};
  static const std::vector<std::string> education = {"N/A",
                                                     "8th Grade or Less",
                                                     "Some High School",
                                                     "GED",
                                                     "High School Graduate",
                                                     "Some College",
                                                     "Technical/Business School",
                                                     "College Graduate",
                                                     "Prof./Graduate School"};
  switch (list) {
    case DemographicList::Gender:
      return gender;
    case DemographicList::Race:
      return race;
    case DemographicList::Education:
      break;
  }
  return education;
}

bool AgeAcceptsKey(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'N' || c == U'n'; }

// Accepts only the digits that are codes of this list, e.g. 0 to 6 for Race, so '7' is refused
// there.
bool ListAcceptsKey(DemographicList list, char32_t c) {
  return (c >= U'0' && c <= static_cast<char32_t>(U'0' + LastPosition(list))) || c == U'N' ||
         c == U'n';
}

bool NameAcceptsKey(char32_t c) {
  // C0 controls and DEL are refused; other ASCII passes, and A0 to FF have the same code point in
  // Windows-1252.
  if (c < 0x20 || c == 0x7F) return false;
  if (c < 0x80) return true;
  if (c >= 0xA0 && c <= 0xFF) return true;
  // In 80 to 9F Windows-1252 differs from the code points, so each byte's mapping is compared; a
  // byte mapping to U+FFFD never lets U+FFFD in.
  for (int b = 0x80; b < 0xA0; ++b)
    if (Cp1252CodePoint(static_cast<unsigned char>(b)) == c && c != 0xFFFD) return true;
  return false;
}

// Examples: " 42x" gives 42, "" gives 0, and "-5" gives 0 because the sign is not a digit.
int LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping here keeps the value from overflowing int on a long run of digits.
    if (value > 1000000) break;  // far beyond any age or code
  }
  return value;
}

std::optional<std::string> AcceptedAge(std::string_view text) {
  const std::string age(Trimmed(text, kSpacesAndTabs));
  if (age.size() == 1 && (age[0] == 'N' || age[0] == 'n')) return std::string("N");
  // Anything but digits after trimming is refused, including signs and inner blanks.
  if (age.empty() || age.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int years = LeadingNumber(age);
  // Allows 11 to 99: "42" passes, "7" and "100" fail, and "099" passes as "099", which still fits
  // the three-byte Age field.
  if (years > 10 && years < 100) return age;
  return std::nullopt;
}

std::optional<std::string> AcceptedName(std::string_view text) {
  if (Trimmed(text, kSpacesAndTabs).empty()) return std::nullopt;
  // Only the exact text "n" is changed; an accepted name keeps its surrounding blanks, which
  // SetField later pads or cuts.
  if (text == "n") return std::string("N");
  return std::string(text);
}

std::optional<int> MatchListText(DemographicList list, std::string_view text) {
  const std::string upper = UpperAscii(text);
  const auto& items = ListItems(list);
  // The first pass matches a whole caption in any case, so "male" gives 1 and Race's "N/A" gives 0
  // even though no row's prefix matches it.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!upper.empty() && upper == UpperAscii(items[i])) return static_cast<int>(i);
  // An empty text matches no row: it equals no digit, and comparing an empty string with a prefix
  // never gives equality.
  for (const MatchRow& row : MatchRows(list)) {
    if (text == row.digit) return row.position;
    const std::string_view prefix(row.prefix);
    if (row.wholeText ? upper == prefix : upper.compare(0, prefix.size(), prefix) == 0)
      return row.position;
  }
  return std::nullopt;
}

ClientInfoValues ValuesFromRecord(const ClientRecord& record) {
  ClientInfoValues v;
  // Stored fields are trimmed of their space padding before conversion, so the screen never shows
  // the padding.
  v.Name = Cp1252ToUtf8(FieldTrimmed(record.Name));
  v.Age = Cp1252ToUtf8(FieldTrimmed(record.Age));
  v.Gender = PositionOfCode(DemographicList::Gender, record.Gender[0]);
  v.Race = PositionOfCode(DemographicList::Race, record.Race[0]);
  v.Education = PositionOfCode(DemographicList::Education, record.Education[0]);
  return v;
}

std::string FieldValue(const ClientInfoValues& values, ClientField field) {
  switch (field) {
    case ClientField::Name:
      return values.Name;
    case ClientField::Age:
      return values.Age;
    case ClientField::Gender:
      // An unset list gives "-1", which differs from any baseline a set list produced.
      return std::to_string(values.Gender);
    case ClientField::Race:
      return std::to_string(values.Race);
    case ClientField::Education:
      break;
  }
  return std::to_string(values.Education);
}

bool ApplyClientInfo(ClientRecord& record, const ClientInfoValues& values) {
  // Both conversions and all three checks come before any write, so on false the record is
  // unchanged.
  const auto name = Utf8ToCp1252(values.Name);
  const auto age = Utf8ToCp1252(values.Age);
  if (!name || !age) return false;
  if (!ValidPosition(DemographicList::Gender, values.Gender) ||
      !ValidPosition(DemographicList::Race, values.Race) ||
      !ValidPosition(DemographicList::Education, values.Education))
    return false;
  SetField(record.Name, *name);
  SetField(record.Age, *age);
  record.Race[0] = CodeOf(values.Race);
  record.Gender[0] = CodeOf(values.Gender);
  record.Education[0] = CodeOf(values.Education);
  return true;
}

bool SameAsRecord(const ClientRecord& record, const ClientInfoValues& values) {
  // A blank stored code reads as 0 here, and a list at -1 never equals a stored code.
  return Cp1252ToUtf8(FieldTrimmed(record.Name)) == Trimmed(values.Name, kSpacesAndTabs) &&
         Cp1252ToUtf8(FieldTrimmed(record.Age)) == Trimmed(values.Age, kSpacesAndTabs) &&
         LeadingNumber(std::string_view(record.Gender, 1)) == values.Gender &&
         LeadingNumber(std::string_view(record.Race, 1)) == values.Race &&
         LeadingNumber(std::string_view(record.Education, 1)) == values.Education;
}

void ChangeCounter::Start(int count, const std::array<std::string, kClientFieldCount>& baselines) {
  count_ = count;
  baselines_ = baselines;
}

// Example: at count 0 a change gives 1 and Counted, and that value becomes the baseline, so
// leaving the field again unchanged does not count twice. At count 2 a change reaches 3, returns
// LimitReached and keeps the old baseline; after that every change returns LimitReached without
// counting.
ChangeCounter::Result ChangeCounter::FieldLeft(ClientField field, const std::string& value) {
  auto& baseline = baselines_[static_cast<std::size_t>(field)];
  if (value == baseline) return Result::Unchanged;
  if (count_ >= kEditLimit) return Result::LimitReached;
  ++count_;
  if (count_ < kEditLimit) {
    baseline = value;
    return Result::Counted;
  }
  return Result::LimitReached;
}

int EditCountOf(const ClientRecord& record) {
  // A blank or non-digit byte reads as 0 changes.
  return LeadingNumber(std::string_view(record.EditCount, 1));
}

// Only '1' means deleted; a blank or '0' reads as not deleted.
bool NameDeletedOf(const ClientRecord& record) { return record.NameDeleted[0] == '1'; }

std::optional<NewClientDraft> DraftNewClient(const ClientTable& table,
                                             const ClientInfoValues& values,
                                             const CivilDate& today) {
  // The fixed parts are set before ApplyClientInfo: a blank record, today's date, both flags '0'
  // and every answer '0'.
  ClientRecord r = BlankRecord();
  SetField(r.TestDate, FormatRecordDate(today));
  r.EditCount[0] = '0';
  r.NameDeleted[0] = '0';
  std::memset(r.Responses, '0', sizeof r.Responses);
  // Values that cannot be stored give nothing before the table is looked at; a full table gives
  // nothing from DraftForNextSlot.
  if (!ApplyClientInfo(r, values)) return std::nullopt;
  return DraftForNextSlot(table, r);
}

EditDecision DecideEdit(const ClientRecord& stored, const ClientInfoValues& screen, int storedCount,
                        bool nameDeleted) {
  // Tested first, so a locked or deleted-name record with nothing changed still reports
  // NothingChanged.
  if (SameAsRecord(stored, screen)) return EditDecision::NothingChanged;
  if (nameDeleted || storedCount >= kEditLimit) return EditDecision::Locked;
  return EditDecision::Write;
}

bool ApplyEdit(ClientRecord& record, const ClientInfoValues& screen, int changeCount) {
  // Works on a copy so that a refused value leaves `record` exactly as it was.
  ClientRecord edited = record;
  if (!ApplyClientInfo(edited, screen)) return false;
  // Clamping keeps the stored count a single digit from 0 to kEditLimit.
  edited.EditCount[0] = CodeOf(std::clamp(changeCount, 0, kEditLimit));
  record = edited;
  return true;
}

}  // namespace vlt
