/*
 * Starts the desktop program or, with --import-installation, brings an old installation over
 * without ever creating a QApplication. The command line is parsed first, so bad use (status 2),
 * --help and --version need no display. Import runs on the command line and returns 0 only when
 * the installation was brought. Otherwise a QApplication is made, the installation folder is
 * chosen from --app-folder, the program's folder and the environment, and RunVeltrane takes over.
 * A failure to choose the folder ends with status 1 after a line on standard error and, where
 * there is a screen, a box.
 */
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/ImportInstallation.h"
#include "shell/InstallationFolder.h"
#include "shell/windows/Startup.h"
#include "shell/windows/Ui.h"

namespace {

// Printed to standard error for bad use and to standard output for --help.
constexpr const char* kUsage =
    "Usage:\n"
    "  veltrane                     Run on your own installation folder: the program's folder\n"
    "                               in a build tree, else $XDG_DATA_HOME/veltrane (made from\n"
    "                               the installed sample on first start).\n"
    "  veltrane --app-folder DIR    Run on the installation in DIR (it must hold VLT.ini).\n"
    "  veltrane --import-installation OLD_FOLDER [--data-disk FOLDER]... [--app-folder DIR]\n"
    "                               Bring an installation from its old machine into DIR (by\n"
    "                               default the folder veltrane runs on), which must be new or\n"
    "                               empty: VLT.ini, VLTB.TXT, the paragraph files, INVAL.TXT,\n"
    "                               VLT32.MDB and the recordings, names in any case, and each\n"
    "                               data disk into its own folder (disk1 is current). Without\n"
    "                               --data-disk, the folder FilePath names inside OLD_FOLDER.\n"
    "                               Every file is checked; the report is printed and kept as\n"
    "                               DIR/IMPORT.TXT. OLD_FOLDER is only read; on any problem\n"
    "                               nothing is brought and the status is 1. No display needed.\n"
    "  veltrane --version\n"
    "  veltrane --help\n";

// Started from the desktop's menu nobody reads standard error: the box says it too.
int StartFailed(const QString& message) {
  std::fprintf(stderr, "veltrane: %s\n", message.toLocal8Bit().constData());
  // The offscreen and minimal platforms have nothing to show a box on, so only standard error is
  // used there.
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
  // The timer is parented to the application, so it lives exactly as long as the application; it
  // polls every 100 ms.
  auto* poll = new QTimer(&app);
  QObject::connect(poll, &QTimer::timeout, &app, [&app] {
    // While a modal box is up the program keeps running, so a start-up halted at a message box
    // never exits 0 and the test can tell.
    if (QApplication::activeModalWidget()) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("frmMainMenu") && w->isVisible()) app.exit(0);
  });
  poll->start(100);
}

// The executable's folder without a QApplication, which would need a display.
std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // Reading /proc/self/exe works without Qt; if it fails, the current directory is used instead.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

int ImportFromCommandLine(const vlt::ProgramOptions& options) {
  vlt::ImportOptions import;
  import.oldFolder = *options.importFrom;
  import.dataDisks = options.dataDisks;
  try {
    if (options.appFolder) {
      import.appFolder = *options.appFolder;
    } else {
      // With no --app-folder, the default target supplies both the destination and a template
      // folder handed on to the import.
      const vlt::ImportTarget target = vlt::DefaultImportTarget(ExecutableFolder(), std::getenv);
      import.appFolder = target.folder;
      import.templateFolder = target.templateFolder;
    }
  } catch (const vlt::InstallationFolderError& e) {
    std::fprintf(stderr, "veltrane: %s\n", e.what());
    return 1;
  }
  const vlt::ImportOutcome outcome = vlt::ImportInstallation(import);
  // The report is printed whether or not anything was brought, so the failure line below can point
  // to it.
  std::fwrite(outcome.report.data(), 1, outcome.report.size(), stdout);
  std::fflush(stdout);
  if (outcome.brought) return 0;
  std::fprintf(stderr, "veltrane: nothing was brought from %s; the report above says why.\n",
               import.oldFolder.c_str());
  return 1;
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
  // Import returns before the QApplication is made, which is why it needs no display.
  if (options->importFrom) return ImportFromCommandLine(*options);

  QApplication app(argc, argv);
  // Sets the desktop file name from the application id.
  QGuiApplication::setDesktopFileName(QStringLiteral(VLT_APP_ID));
  vlt::ChosenInstallation installation;
  try {
    installation = vlt::ChooseInstallationFolder(
        options->appFolder, QCoreApplication::applicationDirPath().toStdString(), std::getenv);
  } catch (const vlt::InstallationFolderError& e) {
    return StartFailed(QString::fromLocal8Bit(e.what()));
  }
  // The test timer is set only once a folder is chosen; a failed choice has already returned.
  QuitWhenReadyIfAsked(app);
  return vlt::RunVeltrane(app, installation);
}
