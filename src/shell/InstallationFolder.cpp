/*
 * Decides which folder the program runs on and makes a per-user installation from the packaged
 * template. ChooseInstallationFolder takes --app-folder once it is checked to hold the settings
 * file. Otherwise PackagedTemplateFor tells an installed executable from a build tree; an
 * installed one runs on PerUserFolder, filled by PrepareFromTemplate. DefaultImportTarget makes
 * the same choice without making anything. Problems surface as InstallationFolderError carrying a
 * sentence for the user.
 */
#include "shell/InstallationFolder.h"

#include "shell/PrivateFiles.h"
#include "shell/Settings.h"

namespace fs = std::filesystem;

namespace vlt {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::error_code& ec) {
  // Gives sentences like "Cannot copy A to B: No such file or directory."
  throw InstallationFolderError(what + ": " + ec.message() + ".");
}

// Copies of the template are the user's own: owner-only, and theirs to change.
void CopyNewFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // A `to` that already exists returns false with `ec` clear, so it is skipped, not failed.
  CopyToNewPrivateFile(from, to, ec);
  if (ec) Fail("Cannot copy " + from.string() + " to " + to.string(), ec);
}

struct TemplateEntry {
  fs::path relative;
  bool folder = false;
};

// The whole listing is read before anything is copied, so an unreadable template is found
// before the folder is touched.
std::vector<TemplateEntry> ListTemplate(const fs::path& templateFolder) {
  std::vector<TemplateEntry> entries;
  std::error_code ec;
  fs::recursive_directory_iterator it(templateFolder, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const bool folder = it->is_directory(ec);
    if (!ec && (folder || it->is_regular_file(ec)))
      entries.push_back({it->path().lexically_relative(templateFolder), folder});
    if (ec) break;
  }
  if (ec) Fail("Cannot read the installation template " + templateFolder.string(), ec);
  return entries;
}

fs::path CheckedAppFolder(const fs::path& given) {
  std::error_code ec;
  // The result is absolute and resolved as far as the path exists.
  fs::path folder = fs::weakly_canonical(fs::absolute(given, ec), ec);
  if (ec || !fs::is_directory(folder, ec))
    throw InstallationFolderError("The application folder " + given.string() + " does not exist.");
  const fs::path ini = folder / kSettingsFileName;
  if (!fs::is_regular_file(ini, ec))
    throw InstallationFolderError("The settings file " + ini.string() + " does not exist.");
  return folder;
}

}  // namespace

std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args) {
  ProgramOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--app-folder") {
      // A second --app-folder, or one with no value or an empty value, makes the whole command
      // line bad use.
      if (o.appFolder || i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      o.appFolder = args[++i];
    } else if (a == "--import-installation") {
      if (o.importFrom || i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      o.importFrom = args[++i];
    } else if (a == "--data-disk") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      o.dataDisks.push_back(args[++i]);
    } else {
      return std::nullopt;
    }
  }
  // --help and --version stand alone; data disks belong to an import.
  if ((o.help || o.version) && args.size() != 1) return std::nullopt;
  if (!o.dataDisks.empty() && !o.importFrom) return std::nullopt;
  return o;
}

std::optional<fs::path> PackagedTemplateFor(const fs::path& executableFolder) {
  fs::path bin = executableFolder.lexically_normal();
  // "/usr/bin/" normalizes to a path with an empty file name; its parent "/usr/bin" is the folder
  // itself.
  if (bin.filename().empty()) bin = bin.parent_path();
  std::error_code ec;
  if (bin.filename() != "bin" || fs::exists(bin / kSettingsFileName, ec)) return std::nullopt;
  // "/usr/bin" gives "/usr/share/veltrane".
  return bin.parent_path() / "share" / "veltrane";
}

fs::path PerUserFolder(const EnvironmentReader& getenv) {
  const char* dataHome = getenv("XDG_DATA_HOME");
  // An empty value is not absolute, so it falls through to HOME like an unset one.
  if (dataHome && fs::path(dataHome).is_absolute())
    return fs::path(dataHome).lexically_normal() / "veltrane";
  const char* home = getenv("HOME");
  if (home && fs::path(home).is_absolute())
    return fs::path(home).lexically_normal() / ".local" / "share" / "veltrane";
  throw InstallationFolderError(
      "Cannot find the per-user installation folder: HOME is not set to a folder.");
}

void PrepareFromTemplate(const fs::path& folder, const fs::path& templateFolder) {
  std::error_code ec;
  // The settings file is copied last, so its presence means an earlier preparation finished.
  if (fs::exists(folder / kSettingsFileName, ec)) return;

  if (!fs::exists(templateFolder, ec))
    throw InstallationFolderError("The installation template " + templateFolder.string() +
                                  " does not exist. Reinstall Veltrane.");
  if (!fs::is_directory(templateFolder, ec))
    throw InstallationFolderError("The installation template " + templateFolder.string() +
                                  " is not a folder. Reinstall Veltrane.");
  if (!fs::is_regular_file(templateFolder / kSettingsFileName, ec))
    throw InstallationFolderError("The installation template " + templateFolder.string() +
                                  " has no " + kSettingsFileName + ". Reinstall Veltrane.");
  // Listed before anything is made, so an unreadable template leaves `folder` untouched.
  const std::vector<TemplateEntry> entries = ListTemplate(templateFolder);

  MakePrivateFolders(folder, ec);
  if (ec) Fail("Cannot create the installation folder " + folder.string(), ec);
  for (const TemplateEntry& e : entries) {
    const fs::path to = folder / e.relative;
    if (e.folder) {
      MakePrivateFolder(to, ec);
      if (ec) Fail("Cannot create the folder " + to.string(), ec);
    } else if (e.relative != kSettingsFileName && !fs::exists(to, ec)) {
      CopyNewFile(templateFolder / e.relative, to);
    }
  }
  // Copied only after every other file, which marks the folder as complete.
  CopyNewFile(templateFolder / kSettingsFileName, folder / kSettingsFileName);
}

ImportTarget DefaultImportTarget(const fs::path& executableFolder,
                                 const EnvironmentReader& getenv) {
  const std::optional<fs::path> templateFolder = PackagedTemplateFor(executableFolder);
  if (!templateFolder) return {executableFolder, std::nullopt};
  return {PerUserFolder(getenv), templateFolder};
}

ChosenInstallation ChooseInstallationFolder(const std::optional<fs::path>& appFolder,
                                            const fs::path& executableFolder,
                                            const EnvironmentReader& getenv) {
  if (appFolder) return {CheckedAppFolder(*appFolder)};
  const std::optional<fs::path> templateFolder = PackagedTemplateFor(executableFolder);
  if (!templateFolder) return {executableFolder};
  const fs::path folder = PerUserFolder(getenv);
  PrepareFromTemplate(folder, *templateFolder);
  // Only this branch marks the folder as the per-user one.
  return {folder, true};
}

}  // namespace vlt
