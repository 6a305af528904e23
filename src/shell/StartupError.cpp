/*
 * Decides which start-up box a failure gets, checks the installation folder and VLT.ini for the
 * wrong kind of path, and builds the texts of the boxes about old-platform paths and a missing
 * client file. A ClientFileError is sorted by its kind first, and by its run-time number only when
 * the kind is Other. The errors InstallationPathProblem returns carry 76 or 75 with kind Other or
 * WrongKind. So when classified they all land on the Generic box.
 */
#include "shell/StartupError.h"

#include <fstream>
#include <string>
#include <string_view>

#include "shell/Settings.h"

namespace vlt {

// Numbers not listed, such as 75 or 76, give the Generic box.
StartupErrorBox ClassifyStartupError(int errorNumber) {
  switch (errorNumber) {
    case 52:    // bad file name or number
    case 53:    // file not found
    case 57:    // device I/O error
    case 71:    // disk not ready
    case 3024:  // database file not found
    case 3044:  // invalid path
    case 3051:  // cannot open the file
      return StartupErrorBox::DataDiskNotFound;
    case 70:  // permission denied
      return StartupErrorBox::WriteProtected;
    default:
      return StartupErrorBox::Generic;
  }
}

// Example: Kind::NotFound carrying 70 still gives DataDiskNotFound, while Kind::Other carrying 70
// falls through to the number and gives WriteProtected.
StartupErrorBox ClassifyStartupError(const ClientFileError& error) {
  switch (error.kind) {
    case ClientFileError::Kind::NotFound:
    case ClientFileError::Kind::DiskRemoved:
      return StartupErrorBox::DataDiskNotFound;
    case ClientFileError::Kind::WriteProtected:
      return StartupErrorBox::WriteProtected;
    case ClientFileError::Kind::TooManyRecords:
    case ClientFileError::Kind::WrongKind:
      return StartupErrorBox::Generic;
    case ClientFileError::Kind::Other:
      break;
  }
  return ClassifyStartupError(error.errorNumber);
}

namespace {

// Classic run-time error numbers of the generic box.
constexpr int kErrPathNotFound = 76;
constexpr int kErrPathFileAccess = 75;

// Settings text holds no NUL byte, and its settings sit under "[section]" lines.
bool LooksLikeSettings(const std::filesystem::path& ini) {
  // At most the first 64 KiB are examined; a file that cannot be opened yields zero bytes and is
  // judged like an empty file.
  std::ifstream in(ini, std::ios::binary);
  std::string text(std::size_t{64} * 1024, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A NUL byte anywhere in that span marks the file as binary.
  if (text.find('\0') != std::string::npos) return false;
  bool content = false;
  std::size_t start = 0;
  while (start < text.size()) {
    // CR and LF each end a line, so a CRLF pair leaves an empty line between them, which the blank
    // check below skips.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(start, end - start);
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      // The first section header decides: "FilePath=x" followed by "[Path]" still passes, because
      // earlier lines only set `content`.
      if (line[first] == '[' && line.find(']', first) != std::string_view::npos) return true;
      if (line[first] != ';') content = true;
    }
    start = end + 1;
  }
  // With no section at all, only a file of blank lines and ';' comments passes (an empty file, for
  // instance); a single "FilePath=x" line fails.
  return !content;
}

}  // namespace

std::optional<ClientFileError> InstallationPathProblem(const std::filesystem::path& appFolder) {
  using Kind = ClientFileError::Kind;
  namespace fs = std::filesystem;
  // With an error code, status never throws; a failed lookup reads as not existing, so an
  // unreachable folder is reported as missing.
  std::error_code ec;
  const auto folder = fs::status(appFolder, ec);
  if (!fs::exists(folder))
    return ClientFileError(Kind::Other, kErrPathNotFound,
                           "The application folder " + appFolder.string() + " does not exist.",
                           appFolder);
  if (!fs::is_directory(folder))
    return ClientFileError(
        Kind::WrongKind, kErrPathFileAccess,
        "The application folder " + appFolder.string() + " is a file, not a folder.", appFolder);
  const fs::path ini = appFolder / kSettingsFileName;
  const auto settings = fs::status(ini, ec);
  // A missing VLT.ini is no problem: every setting then takes its default.
  if (!fs::exists(settings)) return std::nullopt;
  std::string wrong;
  // Directory and special-file checks come first, so only a plain file is ever opened and read.
  if (fs::is_directory(settings))
    wrong = "is a folder, not a file";
  else if (!fs::is_regular_file(settings))
    wrong = "is not a plain file";
  else if (!LooksLikeSettings(ini))
    wrong = "is not a settings file: it holds no section such as [Path]";
  if (wrong.empty()) return std::nullopt;
  return ClientFileError(Kind::WrongKind, kErrPathFileAccess,
                         "The settings file " + ini.string() + " " + wrong + ".", ini);
}

namespace {

// Shared by both old-platform texts; it is indented and ends in a newline, so the following "or
// set ..." starts a new line.
constexpr const char* kImportCommand = "    veltrane --import-installation OLD_FOLDER\n";

}  // namespace

std::string OldPlatformFilePathText(const std::string& filePath,
                                    const std::filesystem::path& lookedFor,
                                    const std::filesystem::path& ini) {
  return "The setting FilePath in VLT.ini names a folder of the old platform: " + filePath +
         "\nThe program looked for the client file at:\n" + lookedFor.string() +
         "\n\nTo fix it, either bring the old installation and its data disks over with the "
         "command\n" +
         kImportCommand + "or set FilePath in " + ini.string() +
         " to the folder of the data disk and press OK. Once the program runs, Options \u2192 "
         "Choose Data Disk\u2026 switches between data disks.";
}

std::string OldPlatformSndPathText(const std::string& sndPath,
                                   const std::filesystem::path& lookedIn,
                                   const std::filesystem::path& ini) {
  // The folder shown is lookedIn/vlttest/sound, not lookedIn itself.
  return "The setting SndPath in VLT.ini names a folder of the old platform: " + sndPath +
         "\nThe program looked for the recordings in:\n" +
         (lookedIn / "vlttest" / "sound").string() +
         "\n\nThe program goes on, but the test's recordings will not play until this is "
         "fixed. Either bring the old installation over with the command\n" +
         kImportCommand + "or set SndPath in " + ini.string() +
         " to the folder that holds vlttest/sound, and start the program again.";
}

// The folder is shown as given, without DATA201.VLT appended; the file name appears only in the
// first sentence.
std::string NoClientFileText(const std::filesystem::path& folder) {
  return "The data folder holds no client file (DATA201.VLT):\n" + folder.string() +
         "\n\nThis may be a data disk that is not in, or a folder named by mistake in "
         "VLT.ini.\n\nStart a new, empty data disk in this folder?\nYes starts it. No ends "
         "the program, so the right data disk can be put in first.";
}

}  // namespace vlt
