#include "shell/windows/Startup.h"

#include <QApplication>

namespace vlt {

// Replaced by the real start-up sequence and main menu.
int RunVeltrane(QApplication& app) { return app.exec(); }

}  // namespace vlt
