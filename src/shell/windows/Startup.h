#pragma once
#include <filesystem>

class QApplication;

namespace vlt {
// Brings the program up on the installation in `appFolder` and runs it to the end.
int RunVeltrane(QApplication& app, const std::filesystem::path& appFolder);
}  // namespace vlt
