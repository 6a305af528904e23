/*
 * Opens a session: settings first, then the client file they name, for reading and writing.
 */
#include "shell/Session.h"

namespace vlt {

Session OpenInstallation(const std::filesystem::path& appFolder, ClientFileDamage* damage) {
  Session opened;
  opened.install = ReadInstallation(appFolder);
  opened.clients.Load(opened.install.DataFileName, ClientFileAccess::ReadWrite, damage);
  return opened;
}

}  // namespace vlt
