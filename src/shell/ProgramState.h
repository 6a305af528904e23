#pragma once
// The program-wide state every window shares, under the names the whole program uses.
#include "clients/ClientFile.h"
#include "shell/Settings.h"

namespace vlt {

struct ProgramState {
  Installation install;  // paths and settings read at start-up
  ClientTable clients;   // Clients, ClientCount, CurrentClient
  bool EditingClient = false;
  bool ProceedToNext = false;
  bool CurrentNameDeleted = false;
  // The supervisor options' "One-page summary report" box; unchecked while that form is closed.
  bool OnePageSummary = false;
};

// The one instance of the running program.
ProgramState& State();

}  // namespace vlt
