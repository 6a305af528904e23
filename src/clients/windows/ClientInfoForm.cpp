#include "shell/windows/Navigation.h"

namespace vlt::nav {

void ClientInfo(QWidget* parent) { ShowPlaceholder(parent, "frmClientInfo", "Client Information"); }

}  // namespace vlt::nav
