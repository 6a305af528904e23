/*
 * Builds the boxes of Delete Names: the Retry/Cancel box for a failed deletion, the warning that
 * must be answered Yes before any name is deleted, and the closing box that reports the result.
 * These methods only ask and tell through the services' message box. The count of deleted names,
 * the cleanup text and whether every leftover was cleared come in as arguments from the flow that
 * did the deleting.
 */
#include "clients/windows/DeleteNames.h"

#include <QStringList>

#include "shell/windows/Services.h"
#include "shell/windows/WindowScreens.h"

namespace vlt::ui {

// The reason goes into %1 after conversion from the local 8-bit encoding. The text tells the
// supervisor that names of records already written are gone, so Retry or a later run only has the
// rest to delete.
MessageBoxRequest DeleteNamesFailureBox(const std::string& reason) {
  return {QStringLiteral("Delete Names"),
          QStringLiteral("The client names could not all be deleted.\n%1\n\nThe names of the "
                         "records written before the failure are deleted; run Delete Names again "
                         "to delete the rest.")
              .arg(QString::fromLocal8Bit(reason.c_str())),
          Icon::Critical, Buttons::RetryCancel};
}

// Returns true only for an explicit Yes; No, or closing the box, leaves every name in place.
bool WindowScreens::ConfirmDeleteNames() {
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
  return services_.MessageBox(Parent(), QStringLiteral("WARNING!"), warning, Icon::Critical,
                              Buttons::YesNo, Answer::No) == Answer::Yes;
}

// Three wordings by count. 1 gives the singular sentence, 2 or more the plural with the number (3
// gives "The names of 3 clients were deleted."), and 0 or below says every name was already
// deleted.
void WindowScreens::TellNamesDeleted(int deleted, const std::string& cleaned,
                                     bool everyLeftoverCleared) {
  const QString names = deleted == 1 ? QStringLiteral("The name of 1 client was deleted.")
                        : deleted > 1
                            ? QStringLiteral("The names of %1 clients were deleted.").arg(deleted)
                            : QStringLiteral("Every client name was already deleted.");
  const QString said = QString::fromStdString(cleaned);
  // When a leftover was not cleared, a warning box titled Delete Names replaces the completion
  // box, with the cleanup text as a separate paragraph.
  if (!everyLeftoverCleared) {
    services_.MessageBox(Parent(), QStringLiteral("Delete Names"),
                         names + QStringLiteral("\n\n") + said, Icon::Warning);
    return;
  }
  // Success uses the application's title and the default icon and buttons, with the cleanup text
  // on the same line as the count.
  services_.MessageBox(Parent(), ApplicationTitle(),
                       QStringLiteral("Process complete. Press Enter to continue.\n\n") + names +
                           QLatin1Char(' ') + said);
}

}  // namespace vlt::ui
