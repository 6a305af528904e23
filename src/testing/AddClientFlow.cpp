/*
 * Drives adding one client from the entry method window to a committed record. Run hands Add to
 * that window as the action for a chosen method. Add checks room, takes the client form, drafts
 * the client and starts keeping its test on the data disk. For the on-screen way it also asks for
 * a test language, then passes everything to AnswerNewClient. The client exists only as the
 * store's draft until a save built by CommitWithAnswers commits it, and each path after the room
 * check that returns false drops that draft.
 */
#include "testing/AddClientFlow.h"

#include <optional>

#include "testing/ProgressKeeper.h"

namespace vlt {

AddClientFlow::AddClientFlow(ClientStore& store, Screens& screens, CivilDate today,
                             std::function<std::string()> now)
    : store_(store), screens_(screens), today_(today), now_(std::move(now)) {
  // An empty function is swapped for the machine clock in record-time form, so now_ can always be
  // called without a check.
  if (!now_) now_ = [] { return FormatRecordTime(SystemNow()); };
}

Outcome AddClientFlow::Run() {
  return screens_.SelectEntryMethod([this](EntryMethod method) { return Add(method); });
}

bool AddClientFlow::Add(EntryMethod method) {
  // The room check comes before the form, so a full store never opens it and has no draft to drop.
  if (store_.ClientCount() >= ClientsCapacity) {
    screens_.SayNoRoomForNewClient();
    return false;
  }
  const std::optional<ClientInfoValues> typed = screens_.NewClientInfo(store_.ClientCount());
  std::optional<NewClientDraft> draft;
  // DraftNewClient runs only on values the form returned; no form values and a refused draft both
  // lead to the same drop below.
  if (typed) draft = DraftNewClient(store_.Table(), *typed, today_);
  if (!draft) {
    store_.DropNewClient();
    return false;
  }
  // The kept test starts from the drafted record, the entry method and one reading of now_; now_
  // itself goes along so each later kept answer gets its own time.
  ProgressKeeper progress(store_.DataFileName(),
                          ProgressOfNewClient(store_.Table(), *draft, method, now_()), now_);
  // A failure to keep the progress is turned into the screen's retry question, which is handed the
  // reason text.
  progress.Keep([this](const std::string& why) { return screens_.RetryKeepingProgress(why); });

  std::optional<std::string> language;
  if (method == EntryMethod::OnScreen) {
    language = screens_.OnScreenTestLanguage();
    if (!language) {
      progress.Remove();  // the test never began: nothing to resume
      store_.DropNewClient();
      return false;
    }
    // Only the on-screen way stores a language in the progress; the answer sheet way leaves the
    // language empty, and that empty value selects the grid in AnswerNewClient.
    progress.SetLanguage(*language);
  }
  return AnswerNewClient(store_, screens_, *draft, progress, language);
}

Screens::SaveAnswers CommitWithAnswers(ClientStore& store, Screens& screens,
                                       const NewClientDraft& draft, SaveKind kind) {
  // The returned save holds references, so store, screens and draft must still exist whenever the
  // window calls it.
  return [&store, &screens, &draft, kind](const std::string& responses) {
    return SaveWithRetry(screens, kind, [&] {
      // Each attempt answers a fresh copy, so a retried save starts again from the unanswered
      // draft.
      NewClientDraft answered = draft;
      answered.SetResponses(responses);
      store.CommitNewClient(answered);
    });
  };
}

bool AnswerNewClient(ClientStore& store, Screens& screens, const NewClientDraft& draft,
                     ProgressKeeper& progress, const std::optional<std::string>& onScreenLanguage) {
  // A given language picks the on-screen test; with no language the answer sheet grid is used.
  // Each way gets its own SaveKind, so the retry question names the right save.
  const Outcome answered =
      onScreenLanguage ? screens.AdministerTest(
                             draft, *onScreenLanguage, progress,
                             CommitWithAnswers(store, screens, draft, SaveKind::NewClientTest))
                       : screens.EnterNewClientAnswers(
                             draft, progress,
                             CommitWithAnswers(store, screens, draft, SaveKind::NewClientAnswers));
  // On any other outcome the draft is dropped, but the kept progress is not removed, so it stays
  // on the data disk.
  if (answered != Outcome::Completed) {
    store.DropNewClient();
    return false;
  }
  progress.Remove();  // committed: nothing is left to resume
  return true;
}

}  // namespace vlt
