#include "shell/windows/Startup.h"

#include <QApplication>
#include <QIcon>

#include "shell/Session.h"
#include "shell/windows/Logos.h"
#include "shell/windows/MainMenuForm.h"
#include "shell/windows/SingleInstance.h"

namespace vlt {

int RunVeltrane(QApplication& app, const std::filesystem::path& appFolder) {
  // A second copy for the same installation brings the first to the front and ends unseen.
  ui::SingleInstance instance(QString::fromStdString(appFolder.string()));
  if (!instance.Claim()) {
    instance.SignalRunningCopy();
    return 0;
  }
  ui::ApplyApplicationFont();
  QApplication::setWindowIcon(QIcon(ui::MakerLogo(QSize(46, 64))));
  app.setQuitOnLastWindowClosed(false);  // the main window's own close ends the program
  // The running program's data and what its windows ask of the platform: every window gets
  // them from here, through the main window.
  Session session;
  const ui::Services services;
  ui::MainMenuForm main(services, session);
  QObject::connect(&instance, &ui::SingleInstance::ActivationRequested, &main,
                   &ui::MainMenuForm::BringProgramToFront);
  if (!main.Load(appFolder)) return 1;
  if (main.Ended()) return 0;
  return app.exec();
}

}  // namespace vlt
