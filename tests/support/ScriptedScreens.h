#pragma once
// The flows' screens as a script, for table tests without windows: each method takes the next
// answer scripted for it and records the call. A method called with no answer left fails the test
// and ends as Cancel would. It stands in for the windows only; the flows save through a real store.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "clients/ClientRecord.h"
#include "shell/Screens.h"
#include "shell/Trim.h"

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
  }
  return "?";
}

class ScriptedScreens : public Screens {
 public:
  std::deque<WindowStep> clientForm;  // every step at every client form, in order
  std::deque<WindowStep> verifyWindow;
  std::deque<RetryAnswer> retries;
  std::vector<std::string> calls;    // what was shown, in order
  std::vector<std::string> reasons;  // each failed save's reason, as the retry box was given it

  Outcome EditClientInfo(const ClientRecord& stored, int storedClients,
                         const SaveRecord& save) override {
    calls.push_back("EditClientInfo " + std::string(TrimmedRight(FieldText(stored.Name))) + " of " +
                    std::to_string(storedClients));
    // The form stays open until it is cancelled or its change is saved.
    for (;;) {
      const WindowStep step = Next(clientForm, "the client form");
      if (step.kind == WindowStep::Cancel) return Outcome::Cancelled;
      if (step.kind == WindowStep::AcceptUnchanged || save(step.record)) return Outcome::Completed;
    }
  }

  Outcome Verify(const std::string& storedResponses, const SaveAnswers& save) override {
    calls.push_back("Verify " + storedResponses);
    const WindowStep step = Next(verifyWindow, "the verification window");
    if (step.kind == WindowStep::Cancel) return Outcome::Cancelled;
    return save(step.kind == WindowStep::AcceptUnchanged ? storedResponses : step.responses)
               ? Outcome::Completed
               : Outcome::Cancelled;
  }

  bool RetrySave(SaveKind kind, const std::string& reason) override {
    calls.push_back(std::string("RetrySave ") + SaveKindName(kind));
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
  bool AllUsed() const { return clientForm.empty() && verifyWindow.empty() && retries.empty(); }

 private:
  static WindowStep Next(std::deque<WindowStep>& script, const char* window) {
    if (script.empty()) {
      ADD_FAILURE() << "no step scripted for " << window;
      return CancelStep();
    }
    WindowStep step = script.front();
    script.pop_front();
    return step;
  }
};

}  // namespace vlt::test
