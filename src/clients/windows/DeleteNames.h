#pragma once
// Delete Names as the supervisor meets it: the warning that asks, the box of a failed deletion,
// and the closing box that says what was deleted (the screens' methods are defined beside it).
// Deleting is the supervisor's flow's, through the client store.
#include <string>

#include "shell/windows/Ui.h"

namespace vlt::ui {

// The Retry/Cancel box a failed deletion shows with the one retry rule, saying `reason`.
MessageBoxRequest DeleteNamesFailureBox(const std::string& reason);

}  // namespace vlt::ui
