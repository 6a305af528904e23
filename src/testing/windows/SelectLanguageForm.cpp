#include "shell/windows/Navigation.h"
#include <QtGlobal>

namespace vlt::nav {

int LanguageCount() { return 0; }

void SelectLanguage(QWidget* parent, QString* language) {
  Q_UNUSED(language);
  ShowPlaceholder(parent, "frmSelectLanguage", "Select Presentation Language");
}

}  // namespace vlt::nav
