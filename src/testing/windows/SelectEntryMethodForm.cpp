#include "shell/windows/Navigation.h"

namespace vlt::nav {

void SelectEntryMethod(QWidget* parent) { ShowPlaceholder(parent, "frmSelectEntryMethod", "Entry Method"); }

}  // namespace vlt::nav
