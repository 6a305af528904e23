#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "shell/InstallationFolder.h"
#include "shell/windows/Startup.h"
#include "shell/windows/Ui.h"

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  veltrane                     Run on your own installation folder: the program's folder\n"
    "                               in a build tree, else $XDG_DATA_HOME/veltrane (made from\n"
    "                               the installed sample on first start).\n"
    "  veltrane --app-folder DIR    Run on the installation in DIR (it must hold VLT.ini).\n"
    "  veltrane --version\n"
    "  veltrane --help\n";

// Started from the desktop's menu nobody reads standard error: the box says it too.
int StartFailed(const QString& message) {
  std::fprintf(stderr, "veltrane: %s\n", message.toLocal8Bit().constData());
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
    vlt::ui::ShowMessageBox(nullptr,
                            {vlt::ui::ApplicationTitle(), message, vlt::ui::Icon::Critical});
  return 1;
}

// For the package test: ends the program once its main menu is up, so a script can tell a
// complete start-up from one that stopped at a message box or hung.
void QuitWhenReadyIfAsked(QApplication& app) {
  if (!qEnvironmentVariableIsSet("VLT_TEST_QUIT_WHEN_READY")) return;
  auto* poll = new QTimer(&app);
  QObject::connect(poll, &QTimer::timeout, &app, [&app] {
    if (QApplication::activeModalWidget()) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("frmMainMenu") && w->isVisible()) app.exit(0);
  });
  poll->start(100);
}

}  // namespace

int main(int argc, char* argv[]) {
  // --help and --version work without a display.
  const auto options = vlt::ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::puts("veltrane " VLT_VERSION);
    return 0;
  }

  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(VLT_APP_ID));
  std::filesystem::path folder;
  try {
    folder = vlt::ChooseInstallationFolder(
        options->appFolder, QCoreApplication::applicationDirPath().toStdString(), std::getenv);
  } catch (const vlt::InstallationFolderError& e) {
    return StartFailed(QString::fromLocal8Bit(e.what()));
  }
  QuitWhenReadyIfAsked(app);
  return vlt::RunVeltrane(app, folder);
}
