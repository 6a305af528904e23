// The test in progress on the data disk: what the file holds, that a damaged, cut-short or
// foreign file is never taken for one, the client file's rules for writing it, and what a file
// found on a disk is for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "support/ClientFileBytes.h"
#include "support/FileBytes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"
#include "testing/ProgressKeeper.h"
#include "testing/TestProgress.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The clients made here differ only in name and test date, so any difference the disk checks see
// comes from those two fields.
ClientRecord Client(const char* name, const char* date) {
  return NewClientRecord(name, "34", '2', '3', '4', date);
}

// A table of `count` clients tested on successive days of March 2026, as loaded from a file.
ClientTable Table(int count) {
  ClientTable t;
  for (int n = 1; n <= count; ++n) {
    // Days below 10 get a leading zero, so client 3 is dated "03/03/2026" and client 12
    // "03/12/2026".
    std::string date = n < 10 ? "03/0" : "03/";
    date.append(std::to_string(n)).append("/2026");
    // Slots are filled from 1 to count, and slot 0 is left default-constructed.
    t.Clients[static_cast<std::size_t>(n)] =
        Client(("Client " + std::to_string(n)).c_str(), date.c_str());
    // Each client gets the same answer sheet, so records differ only in the fields set above.
    SetField(t.Clients[static_cast<std::size_t>(n)].Responses, test::EveryDigitAnswerSheet());
  }
  t.ClientCount = static_cast<std::int16_t>(count);
  // CurrentClient is 1 when there is any client and 0 for an empty table.
  t.CurrentClient = count > 0 ? 1 : 0;
  return t;
}

// An on-screen test in Spanish of a new client after `answered` items.
TestProgress OnScreen(const ClientTable& t, int answered) {
  // The draft goes to the table's next free slot, so with Table(3) the new client lands in slot 4,
  // which the disk-matching cases below rely on.
  const auto draft = DraftForNextSlot(t, Client("Ana Núñez", "03/14/2026"));
  TestProgress p = ProgressOfNewClient(t, *draft, EntryMethod::OnScreen, "03/14/2026 10:22");
  p.language = "Spanish";
  p.updated = "03/14/2026 10:48";
  // The first `answered` items alternate '1', '2', '1', and so on, so with 3 answered the
  // responses begin "121"; the first answer is always '1'.
  for (int i = 0; i < answered; ++i) p.record.Responses[i] = static_cast<char>('1' + i % 2);
  return p;
}

// Records are compared by their raw bytes, so a round trip must keep every byte of the client
// record and not just the answered items.
void ExpectSame(const TestProgress& a, const TestProgress& b) {
  EXPECT_EQ(a.storedClient, b.storedClient);
  EXPECT_EQ(a.method, b.method);
  EXPECT_EQ(a.language, b.language);
  EXPECT_EQ(a.slot, b.slot);
  EXPECT_EQ(a.clientsAtStart, b.clientsAtStart);
  EXPECT_EQ(a.diskMark, b.diskMark);
  EXPECT_EQ(test::RecordBytes(a.record), test::RecordBytes(b.record));
  EXPECT_EQ(a.started, b.started);
  EXPECT_EQ(a.updated, b.updated);
  EXPECT_EQ(a.cursorItem, b.cursorItem);
}

TEST(TestProgress, WhatIsWrittenIsReadBack) {
  const ClientTable t = Table(3);
  TestProgress sheet = OnScreen(t, 0);
  sheet.method = EntryMethod::AnswerSheet;
  sheet.language.clear();
  SetField(sheet.record.Responses, test::EveryDigitAnswerSheet());
  sheet.cursorItem = 87;
  TestProgress stored = ProgressOfStoredClient(t, 2, "03/14/2026 11:00");
  stored.record.Responses[40] = '4';
  // Covers on-screen tests with none, some and all items answered, an answer sheet with no
  // language and a cursor, and a stored client with one changed answer.
  for (const TestProgress& p :
       {OnScreen(t, 0), OnScreen(t, 120), OnScreen(t, 153), sheet, stored}) {
    // Encoding and then parsing must give back an equal progress, and a failure prints the
    // parser's problem.
    const ProgressReading r = ParseProgress(EncodeProgress(p));
    ASSERT_TRUE(r.progress) << r.problem;
    ExpectSame(*r.progress, p);
  }
}

TEST(TestProgress, ACutShortChangedOrForeignFileIsNeverTakenForOne) {
  const std::string whole = EncodeProgress(OnScreen(Table(3), 120));
  // Every length a write cut off could leave.
  for (std::size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(ParseProgress(whole.substr(0, n)).progress) << n << " bytes";
  // Losing the last 30 bytes is named as incomplete rather than damaged, so the reader tells a
  // cut-off write apart from changed contents.
  EXPECT_EQ(ParseProgress(whole.substr(0, whole.size() - 30)).problem,
            "it is incomplete: it was cut short while it was written.");
  // Any one byte changed.
  for (std::size_t i = 0; i < whole.size(); ++i) {
    std::string changed = whole;
    // Flipping one bit in each byte in turn shows that no single-byte change is accepted anywhere
    // in the file.
    changed[i] = static_cast<char>(changed[i] ^ 0x04);
    EXPECT_FALSE(ParseProgress(changed).progress) << "byte " << i;
  }
  // This change keeps the file well formed, so only the check can catch it, and the problem must
  // name the check.
  std::string answer = whole;
  const std::size_t record = answer.find("record ");
  answer[record + 7 + 2 * 41 + 1] = '2';  // the first answer, "31" ('1'), becomes "32" ('2')
  EXPECT_EQ(ParseProgress(answer).problem, "it is damaged: its contents do not match its check.");

  const std::string clientFile = test::RecordBytes(Table(3).Clients[1]);
  // Only the version number differs, so the file is otherwise well formed and the problem names
  // the version it found.
  std::string otherVersion = whole;
  otherVersion.replace(otherVersion.find("version 1"), 9, "version 2");
  const struct {
    std::string bytes, problem;
  } cases[] = {
      {clientFile, "it is not a test in progress written by this program."},
      {"", "it is not a test in progress written by this program."},
      {"[Settings]\r\nNumLock=True\r\n", "it is not a test in progress written by this program."},
      {otherVersion, "it was written by another version of the program (version 2)."},
      {whole + "\n", "it is incomplete: it was cut short while it was written."},
  };
  // A client file's record, an empty file and a settings file all get the same "not a test in
  // progress" message; even one byte after the end counts as incomplete.
  for (const auto& c : cases) {
    const ProgressReading r = ParseProgress(c.bytes);
    EXPECT_FALSE(r.progress);
    EXPECT_EQ(r.problem, c.problem);
  }
}

TEST(TestProgress, ContentsNoTestCanHoldAreDamage) {
  const ClientTable t = Table(3);
  TestProgress gap = OnScreen(t, 10);
  gap.record.Responses[5] = '0';  // an on-screen test answers from the first item on
  TestProgress digit = OnScreen(t, 10);
  digit.record.Responses[3] = '7';
  TestProgress slot = OnScreen(t, 10);
  slot.slot = 7;  // a new client is drafted for the next free slot only
  TestProgress storedOnScreen = ProgressOfStoredClient(t, 2, "03/14/2026 11:00");
  storedOnScreen.method = EntryMethod::OnScreen;
  TestProgress language = OnScreen(t, 10);
  language.language = "Klingon";
  TestProgress time = OnScreen(t, 10);
  time.updated = "yesterday";
  // Each of these is encoded with a matching check, so the reader must refuse it for what it
  // holds: a gap in answers, a bad digit, a slot that is not the next one, a stored client marked
  // on screen, an unknown language or a time that is no time.
  for (const TestProgress& p : {gap, digit, slot, storedOnScreen, language, time}) {
    const ProgressReading r = ParseProgress(EncodeProgress(p));
    EXPECT_FALSE(r.progress);
    EXPECT_EQ(r.problem.rfind("it is damaged: ", 0), 0u) << r.problem;
  }
}

// Names, edit counts and responses do not move the mark; any test date among the first n clients
// does, and so does n itself, while a date past n (client 3 with n of 2) does not.
TEST(TestProgress, TheDiskMarkFollowsTheDatesOfTheRecordsOnly) {
  const ClientTable t = Table(5);
  ClientTable renamed = t;
  SetField(renamed.Clients[2].Name, "XQZWVB");  // names deleted
  renamed.Clients[3].EditCount[0] = '2';
  SetField(renamed.Clients[4].Responses, std::string(153, '1'));
  EXPECT_EQ(DiskMark(renamed, 5), DiskMark(t, 5));
  ClientTable otherDisk = t;
  SetField(otherDisk.Clients[3].TestDate, "04/01/2026");
  EXPECT_NE(DiskMark(otherDisk, 5), DiskMark(t, 5));
  EXPECT_NE(DiskMark(t, 4), DiskMark(t, 5));
  EXPECT_EQ(DiskMark(otherDisk, 2), DiskMark(t, 2));
}

TEST(TestProgress, WhatAFileFoundOnADiskIsFor) {
  const ClientTable atStart = Table(3);
  const TestProgress p = OnScreen(atStart, 120);
  ClientTable later = Table(4);  // another client was added since
  ClientTable committed = atStart;
  // The progress's record saved in slot 4, its draft slot, as a save would leave it.
  committed.Clients[4] = p.record;
  committed.ClientCount = 4;
  ClientTable committedLater = Table(4);
  // Saved one slot later because a client was added first, so the check must find it in slot 5.
  committedLater.Clients[5] = p.record;
  committedLater.ClientCount = 5;
  ClientTable otherDates = atStart;
  // One changed date is enough for the first three clients to no longer match.
  SetField(otherDates.Clients[1].TestDate, "12/24/2025");
  const struct {
    const char* what;
    const ClientTable& table;
    ProgressFit fit;
    int storedSlot;
  } cases[] = {
      {"the same disk", atStart, ProgressFit::Resumable, 0},
      {"a client added since", later, ProgressFit::Resumable, 0},
      {"committed, the file outlived the save", committed, ProgressFit::AlreadyStored, 4},
      {"committed after another client", committedLater, ProgressFit::AlreadyStored, 5},
      {"another disk's clients", otherDates, ProgressFit::OtherDisk, 0},
      {"a disk with fewer clients", Table(2), ProgressFit::OtherDisk, 0},
  };
  for (const auto& c : cases) {
    const ProgressCheck check = CheckProgress(p, c.table);
    EXPECT_EQ(check.fit, c.fit) << c.what;
    EXPECT_EQ(check.storedSlot, c.storedSlot) << c.what;
    // A reason is given only when the file belongs to another disk.
    EXPECT_EQ(check.why.empty(), c.fit != ProgressFit::OtherDisk) << c.what;
  }

  TestProgress stored = ProgressOfStoredClient(atStart, 2, "03/14/2026 11:00");
  // An unchanged stored client already sits in its slot, so nothing is left to resume; one changed
  // answer makes it resumable, yet other dates still mean another disk.
  EXPECT_EQ(CheckProgress(stored, atStart).fit, ProgressFit::AlreadyStored);
  stored.record.Responses[0] = '2';  // was '1'
  EXPECT_EQ(CheckProgress(stored, atStart).fit, ProgressFit::Resumable);
  EXPECT_EQ(CheckProgress(stored, otherDates).fit, ProgressFit::OtherDisk);
}

TEST(TestProgress, AResumedClientGoesIntoTheNextFreeSlotWithTheSameRecord) {
  const TestProgress p = OnScreen(Table(3), 153);
  // With four clients on the disk now, the resumed client goes to slot 5, after the one added
  // since, and keeps its record byte for byte.
  const auto draft = DraftOfProgress(p, Table(4));
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->slot, 5);
  EXPECT_EQ(test::RecordBytes(draft->record), test::RecordBytes(p.record));
  // A full table has no free slot, and the progress of a stored client gives no draft at all.
  EXPECT_FALSE(DraftOfProgress(p, Table(ClientsCapacity)));
  EXPECT_FALSE(DraftOfProgress(ProgressOfStoredClient(Table(3), 1, "03/14/2026 11:00"), Table(3)));
}

TEST(TestProgress, TheSummarySaysWhoWhenHowAndHowFar) {
  const ClientTable t = Table(3);
  TestProgress onScreen = OnScreen(t, 120);
  SetField(onScreen.record.Name,
           "Ana N\xfa\xf1"
           "ez");  // Windows-1252, as the record holds it
  // The name is stored in Windows-1252 but must appear in the summary as the readable text
  // expected here.
  EXPECT_EQ(ProgressSummary(onScreen, t),
            "Client: Ana Núñez\n"
            "Begun: 03/14/2026 10:22, last answer kept 03/14/2026 10:48\n"
            "Method: on screen, in Spanish\n"
            "Answered: 120 of 153 items");
  // With 120 items answered, the first unanswered item, counting from 1, is 121.
  EXPECT_EQ(onScreen.FirstUnanswered(), 121);
  TestProgress stored = ProgressOfStoredClient(t, 2, "03/14/2026 11:00");
  stored.record.Responses[0] = '2';
  stored.record.Responses[152] = '0';
  // A stored client is named with its slot, and the changes are counted: item 1 changed from '1'
  // to '2' and item 153 set to '0' make 2.
  EXPECT_EQ(ProgressSummary(stored, t),
            "Client: 2-Client 2 (stored client, answers being corrected)\n"
            "Begun: 03/14/2026 11:00, last answer kept 03/14/2026 11:00\n"
            "Method: answer sheet typed into the grid\n"
            "Changed: 2 of 153 answers, not saved yet");
}

class ProgressFileTest : public ::testing::Test {
 protected:
  // Each test starts with a one-record client file in a fresh folder, since the progress file is
  // written beside it and found from its path.
  void SetUp() override {
    dataFile = dir.path() / "DATA201.VLT";
    WriteFileBytes(dataFile, test::RecordBytes(Table(3).Clients[1]));
  }
  // The sorted file names in the folder, so a test can check that nothing else, such as a leftover
  // PROGRESS.NEW, is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir dir;
  fs::path dataFile;
};

TEST_F(ProgressFileTest, WrittenBesideTheClientFileWithItsModeAndReadBack) {
  const TestProgress p = OnScreen(Table(3), 40);
  // The progress file takes the client file's permissions at every write, even when they change
  // between writes.
  for (const fs::perms mode : {fs::perms(0640), fs::perms(0600), fs::perms(0644)}) {
    fs::permissions(dataFile, mode);
    WriteProgressFile(dataFile, p);
    EXPECT_EQ(fs::status(dir.path() / "PROGRESS.VLT").permissions(), mode);
  }
  EXPECT_EQ(ReadFileBytes(dir.path() / "PROGRESS.VLT"), EncodeProgress(p));
  const ProgressOnDisk found = ReadProgressFile(dataFile);
  ASSERT_EQ(found.state, ProgressOnDisk::State::Found) << found.problem;
  ExpectSame(found.progress, p);
  EXPECT_EQ(Names(), (std::vector<std::string>{"DATA201.VLT", "PROGRESS.VLT"}));
}

TEST_F(ProgressFileTest, AWriteCutOffEarlierIsNoObstacleAndRemovingLeavesNothing) {
  // A partial PROGRESS.NEW left by an earlier write blocks neither writing nor removing, and
  // neither leaves it behind.
  WriteFileBytes(dir.path() / "PROGRESS.NEW", "half a progr");
  WriteProgressFile(dataFile, OnScreen(Table(3), 1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"DATA201.VLT", "PROGRESS.VLT"}));
  WriteFileBytes(dir.path() / "PROGRESS.NEW", "half a progr");
  RemoveProgressFile(dataFile);
  EXPECT_EQ(Names(), std::vector<std::string>{"DATA201.VLT"});
  EXPECT_EQ(ReadProgressFile(dataFile).state, ProgressOnDisk::State::None);
  RemoveProgressFile(dataFile);  // nothing there is no error
}

TEST_F(ProgressFileTest, NoFileIsMadeWhereTheClientFileIsNot) {
  fs::remove(dataFile);
  try {
    // With the client file gone, as when the disk is out, the write must throw and make no file at
    // all.
    WriteProgressFile(dataFile, OnScreen(Table(3), 1));
    ADD_FAILURE() << "written without a client file";
  } catch (const ProgressFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The test in progress could not be kept: the client file " + dataFile.string() +
                  " is not there (the data disk seems to have been removed).");
  }
  EXPECT_TRUE(Names().empty());
}

TEST_F(ProgressFileTest, UnusableFilesAreSetAsideUnderNumberedNames) {
  WriteFileBytes(dir.path() / "PROGRESS.VLT", "first");
  // Each file set aside takes the next free number and leaves the earlier ones untouched, and
  // afterwards no progress file is found.
  EXPECT_EQ(SetProgressFileAside(dataFile), dir.path() / "PROGRESS.001");
  WriteFileBytes(dir.path() / "PROGRESS.VLT", "second");
  EXPECT_EQ(SetProgressFileAside(dataFile), dir.path() / "PROGRESS.002");
  EXPECT_EQ(ReadFileBytes(dir.path() / "PROGRESS.001"), "first");
  EXPECT_EQ(ReadFileBytes(dir.path() / "PROGRESS.002"), "second");
  EXPECT_EQ(ReadProgressFile(dataFile).state, ProgressOnDisk::State::None);

  const struct {
    const char* what;
    std::function<void()> make;
    std::string problem;
  } cases[] = {
      {"cut short", [&] { WriteFileBytes(dir.path() / "PROGRESS.VLT", "VELTRANE TEST IN PROG"); },
       "it is not a test in progress written by this program."},
      {"a folder", [&] { fs::create_directory(dir.path() / "PROGRESS.VLT"); },
       "it is not a plain file."},
      {"too large", [&] { WriteFileBytes(dir.path() / "PROGRESS.VLT", std::string(20000, 'x')); },
       "it is not a test in progress written by this program."},
  };
  // A cut-short file, a folder and 20000 bytes of 'x' must each read as Unusable with its own
  // problem; remove_all also clears the folder case before the next one.
  for (const auto& c : cases) {
    c.make();
    const ProgressOnDisk found = ReadProgressFile(dataFile);
    EXPECT_EQ(found.state, ProgressOnDisk::State::Unusable) << c.what;
    EXPECT_EQ(found.problem, c.problem) << c.what;
    fs::remove_all(dir.path() / "PROGRESS.VLT");
  }
}

TEST_F(ProgressFileTest, ARefusalIsAskedAboutOnceUntilAnAnswerIsKeptAgain) {
  const std::string clientFile = ReadFileBytes(dataFile);
  // The clock never moves, so every file kept carries the time 10:30.
  ProgressKeeper keeper(dataFile, OnScreen(Table(3), 0), [] { return "03/14/2026 10:30"; });
  std::vector<std::string> asked;
  // Notes each reason it is asked about and answers no, so a refusal stays refused.
  auto goOn = [&](const std::string& why) {
    asked.push_back(why);
    return false;
  };
  fs::remove(dataFile);
  // n answered items followed by zeros up to 153.
  const auto answers = [](int n) { return std::string(n, '1') + std::string(153 - n, '0'); };
  keeper.SetAnswers(answers(1), 0);
  EXPECT_FALSE(keeper.Keep(goOn));
  keeper.SetAnswers(answers(2), 0);
  EXPECT_FALSE(keeper.Keep(goOn));
  // Both keeps fail with the client file gone, but only the first refusal is asked about.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_FALSE(keeper.Kept());

  WriteFileBytes(dataFile, clientFile);
  keeper.SetAnswers(answers(3), 0);
  // Once the client file is back, the next keep writes all three answers and clears the refused
  // state.
  EXPECT_TRUE(keeper.Keep(goOn));
  EXPECT_TRUE(keeper.Kept());
  const ProgressOnDisk found = ReadProgressFile(dataFile);
  ASSERT_EQ(found.state, ProgressOnDisk::State::Found);
  EXPECT_EQ(found.progress.AnsweredCount(), 3);
  EXPECT_EQ(found.progress.updated, "03/14/2026 10:30");

  // Once kept, the next refusal is asked about again; "try again" writes it.
  fs::remove(dataFile);
  int retries = 0;
  keeper.SetAnswers(answers(4), 4);
  // The callback puts the disk back and answers yes, so the retry succeeds after a single
  // question.
  EXPECT_TRUE(keeper.Keep([&](const std::string&) {
    ++retries;
    WriteFileBytes(dataFile, clientFile);  // the disk is back
    return true;
  }));
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(ReadProgressFile(dataFile).progress.AnsweredCount(), 4);
  EXPECT_EQ(ReadProgressFile(dataFile).progress.cursorItem, 4);
  keeper.Remove();
  EXPECT_EQ(Names(), std::vector<std::string>{"DATA201.VLT"});
}

// On real small disks: full, read-only, and pulled out while the test runs.
class ProgressOnMountedDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipped where mounting is not allowed; otherwise a mount point is made inside the temporary
    // folder.
    if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
    stick = dir.path() / "stick";
    fs::create_directory(stick);
  }
  test::TempDir dir;
  fs::path stick;
  std::optional<test::Mount> disk;
};

TEST_F(ProgressOnMountedDisk, AFullOrReadOnlyDiskKeepsTheLastAnswersKept) {
  // A 64k tmpfs, small enough to fill up.
  disk = test::Mount::Tmpfs(stick, "64k");
  ASSERT_TRUE(disk);
  const fs::path dataFile = stick / "DATA201.VLT";
  WriteFileBytes(dataFile, test::RecordBytes(Table(1).Clients[1]));
  const TestProgress before = OnScreen(Table(1), 60);
  WriteProgressFile(dataFile, before);
  const std::string kept = ReadFileBytes(stick / "PROGRESS.VLT");
  // For each fault, full or read-only, the write must throw with the fault's reason; once mended,
  // the earlier file must be intact and no PROGRESS.NEW left.
  for (const auto& fault : test::FullAndReadOnly(*disk)) {
    fault.fault();
    try {
      WriteProgressFile(dataFile, OnScreen(Table(1), 61));
      ADD_FAILURE() << fault.what << ": written";
    } catch (const ProgressFileError& e) {
      EXPECT_NE(std::string(e.what()).find(fault.reason), std::string::npos) << e.what();
    }
    fault.mend();
    EXPECT_EQ(ReadFileBytes(stick / "PROGRESS.VLT"), kept) << fault.what;
    EXPECT_FALSE(fs::exists(stick / "PROGRESS.NEW")) << fault.what;
  }
}

TEST_F(ProgressOnMountedDisk, APulledDiskGetsNothingInItsEmptyMountFolder) {
  const fs::path store = dir.path() / "store";
  fs::create_directory(store);
  // The disk's files really live in store, and stick shows them only while bound.
  disk = test::Mount::Bind(store, stick);
  ASSERT_TRUE(disk);
  const fs::path dataFile = stick / "DATA201.VLT";
  WriteFileBytes(dataFile, test::RecordBytes(Table(1).Clients[1]));
  WriteProgressFile(dataFile, OnScreen(Table(1), 60));
  // Once unmounted, stick is an empty folder without the client file, so the write throws and
  // makes nothing there, while the earlier file stays in store with its 60 answers.
  ASSERT_TRUE(disk->Unmount());
  EXPECT_THROW(WriteProgressFile(dataFile, OnScreen(Table(1), 61)), ProgressFileError);
  EXPECT_TRUE(fs::is_empty(stick));
  EXPECT_EQ(ReadProgressFile(store / "DATA201.VLT").progress.AnsweredCount(), 60);
}

}  // namespace
}  // namespace vlt
