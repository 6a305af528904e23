/*
 * Checks the client information rules without a window. It covers which keys each field takes, how
 * typed text becomes a stored name, age or list position, and how the change counter reaches its
 * limit at three. It also checks how values move between a 196-byte record and the form's values.
 * Records and tables are compared with memcmp, so every rule that must leave them untouched is
 * checked on every byte.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "clients/ClientInfo.h"

namespace vlt {
namespace {

// Age is accepted as a two-digit number from 11 to 99, after trimming, or as N in either case. The
// result is the stored text: " 42 " becomes "42" and "n" becomes "N", while "10", "5", "0" and
// "1N" give nothing.
TEST(ClientInfoTest, AgeRule) {
  struct Case {
    const char* text;
    std::optional<std::string> stored;
  };
  const Case cases[] = {
      {"10", std::nullopt}, {"11", "11"},         {"99", "99"},         {"n", "N"},
      {"N", "N"},           {" 42 ", "42"},       {"", std::nullopt},   {"0", std::nullopt},
      {"5", std::nullopt},  {"NN", std::nullopt}, {"1N", std::nullopt}, {"x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AcceptedAge(c.text), c.stored) << '"' << c.text << '"';
}

// The key filters decide per keystroke. Age takes digits and N. A list takes only digits that are
// positions of its items, plus N for N/A.
TEST(ClientInfoTest, KeysEachFieldTakes) {
  for (char32_t c : {U'0', U'5', U'9', U'N', U'n'}) EXPECT_TRUE(AgeAcceptsKey(c));
  for (char32_t c : {U'a', U'M', U' ', U'-', U'\b'}) EXPECT_FALSE(AgeAcceptsKey(c));

  EXPECT_TRUE(ListAcceptsKey(DemographicList::Gender, U'2'));
  EXPECT_FALSE(ListAcceptsKey(DemographicList::Gender, U'3'));
  EXPECT_TRUE(ListAcceptsKey(DemographicList::Race, U'6'));
  EXPECT_FALSE(ListAcceptsKey(DemographicList::Race, U'7'));
  EXPECT_TRUE(ListAcceptsKey(DemographicList::Education, U'8'));
  EXPECT_FALSE(ListAcceptsKey(DemographicList::Education, U'9'));
  EXPECT_TRUE(ListAcceptsKey(DemographicList::Education, U'n'));
  EXPECT_FALSE(ListAcceptsKey(DemographicList::Gender, U'M'));

  // Windows-1252 has é and €, but no Polish ł and no CJK.
  for (char32_t c : {U'a', U'Z', U' ', U'\u00e9', U'\u20ac', U'\u0160'})
    EXPECT_TRUE(NameAcceptsKey(c));
  // Tab and a control code are refused as well as characters that cannot be stored as a single
  // byte.
  for (char32_t c : {U'\u0142', U'\u4e2d', U'\t', U'\u0081'}) EXPECT_FALSE(NameAcceptsKey(c));
}

// Only a lone "n" is upper-cased; a blank or all-space name is refused.
TEST(ClientInfoTest, NameRule) {
  EXPECT_EQ(AcceptedName("n"), "N");
  EXPECT_EQ(AcceptedName("nora"), "nora");
  EXPECT_EQ(AcceptedName(""), std::nullopt);
  EXPECT_EQ(AcceptedName("   "), std::nullopt);
}

// A digit selects that position, and other text selects the only caption it begins, ignoring case.
// "Some" begins two education captions and so selects nothing. On race, "N" and "n" select N/A
// while "na" selects position 5.
TEST(ClientInfoTest, ListMatchingFollowsTheTables) {
  using L = DemographicList;
  struct Case {
    L list;
    const char* text;
    std::optional<int> position;
  };
  const Case cases[] = {
      {L::Gender, "1", 1},
      {L::Gender, "2", 2},
      {L::Gender, "0", 0},
      {L::Gender, "m", 1},
      {L::Gender, "Fe", 2},
      {L::Gender, "n", 0},
      {L::Gender, "N/A", 0},
      {L::Gender, "", std::nullopt},
      {L::Gender, "3", std::nullopt},
      {L::Race, "5", 5},
      {L::Race, "na", 5},
      {L::Race, "N", 0},
      {L::Race, "n", 0},
      {L::Race, "Nx", std::nullopt},
      {L::Race, "N/A", 0},
      {L::Race, "asian", 4},
      {L::Race, "Other", 6},
      {L::Race, "7", std::nullopt},
      {L::Education, "0", 0},
      {L::Education, "8th", 1},
      {L::Education, "some h", 2},
      {L::Education, "Some C", 5},
      {L::Education, "Some", std::nullopt},
      {L::Education, "college", 7},
      {L::Education, "High", 4},
      {L::Education, "N/A", 0},
      {L::Education, "", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchListText(c.list, c.text), c.position)
        << static_cast<int>(c.list) << " \"" << c.text << '"';
  // Every item's own caption selects the item, so a list showing it never drops down.
  for (L list : {L::Gender, L::Race, L::Education}) {
    const auto& items = ListItems(list);
    for (std::size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(MatchListText(list, items[i]), static_cast<int>(i)) << items[i];
  }
}

// Start takes the stored count, 1 here. The first changed field makes it 2, and leaving the age
// again at the old value makes it 3, which is the limit. Once at the limit, leaving any field
// reports LimitReached without counting further.
TEST(ClientInfoTest, ChangeCounterLocksAtTheThirdChange) {
  ChangeCounter counter;
  counter.Start(1, {"Ann", "40", "2", "1", "4"});
  EXPECT_EQ(counter.FieldLeft(ClientField::Name, "Ann"), ChangeCounter::Result::Unchanged);
  EXPECT_EQ(counter.FieldLeft(ClientField::Age, "41"), ChangeCounter::Result::Counted);
  EXPECT_EQ(counter.Count(), 2);
  // The new value is the baseline now: leaving the field again counts nothing.
  EXPECT_EQ(counter.FieldLeft(ClientField::Age, "41"), ChangeCounter::Result::Unchanged);
  // Going back to the old value is a change too.
  EXPECT_EQ(counter.FieldLeft(ClientField::Age, "40"), ChangeCounter::Result::LimitReached);
  EXPECT_EQ(counter.Count(), 3);
  EXPECT_TRUE(counter.AtLimit());
  EXPECT_EQ(counter.FieldLeft(ClientField::Gender, "1"), ChangeCounter::Result::LimitReached);
  EXPECT_EQ(counter.Count(), 3);
}

ClientRecord Stored() {
  ClientRecord r = NewClientRecord("Ann Smith", "40", '2', '1', '4', "01/02/2025");
  r.EditCount[0] = '1';
  return r;
}

// DecideEdit gives NothingChanged when the values equal the record and Write when they differ. It
// gives Locked when the count is 3 or the name is deleted. ApplyEdit stores the count given to it
// as a digit.
TEST(ClientInfoTest, RecordRoundTripAndComparison) {
  ClientRecord r = Stored();
  ClientInfoValues v = ValuesFromRecord(r);
  EXPECT_EQ(v.Name, "Ann Smith");
  EXPECT_EQ(v.Age, "40");
  EXPECT_EQ(v.Gender, 2);
  EXPECT_EQ(v.Race, 1);
  EXPECT_EQ(v.Education, 4);
  EXPECT_TRUE(SameAsRecord(r, v));
  EXPECT_EQ(DecideEdit(r, v, 1, false), EditDecision::NothingChanged);

  v.Race = 5;
  EXPECT_FALSE(SameAsRecord(r, v));
  EXPECT_EQ(DecideEdit(r, v, 1, false), EditDecision::Write);
  EXPECT_EQ(DecideEdit(r, v, 3, false), EditDecision::Locked);
  EXPECT_EQ(DecideEdit(r, v, 0, true), EditDecision::Locked);
  ASSERT_TRUE(ApplyEdit(r, v, 2));
  EXPECT_EQ(r.Race[0], '5');
  EXPECT_EQ(r.EditCount[0], '2');
  EXPECT_EQ(FieldText(r.TestDate), "01/02/2025");  // the date stays the first acceptance's

  // A code that is no item of its list shows nothing selected, so nothing is changed unseen.
  r.Gender[0] = '7';
  EXPECT_EQ(ValuesFromRecord(r).Gender, -1);
}

// The UTF-8 name is stored one byte per character and read back as the same UTF-8. A name with any
// character that has no single-byte form is refused by both apply functions with the record left
// byte-identical.
TEST(ClientInfoTest, NamesAreStoredAsWindows1252) {
  ClientRecord r = Stored();
  ClientInfoValues v = ValuesFromRecord(r);
  v.Name =
      "Jos\xc3\xa9 Pe\xc3\xb1"
      "a";  // José Peña
  ASSERT_TRUE(ApplyClientInfo(r, v));
  EXPECT_EQ(FieldText(r.Name), std::string("Jos\xe9 Pe\xf1"
                                           "a") +
                                   std::string(16, ' '));
  EXPECT_EQ(ValuesFromRecord(r).Name, v.Name);

  const ClientRecord before = r;
  v.Name = "\xc5\x81ukasz";  // Łukasz has no Windows-1252 form
  EXPECT_FALSE(ApplyClientInfo(r, v));
  EXPECT_FALSE(ApplyEdit(r, v, 1));
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
}

// The draft names slot ClientCount + 1, which is 4 here, while the table's counters and slots stay
// as they were. Gender, race and education are three consecutive bytes, so 1, 0 and 8 read "108".
TEST(ClientInfoTest, NewClientIsADraftForTheNextSlotAndTheTableIsUntouched) {
  ClientTable table;
  table.ClientCount = 3;
  table.CurrentClient = 2;
  const ClientTable before = table;
  ClientInfoValues v{"Bo", "N", 1, 0, 8};
  const auto draft = DraftNewClient(table, v, CivilDate{2026, 3, 4});
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->slot, 4);
  EXPECT_EQ(table.CurrentClient, 2);
  EXPECT_EQ(table.ClientCount, 3);
  EXPECT_EQ(std::memcmp(&table.Clients, &before.Clients, sizeof table.Clients), 0);
  const ClientRecord& r = draft->record;
  EXPECT_EQ(FieldText(r.Name), "Bo" + std::string(23, ' '));
  EXPECT_EQ(FieldText(r.Age), "N  ");
  EXPECT_EQ(std::string(r.Gender, 3), "108");  // Gender, Race, Education
  EXPECT_EQ(FieldText(r.TestDate), "03/04/2026");
  EXPECT_EQ(FieldText(r.Responses), std::string(153, '0'));
  EXPECT_EQ(r.EditCount[0], '0');
  EXPECT_EQ(r.NameDeleted[0], '0');
}

// With every slot in use no draft is made and the current client is kept.
TEST(ClientInfoTest, FullTableTakesNoNewClient) {
  ClientTable table;
  table.ClientCount = ClientsCapacity;
  table.CurrentClient = 5;
  const ClientTable before = table;
  EXPECT_FALSE(DraftNewClient(table, ClientInfoValues{"Bo", "N", 1, 0, 8}, CivilDate{2026, 3, 4}));
  EXPECT_EQ(table.CurrentClient, 5);
  EXPECT_EQ(std::memcmp(&table.Clients, &before.Clients, sizeof table.Clients), 0);
}

}  // namespace
}  // namespace vlt
