#include "testing/AddClientFlow.h"

#include <optional>

#include "testing/ProgressKeeper.h"

namespace vlt {

AddClientFlow::AddClientFlow(ClientStore& store, Screens& screens, CivilDate today,
                             std::function<std::string()> now)
    : store_(store), screens_(screens), today_(today), now_(std::move(now)) {
  if (!now_) now_ = [] { return FormatRecordTime(SystemNow()); };
}

Outcome AddClientFlow::Run() {
  return screens_.SelectEntryMethod([this](EntryMethod method) { return Add(method); });
}

bool AddClientFlow::Add(EntryMethod method) {
  if (store_.ClientCount() >= ClientsCapacity) {
    screens_.SayNoRoomForNewClient();
    return false;
  }
  const std::optional<ClientInfoValues> typed = screens_.NewClientInfo(store_.ClientCount());
  std::optional<NewClientDraft> draft;
  if (typed) draft = DraftNewClient(store_.Table(), *typed, today_);
  if (!draft) {
    store_.DropNewClient();
    return false;
  }
  ProgressKeeper progress(store_.DataFileName(),
                          ProgressOfNewClient(store_.Table(), *draft, method, now_()), now_);
  progress.Keep([this](const std::string& why) { return screens_.RetryKeepingProgress(why); });

  const auto commit = [this, &draft](SaveKind kind) {
    return [this, &draft, kind](const std::string& responses) {
      return SaveWithRetry(screens_, kind, [&] {
        NewClientDraft answered = *draft;
        answered.SetResponses(responses);
        store_.CommitNewClient(answered);
      });
    };
  };
  Outcome answered = Outcome::Cancelled;
  if (method == EntryMethod::OnScreen) {
    if (const std::optional<std::string> language = screens_.OnScreenTestLanguage()) {
      progress.SetLanguage(*language);
      answered =
          screens_.AdministerTest(*draft, *language, progress, commit(SaveKind::NewClientTest));
    } else {
      progress.Remove();  // the test never began: nothing to resume
    }
  } else {
    answered = screens_.EnterNewClientAnswers(*draft, progress, commit(SaveKind::NewClientAnswers));
  }
  if (answered != Outcome::Completed) {
    store_.DropNewClient();
    return false;
  }
  progress.Remove();  // committed: nothing is left to resume
  return true;
}

}  // namespace vlt
