/*
 * Checks the client file's fixed 196-byte record layout and how records are loaded from and saved
 * to real files in temporary folders. Layout tests pin each field's offset, width and padding.
 * File tests write raw bytes, call LoadClients, SaveCurrentClient or SaveCurrentResponses, then
 * read the file back and compare byte for byte. They also pin the 51-record limit, how folder
 * errors are classified, and that a failed save leaves the table's record as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "clients/ClientFile.h"
#include "support/ClientFileBytes.h"
#include "support/FileModes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

using test::ReadFileBytes;
using test::RecordBytes;
using test::WriteFileBytes;

TEST(ClientRecordLayout, FieldsSitAtTheirOffsets) {
  const struct {
    std::size_t offset, width;
  } fields[] = {{offsetof(ClientRecord, Name), 25},       {offsetof(ClientRecord, Age), 3},
                {offsetof(ClientRecord, Gender), 1},      {offsetof(ClientRecord, Race), 1},
                {offsetof(ClientRecord, Education), 1},   {offsetof(ClientRecord, TestDate), 10},
                {offsetof(ClientRecord, Responses), 153}, {offsetof(ClientRecord, EditCount), 1},
                {offsetof(ClientRecord, NameDeleted), 1}};
  // Each offset is the previous one plus its width, so NameDeleted at 195 with width 1 ends the
  // record at 196 bytes.
  const std::size_t expectedOffsets[] = {0, 25, 28, 29, 30, 31, 41, 194, 195};
  for (std::size_t i = 0; i < std::size(fields); ++i)
    EXPECT_EQ(fields[i].offset, expectedOffsets[i]);
}

TEST(ClientRecordLayout, FieldsArePaddedOrCut) {
  ClientRecord r = BlankRecord();
  SetField(r.Name, std::string(30, 'x'));
  EXPECT_EQ(FieldText(r.Name), std::string(25, 'x'));
  SetField(r.Name, "Ann");
  EXPECT_EQ(FieldText(r.Name), "Ann" + std::string(22, ' '));
  EXPECT_EQ(FieldTrimmed(r.Name), "Ann");
}

TEST(ClientRecordLayout, NewClientRecordBytes) {
  // Age "34" is padded to its 3-byte width, then the one-byte gender, race and education give
  // "250"; responses default to 153 '0's, and EditCount and NameDeleted to "00": 25+3+3+10+153+2 =
  // 196.
  const auto r = NewClientRecord("Smith", "34", '2', '5', '0', "03/14/2026");
  EXPECT_EQ(RecordBytes(r), "Smith" + std::string(20, ' ') + "34 250" + "03/14/2026" +
                                std::string(153, '0') + "00");
}

TEST(ClientFile, RecordCountRoundsToNearestHalvesToEven) {
  const struct {
    std::int64_t bytes, records;
  } cases[] = {{0, 0},
               {97, 0},
               {98, 0},
               {99, 1},
               {196, 1},
               {294, 2},
               {490, 2},
               {588, 3},
               {3 * 196 + 100, 4},
               {3 * 196 + 98, 4},
               {2 * 196 + 98, 2}};
  for (const auto& c : cases) EXPECT_EQ(RecordCountForLength(c.bytes), c.records) << c.bytes;
}

TEST(ClientFile, MissingFileIsCreatedEmptyAndOwnerOnly) {
  test::ScopedUmask umask;
  test::TempDir dir;
  const auto file = dir.path() / "DATA201.VLT";
  ClientTable t;
  // A stale selection must be cleared to 0 when the loaded file is empty.
  t.CurrentClient = 5;
  LoadClients(t, file);
  EXPECT_EQ(t.ClientCount, 0);
  EXPECT_EQ(t.CurrentClient, 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(test::ModeOf(file), 0600);
}

TEST(ClientFile, LoadsRecordsAndReadsATrailingPartialRecordPadded) {
  test::TempDir dir;
  const auto file = dir.path() / "DATA201.VLT";
  std::string bytes;
  for (char c : {'a', 'b', 'c'}) bytes += std::string(196, c);
  bytes += std::string(100, 'd');
  WriteFileBytes(file, bytes);
  ClientTable t;
  LoadClients(t, file);
  EXPECT_EQ(t.ClientCount, 4);
  // Once there are records, loading selects the first one.
  EXPECT_EQ(t.CurrentClient, 1);
  EXPECT_EQ(RecordBytes(t.Clients[2]), std::string(196, 'b'));
  // The trailing 100 bytes count as a fourth record, filled out with 96 spaces.
  EXPECT_EQ(RecordBytes(t.Clients[4]), std::string(100, 'd') + std::string(96, ' '));
}

TEST(ClientFile, SaveWritesTheWholeRecordAtItsOffset) {
  test::TempDir dir;
  const auto file = dir.path() / "DATA201.VLT";
  WriteFileBytes(file, std::string(3 * 196, 'z'));
  ClientTable t;
  LoadClients(t, file);
  t.Clients[4] = NewClientRecord("New", "40", '1', '1', '1', "01/02/2026");
  t.CurrentClient = 4;
  SaveCurrentClient(t, file);
  const auto after = ReadFileBytes(file);
  ASSERT_EQ(after.size(), 4u * 196);
  // Slot 4 starts at 3*196 = 588, so saving it appends without touching the three records before
  // it.
  EXPECT_EQ(after.substr(0, 588), std::string(588, 'z'));
  EXPECT_EQ(after.substr(588), RecordBytes(t.Clients[4]));

  t.Clients[2] = BlankRecord();
  t.CurrentClient = 2;
  SaveCurrentClient(t, file);
  // A blank record still writes all 196 bytes, at offset 196 for slot 2.
  EXPECT_EQ(ReadFileBytes(file).substr(196, 196), std::string(196, ' '));
}

TEST(ClientFile, MoreThan51RecordsAreRefusedAndTheTableIsUntouched) {
  test::TempDir dir;
  const auto file = dir.path() / "DATA201.VLT";
  WriteFileBytes(file, std::string(52 * 196, 'x'));
  ClientTable t;
  try {
    LoadClients(t, file);
    FAIL() << "52 records were accepted";
  } catch (const ClientFileError& e) {
    EXPECT_EQ(e.kind, ClientFileError::Kind::TooManyRecords);
    // The error message has to name the count that was found.
    EXPECT_NE(std::string(e.what()).find("52"), std::string::npos);
  }
  // The refused load must not leave any records in the table.
  EXPECT_EQ(t.ClientCount, 0);

  std::filesystem::resize_file(file, 51 * 196);
  LoadClients(t, file);
  EXPECT_EQ(t.ClientCount, 51);
}

TEST(ClientFile, NoSlotBeyond51IsEverWritten) {
  test::TempDir dir;
  ClientTable t;
  t.CurrentClient = 52;
  // Slot 52 is rejected before the file is opened, so no file is created.
  EXPECT_THROW(SaveCurrentClient(t, dir.path() / "DATA201.VLT"), std::out_of_range);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "DATA201.VLT"));
}

TEST(ClientFile, FolderErrorsAreClassified) {
  test::TempDir dir;
  ClientTable t;
  try {
    LoadClients(t, dir.path() / "missing" / "DATA201.VLT");
    FAIL();
  } catch (const ClientFileError& e) {
    EXPECT_EQ(e.kind, ClientFileError::Kind::NotFound);
  }
  // Root ignores folder permissions, so the read-only case cannot fail there.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const auto ro = dir.path() / "ro";
  std::filesystem::create_directory(ro);
  chmod(ro.c_str(), 0555);
  try {
    LoadClients(t, ro / "DATA201.VLT");
    FAIL();
  } catch (const ClientFileError& e) {
    EXPECT_EQ(e.kind, ClientFileError::Kind::WriteProtected);
  }
}

}  // namespace
}  // namespace vlt

namespace vlt {
namespace {

TEST(ClientFile, NewAnswersAreSavedOrTheSlotIsLeftAsItWas) {
  test::TempDir dir;
  ClientTable t;
  t.Clients[1] = NewClientRecord("A", "20", '1', '1', '1', "01/01/2026");
  t.CurrentClient = 1;
  const std::string answers(153, '2');

  const ClientRecord before = t.Clients[1];
  EXPECT_THROW(SaveCurrentResponses(t, dir.path() / "missing" / "DATA201.VLT", answers),
               ClientFileError);
  // A save into a missing folder must leave the in-memory record byte-for-byte unchanged.
  EXPECT_EQ(std::memcmp(&t.Clients[1], &before, sizeof before), 0);

  const auto file = dir.path() / "DATA201.VLT";
  SaveCurrentResponses(t, file, answers);
  EXPECT_EQ(FieldText(t.Clients[1].Responses), answers);
  // Responses sit at offset 41 with width 153, matching the layout test above.
  EXPECT_EQ(test::ReadFileBytes(file).substr(41, 153), answers);
}

}  // namespace
}  // namespace vlt
