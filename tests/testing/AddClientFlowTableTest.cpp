// Adding a client, one table row per way through the flow: scripted screens stand in for the
// windows, and a real store commits to a real file on a small disk that a row can fill up before
// the commit and mend at the retry box. Every end but a commit leaves the file as it was and
// client 1 current.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/ClientFileBytes.h"
#include "support/FlowOnADisk.h"
#include "support/ScriptedScreens.h"
#include "testing/AddClientFlow.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::AcceptResponses;
using test::CancelStep;
using test::RecordBytes;
using test::RetryAnswer;
using test::WindowStep;

constexpr CivilDate kToday{2026, 3, 14};
const std::string kAnswers = test::EveryDigitAnswerSheet();
const ClientInfoValues kTyped{"Di New", "25", 1, 0, 1};
constexpr bool kDiskFull = true, kDiskFree = false;
const RetryAnswer kGiveUp{false, {}};

std::vector<ClientRecord> Stored() { return test::ThreeStoredClients(); }

// The three stored clients and the new one with its answers, as the file holds them committed.
std::vector<ClientRecord> WithNewClient() {
  auto r = Stored();
  ClientRecord added = NewClientRecord("Di New", "25", '1', '0', '1', "03/14/2026");
  SetField(added.Responses, kAnswers);
  r.push_back(added);
  return r;
}

// A way through adding a client, as in the flows test of the clients: the disk full or not as
// the answers are handed over, what the person does, what the flow shows and ends with.
struct AddCase {
  const char* what;
  bool diskFull;
  std::optional<EntryMethod> method;
  std::vector<std::optional<ClientInfoValues>> newClients;
  std::vector<std::optional<std::string>> languages;
  std::vector<WindowStep> presentation, answerSheet;
  std::vector<RetryAnswer> retries;
  Outcome outcome;
  std::vector<std::string> calls;
  bool committed;
  // A test in progress left on the disk to resume; nothing where the window decides.
  std::optional<bool> progressLeft;
};

using AddClientFlowTableTest = test::FlowOnADisk;

TEST_F(AddClientFlowTableTest, AFullTableTakesNoNewClient) {
  Start(std::vector<ClientRecord>(ClientsCapacity, Stored()[0]));
  const std::string bytes = test::ReadFileBytes(file);
  for (const EntryMethod method : {EntryMethod::OnScreen, EntryMethod::AnswerSheet}) {
    test::ScriptedScreens screens;
    screens.entryMethods = {method};
    EXPECT_EQ(AddClientFlow(store, screens, kToday).Run(), Outcome::Cancelled);
    EXPECT_EQ(screens.calls,
              (std::vector<std::string>{"SelectEntryMethod", "SayNoRoomForNewClient"}));
    EXPECT_EQ(test::ReadFileBytes(file), bytes);
    EXPECT_EQ(store.ClientCount(), ClientsCapacity);
    EXPECT_FALSE(fs::exists(stick / kProgressFileName));
  }
}

TEST_F(AddClientFlowTableTest, EveryWayThroughAddingAClient) {
  const std::string methods = "SelectEntryMethod", form = "NewClientInfo of 3",
                    language = "OnScreenTestLanguage",
                    test = "AdministerTest Di New in slot 4, kept in Spanish",
                    grid = "EnterNewClientAnswers Di New in slot 4, kept";
  const auto screen = EntryMethod::OnScreen;
  const auto sheet = EntryMethod::AnswerSheet;
  const std::vector<AddCase> cases = {
      {"Cancel New Client Entry",
       kDiskFree,
       std::nullopt,
       {},
       {},
       {},
       {},
       {},
       Outcome::Cancelled,
       {methods},
       false,
       false},
      {"answer sheet: Cancel Input at the client form",
       kDiskFree,
       sheet,
       {std::nullopt},
       {},
       {},
       {},
       {},
       Outcome::Cancelled,
       {methods, form},
       false,
       false},
      {"answer sheet: saved",
       kDiskFree,
       sheet,
       {kTyped},
       {},
       {},
       {AcceptResponses(kAnswers)},
       {},
       Outcome::Completed,
       {methods, form, grid},
       true,
       false},
      {"answer sheet: Cancel at the grid",
       kDiskFree,
       sheet,
       {kTyped},
       {},
       {},
       {CancelStep()},
       {},
       Outcome::Cancelled,
       {methods, form, grid},
       false,
       std::nullopt},
      {"answer sheet: the save fails, Retry once the disk is mended",
       kDiskFull,
       sheet,
       {kTyped},
       {},
       {},
       {AcceptResponses(kAnswers)},
       {MendThenRetry()},
       Outcome::Completed,
       {methods, form, grid, "RetrySave NewClientAnswers"},
       true,
       false},
      {"answer sheet: the save fails, Cancel at the box, then Cancel",
       kDiskFull,
       sheet,
       {kTyped},
       {},
       {},
       {AcceptResponses(kAnswers), CancelStep()},
       {kGiveUp},
       Outcome::Cancelled,
       {methods, form, grid, "RetrySave NewClientAnswers"},
       false,
       std::nullopt},
      {"on screen: no language, the test never begins",
       kDiskFree,
       screen,
       {kTyped},
       {std::nullopt},
       {},
       {},
       {},
       Outcome::Cancelled,
       {methods, form, language},
       false,
       false},
      {"on screen: finished and saved",
       kDiskFree,
       screen,
       {kTyped},
       {"Spanish"},
       {AcceptResponses(kAnswers)},
       {},
       {},
       Outcome::Completed,
       {methods, form, language, test},
       true,
       false},
      {"on screen: abandoned",
       kDiskFree,
       screen,
       {kTyped},
       {"Spanish"},
       {CancelStep()},
       {},
       {},
       Outcome::Cancelled,
       {methods, form, language, test},
       false,
       std::nullopt},
      {"on screen: the save fails, Retry once the disk is mended",
       kDiskFull,
       screen,
       {kTyped},
       {"Spanish"},
       {AcceptResponses(kAnswers)},
       {},
       {MendThenRetry()},
       Outcome::Completed,
       {methods, form, language, test, "RetrySave NewClientTest"},
       true,
       false},
      {"on screen: the save fails, Cancel at the box: the kept answers stay to resume",
       kDiskFull,
       screen,
       {kTyped},
       {"Spanish"},
       {AcceptResponses(kAnswers)},
       {},
       {kGiveUp},
       Outcome::Cancelled,
       {methods, form, language, test, "RetrySave NewClientTest"},
       false,
       true},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(Stored());
    test::ScriptedScreens screens;
    screens.entryMethods = {c.method};
    screens.newClients = {c.newClients.begin(), c.newClients.end()};
    screens.languages = {c.languages.begin(), c.languages.end()};
    screens.presentation = {c.presentation.begin(), c.presentation.end()};
    screens.answerSheet = {c.answerSheet.begin(), c.answerSheet.end()};
    screens.retries = {c.retries.begin(), c.retries.end()};
    AddClientFlow flow(store, screens, kToday);
    // The disk fills up once the test is kept, as the window taking the answers opens.
    if (c.diskFull)
      screens.onShown = [&](const std::string& call) {
        if (call == test || call == grid) FillDisk();
      };
    EXPECT_EQ(flow.Run(), c.outcome);
    EXPECT_EQ(screens.calls, c.calls);
    EXPECT_TRUE(screens.AllUsed()) << "a scripted answer was left over";
    for (const std::string& reason : screens.reasons)
      EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
    const std::vector<ClientRecord> fileAfter = c.committed ? WithNewClient() : Stored();
    EXPECT_EQ(test::ReadFileBytes(file), RecordBytes(fileAfter));
    ASSERT_EQ(store.ClientCount(), static_cast<int>(fileAfter.size()));
    for (std::size_t n = 0; n < fileAfter.size(); ++n)
      EXPECT_EQ(RecordBytes(store.Record(static_cast<int>(n) + 1)), RecordBytes(fileAfter[n]))
          << "the table holds what the file holds, record " << n + 1;
    // Nothing was drafted without an entry method, so the selection stays.
    EXPECT_EQ(store.CurrentClient(), !c.method     ? 3
                                     : c.committed ? 4
                                                   : 1)
        << "the new client is current once committed; client 1 after a drop";
    if (c.progressLeft) {
      EXPECT_EQ(fs::exists(stick / kProgressFileName), *c.progressLeft);
    }
  }
}

}  // namespace
}  // namespace vlt
