// Editing a client's information and verifying its answers, one table row per way through the
// flow: scripted screens stand in for the windows, and a real store saves to a real file on a
// small disk that a row can fill up before the save and mend at the retry box.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "clients/EditClientFlow.h"
#include "clients/VerifyFlow.h"
#include "support/ClientFileBytes.h"
#include "support/FlowOnADisk.h"
#include "support/ScriptedScreens.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::AcceptRecord;
using test::AcceptResponses;
using test::AcceptUnchanged;
using test::CancelStep;
using test::RecordBytes;
using test::RetryAnswer;
using test::WindowStep;

const std::string kAnswersOfTwo(153, '2');
constexpr bool kDiskFull = true, kDiskFree = false;
// At the retry box, with the disk as it is.
const RetryAnswer kRetry{true, {}};
const RetryAnswer kGiveUp{false, {}};
const std::string kVerified = test::EveryDigitAnswerSheet();

std::vector<ClientRecord> Stored() { return test::ThreeStoredClientsWithAnswers(); }

// Client 2 as the form hands it over once corrected: only its information may reach the file.
ClientRecord Edited() {
  ClientRecord r = NewClientRecord("Bea Renamed", "42", '1', '2', '3', "12/31/2025");
  std::memset(r.Responses, '4', sizeof r.Responses);
  r.EditCount[0] = '1';
  return r;
}

std::vector<ClientRecord> WithEditedTwo() {
  auto r = Stored();
  SetField(r[1].Name, "Bea Renamed");
  SetField(r[1].Age, "42");
  r[1].Gender[0] = '1';
  r[1].Race[0] = '2';
  r[1].Education[0] = '3';
  r[1].EditCount[0] = '1';
  return r;
}

std::vector<ClientRecord> WithVerifiedTwo() {
  auto r = Stored();
  SetField(r[1].Responses, kVerified);
  return r;
}

// A way through a flow: the disk full or not as it starts, what the person does, what the flow
// shows and ends with, and the client file afterwards.
struct FlowCase {
  const char* what;
  int slot;
  bool diskFull;
  std::vector<WindowStep> steps;
  std::vector<RetryAnswer> retries;
  Outcome outcome;
  std::vector<std::string> calls;
  std::vector<ClientRecord> fileAfter;
};

class ClientFlowsTest : public test::FlowOnADisk {
 protected:
  // Runs `flow` on a row's script and checks what it showed, how it ended and the file.
  template <typename Flow>
  void Check(const FlowCase& c, std::deque<WindowStep> test::ScriptedScreens::*window) {
    SCOPED_TRACE(c.what);
    Start(Stored());
    if (c.diskFull) FillDisk();
    test::ScriptedScreens screens;
    screens.*window = {c.steps.begin(), c.steps.end()};
    screens.retries = {c.retries.begin(), c.retries.end()};
    EXPECT_EQ(Flow(store, screens).Run(c.slot), c.outcome);
    EXPECT_EQ(screens.calls, c.calls);
    EXPECT_TRUE(screens.AllUsed()) << "a scripted answer was left over";
    for (const std::string& reason : screens.reasons)
      EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    EXPECT_EQ(test::ReadFileBytes(file), RecordBytes(c.fileAfter));
    for (std::size_t n = 0; n < c.fileAfter.size(); ++n)
      EXPECT_EQ(RecordBytes(store.Record(static_cast<int>(n) + 1)), RecordBytes(c.fileAfter[n]))
          << "the table holds what the file holds, record " << n + 1;
    EXPECT_EQ(store.ClientCount(), 3);
    EXPECT_EQ(store.CurrentClient(), 3) << "the selection stays";
  }
};

TEST_F(ClientFlowsTest, EditingAClientsInformation) {
  const std::string form = "EditClientInfo Bea Second of 3";
  const std::string retry = "RetrySave ClientInformation";
  const std::vector<FlowCase> cases = {
      {"cancelled at the form",
       2,
       kDiskFree,
       {CancelStep()},
       {},
       Outcome::Cancelled,
       {form},
       Stored()},
      {"accepted with a change: saved",
       2,
       kDiskFree,
       {AcceptRecord(Edited())},
       {},
       Outcome::Completed,
       {form},
       WithEditedTwo()},
      {"accepted unchanged: nothing written",
       2,
       kDiskFree,
       {AcceptUnchanged()},
       {},
       Outcome::Completed,
       {form},
       Stored()},
      {"the save fails, Retry once the disk is mended",
       2,
       kDiskFull,
       {AcceptRecord(Edited())},
       {MendThenRetry()},
       Outcome::Completed,
       {form, retry},
       WithEditedTwo()},
      {"the save fails twice, then Retry works",
       2,
       kDiskFull,
       {AcceptRecord(Edited())},
       {kRetry, MendThenRetry()},
       Outcome::Completed,
       {form, retry, retry},
       WithEditedTwo()},
      {"the save fails, Cancel at the box, then Cancel Input",
       2,
       kDiskFull,
       {AcceptRecord(Edited()), CancelStep()},
       {kGiveUp},
       Outcome::Cancelled,
       {form, retry},
       Stored()},
      {"the save fails, Cancel at the box, the form stays open and OK saves",
       2,
       kDiskFull,
       {AcceptRecord(Edited()), AcceptRecord(Edited())},
       {MendThenGiveUp()},
       Outcome::Completed,
       {form, retry},
       WithEditedTwo()},
      {"no client in slot 0: no window", 0, kDiskFree, {}, {}, Outcome::Cancelled, {}, Stored()},
      {"no client in slot 4: no window", 4, kDiskFree, {}, {}, Outcome::Cancelled, {}, Stored()},
  };
  for (const FlowCase& c : cases) Check<EditClientFlow>(c, &test::ScriptedScreens::clientForm);
}

TEST_F(ClientFlowsTest, VerifyingAClientsAnswers) {
  const std::string window = "Verify " + kAnswersOfTwo;
  const std::string retry = "RetrySave VerifiedAnswers";
  const std::vector<FlowCase> cases = {
      {"cancelled at the window",
       2,
       kDiskFree,
       {CancelStep()},
       {},
       Outcome::Cancelled,
       {window},
       Stored()},
      {"corrected answers: saved",
       2,
       kDiskFree,
       {AcceptResponses(kVerified)},
       {},
       Outcome::Completed,
       {window},
       WithVerifiedTwo()},
      {"no corrections: the stored answers written back",
       2,
       kDiskFree,
       {AcceptUnchanged()},
       {},
       Outcome::Completed,
       {window},
       Stored()},
      {"the save fails, Retry once the disk is mended",
       2,
       kDiskFull,
       {AcceptResponses(kVerified)},
       {MendThenRetry()},
       Outcome::Completed,
       {window, retry},
       WithVerifiedTwo()},
      {"the save fails twice, then Retry works",
       2,
       kDiskFull,
       {AcceptResponses(kVerified)},
       {kRetry, MendThenRetry()},
       Outcome::Completed,
       {window, retry, retry},
       WithVerifiedTwo()},
      {"the save fails, Cancel at the box: the window ends, nothing written",
       2,
       kDiskFull,
       {AcceptResponses(kVerified)},
       {kGiveUp},
       Outcome::Cancelled,
       {window, retry},
       Stored()},
      {"no client in slot 0: no window", 0, kDiskFree, {}, {}, Outcome::Cancelled, {}, Stored()},
      {"no client in slot 4: no window", 4, kDiskFree, {}, {}, Outcome::Cancelled, {}, Stored()},
  };
  for (const FlowCase& c : cases) Check<VerifyFlow>(c, &test::ScriptedScreens::verifyWindow);
}

}  // namespace
}  // namespace vlt
