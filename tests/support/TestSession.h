#pragma once
// A session as start-up makes it, and the "today" window tests pin (through their services) so
// that no result depends on the machine's date.
#include <filesystem>

#include "shell/Clock.h"
#include "shell/Session.h"

namespace vlt::test {

inline constexpr CivilDate kTestToday{2026, 3, 14};

// A fresh session; with `appFolder`, on that installation's settings.
inline Session MakeSession(const std::filesystem::path& appFolder = {}) {
  Session session;
  if (!appFolder.empty()) session.install = ReadInstallation(appFolder);
  return session;
}

}  // namespace vlt::test
