/*
 * Chooses the Retry/Cancel box for a failed save: Delete Names' box for deleted names, else the
 * innermost open window's box, else a critical box of the reason.
 */
#include "shell/windows/WindowScreens.h"

#include "clients/windows/DeleteNames.h"
#include "shell/windows/Services.h"

namespace vlt::ui {

bool WindowScreens::RetrySave(SaveKind kind, const std::string& reason) {
  MessageBoxRequest box{ApplicationTitle(), QString::fromLocal8Bit(reason.c_str()), Icon::Critical,
                        Buttons::RetryCancel};
  if (kind == SaveKind::DeletedNames)
    box = DeleteNamesFailureBox(reason);
  else if (!open_.empty() && open_.back().failureBox)
    box = open_.back().failureBox(reason);
  return services_.MessageBox(Parent(), box) == Answer::Retry;
}

}  // namespace vlt::ui
