#include "shell/windows/Navigation.h"

namespace vlt::nav {

void DeleteClientNames(QWidget* parent) { ShowPlaceholder(parent, "frmDeleteNames", "Delete Client Names"); }

}  // namespace vlt::nav
