#pragma once
// Adding a client: the entry method, the client form, then the answers the way chosen, on the
// screen or from a paper answer sheet. The client is a draft until the window taking its answers
// hands them over and the store commits it; every other end drops the draft. From the accepted
// client form on, the test is kept on the data disk as a test in progress.
#include <functional>
#include <optional>
#include <string>

#include "clients/ClientStore.h"
#include "shell/Clock.h"
#include "shell/Screens.h"

namespace vlt {

class ProgressKeeper;

// A save that commits `draft` with the answers it is handed, through the one retry rule asking
// about a save of `kind`. `draft` must outlive the save.
Screens::SaveAnswers CommitWithAnswers(ClientStore& store, Screens& screens,
                                       const NewClientDraft& draft, SaveKind kind);

// The answers of the new client `draft`, each kept in `progress`: the on-screen test in
// `onScreenLanguage`, or the answer sheet grid when there is none. The client is committed when
// the window hands its answers over, and nothing is left to resume then; every other end drops
// the draft. True once committed.
bool AnswerNewClient(ClientStore& store, Screens& screens, const NewClientDraft& draft,
                     ProgressKeeper& progress, const std::optional<std::string>& onScreenLanguage);

class AddClientFlow {
 public:
  // `today`: the new client's test date. `now`: the time each kept answer is written at (the
  // machine's clock when none is given).
  AddClientFlow(ClientStore& store, Screens& screens, CivilDate today,
                std::function<std::string()> now = {});

  // The entry method window: Completed when a client was committed.
  Outcome Run();
  // The way in chosen there: true when the client was committed.
  bool Add(EntryMethod method);

 private:
  ClientStore& store_;
  Screens& screens_;
  CivilDate today_;
  std::function<std::string()> now_;
};

}  // namespace vlt
