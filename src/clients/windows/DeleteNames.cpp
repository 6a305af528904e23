#include "clients/windows/DeleteNames.h"

#include <QStringList>

#include "shell/windows/Services.h"
#include "shell/windows/Ui.h"

namespace vlt::ui {

bool ConfirmDeleteNames(const Services& services, QWidget* parent) {
  const QString warning =
      QStringList{
          QStringLiteral("You are about to delete the Client Name from"),
          QStringLiteral("all tests on this diskette. This should not be done"),
          QStringLiteral("until you have printed all reports and are finished"),
          QStringLiteral("with this diskette and ready to return it."),
          QString(),
          QStringLiteral("Are you SURE you want to do this?"),
      }
          .join(QLatin1Char('\n'));
  // No is the default: one Enter must not delete every name.
  return services.MessageBox(parent, QStringLiteral("WARNING!"), warning, Icon::Critical,
                             Buttons::YesNo, Answer::No) == Answer::Yes;
}

QString DeleteNamesFailureText() {
  return QStringLiteral(
      "The client names could not all be deleted.\n%1\n\nThe names of the records written "
      "before the failure are deleted; run Delete Names again to delete the rest.");
}

void TellNamesDeleted(const Services& services, QWidget* parent, int deleted,
                      const QString& cleaned, bool everyLeftoverCleared) {
  const QString names = deleted == 1 ? QStringLiteral("The name of 1 client was deleted.")
                        : deleted > 1
                            ? QStringLiteral("The names of %1 clients were deleted.").arg(deleted)
                            : QStringLiteral("Every client name was already deleted.");
  if (!everyLeftoverCleared) {
    services.MessageBox(parent, QStringLiteral("Delete Names"),
                        names + QStringLiteral("\n\n") + cleaned, Icon::Warning);
    return;
  }
  services.MessageBox(parent, ApplicationTitle(),
                      QStringLiteral("Process complete. Press Enter to continue.\n\n") + names +
                          QLatin1Char(' ') + cleaned);
}

}  // namespace vlt::ui
