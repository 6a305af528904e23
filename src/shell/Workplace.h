#pragma once
// The running program's data and the main menu's decisions on it: the installation in use, its
// client table, the data disk and the Options settings. Start-up makes the one Workplace; the
// main menu asks it by name and shows what it answers. Every change here is all or nothing: when
// one fails, the data in use stays as it was.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clients/ClientFileCheck.h"
#include "shell/Clock.h"
#include "shell/Session.h"

namespace vlt {

// What the data-disk caption speaks of.
struct DataDiskFacts {
  std::filesystem::path appFolder;  // the installation's folder, which short names are taken from
  std::filesystem::path folder;     // the data disk in use
  int clients = 0;
  int capacity = 0;
};

// How a data disk switch ended. `damage` is what was wrong with the new client file's bytes.
struct DiskSwitch {
  enum class Result { Switched, NotMade, NotSwitched };
  Result result = Result::NotSwitched;
  std::string whyNot;  // for NotMade and NotSwitched
  ClientFileDamage damage;
  bool switched() const { return result == Result::Switched; }
};

class Workplace {
 public:
  Workplace() = default;

  // The running program's session, for the windows' flows that work on it.
  Session& Current() { return session_; }
  const Session& Current() const { return session_; }
  const Installation& Install() const { return session_.install; }

  // Start-up's first steps in `appFolder`: the SystemDB line is written to VLT.ini and the
  // settings are read. A path of the wrong kind is returned, not thrown, and nothing is written
  // then: start-up reports it with the client file.
  std::optional<ClientFileError> BeginStartup(const std::filesystem::path& appFolder);
  // Start-up's client-file step: the settings are read again (a corrected FilePath is taken),
  // then the client file is loaded. A data folder that is there without a client file gets one
  // only when `newDataDiskAllowed(folder)` says yes; false when it said no. Throws
  // ClientFileError when the file cannot be loaded; the settings read stay, so that the error
  // can speak of them, and the client table stays. What is wrong with the file's bytes goes to
  // `damage` when given.
  bool OpenClientFile(const std::filesystem::path& appFolder,
                      const std::function<bool(const std::filesystem::path&)>& newDataDiskAllowed,
                      ClientFileDamage* damage = nullptr);
  // Num Lock and Print to DOS as VLT.ini holds them now.
  void ReadOptions();

  // Num Lock Always On and Print to DOS port: the setting holds until the program ends either
  // way; false with the reason in `whyNot` when VLT.ini could not be written.
  bool SetNumLock(bool on, std::string* whyNot = nullptr);
  bool SetPrintDOS(bool on, std::string* whyNot = nullptr);

  // Makes the stored client in `slot` current; false (and nothing changes) for any other slot.
  bool SelectClient(int slot);
  // The client list's lines, "slot-name" in UTF-8, in slot order.
  std::vector<std::string> ClientListLines() const;
  int ClientCount() const { return session_.clients.ClientCount(); }
  // How many more clients the data disk in use takes.
  int RoomLeft() const;
  DataDiskFacts DataDisk() const;

  // Works on the data disk in `folder` from now on (its client file and FilePath in VLT.ini),
  // or keeps the one in use and says why not.
  DiskSwitch SwitchDataDisk(const std::filesystem::path& folder);
  // A new, empty data disk beside the one in use, named by `today`, switched to at once. A disk
  // that was made but could not be taken is removed again.
  DiskSwitch SwitchToNewDataDisk(const CivilDate& today);
  // Works on the installation in `appFolder` from now on: its settings and its client file.
  // Throws ClientFileError when the client file cannot be loaded; the installation in use stays.
  void SwitchInstallation(const std::filesystem::path& appFolder,
                          ClientFileDamage* damage = nullptr);

 private:
  Session session_;
};

}  // namespace vlt
