#include <QDir>

#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/windows/MyInputBox.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"

namespace vlt::nav {

Outcome AskSecretCode(const ui::Services& services, QWidget* parent, const Session& session) {
  const auto& ini = session.install.IniFile;
  const auto stored = ReadSecretCodeHash(ini);
  if (!stored) {
    // Without a stored code nothing could ever match; say how to set one instead of asking.
    const QString folder =
        QDir::toNativeSeparators(QString::fromStdString(session.install.AppFolder.string()));
    services.MessageBox(parent, QStringLiteral("Secret Code"),
                        QStringLiteral("No secret code is set for this installation, so the "
                                       "supervisor's choices are not available.\n\n"
                                       "To set one, run\n"
                                       "    veltrane-report --app-folder \"%1\" --set-secret-code\n"
                                       "and type the letter when it asks for it.")
                            .arg(folder),
                        ui::Icon::Warning, ui::Buttons::Ok);
    return Outcome::Cancelled;
  }
  for (;;) {
    ui::MyInputBox box(services, parent);
    box.SetInputLength(8);
    box.SetHelpMessage(QStringLiteral(
        "Enter the Secret Code to continue.  For security, asterisks (*) will show as you type."));
    box.setWindowTitle(QStringLiteral("Secret Code"));
    box.SetPasswordInput(true);
    const int result = services.ShowModal(&box);
    const QString entry = box.InputValue();
    // A dialog that ended without a confirmed entry counts as cancelled, so this never loops
    // on an answer nobody typed.
    if (box.Cancelled() || result != QDialog::Accepted || entry.isEmpty())
      return Outcome::Cancelled;
    if (SecretCodeEntryMatches(*stored, entry.toStdString())) return Outcome::Completed;
    services.MessageBox(parent, QStringLiteral("Secret Code"),
                        QStringLiteral("Incorrect Secret Code.  Please try again."),
                        ui::Icon::Critical, ui::Buttons::Ok);
  }
}

}  // namespace vlt::nav
