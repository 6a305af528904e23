#pragma once
// The program's settings in VLT.ini and the installation paths derived from them.
#include <filesystem>
#include <string>

namespace vlt {

inline constexpr const char* kSettingsFileName = "VLT.ini";

// Reads of the settings file, each with its default and read-buffer size (paths: whole).
std::string GetINIFilePath(const std::filesystem::path& ini);  // [Path] FilePath, "a:"
std::string GetINISndPath(const std::filesystem::path& ini);   // [Path] SndPath, "c:"
bool GetININumLock(const std::filesystem::path& ini);          // [Settings] NumLock, "True"
bool GetINIPrintDOS(const std::filesystem::path& ini);         // [Settings] PrintDOS, "True"
// The two writes: false, with the reason naming the file in `whyNot`, when it was not written.
bool SetININumLock(const std::filesystem::path& ini, bool on, std::string* whyNot = nullptr);
bool SetINIPrintDOS(const std::filesystem::path& ini, bool on, std::string* whyNot = nullptr);
// [Settings] DistributorCode: one character, "b" when missing or empty.
char GetINIDistributorCode(const std::filesystem::path& ini);
// [Settings] PrintDevice: the device or file the port printing copies REPORT.PRN to.
std::string GetINIPrintDevice(const std::filesystem::path& ini);
// [Settings] PrinterName: the printer for Windows-style printing; empty = system default.
std::string GetINIPrinterName(const std::filesystem::path& ini);

// The Boolean rule: True when the text is empty or starts with "Tru" (exact case).
bool ProfileBoolean(const std::string& text);

// Takes a settings path relative to the application folder; absolute ones stay as they are.
std::filesystem::path ResolveAppPath(const std::filesystem::path& appFolder,
                                     const std::string& setting);

// Where everything of one installation lives, as start-up derives it from the settings.
struct Installation {
  std::filesystem::path AppFolder;
  std::filesystem::path IniFile;           // AppFolder/VLT.ini
  std::string FilePath;                    // as read from the settings
  std::string SndPath;                     // as read from the settings
  std::filesystem::path DataFileName;      // FilePath resolved + "/DATA201.VLT"
  std::filesystem::path DatabaseFileName;  // AppFolder/VLT32.MDB
  std::filesystem::path SoundRoot;         // SndPath resolved
  bool PrintDOS = true;
  bool NumLock = true;
  char DistributorCode = 'b';
};

// Reads the settings of the installation in `appFolder`. Never fails: missing values take
// their defaults.
Installation ReadInstallation(const std::filesystem::path& appFolder);

}  // namespace vlt
