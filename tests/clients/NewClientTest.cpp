// Committing and dropping a client being added: the record reaches the file before it is
// counted, and nothing of a draft that was not committed is left anywhere.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "clients/NewClient.h"
#include "support/ClientFileBytes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

using test::ReadFileBytes;
using test::RecordBytes;

// The fixture writes two records to a temporary client file, loads them, makes client 2 current,
// and drafts a third client with all 153 responses set to '1'.
class NewClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stored = {NewClientRecord("Al First", "30", '1', '1', '1', "01/02/2026"),
              NewClientRecord("Bea Second", "41", '2', '3', '4', "02/03/2026")};
    test::WriteClientFile(file, stored);
    LoadClients(table, file);
    table.CurrentClient = 2;
    // The table holds two clients and has room, so the draft exists and can be dereferenced.
    draft = *DraftForNextSlot(table, NewClientRecord("Cy New", "25", '1', '2', '3', "03/14/2026"));
    draft.SetResponses(std::string(153, '1'));
  }

  test::TempDir dir;
  std::filesystem::path file = dir.path() / "DATA201.VLT";
  std::vector<ClientRecord> stored;
  ClientTable table;
  NewClientDraft draft;
};

TEST_F(NewClientTest, ADraftTakesTheNextSlotOrNoneInAFullTable) {
  // The next slot is ClientCount + 1, which is 3 here.
  EXPECT_EQ(draft.slot, 3);
  EXPECT_EQ(FieldText(draft.record.Responses), std::string(153, '1'));
  ClientTable full;
  full.ClientCount = ClientsCapacity;
  // A table already at ClientsCapacity gets no draft at all.
  EXPECT_FALSE(DraftForNextSlot(full, BlankRecord()));
}

TEST_F(NewClientTest, CommitWritesTheRecordThenCountsIt) {
  CommitNewClient(table, file, draft);
  EXPECT_EQ(table.ClientCount, 3);
  EXPECT_EQ(table.CurrentClient, 3);
  EXPECT_EQ(RecordBytes(table.Clients[3]), RecordBytes(draft.record));
  // The file grows by exactly the new record's bytes, appended after the two stored records.
  EXPECT_EQ(ReadFileBytes(file), RecordBytes(stored) + RecordBytes(draft.record));
}

TEST_F(NewClientTest, AFailedWriteCountsNothingAndChangesNothing) {
  const ClientTable before = table;
  const std::string bytes = ReadFileBytes(file);
  // The target's directory does not exist, so the write fails. It must throw ClientFileError and
  // leave the table and the real file as they were.
  EXPECT_THROW(CommitNewClient(table, dir.path() / "gone" / "DATA201.VLT", draft), ClientFileError);
  EXPECT_EQ(std::memcmp(&table.Clients, &before.Clients, sizeof table.Clients), 0);
  EXPECT_EQ(table.ClientCount, before.ClientCount);
  EXPECT_EQ(table.CurrentClient, before.CurrentClient);
  EXPECT_EQ(ReadFileBytes(file), bytes);
}

TEST_F(NewClientTest, ADraftForAnotherSlotIsRefused) {
  const ClientTable before = table;
  // Slot 0, the occupied slot 2, slot 4 (which skips one) and a slot past capacity are all
  // refused. Only slot 3 is the next slot.
  for (int slot : {0, 2, 4, ClientsCapacity + 1}) {
    NewClientDraft wrong = draft;
    wrong.slot = static_cast<std::int16_t>(slot);
    EXPECT_THROW(CommitNewClient(table, file, wrong), std::logic_error) << slot;
  }
  // A draft committed once is no draft for the next slot.
  CommitNewClient(table, file, draft);
  // After the first commit ClientCount is 3, so slot 3 is no longer next and the same draft is
  // refused.
  EXPECT_THROW(CommitNewClient(table, file, draft), std::logic_error);
  EXPECT_EQ(table.ClientCount, before.ClientCount + 1);
  EXPECT_EQ(ReadFileBytes(file).size(), 3 * kRecordSize);
}

TEST_F(NewClientTest, DroppingMakesClientOneCurrentAndLeavesTheRestAsItWas) {
  const std::string bytes = ReadFileBytes(file);
  // Dropping writes nothing to the file and leaves slot 3 blank.
  DropNewClient(table);
  EXPECT_EQ(table.CurrentClient, 1);
  EXPECT_EQ(table.ClientCount, 2);
  EXPECT_EQ(RecordBytes(table.Clients[3]), RecordBytes(BlankRecord()));
  EXPECT_EQ(ReadFileBytes(file), bytes);
  ClientTable empty;
  empty.CurrentClient = 1;
  DropNewClient(empty);
  // With no clients, dropping leaves CurrentClient at 0 rather than 1.
  EXPECT_EQ(empty.CurrentClient, 0);
}

}  // namespace
}  // namespace vlt
