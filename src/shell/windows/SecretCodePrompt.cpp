#include "shell/windows/Navigation.h"

namespace vlt::nav {

// Until the prompt exists nothing reserved to staff opens.
bool AskSecretCode(QWidget* parent) {
  ShowPlaceholder(parent, "frmMyInputBox", "Secret Code");
  return false;
}

}  // namespace vlt::nav
