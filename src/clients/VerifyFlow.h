#pragma once
// Verifying a stored client's answers: the verification window over the answers as stored, and
// the verified answers saved through the store with the one retry rule.
#include "clients/ClientStore.h"
#include "shell/Screens.h"

namespace vlt {

class VerifyFlow {
 public:
  VerifyFlow(ClientStore& store, Screens& screens) : store_(store), screens_(screens) {}

  // Completed once the verified answers are saved; Cancelled otherwise, and at once, with no
  // window, for a slot that holds no client.
  Outcome Run(int slot);

 private:
  ClientStore& store_;
  Screens& screens_;
};

}  // namespace vlt
