#pragma once
#include <filesystem>

class QApplication;

namespace vlt {
struct ChosenInstallation;
namespace ui {
struct Services;
}
// Brings the program up on the installation chosen and runs it to the end. A per-user folder is
// told of when others can read it, and its supervisor chooses the secret code first while it has
// none of its own.
int RunVeltrane(QApplication& app, const ChosenInstallation& installation);

// That first step for the per-user folder `appFolder`: false when the supervisor would not
// choose the code (then the program ends, to ask again at the next start).
bool PreparePerUserFolder(const ui::Services& services, const std::filesystem::path& appFolder);
}  // namespace vlt
