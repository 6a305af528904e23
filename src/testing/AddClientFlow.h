#pragma once
// Adding a client: the entry method, the client form, then the answers the way chosen, on the
// screen or from a paper answer sheet. The client is a draft until the window taking its answers
// hands them over and the store commits it; every other end drops the draft. From the accepted
// client form on, the test is kept on the data disk as a test in progress.
#include <functional>
#include <string>

#include "clients/ClientStore.h"
#include "shell/Clock.h"
#include "shell/Screens.h"

namespace vlt {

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
