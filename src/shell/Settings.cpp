/*
 * Reads and writes VLT.ini values, each with its fallback, and turns them into an Installation of
 * resolved paths and flags. Path values are trimmed, and Boolean values follow ProfileBoolean.
 * ReadInstallation reads every setting from the application folder's VLT.ini. It then derives the
 * data file, database and sound locations from the path settings.
 */
#include "shell/Settings.h"

#include "shell/FoundFile.h"
#include "shell/IniFile.h"
#include "shell/Trim.h"

namespace vlt {
namespace {

// Whole: a fixed 50-byte read buffer once cut longer paths, and the program then used the cut one.
std::string ReadPath(const std::filesystem::path& ini, const char* key, const char* def) {
  // npos as the read size asks for the whole value, however long.
  return std::string(Trimmed(ReadProfileString(ini, "Path", key, def, std::string::npos)));
}

bool ReadBoolean(const std::filesystem::path& ini, const char* key) {
  // A missing key reads as the default "True", so each flag is on unless VLT.ini says otherwise.
  return ProfileBoolean(ReadProfileString(ini, "Settings", key, "True", 10));
}

}  // namespace

// Case matters: "True" and "Truthy" give true, "true" and "False" give false, and an empty value
// gives true.
bool ProfileBoolean(const std::string& text) { return text.empty() || text.rfind("Tru", 0) == 0; }

std::string GetINIFilePath(const std::filesystem::path& ini) {
  return ReadPath(ini, "FilePath", "a:");
}
std::string GetINISndPath(const std::filesystem::path& ini) {
  return ReadPath(ini, "SndPath", "c:");
}
bool GetININumLock(const std::filesystem::path& ini) { return ReadBoolean(ini, "NumLock"); }
bool GetINIPrintDOS(const std::filesystem::path& ini) { return ReadBoolean(ini, "PrintDOS"); }

bool SetININumLock(const std::filesystem::path& ini, bool on, std::string* whyNot) {
  return WriteProfileString(ini, "Settings", "NumLock", on ? "True" : "False", whyNot);
}
bool SetINIPrintDOS(const std::filesystem::path& ini, bool on, std::string* whyNot) {
  return WriteProfileString(ini, "Settings", "PrintDOS", on ? "True" : "False", whyNot);
}

char GetINIDistributorCode(const std::filesystem::path& ini) {
  const auto v = ReadProfileString(ini, "Settings", "DistributorCode", "b", 2);
  // Only the first character counts: "xyz" gives 'x', and an empty value falls back to 'b'.
  return v.empty() ? 'b' : v[0];
}

std::string GetINIPrintDevice(const std::filesystem::path& ini) {
  return ReadProfileString(ini, "Settings", "PrintDevice", "/dev/usb/lp0", 260);
}

std::string GetINIPrinterName(const std::filesystem::path& ini) {
  return ReadProfileString(ini, "Settings", "PrinterName", "", 260);
}

std::filesystem::path ResolveAppPath(const std::filesystem::path& appFolder,
                                     const std::string& setting) {
  // Example: folder /opt/vlt with the setting "data" gives /opt/vlt/data, while "/mnt/disk" is
  // returned unchanged.
  std::filesystem::path p(setting);
  if (p.is_absolute()) return p;
  return appFolder / p;
}

Installation ReadInstallation(const std::filesystem::path& appFolder) {
  Installation inst;
  inst.AppFolder = appFolder;
  // IniFile is set first because every read below takes its value from it.
  inst.IniFile = appFolder / kSettingsFileName;
  inst.FilePath = GetINIFilePath(inst.IniFile);
  inst.SndPath = GetINISndPath(inst.IniFile);
  // The data file name is the folder and the file name joined as text, as the file format's
  // home platform did it; a doubled separator does no harm here.
  inst.DataFileName = FoundFile(ResolveAppPath(appFolder, inst.FilePath + "/DATA201.VLT"));
  // The database is always looked for in the application folder, whatever FilePath says.
  inst.DatabaseFileName = FoundFile(appFolder / "VLT32.MDB");
  inst.SoundRoot = ResolveAppPath(appFolder, inst.SndPath);
  inst.PrintDOS = GetINIPrintDOS(inst.IniFile);
  inst.NumLock = GetININumLock(inst.IniFile);
  inst.DistributorCode = GetINIDistributorCode(inst.IniFile);
  return inst;
}

}  // namespace vlt
