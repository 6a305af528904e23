#pragma once
// Correcting a stored client's answers in the grid: every typed change is kept on the data disk
// as a test in progress until Save or Cancel, Save writes through the store with the one retry
// rule, and the check button writes without closing the grid.
#include <functional>
#include <string>

#include "clients/ClientStore.h"
#include "shell/Screens.h"

namespace vlt {

class ProgressKeeper;

class EditAnswersFlow {
 public:
  // `now`: the time each kept change is written at (the machine's clock when none is given).
  EditAnswersFlow(ClientStore& store, Screens& screens, std::function<std::string()> now = {});

  // The grid for the stored client in `slot`: Completed once its answers are saved; Cancelled
  // otherwise, and at once, with no window, for a slot that holds no client.
  Outcome Run(int slot);
  // The grid reopened on the corrections `progress` holds, typed before the program stopped; its
  // client becomes current.
  Outcome Resume(ProgressKeeper& progress);

 private:
  Outcome Show(int slot, ProgressKeeper& progress);

  ClientStore& store_;
  Screens& screens_;
  std::function<std::string()> now_;
};

}  // namespace vlt
