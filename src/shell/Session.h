#pragma once
// One running program's data: the installation it works on and the client table. Start-up owns
// the one session and passes it to the main window, which passes it on to every window.
#include "clients/ClientStore.h"
#include "shell/Settings.h"

namespace vlt {

struct Session {
  Installation install;  // paths and settings read at start-up
  ClientStore clients;   // Clients, ClientCount, CurrentClient, and the file they are saved to
};

}  // namespace vlt
