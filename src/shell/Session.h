#pragma once
// One running program's data: the installation it works on and the client table. Start-up owns
// the one session and passes it to the main window, which passes it on to every window.
#include "clients/ClientFile.h"
#include "shell/Settings.h"

namespace vlt {

struct Session {
  Installation install;  // paths and settings read at start-up
  ClientTable clients;   // Clients, ClientCount, CurrentClient
};

}  // namespace vlt
