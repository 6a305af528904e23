#pragma once
#include <filesystem>

class QApplication;

namespace vlt {
// Brings the program up on the installation beside the executable and runs it to the end.
int RunVeltrane(QApplication& app);
// The same on the installation in `appFolder`.
int RunVeltrane(QApplication& app, const std::filesystem::path& appFolder);
}  // namespace vlt
