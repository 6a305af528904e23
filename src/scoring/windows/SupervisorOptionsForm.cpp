#include "shell/windows/Navigation.h"

namespace vlt::nav {

void SupervisorOptions(QWidget* parent) { ShowPlaceholder(parent, "frmSupervisorOptions", "Supervisor Options"); }

}  // namespace vlt::nav
