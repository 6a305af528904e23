#include "shell/windows/Navigation.h"

namespace vlt::nav {

void PresentQA(QWidget* parent) { ShowPlaceholder(parent, "frmPresentQA", "Question Presentation"); }

}  // namespace vlt::nav
