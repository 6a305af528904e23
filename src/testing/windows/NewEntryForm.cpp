#include "shell/windows/Navigation.h"

namespace vlt::nav {

void NewEntry(QWidget* parent) { ShowPlaceholder(parent, "frmNewEntry", "Response Grid"); }

}  // namespace vlt::nav
