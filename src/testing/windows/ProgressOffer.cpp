// A test in progress found on the data disk when the program starts or the main menu comes back:
// offered to the supervisor to resume or discard, or, when it cannot be used, said and set aside.
#include <QApplication>

#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"
#include "testing/ProgressKeeper.h"
#include "testing/TestProgress.h"

namespace vlt::nav {
namespace {

const QString kTitle = QStringLiteral("Test in Progress");

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// Never used silently, never lost: renamed aside, where Delete Names still finds it.
void SetAside(const ui::Services& services, QWidget* parent, const std::filesystem::path& dataFile,
              const std::string& problem) {
  const QString found = QStringLiteral(
                            "A test in progress was found on the data disk, but it "
                            "cannot be used: %1")
                            .arg(Q(problem));
  try {
    const auto aside = SetProgressFileAside(dataFile);
    services.MessageBox(parent, kTitle,
                        found + QStringLiteral("\n\nIt was kept as %1 and will not be offered "
                                               "again.")
                                    .arg(Q(aside.string())),
                        ui::Icon::Warning);
  } catch (const ProgressFileError& e) {
    services.MessageBox(parent, kTitle, found + QStringLiteral("\n\n") + Q(e.what()),
                        ui::Icon::Warning);
  }
}

// The language of a resumed on-screen test that stopped before one was chosen.
std::optional<QString> LanguageToResume(const ui::Services& services, QWidget* parent,
                                        const Session& session, const TestProgress& progress) {
  if (!progress.language.empty()) return Q(progress.language);
  return TestLanguage(services, parent, session, WithoutEnglish::TryEnglish);
}

Outcome Resume(const ui::Services& services, QWidget* parent, Session& session,
               const TestProgress& found) {
  ProgressKeeper progress(session.install.DataFileName, found);
  if (found.storedClient) return ResumeClientAnswers(services, parent, session, progress);
  std::optional<NewClientDraft> draft = DraftOfProgress(found, session.clients.Table());
  if (!draft) {
    services.MessageBox(parent, kTitle,
                        QStringLiteral("The program holds at most %1 clients, and %1 are stored: "
                                       "the test in progress cannot be resumed. It stays on the "
                                       "data disk.")
                            .arg(ClientsCapacity),
                        ui::Icon::Critical);
    return Outcome::Cancelled;
  }
  Outcome outcome = Outcome::Cancelled;
  if (found.method == EntryMethod::AnswerSheet) {
    outcome = EnterNewClientAnswers(services, parent, session, std::move(*draft), &progress);
  } else if (const auto language = LanguageToResume(services, parent, session, found)) {
    outcome = AdministerTest(services, parent, session, std::move(*draft), *language, &progress);
  }
  if (outcome != Outcome::Completed) session.clients.DropNewClient();
  return outcome;
}

}  // namespace

Outcome OfferTestInProgress(const ui::Services& services, QWidget* parent, Session& session,
                            bool codeJustGiven) {
  const auto& dataFile = session.install.DataFileName;
  const ProgressOnDisk found = ReadProgressFile(dataFile);
  if (found.state == ProgressOnDisk::State::None) return Outcome::Cancelled;
  if (found.state == ProgressOnDisk::State::Unusable) {
    SetAside(services, parent, dataFile, found.problem);
    return Outcome::Cancelled;
  }
  const ProgressCheck check = CheckProgress(found.progress, session.clients.Table());
  if (check.fit == ProgressFit::OtherDisk) {
    SetAside(services, parent, dataFile, "it was written for another data disk: " + check.why);
    return Outcome::Cancelled;
  }
  if (check.fit == ProgressFit::AlreadyStored) {
    // Its save finished before the file could go: nothing is left to do.
    try {
      RemoveProgressFile(dataFile);
    } catch (const ProgressFileError&) {
    }
    return Outcome::Cancelled;
  }

  // Who was tested is for the supervisor's eyes only. Without a stored code there is nothing to
  // ask (the prompt has said how to set one), and the test is offered all the same.
  if (!codeJustGiven && AskSecretCode(services, parent, session) != Outcome::Completed &&
      ReadSecretCodeHash(session.install.IniFile))
    return Outcome::Cancelled;

  const QString summary = Q(ProgressSummary(found.progress, session.clients.Table()));
  for (;;) {
    ui::MessageBoxRequest offer{kTitle,
                                QStringLiteral("A test was not finished:\n\n") + summary +
                                    QStringLiteral("\n\nResume it, or discard its answers?"),
                                ui::Icon::Question, ui::Buttons::YesNo};
    offer.captions = {QStringLiteral("Resume"), QStringLiteral("Discard")};
    if (services.MessageBox(parent, offer) == ui::Answer::Yes)
      return Resume(services, parent, session, found.progress);
    ui::MessageBoxRequest confirm{
        kTitle,
        QStringLiteral("Discard this test in progress? Its answers will be lost.\n\n") + summary,
        ui::Icon::Warning, ui::Buttons::YesNo};
    confirm.captions = {QStringLiteral("Discard"), QStringLiteral("Keep")};
    if (services.MessageBox(parent, confirm) != ui::Answer::Yes) continue;
    try {
      RemoveProgressFile(dataFile);
    } catch (const ProgressFileError& e) {
      services.MessageBox(parent, kTitle, Q(e.what()), ui::Icon::Critical);
    }
    return Outcome::Cancelled;
  }
}

}  // namespace vlt::nav
