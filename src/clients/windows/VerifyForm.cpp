#include "shell/windows/Navigation.h"

namespace vlt::nav {

void Verify(QWidget* parent) { ShowPlaceholder(parent, "frmVerify", "Verify Data"); }

}  // namespace vlt::nav
