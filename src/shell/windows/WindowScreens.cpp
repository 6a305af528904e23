#include "shell/windows/WindowScreens.h"

#include "clients/windows/DeleteNames.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Services.h"

namespace vlt::ui {

bool WindowScreens::RetrySave(SaveKind kind, const std::string& reason) {
  if (kind == SaveKind::SampleClient) {
    // The sample client is written under the wait cursor, which must not stay over the box.
    WaitCursorOff();
    const bool retry =
        services_.MessageBox(Parent(), ApplicationTitle(),
                             QStringLiteral("The sample client could not be saved.\n\n%1")
                                 .arg(QString::fromLocal8Bit(reason.c_str())),
                             Icon::Critical, Buttons::RetryCancel) == Answer::Retry;
    if (retry) WaitCursorOn();
    return retry;
  }
  MessageBoxRequest box{ApplicationTitle(), QString::fromLocal8Bit(reason.c_str()), Icon::Critical,
                        Buttons::RetryCancel};
  if (kind == SaveKind::DeletedNames)
    box = DeleteNamesFailureBox(reason);
  else if (!open_.empty() && open_.back().failureBox)
    box = open_.back().failureBox(reason);
  return services_.MessageBox(Parent(), box) == Answer::Retry;
}

}  // namespace vlt::ui
