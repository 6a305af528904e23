#pragma once
// One running program's data: the installation it works on and the client table. The program's
// Workplace (shell/Workplace.h) holds the one session; the main menu's commands pass it on to the
// flows they start.
#include <filesystem>

#include "clients/ClientStore.h"
#include "shell/Settings.h"

namespace vlt {

struct Session {
  Installation install;  // paths and settings read at start-up
  ClientStore clients;   // Clients, ClientCount, CurrentClient, and the file they are saved to
};

// The installation in `appFolder` with its client file loaded, as a running program takes it up.
// Throws ClientFileError when the client file cannot be loaded; what is wrong with its bytes goes
// to `damage` when given.
Session OpenInstallation(const std::filesystem::path& appFolder,
                         ClientFileDamage* damage = nullptr);

}  // namespace vlt
