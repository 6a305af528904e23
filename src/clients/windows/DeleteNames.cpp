// DeleteClientNames: the supervisor's confirmation, every readable name made unrecoverable in
// the client file, the reports and copies that still carry names removed, and the closing box.
#include <QStringList>

#include "clients/ClientFile.h"
#include "clients/NameScrambler.h"
#include "scoring/NameLeftovers.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"

namespace vlt::nav {

Outcome DeleteClientNames(const ui::Services& services, QWidget* parent, Session& session) {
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
  if (services.MessageBox(parent, QStringLiteral("WARNING!"), warning, ui::Icon::Critical,
                          ui::Buttons::YesNo, ui::Answer::No) != ui::Answer::Yes)
    return Outcome::Cancelled;

  int deleted = 0;
  try {
    deleted = session.clients.DeleteNames();
  } catch (const std::exception& e) {
    services.MessageBox(
        parent, QStringLiteral("Delete Names"),
        QStringLiteral("The client names could not all be deleted.\n%1\n\nThe names of the "
                       "records written before the failure are deleted; run Delete Names "
                       "again to delete the rest.")
            .arg(QString::fromStdString(e.what())),
        ui::Icon::Critical);
    return Outcome::Cancelled;
  }
  // Client 1 is current now, and every name in the file is deleted; the reports and copies
  // beside it still carry the names until they go too.
  const NameLeftovers leftovers = ClearNameLeftovers(
      session.install.AppFolder, session.install.DataFileName, session.clients.Table());
  const QString names = deleted == 1 ? QStringLiteral("The name of 1 client was deleted.")
                        : deleted > 1
                            ? QStringLiteral("The names of %1 clients were deleted.").arg(deleted)
                            : QStringLiteral("Every client name was already deleted.");
  const QString cleaned =
      QString::fromStdString(DescribeNameLeftovers(leftovers, session.install.AppFolder));
  if (!leftovers.notCleared.empty()) {
    services.MessageBox(parent, QStringLiteral("Delete Names"),
                        names + QStringLiteral("\n\n") + cleaned, ui::Icon::Warning);
    return Outcome::Completed;
  }
  services.MessageBox(parent, ui::ApplicationTitle(),
                      QStringLiteral("Process complete. Press Enter to continue.\n\n") + names +
                          QLatin1Char(' ') + cleaned);
  return Outcome::Completed;
}

}  // namespace vlt::nav
