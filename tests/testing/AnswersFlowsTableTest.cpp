// Correcting a stored client's answers, resuming a test in progress, and the sample client, one
// table row per way through: scripted screens stand in for the windows, and a real store saves to
// a real file on a small disk that a row can fill up and mend at the retry box. Each row checks
// what was shown, how the flow ended, the table, the file's bytes and the progress file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clients/SampleClient.h"
#include "support/ClientFileBytes.h"
#include "support/FileBytes.h"
#include "support/FlowOnADisk.h"
#include "support/ScriptedScreens.h"
#include "testing/EditAnswersFlow.h"
#include "testing/ResumeFlow.h"
#include "testing/TestProgress.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::RecordBytes;
using test::RetryAnswer;
using GridStep = test::ScriptedScreens::GridStep;
using Code = Screens::CodeAnswer;

constexpr CivilDate kToday{2026, 3, 14};
// kNow is the clock text handed to every flow and to every progress record built here, so a
// progress file written by a flow and one encoded by this test carry the same time.
const std::string kNow = "03/14/2026 09:00";
// kSheet is what stored client 2 holds before each row, and the grid is expected to be shown
// exactly these answers in every edit row that reaches it.
const std::string kSheet = test::EveryDigitAnswerSheet();
// Named so that a row reads kDiskFull or kDiskFree instead of a bare true or false.
constexpr bool kDiskFull = true, kDiskFree = false;
// A retry answer whose first field is false and whose second is empty; the rows use it where the
// person presses Cancel at the retry box.
const RetryAnswer kGiveUp{false, {}};

// 153 answers, `digit` on every item.
std::string All(char digit) { return std::string(153, digit); }

// Every row starts from this list, and the expected files are built from it too, so the actual and
// expected sides agree that client 2 (index 1) holds kSheet.
std::vector<ClientRecord> Stored() {
  std::vector<ClientRecord> stored = test::ThreeStoredClients();
  SetField(stored[1].Responses, kSheet);
  return stored;
}

// The stored clients with client `slot`'s answers replaced.
std::vector<ClientRecord> WithAnswers(int slot, const std::string& responses) {
  auto r = Stored();
  // Slots count from 1, so slot 2 is index 1. A slot above the record count would index past the
  // vector; the rows only pass slot 2.
  SetField(r[static_cast<std::size_t>(slot - 1)].Responses, responses);
  return r;
}

ClientTable TableOf(const std::vector<ClientRecord>& records) {
  ClientTable table;
  // The table's slots are 1-based: records[0] goes to Clients[1], so a three-record list fills
  // slots 1 to 3.
  for (std::size_t n = 0; n < records.size(); ++n) table.Clients[n + 1] = records[n];
  // The count is stored as a 16-bit value, so the record count must fit in it;
  // ClientsCapacity-sized lists are the largest used.
  table.ClientCount = static_cast<std::int16_t>(records.size());
  return table;
}

// Every new-client progress and every expected stored new client is built from this one record, so
// a resumed client and the expected file match byte for byte.
const ClientRecord kNewRecord = NewClientRecord("Di New", "25", '1', '0', '1', "03/14/2026");

// A new client's test begun on a disk holding `before`, with `responses` so far.
TestProgress NewClientProgress(const std::vector<ClientRecord>& before, EntryMethod method,
                               const std::string& language, const std::string& responses) {
  const ClientTable table = TableOf(before);
  // The draft is used without checking the optional, so `before` must leave a free slot.
  // nearlyFull holds ClientsCapacity - 1 records for exactly this reason.
  std::optional<NewClientDraft> draft = DraftForNextSlot(table, kNewRecord);
  draft->SetResponses(responses);
  // The language is set after the progress is built, so a row can give an on-screen test a
  // language or leave it empty, as the "no language yet" rows need.
  TestProgress p = ProgressOfNewClient(table, *draft, method, kNow);
  p.language = language;
  return p;
}

// Stored client 2's answers being corrected to `responses`.
TestProgress CorrectionProgress(const std::string& responses) {
  // The progress names stored client 2 of the Stored() table. Its answers are then replaced, so
  // the file describes client 2 being corrected to `responses`.
  TestProgress p = ProgressOfStoredClient(TableOf(Stored()), 2, kNow);
  SetField(p.record.Responses, responses);
  return p;
}

// The expected file after a resumed new client is saved: the three stored clients plus kNewRecord
// with its answers appended as slot 4, matching the "slot 4" in the window call names.
std::vector<ClientRecord> WithNewClient(const std::string& responses) {
  auto r = Stored();
  ClientRecord added = kNewRecord;
  SetField(added.Responses, responses);
  r.push_back(added);
  return r;
}

class AnswersFlowsTableTest : public test::FlowOnADisk {
 protected:
  // The "aside" checks look beside this file, in the same folder on `stick`, for PROGRESS.001.
  fs::path ProgressPath() const { return stick / kProgressFileName; }

  // The file and the table hold `records`, and `current` is the selection.
  void ExpectStored(const std::vector<ClientRecord>& records, int current) {
    // The file's bytes are compared first, then the table, so a row fails on either if the save
    // reached only one of them.
    EXPECT_EQ(test::ReadFileBytes(file), RecordBytes(records));
    // ASSERT, so the loop below never asks the store for a record past its count.
    ASSERT_EQ(store.ClientCount(), static_cast<int>(records.size()));
    for (std::size_t n = 0; n < records.size(); ++n)
      EXPECT_EQ(RecordBytes(store.Record(static_cast<int>(n) + 1)), RecordBytes(records[n]))
          << "the table holds what the file holds, record " << n + 1;
    // Compares the 1-based slot that the store reports as selected.
    EXPECT_EQ(store.CurrentClient(), current);
  }
};

// ---- A stored client's answers corrected in the grid ----

struct EditCase {
  // Shown by SCOPED_TRACE, so a failure names its row.
  const char* what;
  int slot;
  // Filled from the moment the grid's call is shown, so the writes meet the full disk but anything
  // the flow does before the grid still has room.
  bool diskFull;  // filled as the grid opens
  std::vector<GridStep> steps;
  // Answers to the retry box, used in order, one per box shown.
  std::vector<RetryAnswer> retries;
  Outcome outcome;
  // The screen calls expected, in the order the scripted screens record them.
  std::vector<std::string> calls;
  // One entry per press of the check button: true where its write landed, false where it failed.
  std::vector<bool> checkWrites;
  // The records the file and the table must hold once the row ends.
  std::vector<ClientRecord> fileAfter;
};

TEST_F(AnswersFlowsTableTest, EveryWayThroughCorrectingAStoredClientsAnswers) {
  const std::string grid = "EditStoredClientAnswers Bea Second, not kept",
                    retry = "RetrySave StoredClientAnswers", notWritten = "SayAnswersNotWritten";
  // Save and Check carry different answers, All('1') and All('2'), so the final file shows which
  // button's write landed last. Cancel carries none.
  const GridStep save{GridStep::Save, All('1')}, check{GridStep::Check, All('2')},
      cancel{GridStep::Cancel, {}};
  // A trace of "the save fails, given up, mended, saved again": the first save meets the full
  // disk, MendThenGiveUp answers the retry box with Cancel, the grid stays open, and the second
  // save step writes All('1'), so the outcome is Completed.
  const std::vector<EditCase> cases = {
      {"Save", 2, kDiskFree, {save}, {}, Outcome::Completed, {grid}, {}, WithAnswers(2, All('1'))},
      {"Cancel", 2, kDiskFree, {cancel}, {}, Outcome::Cancelled, {grid}, {}, Stored()},
      {"no client in the slot: no grid",
       4,
       kDiskFree,
       {},
       {},
       Outcome::Cancelled,
       {},
       {},
       Stored()},
      {"the save fails, Retry once the disk is mended",
       2,
       kDiskFull,
       {save},
       {MendThenRetry()},
       Outcome::Completed,
       {grid, retry},
       {},
       WithAnswers(2, All('1'))},
      {"the save fails, Cancel at the box, then Cancel",
       2,
       kDiskFull,
       {save, cancel},
       {kGiveUp},
       Outcome::Cancelled,
       {grid, retry},
       {},
       Stored()},
      {"the save fails, given up, mended, saved again",
       2,
       kDiskFull,
       {save, save},
       {MendThenGiveUp()},
       Outcome::Completed,
       {grid, retry},
       {},
       WithAnswers(2, All('1'))},
      {"the check button writes and the grid stays",
       2,
       kDiskFree,
       {check, cancel},
       {},
       Outcome::Cancelled,
       {grid},
       {true},
       WithAnswers(2, All('2'))},
      {"the check button's write fails: said once, no retry",
       2,
       kDiskFull,
       {check, cancel},
       {},
       Outcome::Cancelled,
       {grid, notWritten},
       {false},
       Stored()},
      {"checked, then saved",
       2,
       kDiskFree,
       {check, save},
       {},
       Outcome::Completed,
       {grid},
       {true},
       WithAnswers(2, All('1'))},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row begins from the same three stored clients, whatever the previous row wrote.
    Start(Stored());
    test::ScriptedScreens screens;
    // The scripted answers are copied into the screens' queues, which are then used up in order.
    screens.storedGrid = {c.steps.begin(), c.steps.end()};
    screens.retries = {c.retries.begin(), c.retries.end()};
    // The disk is filled only when the grid's call is recorded. That way only the grid's own
    // writes fail.
    if (c.diskFull)
      screens.onShown = [&](const std::string& call) {
        if (call == grid) FillDisk();
      };
    // Run takes the 1-based slot. Slot 4 is empty in Stored(), and that row expects Cancelled with
    // no call at all.
    EXPECT_EQ(EditAnswersFlow(store, screens, [] { return kNow; }).Run(c.slot), c.outcome);
    EXPECT_EQ(screens.calls, c.calls);
    // A row that lists a step the flow never reached fails here, not silently.
    EXPECT_TRUE(screens.AllUsed()) << "a scripted answer was left over";
    EXPECT_EQ(screens.checkWrites, c.checkWrites);
    // The grid is shown once, with client 2's stored answers. Where no call was made, as for slot
    // 4, nothing is shown.
    EXPECT_EQ(screens.gridShown,
              c.calls.empty() ? std::vector<std::string>{} : std::vector<std::string>{kSheet});
    // Every reason passed to a retry box must carry the system's disk-full message.
    for (const std::string& reason : screens.reasons)
      EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    // The same holds for messages that are only said, as in the failed check-button write.
    for (const std::string& reason : screens.said)
      EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    // This is mended on every row, filled or not, so the reads below and the next row meet a disk
    // with room.
    faults[0].mend();
    // The selection is 3 after every row, whether the flow saved, failed or cancelled.
    ExpectStored(c.fileAfter, 3);  // the selection stays
    // No row leaves a progress file, not even the rows where the check button wrote answers.
    EXPECT_FALSE(fs::exists(ProgressPath())) << "nothing typed, or saved: nothing to resume";
  }
}

// ---- A test in progress found on the data disk ----

// A row leaves out what is empty or false: no code just given, a disk with room, nothing scripted.
struct ResumeCase {
  const char* what = "";
  std::vector<ClientRecord> stored{};
  std::optional<std::string> progressBytes{};  // nothing: no file
  // Passed to Run. When true, the rows expect no AskSupervisorCode call.
  bool codeJustGiven = false;
  bool diskFull = kDiskFree;  // filled as the window taking the answers opens
  // Answers to the supervisor-code prompt, in order.
  std::vector<Code> codes{};
  // offers: true resumes, false asks to discard. discards: true confirms the discard, false keeps
  // the file and goes back to the offer, as the "Discard, Keep" rows show.
  std::vector<bool> offers{}, discards{};
  // Answers to the language window; nullopt is that window cancelled.
  std::vector<std::optional<std::string>> languages{};
  std::vector<GridStep> storedGrid{};
  std::vector<test::WindowStep> presentation{}, answerSheet{};
  // Answers to the retry box, used when a commit meets the full disk.
  std::vector<RetryAnswer> retries{};
  Outcome outcome = Outcome::Cancelled;
  std::vector<std::string> calls{};
  std::vector<ClientRecord> fileAfter{};
  // The 1-based slot expected to be selected afterwards. Stored() rows that reach the new client's
  // windows or a correction end on the resumed client's slot or on client 1, as each row gives it.
  int current = 0;
  // The progress file afterwards: its answers and language, "none", or "aside" (renamed).
  std::string progressAfter{};
};

TEST_F(AnswersFlowsTableTest, EveryWayThroughATestFoundInProgress) {
  using test::AcceptResponses;
  using test::CancelStep;
  // The first 60 items are taken from kSheet and the other 93 are '0', keeping the full 153.
  const std::string half = kSheet.substr(0, 60) + std::string(93, '0');
  const std::string sheet =
      EncodeProgress(NewClientProgress(Stored(), EntryMethod::AnswerSheet, "", half));
  // On screen, the answers fill the items from the first one on.
  const std::string screenHalf = std::string(60, '1') + std::string(93, '0');
  const std::string spanish =
      EncodeProgress(NewClientProgress(Stored(), EntryMethod::OnScreen, "Spanish", screenHalf));
  const std::string noLanguage =
      EncodeProgress(NewClientProgress(Stored(), EntryMethod::OnScreen, "", All('0')));
  // The progress of a correction of stored client 2 to All('3').
  const std::string corrected = EncodeProgress(CorrectionProgress(All('3')));
  // Begun on a disk whose second client was tested on another day.
  auto others = Stored();
  // Only client 2's test date differs from Stored(). The row that uses this file expects it to be
  // set aside, so that date is part of matching a progress file to its disk.
  SetField(others[1].TestDate, "09/09/2025");
  const std::string otherDisk =
      EncodeProgress(NewClientProgress(others, EntryMethod::AnswerSheet, "", half));
  // Its save finished, the file outlived it.
  const std::string stored =
      EncodeProgress(NewClientProgress(Stored(), EntryMethod::AnswerSheet, "", kSheet));
  // Begun with one slot free, and the table filled since.
  const std::vector<ClientRecord> nearlyFull(ClientsCapacity - 1, Stored()[0]);
  std::vector<ClientRecord> full = nearlyFull;
  full.push_back(Stored()[2]);
  const std::string tooMany =
      EncodeProgress(NewClientProgress(nearlyFull, EntryMethod::AnswerSheet, "", half));

  // The call names the scripted screens record. A row's `calls` must list them in exactly this
  // form.
  const std::string code = "AskSupervisorCode", offer = "OfferToResume", confirm = "ConfirmDiscard",
                    aside = "SayProgressSetAside", asked = "ResumedTestLanguage",
                    grid = "EditStoredClientAnswers Bea Second, not kept",
                    sheetGrid = "EnterNewClientAnswers Di New in slot 4, not kept",
                    inSpanish = "AdministerTest Di New in slot 4, not kept in Spanish",
                    inEnglish = "AdministerTest Di New in slot 4, kept in English";
  // Saving the correction with the answers the progress already held, All('3').
  const GridStep saveCorrected{GridStep::Save, All('3')};
  // A trace of "Discard, Keep, then Resume": the code is given, the offer answers false, the
  // confirm answers false (keep), the second offer answers true, the answer-sheet grid accepts
  // kSheet, and Di New lands in slot 4 and becomes selected.
  const std::vector<ResumeCase> cases = {
      {.what = "no test in progress",
       .stored = Stored(),
       .progressBytes = std::nullopt,
       .outcome = Outcome::Cancelled,
       .fileAfter = Stored(),
       .current = 3,
       .progressAfter = "none"},
      {.what = "not a test in progress: set aside",
       .stored = Stored(),
       .progressBytes = "hello\n",
       .outcome = Outcome::Cancelled,
       .calls = {aside},
       .fileAfter = Stored(),
       .current = 3,
       .progressAfter = "aside"},
      {.what = "cut short: set aside",
       .stored = Stored(),
       .progressBytes = sheet.substr(0, sheet.size() / 2),
       .outcome = Outcome::Cancelled,
       .calls = {aside},
       .fileAfter = Stored(),
       .current = 3,
       .progressAfter = "aside"},
      {.what = "another data disk: set aside",
       .stored = Stored(),
       .progressBytes = otherDisk,
       .outcome = Outcome::Cancelled,
       .calls = {aside},
       .fileAfter = Stored(),
       .current = 3,
       .progressAfter = "aside"},
      {.what = "already stored: removed without a word",
       .stored = WithNewClient(kSheet),
       .progressBytes = stored,
       .outcome = Outcome::Cancelled,
       .fileAfter = WithNewClient(kSheet),
       .current = 3,
       .progressAfter = "none"},
      {.what = "the code refused: nothing shown, kept for next time",
       .stored = Stored(),
       .progressBytes = sheet,
       .codes = {Code::Refused},
       .outcome = Outcome::Cancelled,
       .calls = {code},
       .fileAfter = Stored(),
       .current = 3,
       .progressAfter = half},
      {.what = "no code stored: offered all the same; Discard, Discard",
       .stored = Stored(),
       .progressBytes = sheet,
       .codes = {Code::NoneStored},
       .offers = {false},
       .discards = {true},
       .outcome = Outcome::Cancelled,
       .calls = {code, offer, confirm},
       .fileAfter = Stored(),
       .current = 3,
       .progressAfter = "none"},
      {.what = "the code just given: not asked; Discard, Keep, Discard, Discard",
       .stored = Stored(),
       .progressBytes = sheet,
       .codeJustGiven = true,
       .offers = {false, false},
       .discards = {false, true},
       .outcome = Outcome::Cancelled,
       .calls = {offer, confirm, offer, confirm},
       .fileAfter = Stored(),
       .current = 3,
       .progressAfter = "none"},
      {.what = "Discard, Keep, then Resume: the answer sheet saved",
       .stored = Stored(),
       .progressBytes = sheet,
       .codes = {Code::Given},
       .offers = {false, true},
       .discards = {false},
       .answerSheet = {AcceptResponses(kSheet)},
       .outcome = Outcome::Completed,
       .calls = {code, offer, confirm, offer, sheetGrid},
       .fileAfter = WithNewClient(kSheet),
       .current = 4,
       .progressAfter = "none"},
      {.what = "stored client's corrections resumed and saved",
       .stored = Stored(),
       .progressBytes = corrected,
       .codes = {Code::Given},
       .offers = {true},
       .storedGrid = {saveCorrected},
       .outcome = Outcome::Completed,
       .calls = {code, offer, grid},
       .fileAfter = WithAnswers(2, All('3')),
       .current = 2,
       .progressAfter = "none"},
      {.what = "stored client's corrections resumed, the grid left unsaved",
       .stored = Stored(),
       .progressBytes = corrected,
       .codes = {Code::Given},
       .offers = {true},
       .storedGrid = {{GridStep::Cancel, {}}},
       .outcome = Outcome::Cancelled,
       .calls = {code, offer, grid},
       .fileAfter = Stored(),
       .current = 2,
       .progressAfter = All('3')},
      {.what = "on screen in its language: finished and saved",
       .stored = Stored(),
       .progressBytes = spanish,
       .codes = {Code::Given},
       .offers = {true},
       .presentation = {AcceptResponses(kSheet)},
       .outcome = Outcome::Completed,
       .calls = {code, offer, inSpanish},
       .fileAfter = WithNewClient(kSheet),
       .current = 4,
       .progressAfter = "none"},
      {.what = "on screen, no language yet: asked, then abandoned",
       .stored = Stored(),
       .progressBytes = noLanguage,
       .codes = {Code::Given},
       .offers = {true},
       .languages = {"English"},
       .presentation = {CancelStep()},
       .outcome = Outcome::Cancelled,
       .calls = {code, offer, asked, inEnglish},
       .fileAfter = Stored(),
       .current = 1,
       .progressAfter = All('0') + " English"},
      {.what = "on screen, no language yet: the language window cancelled",
       .stored = Stored(),
       .progressBytes = noLanguage,
       .codes = {Code::Given},
       .offers = {true},
       .languages = {std::nullopt},
       .outcome = Outcome::Cancelled,
       .calls = {code, offer, asked},
       .fileAfter = Stored(),
       .current = 1,
       .progressAfter = All('0')},
      {.what = "the table filled since: said, kept",
       .stored = full,
       .progressBytes = tooMany,
       .codes = {Code::Given},
       .offers = {true},
       .outcome = Outcome::Cancelled,
       .calls = {code, offer, "SayNoRoomToResume"},
       .fileAfter = full,
       .current = 3,
       .progressAfter = half},
      {.what = "the commit fails, Retry once the disk is mended",
       .stored = Stored(),
       .progressBytes = sheet,
       .diskFull = kDiskFull,
       .codes = {Code::Given},
       .offers = {true},
       .answerSheet = {AcceptResponses(kSheet)},
       .retries = {MendThenRetry()},
       .outcome = Outcome::Completed,
       .calls = {code, offer, sheetGrid, "RetrySave NewClientAnswers"},
       .fileAfter = WithNewClient(kSheet),
       .current = 4,
       .progressAfter = "none"},
      {.what = "the commit fails, given up, then Cancel: dropped, the test kept",
       .stored = Stored(),
       .progressBytes = sheet,
       .diskFull = kDiskFull,
       .codes = {Code::Given},
       .offers = {true},
       .answerSheet = {AcceptResponses(kSheet), CancelStep()},
       .retries = {MendThenGiveUp()},
       .outcome = Outcome::Cancelled,
       .calls = {code, offer, sheetGrid, "RetrySave NewClientAnswers"},
       .fileAfter = Stored(),
       .current = 1,
       .progressAfter = half},
      {.what = "on screen, the commit fails, given up: dropped, the test kept",
       .stored = Stored(),
       .progressBytes = spanish,
       .diskFull = kDiskFull,
       .codes = {Code::Given},
       .offers = {true},
       .presentation = {AcceptResponses(kSheet)},
       .retries = {MendThenGiveUp()},
       .outcome = Outcome::Cancelled,
       .calls = {code, offer, inSpanish, "RetrySave NewClientTest"},
       .fileAfter = Stored(),
       .current = 1,
       .progressAfter = screenHalf + " Spanish"},
  };
  for (const ResumeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The store and the data file are set to this row's records.
    Start(c.stored);
    // Any file whose name starts with PROGRESS is removed, so a copy set aside by an earlier row
    // cannot be taken for this row's. rfind at position 0 is a starts-with test.
    for (const auto& entry : fs::directory_iterator(stick))
      if (entry.path().filename().string().rfind("PROGRESS", 0) == 0) fs::remove(entry.path());
    // An empty optional means the row has no progress file at all.
    if (c.progressBytes) test::WriteFileBytes(ProgressPath(), *c.progressBytes);
    test::ScriptedScreens screens;
    screens.codes = {c.codes.begin(), c.codes.end()};
    screens.resumeOffers = {c.offers.begin(), c.offers.end()};
    screens.discardConfirms = {c.discards.begin(), c.discards.end()};
    screens.resumedLanguages = {c.languages.begin(), c.languages.end()};
    screens.storedGrid = {c.storedGrid.begin(), c.storedGrid.end()};
    screens.presentation = {c.presentation.begin(), c.presentation.end()};
    screens.answerSheet = {c.answerSheet.begin(), c.answerSheet.end()};
    screens.retries = {c.retries.begin(), c.retries.end()};
    // Only the windows that end in committing a new client, the answer-sheet grid and the Spanish
    // presentation, fill the disk as they open.
    if (c.diskFull)
      screens.onShown = [&](const std::string& call) {
        if (call == sheetGrid || call == inSpanish) FillDisk();
      };
    // The same clock as the progress files, so a file written during the run matches the expected
    // one.
    EXPECT_EQ(ResumeFlow(store, screens, [] { return kNow; }).Run(c.codeJustGiven), c.outcome);
    EXPECT_EQ(screens.calls, c.calls);
    EXPECT_TRUE(screens.AllUsed()) << "a scripted answer was left over";
    for (const std::string& reason : screens.reasons)
      EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    // Every row checks both the file and the table, and the selection the row gives.
    ExpectStored(c.fileAfter, c.current);
    // Reads whatever progress belongs to the data file after the run.
    const ProgressOnDisk after = ReadProgressFile(file);
    // Set aside means no progress is found any more, the original bytes sit in PROGRESS.001, and
    // exactly one message was said, naming that path.
    if (c.progressAfter == "aside") {
      EXPECT_EQ(after.state, ProgressOnDisk::State::None);
      EXPECT_EQ(test::ReadFileBytes(stick / "PROGRESS.001"), *c.progressBytes);
      ASSERT_EQ(screens.said.size(), 1u);
      EXPECT_NE(screens.said[0].find((stick / "PROGRESS.001").string()), std::string::npos)
          << screens.said[0];
    } else if (c.progressAfter == "none") {
      EXPECT_EQ(after.state, ProgressOnDisk::State::None);
    } else {
      ASSERT_EQ(after.state, ProgressOnDisk::State::Found);
      // The kept answers, plus a space and the language when one was stored. The "asked, then
      // abandoned" row gives All('0') + " English", because the chosen language was written into
      // the progress before the presentation.
      std::string kept = FieldText(after.progress.record.Responses);
      if (!after.progress.language.empty()) kept += " " + after.progress.language;
      EXPECT_EQ(kept, c.progressAfter);
    }
  }
}

// A read-only data disk: the file can be neither set aside nor discarded. Either is said with
// the reason, and the file stays as it was, to be offered again.
TEST_F(AnswersFlowsTableTest, ATestInProgressThatCannotBeMovedStaysAndTheReasonIsSaid) {
  // A new client's answer-sheet test with all 153 items '0'.
  const std::string sheet = EncodeProgress(
      NewClientProgress(Stored(), EntryMethod::AnswerSheet, "", std::string(153, '0')));
  const struct {
    const char* what;
    std::string bytes;
    std::vector<Code> codes;
    std::vector<bool> offers, discards;
    std::vector<std::string> calls;
    std::string said;  // the start of what the last box was given
  } cases[] = {
      {"unusable, not set aside",
       "hello\n",
       {},
       {},
       {},
       {"SayProgressNotSetAside"},
       "it is not a test in progress"},
      {"discarded, not removed",
       sheet,
       {Code::Given},
       {false},
       {true},
       {"AskSupervisorCode", "OfferToResume", "ConfirmDiscard", "SayProgressNotRemoved"},
       ""},
  };
  // Each row starts from the stored clients and writes the progress file before the fault is put
  // in, so that write itself succeeds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(Stored());
    test::WriteFileBytes(ProgressPath(), c.bytes);
    // The flow runs under this fault. The rows expect every message to carry the read-only file
    // system error.
    faults[1].fault();
    test::ScriptedScreens screens;
    screens.codes = {c.codes.begin(), c.codes.end()};
    screens.resumeOffers = {c.offers.begin(), c.offers.end()};
    screens.discardConfirms = {c.discards.begin(), c.discards.end()};
    EXPECT_EQ(ResumeFlow(store, screens, [] { return kNow; }).Run(false), Outcome::Cancelled);
    // Mended as soon as Run returns, so the reads below see the disk.
    faults[1].mend();
    EXPECT_EQ(screens.calls, c.calls);
    EXPECT_TRUE(screens.AllUsed()) << "a scripted answer was left over";
    ASSERT_FALSE(screens.said.empty());
    // rfind at 0 checks that the last message starts with c.said. The empty c.said of the second
    // row matches any message, so that row checks only the reason.
    EXPECT_EQ(screens.said.back().rfind(c.said, 0), 0u) << screens.said.back();
    EXPECT_NE(screens.said.back().find("Read-only file system"), std::string::npos)
        << screens.said.back();
    // The progress file is unchanged and no copy was set aside, so it is offered again next time.
    EXPECT_EQ(test::ReadFileBytes(ProgressPath()), c.bytes);
    EXPECT_FALSE(fs::exists(stick / "PROGRESS.001"));
    // The client file, the table and the selection 3 are untouched.
    ExpectStored(Stored(), 3);
  }
}

// ---- The sample client ----

struct SampleCase {
  const char* what;
  std::vector<ClientRecord> stored;
  bool diskFull;
  std::vector<RetryAnswer> retries;
  Outcome outcome;
  std::vector<std::string> calls;
  bool added;
};

TEST_F(AnswersFlowsTableTest, EveryWayThroughAddingTheSampleClient) {
  // The table is at capacity with copies of client 1, so no slot is left for the sample client.
  const std::vector<ClientRecord> full(ClientsCapacity, Stored()[0]);
  const std::string retry = "RetrySave SampleClient";
  const std::vector<SampleCase> cases = {
      {"added", Stored(), kDiskFree, {}, Outcome::Completed, {}, true},
      {"the table full: a beep",
       full,
       kDiskFree,
       {},
       Outcome::Cancelled,
       {"SayNoRoomForSampleClient"},
       false},
      {"the save fails, Retry once the disk is mended",
       Stored(),
       kDiskFull,
       {MendThenRetry()},
       Outcome::Completed,
       {retry},
       true},
      {"the save fails, Cancel at the box",
       Stored(),
       kDiskFull,
       {kGiveUp},
       Outcome::Cancelled,
       {retry},
       false},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.stored);
    // There is no window to wait for, so the disk is filled before the call, and the first write
    // fails.
    if (c.diskFull) FillDisk();
    test::ScriptedScreens screens;
    screens.retries = {c.retries.begin(), c.retries.end()};
    // kToday is the only date this flow gets. The expected record below must carry the same day as
    // text.
    EXPECT_EQ(AddSampleClient(store, screens, kToday), c.outcome);
    EXPECT_EQ(screens.calls, c.calls);
    EXPECT_TRUE(screens.AllUsed()) << "a scripted answer was left over";
    // Mended whether filled or not, so the file can be read back.
    faults[0].mend();
    std::vector<ClientRecord> fileAfter = c.stored;
    // When added, the sample client is appended after the stored records and becomes selected.
    // Otherwise the selection stays 3.
    if (c.added) fileAfter.push_back(SampleClientRecord("03/14/2026"));
    ExpectStored(fileAfter, c.added ? 4 : 3);
  }
}

}  // namespace
}  // namespace vlt
