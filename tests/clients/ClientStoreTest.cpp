// The client store on a real file: each operation writes exactly its record, refuses a slot that
// holds no client, and leaves the table and the file as they were when the disk refuses a write.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "clients/ClientStore.h"
#include "support/ClientFileBytes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::RecordBytes;

// The three stored clients are built once and shared by every case as the file's starting content.
const std::vector<ClientRecord>& Stored() {
  static const std::vector<ClientRecord> stored = test::ThreeStoredClients();
  return stored;
}

// Same bytes: the table's slots 1..51 and its two counters.
void ExpectSameTable(const ClientTable& a, const ClientTable& b) {
  EXPECT_EQ(std::memcmp(&a.Clients, &b.Clients, sizeof a.Clients), 0);
  EXPECT_EQ(a.ClientCount, b.ClientCount);
  EXPECT_EQ(a.CurrentClient, b.CurrentClient);
}

// The responses and the name-deleted flag are set so that a save of information is seen to leave
// them out. The expected record for that case takes only name, age, gender, race, education and
// edit count.
ClientRecord Edited() {
  ClientRecord r = NewClientRecord("Bea Renamed", "42", '1', '2', '3', "12/31/2025");
  std::memset(r.Responses, '4', sizeof r.Responses);  // none of these may reach the file
  r.EditCount[0] = '1';
  r.NameDeleted[0] = '1';
  return r;
}

ClientRecord Draft() {
  ClientRecord r = NewClientRecord("Di New", "25", '2', '1', '2', "03/14/2026");
  SetField(r.Responses, std::string(153, '2'));
  return r;
}

// An operation that writes, and the records the file then holds.
struct WriteCase {
  const char* what;
  std::function<void(ClientStore&)> run;
  std::function<std::vector<ClientRecord>()> expected;
  // The current client expected after the operation; LoadAt selects client 3 first.
  int currentAfter;
};

// Committing a draft appends record 4 and makes it current. Saving answers or information rewrites
// record 2 and keeps 3 current. Deleting names marks all three, returns 3 and makes client 1
// current.
std::vector<WriteCase> WriteCases() {
  return {
      {"commit a new client's draft",
       [](ClientStore& s) { s.CommitNewClient(*s.DraftForNextSlot(Draft())); },
       [] {
         auto r = Stored();
         r.push_back(Draft());
         return r;
       },
       4},
      {"save a stored client's answers",
       [](ClientStore& s) { s.SaveResponses(2, std::string(153, '1')); },
       [] {
         auto r = Stored();
         SetField(r[1].Responses, std::string(153, '1'));
         return r;
       },
       3},
      {"save an edited client's information",
       [](ClientStore& s) { s.SaveInformation(2, Edited()); },
       [] {
         auto r = Stored();
         SetField(r[1].Name, "Bea Renamed");
         SetField(r[1].Age, "42");
         r[1].Gender[0] = '1';
         r[1].Race[0] = '2';
         r[1].Education[0] = '3';
         r[1].EditCount[0] = '1';
         return r;
       },
       3},
      {"delete names", [](ClientStore& s) { EXPECT_EQ(s.DeleteNames(), 3); },
       [] {
         auto r = Stored();
         for (auto& record : r) record.NameDeleted[0] = '1';
         return r;  // names compared apart: they are random
       },
       1},
  };
}

class ClientStoreTest : public ::testing::Test {
 protected:
  // Each call rewrites the file with the three stored clients and reloads it, so every case starts
  // from the same bytes.
  void LoadAt(const fs::path& folder) {
    file = folder / "DATA201.VLT";
    test::WriteClientFile(file, Stored());
    store.Load(file);
    store.Select(3);
  }
  test::TempDir dir;  // declared first: a mount inside it goes before it does
  fs::path file;
  ClientStore store;
};

TEST_F(ClientStoreTest, EachOperationWritesItsRecordAndNothingElse) {
  for (const auto& c : WriteCases()) {
    SCOPED_TRACE(c.what);
    LoadAt(dir.path());
    c.run(store);
    const std::vector<ClientRecord> expected = c.expected();
    const std::string bytes = ReadFileBytes(file);
    ASSERT_EQ(bytes.size(), expected.size() * kRecordSize);
    for (std::size_t n = 0; n < expected.size(); ++n) {
      const std::size_t at = n * kRecordSize;
      // A deleted name's bytes are random, so they are skipped in the comparison and later only
      // checked to differ from the stored name.
      const std::size_t skip = expected[n].NameDeleted[0] == '1' ? sizeof expected[n].Name : 0;
      EXPECT_EQ(bytes.substr(at + skip, kRecordSize - skip), RecordBytes(expected[n]).substr(skip))
          << "record " << n + 1;
      // After each write the table's record equals the file's record, byte for byte.
      EXPECT_EQ(std::memcmp(&store.Record(static_cast<int>(n) + 1), bytes.data() + at, kRecordSize),
                0)
          << "the table holds what the file holds, record " << n + 1;
      if (skip != 0) {
        EXPECT_NE(bytes.substr(at, skip), RecordBytes(Stored()[n]).substr(0, skip)) << n + 1;
      }
    }
    EXPECT_EQ(store.ClientCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(store.CurrentClient(), c.currentAfter);
  }
}

TEST_F(ClientStoreTest, ASlotThatHoldsNoClientIsRefusedAndNothingChanges) {
  LoadAt(dir.path());
  const std::string bytes = ReadFileBytes(file);
  const ClientTable before = store.Table();
  const std::vector<std::pair<const char*, std::function<void(int)>>> operations = {
      {"read", [this](int slot) { store.Record(slot); }},
      {"select", [this](int slot) { store.Select(slot); }},
      {"save answers", [this](int slot) { store.SaveResponses(slot, std::string(153, '1')); }},
      {"save information", [this](int slot) { store.SaveInformation(slot, Edited()); }},
  };
  for (const auto& [what, run] : operations) {
    // With three clients, slots −1, 0 and 4 hold no client, nor do the slots at and past capacity.
    // Each operation must throw out_of_range without touching the file or the table.
    for (int slot : {-1, 0, 4, ClientsCapacity, ClientsCapacity + 1, 32767}) {
      EXPECT_THROW(run(slot), std::out_of_range) << what << " " << slot;
      EXPECT_EQ(ReadFileBytes(file), bytes) << what << " " << slot;
      ExpectSameTable(store.Table(), before);
    }
  }
  // A draft made for another slot than the next free one.
  auto draft = *store.DraftForNextSlot(Draft());
  // The next free slot is 4, so drafts naming 0, 3 or 5 are refused with logic_error.
  for (int slot : {0, 3, 5}) {
    draft.slot = static_cast<std::int16_t>(slot);
    EXPECT_THROW(store.CommitNewClient(draft), std::logic_error) << slot;
  }
  EXPECT_EQ(ReadFileBytes(file), bytes);
  ExpectSameTable(store.Table(), before);
}

TEST_F(ClientStoreTest, AFullTableGivesNoDraft) {
  std::vector<ClientRecord> full(ClientsCapacity, Stored()[0]);
  file = dir.path() / "DATA201.VLT";
  test::WriteClientFile(file, full);
  store.Load(file);
  EXPECT_EQ(store.ClientCount(), ClientsCapacity);
  EXPECT_FALSE(store.DraftForNextSlot(Draft()));
  // A full table refuses a draft, yet its last slot still holds a client and can be selected.
  store.Select(ClientsCapacity);
  EXPECT_EQ(store.CurrentClient(), ClientsCapacity);
}

TEST_F(ClientStoreTest, AFailedLoadKeepsTheTableAndTheFileItSavesTo) {
  LoadAt(dir.path());
  const ClientTable before = store.Table();
  // A load that fails keeps the previous table and its file name, so the following save still
  // lands in the original file.
  EXPECT_THROW(store.Load(dir.path() / "missing" / "DATA201.VLT"), ClientFileError);
  ExpectSameTable(store.Table(), before);
  EXPECT_EQ(store.DataFileName(), file);
  store.SaveResponses(1, std::string(153, '2'));
  EXPECT_EQ(ReadFileBytes(file).substr(offsetof(ClientRecord, Responses), 153),
            std::string(153, '2'));
}

// Dropping a draft makes client 1 current even though client 3 was selected, and neither the count
// nor the file changes.
TEST_F(ClientStoreTest, DroppingADraftMakesClientOneCurrent) {
  LoadAt(dir.path());
  const std::string bytes = ReadFileBytes(file);
  ASSERT_TRUE(store.DraftForNextSlot(Draft()));
  store.DropNewClient();
  EXPECT_EQ(store.CurrentClient(), 1);
  EXPECT_EQ(store.ClientCount(), 3);
  EXPECT_EQ(ReadFileBytes(file), bytes);
}

// A disk that refuses the write: every operation fails whole, and works once the disk is mended.
class ClientStoreOnADisk : public ClientStoreTest {
 protected:
  void SetUp() override {
    // The test is skipped where mounts cannot be made. Otherwise the folder becomes a 256k tmpfs
    // whose fullness or read-only state the fault helpers switch.
    if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
    stick = dir.path() / "stick";
    fs::create_directories(stick);
    disk = test::Mount::Tmpfs(stick, "256k");
    ASSERT_TRUE(disk);
  }
  fs::path stick;
  std::optional<test::Mount> disk;
};

TEST_F(ClientStoreOnADisk, AWriteTheDiskRefusesLeavesTheTableAndTheFileAsTheyWere) {
  // Every fault is tried with every operation, from a freshly loaded file each time. The refused
  // write must throw ClientFileError naming the fault's reason and leave the file's bytes
  // unchanged.
  for (const auto& fault : test::FullAndReadOnly(*disk)) {
    for (const auto& c : WriteCases()) {
      SCOPED_TRACE(std::string(fault.what) + ": " + c.what);
      LoadAt(stick);
      const std::string bytes = ReadFileBytes(file);
      const ClientTable before = store.Table();
      fault.fault();
      try {
        c.run(store);
        ADD_FAILURE() << "written on a refusing disk";
      } catch (const ClientFileError& e) {
        EXPECT_NE(std::string(e.what()).find(fault.reason), std::string::npos) << e.what();
      }
      EXPECT_EQ(ReadFileBytes(file), bytes);
      // Deleting names puts client 1 current whatever happens; nothing else moves.
      ClientTable expected = before;
      if (std::string(c.what) == "delete names") expected.CurrentClient = 1;
      ExpectSameTable(store.Table(), expected);
      // After mending, client 3 is selected again because deleting names moved the current client
      // to 1. The same operation then succeeds and gives the expected record count and current
      // client.
      fault.mend();
      store.Select(3);
      c.run(store);  // the retry the windows offer
      EXPECT_EQ(ReadFileBytes(file).size(), c.expected().size() * kRecordSize);
      EXPECT_EQ(store.CurrentClient(), c.currentAfter);
    }
  }
}

}  // namespace
}  // namespace vlt
