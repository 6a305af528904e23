#pragma once
// Correcting a stored client's information: the client form over the record as stored, and an
// accepted change saved through the store with the one retry rule.
#include "clients/ClientStore.h"
#include "shell/Screens.h"

namespace vlt {

class EditClientFlow {
 public:
  EditClientFlow(ClientStore& store, Screens& screens) : store_(store), screens_(screens) {}

  // Completed when the form was accepted, its change saved; Cancelled otherwise, and at once,
  // with no window, for a slot that holds no client.
  Outcome Run(int slot);

 private:
  ClientStore& store_;
  Screens& screens_;
};

}  // namespace vlt
