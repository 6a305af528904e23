#pragma once
// The rules of the client information form, apart from its widgets: which keys each field
// takes, the age rule, how a typed text picks an item of the three lists, how changes to an
// existing client are counted against the limit, and what "Information OK" does to the table.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clients/ClientFile.h"
#include "clients/NewClient.h"
#include "shell/Clock.h"

namespace vlt {

// The five fields in tab order; also the index of their label lblInfo(i).
enum class ClientField { Name = 0, Age = 1, Gender = 2, Race = 3, Education = 4 };
inline constexpr int kClientFieldCount = 5;

enum class DemographicList { Gender, Race, Education };

// The items of a list as the form shows them; an item's position is the code stored.
const std::vector<std::string>& ListItems(DemographicList list);

// Whether a typed character is taken by the field; any other character clears it.
bool AgeAcceptsKey(char32_t c);
bool ListAcceptsKey(DemographicList list, char32_t c);
// A name is stored as Windows-1252 bytes, so only characters with a Windows-1252 form go in.
bool NameAcceptsKey(char32_t c);

// The number a text starts with, as the classic Val reads it (blanks skipped, digits up to
// the first non-digit); 0 when it starts with none.
int LeadingNumber(std::string_view text);

// The age as stored once Tab or Enter accepts it: "N" for one character that upper-cases to
// N, the trimmed digits for a value from 11 to 99; nothing when the text is not an age.
std::optional<std::string> AcceptedAge(std::string_view text);
// The name as stored once Tab or Enter accepts it ("n" alone becomes "N"); nothing when
// the text is empty or blank.
std::optional<std::string> AcceptedName(std::string_view text);

// The list position a text selects, by the rows of the list's table in order; nothing when
// no row matches (the list is then dropped down for the user to pick). A text that is
// exactly an item's own caption selects that item, so "N/A" shown in a list still matches.
std::optional<int> MatchListText(DemographicList list, std::string_view text);

// The form's content. Name and Age are UTF-8 text as on the screen; a list with nothing
// selected holds -1.
struct ClientInfoValues {
  std::string Name;
  std::string Age;
  int Gender = -1;
  int Race = -1;
  int Education = -1;
};

// RecordToScreen's reading of a record: trimmed texts, codes as positions (a code that is
// no item of its list reads as -1).
ClientInfoValues ValuesFromRecord(const ClientRecord& record);
// A field's value for change counting: the text, or the list position as a decimal number.
std::string FieldValue(const ClientInfoValues& values, ClientField field);

// Copies the five fields into the record, padded or cut to their widths. False
// (and the record untouched) when the name has no Windows-1252 form or a list is unset.
bool ApplyClientInfo(ClientRecord& record, const ClientInfoValues& values);

// Whether the screen shows exactly what the record stores (texts trimmed, codes as numbers).
bool SameAsRecord(const ClientRecord& record, const ClientInfoValues& values);

inline constexpr int kEditLimit = 3;

// Counts changes to an existing client's fields, visit after visit, up to the limit.
class ChangeCounter {
 public:
  enum class Result { Unchanged, Counted, LimitReached };

  // `count` is the record's EditCount; `baselines` the values shown when the form opened.
  void Start(int count, const std::array<std::string, kClientFieldCount>& baselines);
  // A field was left showing `value`. A change counts once; below the limit the value becomes
  // the new baseline; at the limit the count stays at the limit.
  Result FieldLeft(ClientField field, const std::string& value);
  int Count() const { return count_; }
  bool AtLimit() const { return count_ >= kEditLimit; }

 private:
  int count_ = 0;
  std::array<std::string, kClientFieldCount> baselines_{};
};

// The record's EditCount and NameDeleted as the form reads them.
int EditCountOf(const ClientRecord& record);
bool NameDeletedOf(const ClientRecord& record);

// "Information OK" on a new client: the draft of the record for slot ClientCount + 1 (today's
// date, 153 answers "0", both flags "0", then the fields). Nothing when the table is full or the
// values cannot be stored. The table is never touched.
std::optional<NewClientDraft> DraftNewClient(const ClientTable& table,
                                             const ClientInfoValues& values,
                                             const CivilDate& today);

// "Information OK" on an existing client.
enum class EditDecision { NothingChanged, Locked, Write };
// `storedCount` is the EditCount the record had when the form opened.
EditDecision DecideEdit(const ClientRecord& stored, const ClientInfoValues& screen, int storedCount,
                        bool nameDeleted);
// Applies an accepted edit to the record: the fields and the new EditCount. False when the
// values cannot be stored; the record is then untouched.
bool ApplyEdit(ClientRecord& record, const ClientInfoValues& screen, int changeCount);

}  // namespace vlt
