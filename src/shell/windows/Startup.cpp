#include "shell/windows/Startup.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "shell/InstallationFolder.h"
#include "shell/PrivateFiles.h"
#include "shell/SecretCode.h"
#include "shell/Workplace.h"
#include "shell/windows/Logos.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MainMenuForm.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Services.h"
#include "shell/windows/SingleInstance.h"
#include "shell/windows/Ui.h"

namespace vlt {

bool PreparePerUserFolder(const ui::Services& services, const std::filesystem::path& appFolder) {
  const Installation install = ReadInstallation(appFolder);
  if (const std::string note = OthersCanReadNote(appFolder, install.DataFileName); !note.empty())
    std::fprintf(stderr, "veltrane: note: %s\n", note.c_str());
  // Every installation made from the package starts with the sample's published code.
  if (!SecretCodeMustBeChosen(install.IniFile) ||
      nav::ChooseSecretCode(services, nullptr, install.IniFile) == Outcome::Completed)
    return true;
  services.MessageBox(nullptr, ui::ApplicationTitle(),
                      QStringLiteral("Veltrane starts once a Secret Code is chosen for the "
                                     "supervisor's choices.  It will ask again at the next start."),
                      ui::Icon::Information);
  return false;
}

int RunVeltrane(QApplication& app, const ChosenInstallation& installation) {
  const std::filesystem::path& appFolder = installation.folder;
  // A second copy for the same installation brings the first to the front and ends unseen.
  ui::SingleInstance instance(QString::fromStdString(appFolder.string()));
  if (!instance.Claim()) {
    instance.SignalRunningCopy();
    return 0;
  }
  ui::ApplyApplicationFont();
  QApplication::setWindowIcon(QIcon(ui::MakerLogo(QSize(46, 64))));
  app.setQuitOnLastWindowClosed(false);  // the main window's own close ends the program
  // The running program's data and what its windows ask of the platform. The main menu shows
  // the data and asks it for its own changes; the flows it starts get it through its commands.
  Workplace workplace;
  const ui::Services services;
  if (installation.perUser && !PreparePerUserFolder(services, appFolder)) return 0;
  ui::WindowMainMenuCommands commands(services, workplace);
  ui::MainMenuForm main(services, workplace, commands);
  QObject::connect(&instance, &ui::SingleInstance::ActivationRequested, &main,
                   &ui::MainMenuForm::BringProgramToFront);
  if (!main.Load(appFolder)) return 1;
  if (main.Ended()) return 0;
  return app.exec();
}

}  // namespace vlt
