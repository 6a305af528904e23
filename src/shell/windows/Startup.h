#pragma once
class QApplication;

namespace vlt {
// Brings the program up on the installation beside the executable and runs it to the end.
int RunVeltrane(QApplication& app);
}  // namespace vlt
