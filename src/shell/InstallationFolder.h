#pragma once
// Which installation folder the program runs on: the folder given on the command line, the
// executable's own folder (a build tree), or, for an installed program, a per-user folder made
// from the packaged template on first start.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vlt {

// Why no installation folder could be found or made; what() is a sentence for the user.
class InstallationFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command line of the desktop program. Nothing for bad use.
struct ProgramOptions {
  std::optional<std::filesystem::path> appFolder;  // --app-folder DIR
  bool help = false;                               // --help, -h
  bool version = false;                            // --version
  // --import-installation OLD_FOLDER, with its --data-disk FOLDER (repeatable, only with it).
  std::optional<std::filesystem::path> importFrom;
  std::vector<std::filesystem::path> dataDisks;
};
std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args);

// The packaged template beside an installed executable: PREFIX/share/veltrane for
// PREFIX/bin/veltrane. Nothing when the executable's folder is itself the installation: it
// holds VLT.ini or is not a `bin` folder (build/app in a build tree).
std::optional<std::filesystem::path> PackagedTemplateFor(
    const std::filesystem::path& executableFolder);

// Reads one environment variable; nullptr when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// $XDG_DATA_HOME/veltrane, or $HOME/.local/share/veltrane when XDG_DATA_HOME is unset, empty
// or relative.
std::filesystem::path PerUserFolder(const EnvironmentReader& getenv);

// Makes `folder` an installation from `templateFolder` unless it already holds VLT.ini: copies
// every template file it lacks, the settings file last, so an interrupted copy is finished at
// the next start. A file already in `folder` is never replaced. What it makes is owner-only.
void PrepareFromTemplate(const std::filesystem::path& folder,
                         const std::filesystem::path& templateFolder);

// The installation folder to run on: `appFolder` when given (it must hold VLT.ini), else the
// per-user folder for an installed executable (prepared from the template), else the
// executable's own folder.
struct ChosenInstallation {
  std::filesystem::path folder;
  bool perUser = false;  // the per-user folder of an installed program
};
// Where an import goes without --app-folder: the folder the program runs on without one (the
// per-user folder of an installed program, with the template it is made from), made or not.
struct ImportTarget {
  std::filesystem::path folder;
  std::optional<std::filesystem::path> templateFolder;
};
ImportTarget DefaultImportTarget(const std::filesystem::path& executableFolder,
                                 const EnvironmentReader& getenv);

ChosenInstallation ChooseInstallationFolder(const std::optional<std::filesystem::path>& appFolder,
                                            const std::filesystem::path& executableFolder,
                                            const EnvironmentReader& getenv);

}  // namespace vlt
