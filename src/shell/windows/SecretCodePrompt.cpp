/*
 * Asks for the supervisor's Secret Code through masked input boxes, either to choose and store a
 * new one or to check an entry against the stored hash. Both flows loop on AskMasked: a cancelled,
 * unaccepted or empty entry ends them as Cancelled, while a refused entry gets a critical message
 * box and a new prompt. Choosing needs the same letter twice, compared without case, before
 * StoreSecretCode writes it to the INI file. WindowScreens::AskSupervisorCode turns the check's
 * outcome into Given, or, when it did not complete, into Refused or NoneStored by whether a hash
 * is stored.
 */
#include <QDir>
#include <optional>

#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/windows/MyInputBox.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"
#include "shell/windows/WindowScreens.h"

namespace vlt::nav {
namespace {

// One masked entry in frmMyInputBox; nothing when cancelled.
std::optional<QString> AskMasked(const ui::Services& services, QWidget* parent,
                                 const QString& help) {
  ui::MyInputBox box(services, parent);
  // The entry is capped at 8 characters, and masking is switched on before the box is shown, so
  // nothing typed ever appears in clear.
  box.SetInputLength(8);
  box.SetHelpMessage(help);
  box.setWindowTitle(QStringLiteral("Secret Code"));
  box.SetPasswordInput(true);
  const int result = services.ShowModal(&box);
  // A dialog that ended without a confirmed entry counts as cancelled, so no caller loops on an
  // answer nobody typed.
  if (box.Cancelled() || result != QDialog::Accepted || box.InputValue().isEmpty())
    return std::nullopt;
  return box.InputValue();
}

void SayNo(const ui::Services& services, QWidget* parent, const QString& text) {
  services.MessageBox(parent, QStringLiteral("Secret Code"), text, ui::Icon::Critical,
                      ui::Buttons::Ok);
}

// The folder is shown with the platform's native separators and quoted inside the command line, so
// a path with spaces still reads as one argument.
void SayNoSecretCodeSet(const ui::Services& services, QWidget* parent,
                        const std::filesystem::path& appFolder) {
  const QString folder = QDir::toNativeSeparators(QString::fromStdString(appFolder.string()));
  services.MessageBox(parent, QStringLiteral("Secret Code"),
                      QStringLiteral("No secret code is set for this installation, so the "
                                     "supervisor's choices are not available.\n\n"
                                     "To set one, run\n"
                                     "    veltrane-report --app-folder \"%1\" --set-secret-code\n"
                                     "and type the letter when it asks for it.")
                          .arg(folder),
                      ui::Icon::Warning, ui::Buttons::Ok);
}

}  // namespace

// Loops until a letter passes ChosenSecretCodeProblem and is typed the same way twice, then stores
// it in `ini`. A problem with the letter or a mismatch starts again from the first prompt; a
// failed store is reported once and ends as Cancelled, and cancelling either prompt ends as
// Cancelled at once.
Outcome ChooseSecretCode(const ui::Services& services, QWidget* parent,
                         const std::filesystem::path& ini) {
  for (;;) {
    const auto chosen =
        AskMasked(services, parent,
                  QStringLiteral("Choose the supervisor's Secret Code: one letter, A to Z.  "
                                 "Asterisks (*) will show as you type."));
    if (!chosen) return Outcome::Cancelled;
    if (const auto problem = ChosenSecretCodeProblem(chosen->toStdString())) {
      SayNo(services, parent, QString::fromStdString(*problem));
      continue;
    }
    const auto again = AskMasked(
        services, parent, QStringLiteral("Type the same letter again to confirm the Secret Code."));
    if (!again) return Outcome::Cancelled;
    // Compared in upper case, so "a" confirms "A"; the first entry, as typed, is what goes to
    // StoreSecretCode.
    if (again->toUpper() != chosen->toUpper()) {
      SayNo(services, parent,
            QStringLiteral("The two letters differ.  Please choose the Secret Code again."));
      continue;
    }
    std::string whyNot;
    if (!StoreSecretCode(ini, chosen->toStdString(), &whyNot)) {
      SayNo(services, parent,
            QStringLiteral("The Secret Code could not be stored: %1")
                .arg(QString::fromStdString(whyNot)));
      return Outcome::Cancelled;
    }
    return Outcome::Completed;
  }
}

// The hash is read once, before the loop; the number of tries is unlimited, and only cancelling or
// an empty entry leaves the loop without a match.
Outcome AskSecretCode(const ui::Services& services, QWidget* parent, const Session& session) {
  const auto& ini = session.install.IniFile;
  const auto stored = ReadSecretCodeHash(ini);
  if (!stored) {
    // Without a stored code nothing could ever match; say how to set one instead of asking.
    SayNoSecretCodeSet(services, parent, session.install.AppFolder);
    return Outcome::Cancelled;
  }
  for (;;) {
    const auto entry =
        AskMasked(services, parent,
                  QStringLiteral("Enter the Secret Code to continue.  For security, asterisks (*) "
                                 "will show as you type."));
    if (!entry) return Outcome::Cancelled;
    if (SecretCodeEntryMatches(*stored, entry->toStdString())) return Outcome::Completed;
    SayNo(services, parent, QStringLiteral("Incorrect Secret Code.  Please try again."));
  }
}

}  // namespace vlt::nav

namespace vlt::ui {

// Completed means the code was given. Otherwise the hash is read again, to tell a refusal where a
// code exists from an installation where none is stored.
Screens::CodeAnswer WindowScreens::AskSupervisorCode() {
  if (nav::AskSecretCode(services_, Parent(), session_) == Outcome::Completed)
    return CodeAnswer::Given;
  return ReadSecretCodeHash(session_.install.IniFile) ? CodeAnswer::Refused
                                                      : CodeAnswer::NoneStored;
}

}  // namespace vlt::ui
