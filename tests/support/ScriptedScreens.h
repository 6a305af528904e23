#pragma once
// The flows' screens as a script, for table tests without windows: each method takes the next
// answer scripted for it and records the call. A method called with no answer left fails the test
// and ends as Cancel would. It stands in for the windows only; the flows save through a real store.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clients/ClientFile.h"
#include "clients/ClientRecord.h"
#include "shell/Screens.h"
#include "shell/Trim.h"
#include "testing/ProgressKeeper.h"

namespace vlt::test {

// One thing the person does at a window that saves while it stays open.
struct WindowStep {
  enum Kind { Cancel, Accept, AcceptUnchanged } kind = Cancel;
  ClientRecord record{};  // Accept at the client form: the edited record
  std::string responses;  // Accept at verification: the verified answers
};
inline WindowStep CancelStep() { return {}; }
inline WindowStep AcceptRecord(const ClientRecord& r) { return {WindowStep::Accept, r, {}}; }
inline WindowStep AcceptUnchanged() { return {WindowStep::AcceptUnchanged, {}, {}}; }
inline WindowStep AcceptResponses(std::string r) { return {WindowStep::Accept, {}, std::move(r)}; }

// What the supervisor does at the Supervisor Options window: Execute Selection with an operation
// and the one-page summary box's state.
struct SupervisorChoice {
  SupervisorOperation operation = SupervisorOperation::PrintCurrent;
  bool onePageSummary = false;
};

inline const char* OperationName(SupervisorOperation operation) {
  switch (operation) {
    case SupervisorOperation::PrintCurrent:
      return "PrintCurrent";
    case SupervisorOperation::PrintSelected:
      return "PrintSelected";
    case SupervisorOperation::PrintAll:
      return "PrintAll";
    case SupervisorOperation::VerifyData:
      return "VerifyData";
    case SupervisorOperation::DeleteNames:
      return "DeleteNames";
  }
  return "?";
}

// The answer to the box after a failed save; `before` runs first (a test mends the disk there).
struct RetryAnswer {
  bool retry = false;
  std::function<void()> before;
};

inline const char* SaveKindName(SaveKind kind) {
  switch (kind) {
    case SaveKind::ClientInformation:
      return "ClientInformation";
    case SaveKind::VerifiedAnswers:
      return "VerifiedAnswers";
    case SaveKind::NewClientTest:
      return "NewClientTest";
    case SaveKind::NewClientAnswers:
      return "NewClientAnswers";
    case SaveKind::StoredClientAnswers:
      return "StoredClientAnswers";
    case SaveKind::SampleClient:
      return "SampleClient";
    case SaveKind::DeletedNames:
      return "DeletedNames";
  }
  return "?";
}

class ScriptedScreens : public Screens {
 public:
  std::deque<WindowStep> clientForm;  // every step at every client form, in order
  std::deque<WindowStep> verifyWindow;
  std::deque<RetryAnswer> retries;
  std::deque<std::optional<EntryMethod>> entryMethods;     // nothing: Cancel New Client Entry
  std::deque<std::optional<ClientInfoValues>> newClients;  // nothing: Cancel Input
  std::deque<bool> keepRetries;
  std::deque<std::optional<std::string>> languages;      // nothing: the test must not begin
  std::deque<WindowStep> presentation;                   // Accept: the finished test's answers
  std::deque<WindowStep> answerSheet;                    // every step at the grid, in order
  std::vector<std::string> calls;                        // what was shown, in order
  std::function<void(const std::string& call)> onShown;  // runs as each call is recorded
  std::vector<std::string> reasons;  // each failed save's reason, as the retry box was given it

  Outcome EditClientInfo(const ClientRecord& stored, int storedClients,
                         const SaveRecord& save) override {
    Shown("EditClientInfo " + std::string(TrimmedRight(FieldText(stored.Name))) + " of " +
          std::to_string(storedClients));
    // The form stays open until it is cancelled or its change is saved.
    for (;;) {
      const WindowStep step = Next(clientForm, "the client form");
      if (step.kind == WindowStep::Cancel) return Outcome::Cancelled;
      if (step.kind == WindowStep::AcceptUnchanged || save(step.record)) return Outcome::Completed;
    }
  }

  Outcome Verify(const std::string& storedResponses, const SaveAnswers& save) override {
    Shown("Verify " + storedResponses);
    const WindowStep step = Next(verifyWindow, "the verification window");
    if (step.kind == WindowStep::Cancel) return Outcome::Cancelled;
    return save(step.kind == WindowStep::AcceptUnchanged ? storedResponses : step.responses)
               ? Outcome::Completed
               : Outcome::Cancelled;
  }

  Outcome SelectEntryMethod(const std::function<bool(EntryMethod)>& add) override {
    Shown("SelectEntryMethod");
    const auto method = Next(entryMethods, "the entry method window", std::optional<EntryMethod>());
    return method && add(*method) ? Outcome::Completed : Outcome::Cancelled;
  }

  void SayNoRoomForNewClient() override { Shown("SayNoRoomForNewClient"); }

  std::optional<ClientInfoValues> NewClientInfo(int storedClients) override {
    Shown("NewClientInfo of " + std::to_string(storedClients));
    return Next(newClients, "the new client's form", std::optional<ClientInfoValues>());
  }

  bool RetryKeepingProgress(const std::string& reason) override {
    Shown("RetryKeepingProgress");
    reasons.push_back(reason);
    return Next(keepRetries, "the box about keeping the test", false);
  }

  std::optional<std::string> OnScreenTestLanguage() override {
    Shown("OnScreenTestLanguage");
    return Next(languages, "the test's language", std::optional<std::string>());
  }

  Outcome AdministerTest(const NewClientDraft& draft, const std::string& language,
                         ProgressKeeper& progress, const SaveAnswers& save) override {
    Shown("AdministerTest " + Described(draft, progress) + " in " + language);
    const WindowStep step = Next(presentation, "the presentation", CancelStep());
    if (step.kind == WindowStep::Cancel) return Outcome::Cancelled;
    return save(step.responses) ? Outcome::Completed : Outcome::Cancelled;
  }

  Outcome EnterNewClientAnswers(const NewClientDraft& draft, ProgressKeeper& progress,
                                const SaveAnswers& save) override {
    Shown("EnterNewClientAnswers " + Described(draft, progress));
    // The grid stays open until it is cancelled or its answers are saved.
    for (;;) {
      const WindowStep step = Next(answerSheet, "the answer sheet grid", CancelStep());
      if (step.kind == WindowStep::Cancel) return Outcome::Cancelled;
      if (save(step.responses)) return Outcome::Completed;
    }
  }

  // Answers of stored clients, resuming, the sample client.
  // One thing done at a stored client's grid: Save or the check button with `responses`.
  struct GridStep {
    enum Kind { Cancel, Save, Check } kind = Cancel;
    std::string responses;
  };
  std::deque<GridStep> storedGrid;     // every step at every stored client's grid, in order
  std::vector<std::string> gridShown;  // the answers each stored client's grid opened on
  std::vector<bool> checkWrites;       // whether each check button's write was done
  std::deque<CodeAnswer> codes;
  std::deque<bool> resumeOffers;                            // true: Resume, false: Discard
  std::deque<bool> discardConfirms;                         // true: Discard, false: Keep
  std::deque<std::optional<std::string>> resumedLanguages;  // nothing: cancelled
  std::vector<std::string> said;  // what each box that only tells was given, in order

  Outcome EditStoredClientAnswers(const ClientRecord& stored, const std::string& shown,
                                  ProgressKeeper& progress, const SaveAnswers& save,
                                  const SaveAnswers& check) override {
    Shown("EditStoredClientAnswers " + std::string(TrimmedRight(FieldText(stored.Name))) +
          (progress.Kept() ? ", kept" : ", not kept"));
    gridShown.push_back(shown);
    // The grid stays open until it is cancelled or its answers are saved.
    for (;;) {
      const GridStep step = Next(storedGrid, "a stored client's grid", GridStep{});
      if (step.kind == GridStep::Cancel) return Outcome::Cancelled;
      if (step.kind == GridStep::Check) {
        checkWrites.push_back(check(step.responses));
        continue;
      }
      if (save(step.responses)) return Outcome::Completed;
    }
  }
  void SayAnswersNotWritten(const std::string& reason) override {
    Shown("SayAnswersNotWritten");
    said.push_back(reason);
  }
  void SayProgressSetAside(const std::string& problem, const std::string& keptAs) override {
    Shown("SayProgressSetAside");
    said.push_back(problem + " | " + keptAs);
  }
  void SayProgressNotSetAside(const std::string& problem, const std::string& why) override {
    Shown("SayProgressNotSetAside");
    said.push_back(problem + " | " + why);
  }
  CodeAnswer AskSupervisorCode() override {
    Shown("AskSupervisorCode");
    return Next(codes, "the secret code", CodeAnswer::Refused);
  }
  bool OfferToResume(const std::string& summary) override {
    Shown("OfferToResume");
    said.push_back(summary);
    return Next(resumeOffers, "the offer to resume", false);
  }
  bool ConfirmDiscard(const std::string& summary) override {
    Shown("ConfirmDiscard");
    said.push_back(summary);
    return Next(discardConfirms, "the question before discarding", false);
  }
  void SayProgressNotRemoved(const std::string& reason) override {
    Shown("SayProgressNotRemoved");
    said.push_back(reason);
  }
  void SayNoRoomToResume() override { Shown("SayNoRoomToResume"); }
  std::optional<std::string> ResumedTestLanguage() override {
    Shown("ResumedTestLanguage");
    return Next(resumedLanguages, "the resumed test's language", std::optional<std::string>());
  }
  void SayNoRoomForSampleClient() override { Shown("SayNoRoomForSampleClient"); }

  bool RetrySave(SaveKind kind, const std::string& reason) override {
    Shown(std::string("RetrySave ") + SaveKindName(kind));
    reasons.push_back(reason);
    if (retries.empty()) {
      ADD_FAILURE() << "no answer scripted for the retry box";
      return false;
    }
    const RetryAnswer answer = retries.front();
    retries.pop_front();
    if (answer.before) answer.before();
    return answer.retry;
  }

  // Every scripted answer was used.
  bool AllUsed() const {
    return clientForm.empty() && verifyWindow.empty() && retries.empty() && entryMethods.empty() &&
           newClients.empty() && keepRetries.empty() && languages.empty() && presentation.empty() &&
           answerSheet.empty() && storedGrid.empty() && codes.empty() && resumeOffers.empty() &&
           discardConfirms.empty() && resumedLanguages.empty() && SupervisorScriptUsed();
  }

  // The supervisor's operations.
  std::deque<std::optional<SupervisorChoice>> supervisorOptions;  // nothing: Go to Main Menu
  std::deque<bool> deleteNamesConfirms;                           // true: Yes at WARNING!
  // Each Print Selected window's picks: the clients its runs went to print, in order.
  std::deque<std::vector<int>> printSelections;
  std::string namesCleaned;  // what the last closing box of Delete Names said of the files

  Outcome SupervisorOptions(int clientCount, const std::string& currentClientName,
                            const SupervisorExecute& execute) override {
    Shown("SupervisorOptions of " + std::to_string(clientCount) + ", " + currentClientName);
    const auto choice =
        Next(supervisorOptions, "the Supervisor Options window", std::optional<SupervisorChoice>());
    if (!choice) return Outcome::Cancelled;
    return execute(choice->operation, choice->onePageSummary) ? Outcome::Completed
                                                              : Outcome::Cancelled;
  }

  bool ConfirmDeleteNames() override {
    Shown("ConfirmDeleteNames");
    return Next(deleteNamesConfirms, "the WARNING! box", false);
  }

  void TellNamesDeleted(int deleted, const std::string& cleaned,
                        bool everyLeftoverCleared) override {
    Shown("TellNamesDeleted " + std::to_string(deleted) +
          (everyLeftoverCleared ? ", all cleared" : ", not all cleared"));
    namesCleaned = cleaned;
  }

  void ViewReport(const ClientTable& table, int client, bool onePageSummary) override {
    Shown("ViewReport " + ClientName(table, client) + Summary(onePageSummary));
  }

  int PrintSelected(const ClientTable& table, bool onePageSummary) override {
    Shown("PrintSelected of " + std::to_string(table.ClientCount) + Summary(onePageSummary));
    const std::vector<int> picked =
        Next(printSelections, "the print selection", std::vector<int>());
    return picked.empty() ? 0 : picked.back();
  }

  void PrintReports(const ClientTable& table, const std::vector<int>& clients,
                    bool onePageSummary) override {
    std::string names;
    for (const int client : clients)
      names += (names.empty() ? "" : ", ") + ClientName(table, client);
    Shown("PrintReports " + names + Summary(onePageSummary));
  }

 private:
  void Shown(const std::string& call) {
    calls.push_back(call);
    if (onShown) onShown(call);
  }
  // The next answer scripted for `window`; `none` (as Cancel would) when none is left.
  template <typename Answer>
  static Answer Next(std::deque<Answer>& script, const char* window, Answer none) {
    if (script.empty()) {
      ADD_FAILURE() << "no answer scripted for " << window;
      return none;
    }
    Answer answer = std::move(script.front());
    script.pop_front();
    return answer;
  }
  static WindowStep Next(std::deque<WindowStep>& script, const char* window) {
    return Next(script, window, CancelStep());
  }
  bool SupervisorScriptUsed() const {
    return supervisorOptions.empty() && deleteNamesConfirms.empty() && printSelections.empty();
  }
  // The name of client `client` of `table` as the window would take it.
  static std::string ClientName(const ClientTable& table, int client) {
    if (client < 1 || client > table.ClientCount) return "no client " + std::to_string(client);
    return std::string(TrimmedRight(FieldText(table.Clients[client].Name)));
  }
  static std::string Summary(bool onePageSummary) {
    return onePageSummary ? " with the summary" : "";
  }
  // The client a window is given, and whether the test is kept on the disk as it opens.
  static std::string Described(const NewClientDraft& draft, const ProgressKeeper& progress) {
    return std::string(TrimmedRight(FieldText(draft.record.Name))) + " in slot " +
           std::to_string(draft.slot) + (progress.Kept() ? ", kept" : ", not kept");
  }
};

}  // namespace vlt::test
