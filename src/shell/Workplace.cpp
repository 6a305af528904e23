/*
 * Keeps the running program's Session and answers the main menu by passing each request to the
 * installation, client-file, settings and data-disk functions that work on it. The settings are
 * read into session_.install before the client file is loaded. The data file's folder held there
 * is where disk switches and the new-disk path start. Disk switches turn load errors into
 * DiskSwitch answers; the other calls leave them to the caller.
 */
#include "shell/Workplace.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "clients/ClientFile.h"
#include "shell/DataDisks.h"
#include "shell/IniFile.h"
#include "shell/Settings.h"
#include "shell/StartupError.h"
#include "shell/Text1252.h"

namespace vlt {

std::optional<ClientFileError> Workplace::BeginStartup(const std::filesystem::path& appFolder) {
  std::optional<ClientFileError> wrongPath = InstallationPathProblem(appFolder);
  // SystemDB is written only for a path that passed the check, but the installation is read
  // whatever the outcome.
  if (!wrongPath)
    WriteProfileString(appFolder / kSettingsFileName, "Options", "SystemDB",
                       (appFolder / "varpex.mda").string());
  session_.install = ReadInstallation(appFolder);
  return wrongPath;
}

bool Workplace::OpenClientFile(
    const std::filesystem::path& appFolder,
    const std::function<bool(const std::filesystem::path&)>& newDataDiskAllowed,
    ClientFileDamage* damage) {
  session_.install = ReadInstallation(appFolder);
  const std::filesystem::path& file = session_.install.DataFileName;
  // With no client file in the folder, the caller's answer decides; a refusal returns before
  // anything is loaded.
  if (ClientFileMissingFromFolder(file) && !newDataDiskAllowed(file.parent_path())) return false;
  session_.clients.Load(file, ClientFileAccess::ReadWrite, damage);
  return true;
}

void Workplace::ReadOptions() {
  session_.install.NumLock = GetININumLock(session_.install.IniFile);
  session_.install.PrintDOS = GetINIPrintDOS(session_.install.IniFile);
}

bool Workplace::SetNumLock(bool on, std::string* whyNot) {
  const bool saved = SetININumLock(session_.install.IniFile, on, whyNot);
  // The in-memory setting changes even when VLT.ini could not be written; only the return value
  // says so.
  session_.install.NumLock = on;
  return saved;
}

bool Workplace::SetPrintDOS(bool on, std::string* whyNot) {
  const bool saved = SetINIPrintDOS(session_.install.IniFile, on, whyNot);
  session_.install.PrintDOS = on;
  return saved;
}

bool Workplace::SelectClient(int slot) {
  if (!session_.clients.IsStored(slot)) return false;
  session_.clients.Select(slot);
  return true;
}

std::vector<std::string> Workplace::ClientListLines() const {
  const ClientTable& table = session_.clients.Table();
  std::vector<std::string> lines;
  // Slots are numbered from 1 and stop at the capacity even if the stored count is larger. The
  // fixed-width name is converted whole, padding included, so slot 3 reads "3-" followed by the
  // full field.
  const int count = std::min<int>(table.ClientCount, ClientsCapacity);
  for (int slot = 1; slot <= count; ++slot) {
    const ClientRecord& record = table.Clients[static_cast<std::size_t>(slot)];
    lines.push_back(std::to_string(slot) + '-' +
                    Cp1252ToUtf8(std::string_view(record.Name, sizeof record.Name)));
  }
  return lines;
}

int Workplace::RoomLeft() const {
  // Never below zero, even when more clients are stored than the capacity.
  return std::max(0, ClientsCapacity - session_.clients.ClientCount());
}

DataDiskFacts Workplace::DataDisk() const {
  return {session_.install.AppFolder, session_.install.DataFileName.parent_path(),
          session_.clients.ClientCount(), ClientsCapacity};
}

DiskSwitch Workplace::SwitchDataDisk(const std::filesystem::path& folder) {
  DiskSwitch outcome;
  try {
    // Qualified so that the free function is called, not this member. A false from it leaves
    // result at NotSwitched, with whatever it wrote to whyNot.
    if (vlt::SwitchDataDisk(session_, folder, &outcome.whyNot, &outcome.damage))
      outcome.result = DiskSwitch::Result::Switched;
  } catch (const ClientFileError& e) {
    outcome.whyNot = e.what();
  }
  return outcome;
}

DiskSwitch Workplace::SwitchToNewDataDisk(const CivilDate& today) {
  const std::filesystem::path parent =
      session_.install.DataFileName.parent_path().lexically_normal().parent_path();
  std::filesystem::path made;
  try {
    made = MakeNewDataDisk(parent, today);
  } catch (const std::system_error& e) {
    DiskSwitch notMade;
    notMade.result = DiskSwitch::Result::NotMade;
    notMade.whyNot = e.what();
    return notMade;
  }
  DiskSwitch outcome = SwitchDataDisk(made);
  // Nothing half done: the new disk holds nothing yet, and nothing names it.
  if (!outcome.switched()) RemoveUnusedDataDisk(made);
  return outcome;
}

void Workplace::SwitchInstallation(const std::filesystem::path& appFolder,
                                   ClientFileDamage* damage) {
  // The assignment happens only after OpenInstallation returns, so a throw leaves session_ as it
  // was.
  session_ = OpenInstallation(appFolder, damage);
}

}  // namespace vlt
