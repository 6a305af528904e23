/*
 * Checks how client names are scrambled and how deletion uses that. ScrambleAlphabet supplies the
 * bytes a scrambled name may hold. ScrambleName replaces each non-blank byte of a name with a draw
 * from a RandomBytes source, either the default one or one the test injects. DeleteClientNames
 * scrambles and marks every record whose NameDeleted byte is '0', and hands the table to a writer
 * once per record, with CurrentClient pointing at that record. NamesNotDeleted counts the records
 * a deletion would still touch. TableOf builds the tables the tests use, and IsSimpleShift rejects
 * output that only shifts the input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "clients/NameScrambler.h"
#include "shell/Text1252.h"

namespace vlt {
namespace {

// Pads with blanks to the 25-byte width the scrambler works on; for example, "abc" gets 22
// trailing blanks.
std::string Padded(const std::string& name) { return name + std::string(25 - name.size(), ' '); }

// Fills slots 1..n in order and leaves slot 0 untouched. It sets the count, and points
// CurrentClient at the last slot so the tests can see deletion move it.
ClientTable TableOf(const std::vector<std::pair<std::string, char>>& records) {
  ClientTable t;
  int n = 0;
  for (const auto& [name, deleted] : records) {
    ++n;
    t.Clients[n] = NewClientRecord(name, "30", '1', '2', '3', "01/02/2025");
    // Overwrites the mark NewClientRecord set, so that each case chooses which records already
    // count as deleted.
    t.Clients[n].NameDeleted[0] = deleted;
  }
  t.ClientCount = static_cast<std::int16_t>(n);
  t.CurrentClient = static_cast<std::int16_t>(n);
  return t;
}

// True when `out` is `in` with every non-blank byte moved by one constant, or by the old
// +3/+7 rule.
bool IsSimpleShift(const std::string& in, const std::string& out) {
  // Odd bytes move by 3 and even bytes by 7; for example, 'a' (97) becomes 'd' (100) and 'b' (98)
  // becomes 'i' (105).
  auto parityShift = [](unsigned char c) {
    return static_cast<unsigned char>(c + (c % 2 ? 3 : 7));
  };
  bool parity = true;
  for (std::size_t i = 0; i < in.size(); ++i)
    if (in[i] != ' ' &&
        static_cast<unsigned char>(out[i]) != parityShift(static_cast<unsigned char>(in[i])))
      parity = false;
  if (parity) return true;
  // Tries every constant from 1 to 255, wrapping within a byte through the unsigned char cast;
  // with k = 1, "ab" would have to become "bc".
  for (int k = 1; k < 256; ++k) {
    bool all = true;
    for (std::size_t i = 0; i < in.size() && all; ++i)
      if (in[i] != ' ' &&
          static_cast<unsigned char>(out[i]) != static_cast<unsigned char>(in[i] + k))
        all = false;
    if (all) return true;
  }
  return false;
}

TEST(ScrambleAlphabet, PrintableWindows1252WithoutBlanks) {
  const auto a = ScrambleAlphabet();
  const std::set<unsigned char> distinct(a.begin(), a.end());
  // A set the same size as the alphabet proves that no byte appears twice.
  EXPECT_EQ(distinct.size(), a.size());
  // 215 bytes in all, the alphabet size the odds in the later comment assume.
  EXPECT_EQ(a.size(), 94u + 27u + 94u);
  for (unsigned char c : a) {
    EXPECT_NE(c, ' ');
    EXPECT_NE(c, 0xA0);  // no-break space
    EXPECT_NE(c, 0xAD);  // soft hyphen
    EXPECT_GE(c, 0x21);
    EXPECT_NE(c, 0x7F);
    // Bytes that Windows-1252 leaves undefined map to the replacement character, so none of them
    // may be drawn.
    EXPECT_NE(Cp1252CodePoint(c), U'\uFFFD') << int(c);
  }
}

TEST(ScrambleName, KeepsWidthAndBlanksAndReplacesEverythingElse) {
  const std::string names[] = {Padded("abc"), Padded("John Q Public"), Padded("N"),
                               std::string(25, 'x'), Padded("\xC9lise M\xFCller")};
  const auto alphabet = ScrambleAlphabet();
  for (const auto& name : names) {
    const std::string out = ScrambleName(name);
    ASSERT_EQ(out.size(), 25u);
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (name[i] == ' ') {
        EXPECT_EQ(out[i], ' ') << name << " @" << i;
      } else {
        EXPECT_NE(out[i], ' ');
        // Every replaced byte must come from the alphabet, and blanks keep their place, so word
        // boundaries survive.
        EXPECT_NE(alphabet.find(out[i]), std::string_view::npos);
      }
    }
    // One or two letters always read as some shift; longer names must not (a chance of
    // 1 in 215^3 at most).
    if (std::count_if(name.begin(), name.end(), [](char c) { return c != ' '; }) >= 4) {
      // The whole name is compared, so a scrambler that only added a constant to each byte would
      // fail here.
      EXPECT_FALSE(IsSimpleShift(name, out)) << name;
    }
  }
}

TEST(ScrambleName, BlankNameStaysBlank) {
  EXPECT_EQ(ScrambleName(std::string(25, ' ')), std::string(25, ' '));
}

TEST(ScrambleName, TheSameNameScramblesDifferentlyEachTime) {
  const std::string name = Padded("Margaret Smith");
  std::set<std::string> seen;
  // Twenty calls must give twenty different results, which rules out a scramble that depends only
  // on the name.
  for (int i = 0; i < 20; ++i) seen.insert(ScrambleName(name));
  EXPECT_EQ(seen.size(), 20u);
}

TEST(ScrambleName, DrawsUniformlyAndThrowsAwayTheBiasedBytes) {
  const auto alphabet = ScrambleAlphabet();
  // The limit is the largest multiple of the alphabet size not above 256: 256 % 215 = 41, so the
  // limit is 215. Taking a byte from 215 to 255 modulo 215 would favour the first 41 letters, so
  // such bytes must be thrown away.
  const unsigned limit = 256 - 256 % alphabet.size();
  // A source giving a byte beyond the limit first, then 0, then 1, ...
  unsigned next = 0;
  bool first = true;
  // The first byte equals the limit and must be rejected. The bytes after it are 0, 1, 2 and so
  // on, each of which picks the alphabet entry with that index.
  RandomBytes source = [&](unsigned char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (first) {
        out[i] = static_cast<unsigned char>(limit);
        first = false;
      } else {
        out[i] = static_cast<unsigned char>(next++ % 256);
      }
    }
  };
  const std::string out = ScrambleName("ab c", source);
  // The rejected byte is skipped, and the blank uses up no draw, because 'c' gets alphabet[2] and
  // not alphabet[3].
  const std::string expected{alphabet[0], alphabet[1], ' ', alphabet[2]};
  EXPECT_EQ(out, expected);
}

TEST(ScrambleName, AFailingSourceIsAnError) {
  RandomBytes broken = [](unsigned char*, std::size_t) { throw std::runtime_error("no entropy"); };
  // An error from the source has to reach the caller rather than being swallowed or replaced by
  // some other randomness.
  EXPECT_THROW(ScrambleName("abc", broken), std::runtime_error);
}

TEST(DeleteClientNames, ScramblesAndWritesOnlyRecordsNotYetDeleted) {
  // Slots 1 and 3 are already deleted. Only slot 2, marked '0', may be scrambled and written.
  ClientTable t = TableOf({{"Already Gone", '1'}, {"Ann Other", '0'}, {"Gone Too", '1'}});
  const ClientTable before = t;
  std::vector<int> written;
  std::vector<std::string> writtenBytes;
  // The writer receives the whole table, and CurrentClient names the record being written. The
  // bytes are copied at call time to prove the record was already scrambled and marked when it was
  // written.
  const int n = DeleteClientNames(t, [&](const ClientTable& table) {
    written.push_back(table.CurrentClient);
    writtenBytes.emplace_back(reinterpret_cast<const char*>(&table.Clients[table.CurrentClient]),
                              sizeof(ClientRecord));
  });
  EXPECT_EQ(n, 1);
  EXPECT_EQ(written, std::vector<int>{2});
  // Afterwards CurrentClient is 1, not the 3 that TableOf set.
  EXPECT_EQ(t.CurrentClient, 1);
  EXPECT_EQ(std::memcmp(&t.Clients[1], &before.Clients[1], sizeof(ClientRecord)), 0);
  EXPECT_EQ(std::memcmp(&t.Clients[3], &before.Clients[3], sizeof(ClientRecord)), 0);
  const ClientRecord& r = t.Clients[2];
  EXPECT_EQ(r.NameDeleted[0], '1');
  EXPECT_NE(FieldText(r.Name), FieldText(before.Clients[2].Name));
  EXPECT_EQ(r.Name[3], ' ');
  EXPECT_FALSE(IsSimpleShift(FieldText(before.Clients[2].Name), FieldText(r.Name)));
  // Everything but the name and the mark stays.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&r) + 25,
                        reinterpret_cast<const char*>(&before.Clients[2]) + 25, 170),
            0);
  ASSERT_EQ(writtenBytes.size(), 1u);
  // The writer saw exactly the record that remains in the table.
  EXPECT_EQ(writtenBytes[0], std::string(reinterpret_cast<const char*>(&r), sizeof r));
}

TEST(DeleteClientNames, ABlankNameStaysBlankAndIsMarked) {
  // An empty name still counts as not deleted. It is written and marked even though scrambling
  // leaves its blanks as they are.
  ClientTable t = TableOf({{"", '0'}});
  int writes = 0;
  DeleteClientNames(t, [&](const ClientTable&) { ++writes; });
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(FieldText(t.Clients[1].Name), std::string(25, ' '));
  EXPECT_EQ(t.Clients[1].NameDeleted[0], '1');
}

// The writer fails on slot 2. Slot 1, done before it, keeps its write and its mark. Slot 2 returns
// to its earlier bytes, and slot 3 is never reached, which shows that records are handled in
// ascending order.
TEST(DeleteClientNames, AFailedWriteKeepsTheEarlierOnesAndRestoresItsOwn) {
  ClientTable t = TableOf({{"First", '0'}, {"Second", '0'}, {"Third", '0'}});
  // Set to 3 so the test can see that CurrentClient is still reset to 1 when the write throws.
  t.CurrentClient = 3;
  const ClientTable before = t;
  EXPECT_THROW(DeleteClientNames(t,
                                 [](const ClientTable& table) {
                                   if (table.CurrentClient == 2)
                                     throw std::runtime_error("disk full");
                                 }),
               std::runtime_error);
  EXPECT_EQ(t.CurrentClient, 1);
  EXPECT_EQ(t.Clients[1].NameDeleted[0], '1');
  EXPECT_EQ(std::memcmp(&t.Clients[2], &before.Clients[2], sizeof(ClientRecord)), 0);
  EXPECT_EQ(std::memcmp(&t.Clients[3], &before.Clients[3], sizeof(ClientRecord)), 0);
}

TEST(NamesNotDeleted, CountsTheRecordsMarkedExactlyNotDeleted) {
  const struct {
    std::vector<std::pair<std::string, char>> records;
    int notDeleted;
  } cases[] = {
      {{}, 0},
      {{{"Ann", '0'}}, 1},
      {{{"Ann", '1'}}, 0},
      {{{"Ann", ' '}, {"Bea", '0'}, {"", '0'}, {"Cy", '1'}}, 2},
  };
  for (const auto& c : cases) {
    ClientTable t = TableOf(c.records);
    EXPECT_EQ(NamesNotDeleted(t), c.notDeleted) << c.records.size();
    // It counts what a deletion scrambles.
    EXPECT_EQ(DeleteClientNames(t, [](const ClientTable&) {}), c.notDeleted);
    EXPECT_EQ(NamesNotDeleted(t), 0);
  }
}

TEST(NamesNotDeleted, AfterAFailedWriteCountsWhatARetryHasLeftToDo) {
  ClientTable t = TableOf({{"First", '0'}, {"Second", '0'}, {"Third", '0'}});
  EXPECT_THROW(DeleteClientNames(t,
                                 [](const ClientTable& table) {
                                   if (table.CurrentClient == 2)
                                     throw std::runtime_error("disk full");
                                 }),
               std::runtime_error);
  // Slot 1 finished before the failure, so slots 2 and 3 remain, and a retry scrambles exactly
  // those two.
  EXPECT_EQ(NamesNotDeleted(t), 2);
  EXPECT_EQ(DeleteClientNames(t, [](const ClientTable&) {}), 2);
  EXPECT_EQ(NamesNotDeleted(t), 0);
}

}  // namespace
}  // namespace vlt
