/*
 * Shows a stored client's answers in the grid, either fresh from the record or resumed from
 * corrections kept on the data disk. Run and Resume both end in Show, which chooses the answers to
 * display and supplies two writers. The Save writer goes through the retry rule, and the check
 * writer reports a failure once. A Completed outcome removes the kept progress; any other outcome
 * leaves it for a later Resume.
 */
#include "testing/EditAnswersFlow.h"

#include <exception>

#include "shell/Clock.h"
#include "testing/ProgressKeeper.h"
#include "testing/TestProgress.h"

namespace vlt {

EditAnswersFlow::EditAnswersFlow(ClientStore& store, Screens& screens,
                                 std::function<std::string()> now)
    : store_(store), screens_(screens), now_(std::move(now)) {
  // An empty function is swapped for the machine clock, so every kept change gets a time.
  if (!now_) now_ = [] { return FormatRecordTime(SystemNow()); };
}

Outcome EditAnswersFlow::Run(int slot) {
  // An empty slot returns before any progress is started on the data disk.
  if (!store_.IsStored(slot)) return Outcome::Cancelled;
  ProgressKeeper progress(store_.DataFileName(),
                          ProgressOfStoredClient(store_.Table(), slot, now_()), now_);
  return Show(slot, progress);
}

Outcome EditAnswersFlow::Resume(ProgressKeeper& progress) {
  // The kept slot is made current in the store before the grid opens on it.
  store_.Select(progress.Progress().slot);
  return Show(progress.Progress().slot, progress);
}

Outcome EditAnswersFlow::Show(int slot, ProgressKeeper& progress) {
  const ClientRecord& stored = store_.Record(slot);
  // Corrections kept for a stored client replace the stored answers in the grid. The stored record
  // is still what the grid is handed as the client.
  const ClientRecord& shown =
      progress.Progress().storedClient ? progress.Progress().record : stored;
  const Outcome outcome = screens_.EditStoredClientAnswers(
      stored, FieldText(shown.Responses), progress,
      [this, slot](const std::string& responses) {
        return SaveWithRetry(screens_, SaveKind::StoredClientAnswers,
                             [&] { store_.SaveResponses(slot, responses); });
      },
      // The grid stays open whatever happens, so a failure is said once, not retried.
      [this, slot](const std::string& responses) {
        try {
          store_.SaveResponses(slot, responses);
          return true;
        } catch (const std::exception& e) {
          screens_.SayAnswersNotWritten(e.what());
          return false;
        }
      });
  if (outcome == Outcome::Completed) progress.Remove();  // saved: nothing is left to resume
  return outcome;
}

}  // namespace vlt
