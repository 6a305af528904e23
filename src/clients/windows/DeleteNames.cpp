// DeleteClientNames: the supervisor's confirmation, every readable name made unrecoverable in
// the client file, and the completion box.
#include <QStringList>

#include "clients/ClientFile.h"
#include "clients/NameScrambler.h"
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
  if (services.MessageBox(parent, QStringLiteral("WARNING!"), warning, ui::Icon::Critical,
                          ui::Buttons::YesNo) != ui::Answer::Yes)
    return Outcome::Cancelled;

  const auto file = session.install.DataFileName;
  try {
    vlt::DeleteClientNames(session.clients,
                           [&file](const ClientTable& table) { SaveCurrentClient(table, file); });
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
  // Client 1 is current now, and every name in the file is deleted.
  services.MessageBox(parent, ui::ApplicationTitle(),
                      QStringLiteral("Process complete. Press Enter to continue."));
  return Outcome::Completed;
}

}  // namespace vlt::nav
