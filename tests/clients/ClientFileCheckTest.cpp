// Damaged client files from old data disks: said when loaded, and stray bytes kept aside before
// any save rewrites the file.
#include <gtest/gtest.h>

#include <random>

#include "clients/ClientFile.h"
#include "clients/ClientFileCheck.h"
#include "clients/NewClient.h"
#include "support/ClientFileBytes.h"
#include "support/FileModes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::RecordBytes;
using test::WriteFileBytes;

// Checks how client files with stray trailing bytes or control characters are found, described and
// handled. CheckClientFileBytes turns raw bytes into a ClientFileDamage: the stray byte count,
// whether that tail is read as a record, and the damaged records with their field names.
// DescribeClientFileDamage turns that into the message text, and LoadClients can fill one while
// loading. The save tests show the stray tail being copied to DATA201.BAD, or the next free
// StrayBytesName, before a save rewrites the file, and no save at all when no name is free.
std::string ThreeClients() {
  return RecordBytes({NewClientRecord("Ann Lee", "34", '2', '1', '4', "03/14/2026"),
                      NewClientRecord("Bob Ray", "51", '1', '3', '2', "04/01/2026"),
                      NewClientRecord("Cy Dunn", "N", '0', '0', '0', "05/20/2026")});
}

// std::mt19937 gives the same sequence for the same seed, so each case's bytes repeat from run to
// run. The conversion to char keeps the low 8 bits of each draw.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(random());
  return s;
}

// Adds a client as the program does: the draft of the next slot, committed.
void AddClient(ClientTable& t, const fs::path& file) {
  CommitNewClient(
      t, file, *DraftForNextSlot(t, NewClientRecord("Eve Orr", "40", '2', '4', '6', "07/02/2026")));
}

// Returns a copy of bytes with the byte at offset at replaced by c; at must lie inside the string.
std::string WithByte(std::string bytes, std::size_t at, char c) {
  bytes.replace(at, 1, 1, c);
  return bytes;
}

// Offsets count in 196-byte records: 196 + 3 is in client 2's name, 2 * 196 + 33 is in client 3's
// TestDate, 195 is client 1's NameDeleted flag, and 41 + 10 is inside client 1's responses. A tail
// of 98 bytes is read as a partial record and 97 is not. So 98 NULs damage every field of record 4
// except NameDeleted, while 97 NULs are only stray. A byte such as 0xE9 counts as text.
TEST(ClientFileCheck, WhatIsFoundInTheBytes) {
  const std::string three = ThreeClients();
  const struct {
    const char* what;
    std::string bytes;
    std::size_t stray;
    bool strayIsARecord;
    std::vector<int> damaged;                // record numbers
    std::vector<std::string> fieldsOfFirst;  // of the first damaged record
  } cases[] = {
      {"whole records", three, 0, false, {}, {}},
      {"empty file", "", 0, false, {}, {}},
      {"97 stray bytes", three + std::string(97, 'X'), 97, false, {}, {}},
      {"98 stray bytes", three + std::string(98, 'X'), 98, true, {}, {}},
      {"98 stray NULs",
       three + std::string(98, '\0'),
       98,
       true,
       {4},
       {"Name", "Age", "Gender", "Race", "Education", "TestDate", "Responses"}},
      {"97 stray NULs are not read", three + std::string(97, '\0'), 97, false, {}, {}},
      {"NUL in a name", WithByte(three, 196 + 3, '\0'), 0, false, {2}, {"Name"}},
      {"tab in a date", WithByte(three, 2 * 196 + 33, '\t'), 0, false, {3}, {"TestDate"}},
      {"DEL in the last flag", WithByte(three, 195, '\x7F'), 0, false, {1}, {"NameDeleted"}},
      {"line end in the answers", WithByte(three, 41 + 10, '\n'), 0, false, {1}, {"Responses"}},
      {"Windows-1252 letters are text", WithByte(three, 1, '\xE9'), 0, false, {}, {}},
      {"random bytes", RandomBytes(3 * 196 + 10, 7), 10, false, {1, 2, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ClientFileDamage d = CheckClientFileBytes(c.bytes);
    EXPECT_EQ(d.strayBytes, c.stray);
    EXPECT_EQ(d.strayIsARecord, c.strayIsARecord);
    std::vector<int> numbers;
    for (const DamagedRecord& r : d.records) numbers.push_back(r.number);
    EXPECT_EQ(numbers, c.damaged);
    // The random-bytes case gives no field list, because which fields get spoiled depends on the
    // draw.
    if (!c.fieldsOfFirst.empty() && !d.records.empty()) {
      EXPECT_EQ(d.records[0].fields, c.fieldsOfFirst);
    }
    EXPECT_EQ(d.Any(), c.stray != 0 || !c.damaged.empty());
  }
}

// The byte counts follow from the lengths: 3 * 196 + 97 = 685 and 3 * 196 + 98 = 686. An undamaged
// file gives empty text, and two damaged clients switch the wording to the plural.
TEST(ClientFileCheck, TheTextNamesTheFileTheBytesAndTheRecords) {
  const fs::path file = "/media/disk/DATA201.VLT";
  const std::string three = ThreeClients();
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {three, ""},
      {three + std::string(97, 'X'),
       "The client data file /media/disk/DATA201.VLT is damaged. It holds 685 bytes, not a whole "
       "number of 196-byte records: the last 97 bytes after client 3 are not read as a client. "
       "Before a save rewrites the file they are copied to DATA201.BAD beside it (DATA201.B01 and "
       "on when that name is taken)."},
      {three + std::string(98, 'X'),
       "The client data file /media/disk/DATA201.VLT is damaged. It holds 686 bytes, not a whole "
       "number of 196-byte records: the last 98 bytes are read as client 4, a partial record. "
       "Before a save rewrites the file they are copied to DATA201.BAD beside it (DATA201.B01 and "
       "on when that name is taken)."},
      {WithByte(three, 196 + 3, '\0'),
       "The client data file /media/disk/DATA201.VLT is damaged. Client 2 (Name) holds control "
       "characters that no client record holds; its reports may be wrong."},
      {WithByte(WithByte(three, 3, '\0'), 2 * 196 + 33, '\x01'),
       "The client data file /media/disk/DATA201.VLT is damaged. Clients 1 (Name) and 3 "
       "(TestDate) hold control characters that no client record holds; their reports may be "
       "wrong."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DescribeClientFileDamage(CheckClientFileBytes(c.bytes), file), c.expected);
}

TEST(ClientFileCheck, LoadingReportsWhatItRead) {
  const test::TempDir dir;
  const fs::path file = dir.path() / "DATA201.VLT";
  WriteFileBytes(file, ThreeClients() + std::string(98, 'X'));
  ClientTable t;
  ClientFileDamage d;
  // Passing a ClientFileDamage makes the load fill it in, while the 98-byte tail still loads as
  // client 4.
  LoadClients(t, file, ClientFileAccess::ReadOnly, &d);
  EXPECT_EQ(t.ClientCount, 4);  // the partial record still reads as before
  EXPECT_EQ(d.strayBytes, 98u);
  EXPECT_TRUE(d.strayIsARecord);
}

// Before any save rewrites the file, the bytes after the last whole record are kept beside it,
// owner-only; a second save does not keep them twice; the saved records are as before.
TEST(ClientFileCheck, StrayBytesAreKeptAsideBeforeASave) {
  const struct {
    const char* what;
    std::size_t stray;
    int slotSaved;  // the new client, or an old one changed
  } cases[] = {
      {"97 bytes, new client overwrites them", 97, 4},
      {"98 bytes read as client 4, which is saved", 98, 4},
      {"97 bytes, an earlier client saved", 97, 2},
      {"a single byte", 1, 4},
  };
  // Each case seeds its stray bytes with their own length, so each case gets different bytes.
  // After the first save the tail must be in DATA201.BAD with mode 0600, and the saved slot must
  // sit at (slot - 1) * 196. The second save finds the tail already kept and makes no DATA201.B01.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::ScopedUmask umask;
    const test::TempDir dir;
    const fs::path file = dir.path() / "DATA201.VLT";
    const std::string stray = RandomBytes(c.stray, static_cast<unsigned>(c.stray));
    WriteFileBytes(file, ThreeClients() + stray);
    ClientTable t;
    LoadClients(t, file);
    t.Clients[c.slotSaved] = NewClientRecord("Dee Fox", "29", '2', '2', '5', "06/01/2026");
    // CurrentClient picks the slot that SaveCurrentClient writes. In the 98-byte case, slot 4 is
    // the partial record itself.
    t.CurrentClient = static_cast<std::int16_t>(c.slotSaved);
    SaveCurrentClient(t, file);
    EXPECT_EQ(ReadFileBytes(dir.path() / "DATA201.BAD"), stray);
    EXPECT_EQ(test::ModeOf(dir.path() / "DATA201.BAD"), 0600);
    EXPECT_EQ(ReadFileBytes(file).substr((c.slotSaved - 1) * 196, 196),
              RecordBytes(t.Clients[c.slotSaved]));
    SaveCurrentClient(t, file);
    EXPECT_FALSE(fs::exists(dir.path() / "DATA201.B01"));
  }
}

// The existing DATA201.BAD is left alone and the tail goes to DATA201.B01. The new client replaces
// the 97 stray bytes, which leaves exactly 4 whole records.
TEST(ClientFileCheck, AnOlderKeptFileIsNeverOverwritten) {
  const test::TempDir dir;
  const fs::path file = dir.path() / "DATA201.VLT";
  WriteFileBytes(dir.path() / "DATA201.BAD", "kept from another disk");
  WriteFileBytes(file, ThreeClients() + std::string(97, 'X'));
  ClientTable t;
  LoadClients(t, file);
  AddClient(t, file);
  EXPECT_EQ(ReadFileBytes(dir.path() / "DATA201.BAD"), "kept from another disk");
  EXPECT_EQ(ReadFileBytes(dir.path() / "DATA201.B01"), std::string(97, 'X'));
  EXPECT_EQ(ReadFileBytes(file).size(), 4u * 196);
}

// With StrayBytesName(0) to StrayBytesName(99) all taken, adding a client must throw, name
// DATA201.BAD, and leave both the file and the count of 3 untouched. If nothing is thrown, message
// stays empty and both finds fail.
TEST(ClientFileCheck, NoSaveWhenTheStrayBytesCannotBeKept) {
  const test::TempDir dir;
  const fs::path file = dir.path() / "DATA201.VLT";
  const std::string before = ThreeClients() + std::string(97, 'X');
  WriteFileBytes(file, before);
  ClientTable t;
  LoadClients(t, file);
  // Every name it could use is taken by something that holds other bytes.
  for (int i = 0; i < 100; ++i) fs::create_directory(dir.path() / StrayBytesName(i));
  std::string message;
  try {
    AddClient(t, file);
  } catch (const ClientFileError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("the 97 bytes after its last whole record could not be kept aside in "
                         "DATA201.BAD"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("The file was left as it was."), std::string::npos) << message;
  EXPECT_EQ(ReadFileBytes(file), before);
  EXPECT_EQ(t.ClientCount, 3);
}

}  // namespace
}  // namespace vlt
