// A test in progress found on the data disk when the program starts or the main menu comes back:
// the resume flow with the real boxes and windows.
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"
#include "shell/windows/WindowScreens.h"
#include "testing/ResumeFlow.h"

namespace vlt {
namespace {

const QString kTitle = QStringLiteral("Test in Progress");

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

QString CannotBeUsed(const std::string& problem) {
  return QStringLiteral(
             "A test in progress was found on the data disk, but it "
             "cannot be used: %1")
      .arg(Q(problem));
}

}  // namespace

namespace nav {

Outcome OfferTestInProgress(const ui::Services& services, QWidget* parent, Session& session,
                            bool codeJustGiven) {
  ui::WindowScreens screens(services, parent, session);
  return ResumeFlow(session.clients, screens).Run(codeJustGiven);
}

}  // namespace nav

// Never used silently, never lost: renamed aside, where Delete Names still finds it.
void ui::WindowScreens::SayProgressSetAside(const std::string& problem, const std::string& keptAs) {
  services_.MessageBox(
      Parent(), kTitle,
      CannotBeUsed(problem) +
          QStringLiteral("\n\nIt was kept as %1 and will not be offered again.").arg(Q(keptAs)),
      Icon::Warning);
}

void ui::WindowScreens::SayProgressNotSetAside(const std::string& problem, const std::string& why) {
  services_.MessageBox(Parent(), kTitle, CannotBeUsed(problem) + QStringLiteral("\n\n") + Q(why),
                       Icon::Warning);
}

bool ui::WindowScreens::OfferToResume(const std::string& summary) {
  MessageBoxRequest offer{kTitle,
                          QStringLiteral("A test was not finished:\n\n") + Q(summary) +
                              QStringLiteral("\n\nResume it, or discard its answers?"),
                          Icon::Question, Buttons::YesNo};
  offer.captions = {QStringLiteral("Resume"), QStringLiteral("Discard")};
  return services_.MessageBox(Parent(), offer) == Answer::Yes;
}

bool ui::WindowScreens::ConfirmDiscard(const std::string& summary) {
  MessageBoxRequest confirm{
      kTitle,
      QStringLiteral("Discard this test in progress? Its answers will be lost.\n\n") + Q(summary),
      Icon::Warning, Buttons::YesNo};
  confirm.captions = {QStringLiteral("Discard"), QStringLiteral("Keep")};
  return services_.MessageBox(Parent(), confirm) == Answer::Yes;
}

void ui::WindowScreens::SayProgressNotRemoved(const std::string& reason) {
  services_.MessageBox(Parent(), kTitle, Q(reason), Icon::Critical);
}

void ui::WindowScreens::SayNoRoomToResume() {
  services_.MessageBox(Parent(), kTitle,
                       QStringLiteral("The program holds at most %1 clients, and %1 are stored: "
                                      "the test in progress cannot be resumed. It stays on the "
                                      "data disk.")
                           .arg(ClientsCapacity),
                       Icon::Critical);
}

std::optional<std::string> ui::WindowScreens::ResumedTestLanguage() {
  const std::optional<QString> language =
      nav::TestLanguage(services_, Parent(), session_, nav::WithoutEnglish::TryEnglish);
  if (!language) return std::nullopt;
  return language->toStdString();
}

}  // namespace vlt
