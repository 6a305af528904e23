/*
 * Shows a 6000 by 3000 form with the given name and caption modally, then sets the program state's
 * ProceedToNext to false.
 */
#include "shell/ProgramState.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"

namespace vlt::nav {

void ShowPlaceholder(QWidget* parent, const QString& formName, const QString& caption) {
  ui::Form form(parent, formName, caption, 6000, 3000);
  // The form lives on the stack and is destroyed at the end of this function, so closing it must
  // not also delete it.
  form.setAttribute(Qt::WA_DeleteOnClose, false);
  ui::ShowModal(&form);
  State().ProceedToNext = false;
}

}  // namespace vlt::nav
