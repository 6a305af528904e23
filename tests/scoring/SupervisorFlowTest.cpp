// The supervisor's operations, one table row per way through the flow: scripted screens stand in
// for the windows, and a real store deletes names in a real client file on a small disk that a
// row can fill up before the deletion and mend at the retry box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "scoring/ScoreAndReport.h"
#include "scoring/SupervisorFlow.h"
#include "support/ClientFileBytes.h"
#include "support/FlowOnADisk.h"
#include "support/ScriptedScreens.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::CancelStep;
using test::RecordBytes;
using test::RetryAnswer;
using test::SupervisorChoice;
using test::WindowStep;
using Code = Screens::CodeAnswer;

// A Retry that leaves the disk full, so the write fails again and the box comes back, as in the
// row that fails twice.
const RetryAnswer kRetry{true, {}};
// The sheet Verify Data accepts in its row; the file's third record must then hold it, as
// WithVerifiedThree builds.
const std::string kVerified = test::EveryDigitAnswerSheet();
// Window names as the scripted screens record them; "of 3, Cy Third" gives the client count and
// the current client at the start.
const std::string kWindow = "SupervisorOptions of 3, Cy Third";
const std::string kCode = "AskSupervisorCode";
const std::string kConfirm = "ConfirmDeleteNames";
const std::string kRetryBox = "RetrySave DeletedNames";

// Three clients, client 2's name deleted on an earlier run.
std::vector<ClientRecord> Stored() {
  std::vector<ClientRecord> stored = test::ThreeStoredClientsWithAnswers();
  // Client 2 already carries a changed name and its NameDeleted flag, so Delete Names finds two
  // names left and must leave this record byte for byte.
  SetField(stored[1].Name, "Xq#z Ww");
  stored[1].NameDeleted[0] = '1';
  return stored;
}

// Index 2 is client 3, the current client, whose responses Verify Data replaces.
std::vector<ClientRecord> WithVerifiedThree() {
  auto r = Stored();
  SetField(r[2].Responses, kVerified);
  return r;
}

// What a row leaves in the client file.
enum class FileAfter { AsStored, NamesDeleted, ThirdVerified };
// What lies beside the client file that may carry names.
enum class Beside { Nothing, LastReport, UnreadableTestInProgress };

// A way through the flow: the installation and the disk as it starts, what the person answers at
// each window, what the flow shows and ends with, the client file and the selection afterwards.
struct SupervisorCase {
  const char* what;
  std::optional<SupervisorChoice> choice;  // nothing: Go to Main Menu
  // Fills the disk after the side files are written, so the first write of deleted names fails.
  bool diskFull = false;
  Beside beside = Beside::Nothing;
  // Answers at the secret-code prompt, taken in order.
  std::vector<Code> codes = {};
  // Clients picked at each Print Selected list; {} picks none.
  std::vector<std::vector<int>> printSelections = {};
  std::vector<WindowStep> verify = {};
  // Answers to the delete-names Yes/No box.
  std::vector<bool> confirms = {};
  // Answers at the retry box, taken in order.
  std::vector<RetryAnswer> retries = {};
  Outcome outcome = Outcome::Completed;
  // Every window the flow opens, in order, under the screens' names for them.
  std::vector<std::string> calls = {};
  FileAfter fileAfter = FileAfter::AsStored;
  // The client current in the store after the run; the default 3 is the client current at the
  // start.
  int currentAfter = 3;
};

// Takes store, file, dir, stick, Start and FillDisk from test::FlowOnADisk.
class SupervisorFlowTest : public test::FlowOnADisk {
 protected:
  // Rows run one after another on the same fixture object. Each one therefore starts again: the
  // store is reloaded from Stored(), app is emptied, the progress file is removed, and only the
  // side file the row names is written.
  void Check(const SupervisorCase& c) {
    SCOPED_TRACE(c.what);
    Start(Stored());
    const fs::path app = dir.path() / "app";
    fs::remove_all(app);
    fs::create_directories(app);
    // ReportFileName gives the last report's path inside app, and stick holds the progress file
    // for client 3.
    const fs::path report = ReportFileName(app), unreadable = stick / "PROGRESS.003";
    fs::remove(unreadable);
    if (c.beside == Beside::LastReport) test::WriteFileBytes(report, "NAME           : Cy Third\n");
    if (c.beside == Beside::UnreadableTestInProgress)
      test::WriteFileBytes(unreadable, "VELTRANE TEST IN PROGRESS\nversion 1\nsubj");
    // Done last so that the setup writes above still find room.
    if (c.diskFull) FillDisk();

    // Each scripted list is used in order, and AllUsed later checks that nothing was left, so a
    // row with an answer too many fails too.
    test::ScriptedScreens screens;
    screens.supervisorOptions = {c.choice};
    screens.codes = {c.codes.begin(), c.codes.end()};
    screens.printSelections = {c.printSelections.begin(), c.printSelections.end()};
    screens.verifyWindow = {c.verify.begin(), c.verify.end()};
    screens.deleteNamesConfirms = {c.confirms.begin(), c.confirms.end()};
    screens.retries = {c.retries.begin(), c.retries.end()};

    SupervisorFlow flow(store, screens, {app, file});
    EXPECT_EQ(flow.Run(), c.outcome);
    EXPECT_EQ(screens.calls, c.calls);
    EXPECT_TRUE(screens.AllUsed()) << "a scripted answer was left over";
    // Every failure reason shown must be the full-disk error, the only failure any row sets up.
    for (const std::string& reason : screens.reasons)
      EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    EXPECT_EQ(store.CurrentClient(), c.currentAfter);
    // Deleting names never drops a record: the count stays 3 in every row.
    EXPECT_EQ(store.ClientCount(), 3);
    CheckFile(c.fileAfter);

    // The files beside the client file go only once every name is deleted.
    const bool deleted = c.fileAfter == FileAfter::NamesDeleted;
    if (c.beside == Beside::LastReport) {
      EXPECT_EQ(fs::exists(report), !deleted);
      if (deleted) {
        EXPECT_NE(screens.namesCleaned.find("REPORT.PRN"), std::string::npos);
      }
    }
    if (c.beside == Beside::UnreadableTestInProgress) {
      // The unreadable progress file stays in every row, and a deletion must then say that
      // something could not be cleared.
      EXPECT_TRUE(fs::exists(unreadable));
      if (deleted) {
        EXPECT_NE(screens.namesCleaned.find("could not be cleared"), std::string::npos)
            << screens.namesCleaned;
      }
    }
  }

  // The file holds what the row leaves, and the table holds what the file holds.
  void CheckFile(FileAfter after) {
    const std::string bytes = test::ReadFileBytes(file);
    const std::vector<ClientRecord> stored = Stored();
    // ASSERT leaves CheckFile at once when the size is wrong, before the loop reads records past
    // the end of the bytes.
    ASSERT_EQ(bytes.size(), 3 * sizeof(ClientRecord));
    for (std::size_t n = 0; n < 3; ++n) {
      const std::string inFile = bytes.substr(n * sizeof(ClientRecord), sizeof(ClientRecord));
      // Store and file must agree after every row, whether the flow wrote or not.
      EXPECT_EQ(RecordBytes(store.Record(static_cast<int>(n) + 1)), inFile)
          << "the table holds what the file holds, record " << n + 1;
      if (after != FileAfter::NamesDeleted) {
        // Rows that delete nothing leave every record as stored, or with client 3's answers
        // replaced.
        const auto expected = after == FileAfter::ThirdVerified ? WithVerifiedThree() : stored;
        EXPECT_EQ(inFile, RecordBytes(expected[n])) << "record " << n + 1;
        continue;
      }
      // A name not yet deleted is scrambled and marked; the rest of the record stays as stored,
      // and a name deleted before is not touched again.
      ClientRecord written{};
      // The record's bytes are copied into a ClientRecord so its fields can be read as written.
      inFile.copy(reinterpret_cast<char*>(&written), sizeof written);
      EXPECT_EQ(written.NameDeleted[0], '1') << "record " << n + 1;
      if (stored[n].NameDeleted[0] == '1') {
        EXPECT_EQ(inFile, RecordBytes(stored[n])) << "record " << n + 1;
        continue;
      }
      EXPECT_NE(FieldText(written.Name), FieldText(stored[n].Name)) << "record " << n + 1;
      ClientRecord rest = written;
      // Putting the stored name and flag back makes the rest comparable, so any other byte the
      // deletion changed shows as a mismatch.
      std::copy(std::begin(stored[n].Name), std::end(stored[n].Name), std::begin(rest.Name));
      rest.NameDeleted[0] = stored[n].NameDeleted[0];
      EXPECT_EQ(RecordBytes(rest), RecordBytes(stored[n])) << "record " << n + 1;
    }
    // A changed name must leave no copy of the old one anywhere in the file, not merely differ in
    // its own field.
    if (after == FileAfter::NamesDeleted) {
      for (const char* name : {"Al First", "Cy Third"})
        EXPECT_EQ(bytes.find(name), std::string::npos) << name << " is still in the file";
    }
  }
};

// onePageSummary shows in the recorded call as "with the summary".
SupervisorChoice Choose(SupervisorOperation operation, bool onePageSummary = false) {
  return {operation, onePageSummary};
}

TEST_F(SupervisorFlowTest, EachOperationAndEachWayThroughIt) {
  using Op = SupervisorOperation;
  // The call the Verify Data window is recorded as, the same whether the row accepts or cancels.
  const std::string verify = "Verify " + std::string(153, '3');
  // Print Selected leaves the last client printed current (picking {1, 2} leaves 2), and Print All
  // leaves client 1. Every Delete Names row answering Yes leaves client 1 current, the one
  // cancelled at the retry box included. A refused or missing secret code ends the flow Cancelled
  // after the code prompt.
  const std::vector<SupervisorCase> cases = {
      {.what = "Go to Main Menu: nothing runs",
       .choice = std::nullopt,
       .outcome = Outcome::Cancelled,
       .calls = {kWindow}},

      {.what = "the current client's report, with the summary",
       .choice = Choose(Op::PrintCurrent, true),
       .codes = {Code::Given},
       .calls = {kWindow, kCode, "ViewReport Cy Third with the summary"}},
      {.what = "the current client's report, the secret code refused: no report",
       .choice = Choose(Op::PrintCurrent),
       .codes = {Code::Refused},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, kCode}},
      {.what = "the current client's report, no secret code set: the prompt says so",
       .choice = Choose(Op::PrintCurrent),
       .codes = {Code::NoneStored},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, kCode}},

      {.what = "Print Selected: the last client printed becomes current",
       .choice = Choose(Op::PrintSelected, true),
       .codes = {Code::Given},
       .printSelections = {{1, 2}},
       .calls = {kWindow, kCode, "PrintSelected of 3 with the summary"},
       .currentAfter = 2},
      {.what = "Print Selected, nothing printed: the selection stays",
       .choice = Choose(Op::PrintSelected),
       .codes = {Code::Given},
       .printSelections = {{}},
       .calls = {kWindow, kCode, "PrintSelected of 3"}},
      {.what = "Print Selected, the secret code refused: no list",
       .choice = Choose(Op::PrintSelected),
       .codes = {Code::Refused},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, kCode}},

      {.what = "Print All: every stored client, then client 1 current",
       .choice = Choose(Op::PrintAll),
       .codes = {Code::Given},
       .calls = {kWindow, kCode, "PrintReports Al First, Xq#z Ww, Cy Third"},
       .currentAfter = 1},
      {.what = "Print All, the secret code refused: nothing printed, the selection stays",
       .choice = Choose(Op::PrintAll),
       .codes = {Code::Refused},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, kCode}},
      {.what = "Print All, no secret code set",
       .choice = Choose(Op::PrintAll),
       .codes = {Code::NoneStored},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, kCode}},

      {.what = "Verify Data: the current client's answers, no secret code asked",
       .choice = Choose(Op::VerifyData),
       .verify = {test::AcceptResponses(kVerified)},
       .calls = {kWindow, verify},
       .fileAfter = FileAfter::ThirdVerified},
      {.what = "Verify Data cancelled",
       .choice = Choose(Op::VerifyData),
       .verify = {CancelStep()},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, verify}},

      {.what = "Delete Names, No: nothing changes",
       .choice = Choose(Op::DeleteNames),
       .beside = Beside::LastReport,
       .confirms = {false},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, kConfirm}},
      {.what = "Delete Names, Yes: the two names left go, and the last report",
       .choice = Choose(Op::DeleteNames),
       .beside = Beside::LastReport,
       .confirms = {true},
       .calls = {kWindow, kConfirm, "TellNamesDeleted 2, all cleared"},
       .fileAfter = FileAfter::NamesDeleted,
       .currentAfter = 1},
      {.what = "Delete Names, Yes, a test in progress that cannot be cleared: said as a warning",
       .choice = Choose(Op::DeleteNames),
       .beside = Beside::UnreadableTestInProgress,
       .confirms = {true},
       .calls = {kWindow, kConfirm, "TellNamesDeleted 2, not all cleared"},
       .fileAfter = FileAfter::NamesDeleted,
       .currentAfter = 1},
      {.what = "Delete Names, the write fails, Retry once the disk is mended",
       .choice = Choose(Op::DeleteNames),
       .diskFull = true,
       .beside = Beside::LastReport,
       .confirms = {true},
       .retries = {MendThenRetry()},
       .calls = {kWindow, kConfirm, kRetryBox, "TellNamesDeleted 2, all cleared"},
       .fileAfter = FileAfter::NamesDeleted,
       .currentAfter = 1},
      {.what = "Delete Names, the write fails twice, then Retry works",
       .choice = Choose(Op::DeleteNames),
       .diskFull = true,
       .confirms = {true},
       .retries = {kRetry, MendThenRetry()},
       .calls = {kWindow, kConfirm, kRetryBox, kRetryBox, "TellNamesDeleted 2, all cleared"},
       .fileAfter = FileAfter::NamesDeleted,
       .currentAfter = 1},
      // The store makes client 1 current however a deletion ends.
      {.what = "Delete Names, the write fails, Cancel at the box: nothing deleted or told as done",
       .choice = Choose(Op::DeleteNames),
       .diskFull = true,
       .beside = Beside::LastReport,
       .confirms = {true},
       .retries = {MendThenGiveUp()},
       .outcome = Outcome::Cancelled,
       .calls = {kWindow, kConfirm, kRetryBox},
       .currentAfter = 1},
  };
  // Check resets the disk and the store itself, so the order of the rows does not matter to their
  // results.
  for (const SupervisorCase& c : cases) Check(c);
}

}  // namespace
}  // namespace vlt
