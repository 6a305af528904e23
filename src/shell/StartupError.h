#pragma once
// Which box the start-up error handler shows for a failure while the program comes up.
#include <filesystem>
#include <optional>
#include <string>

#include "clients/ClientFile.h"

namespace vlt {

enum class StartupErrorBox {
  DataDiskNotFound,  // "Data disk not found!": OK repeats the step, Cancel ends
  WriteProtected,    // "Data disk write protected!": OK repeats the step, Cancel ends
  Generic,           // "Error <n>:<description>": the program ends
};

// By the classic run-time error number alone.
StartupErrorBox ClassifyStartupError(int errorNumber);
// A client-file failure: an unreachable folder or file is always the missing-disk case and a
// refused write the write-protected case, whatever number the failure carries.
StartupErrorBox ClassifyStartupError(const ClientFileError& error);

// A path of the installation in `appFolder` of the wrong kind, as the start-up error handler
// reports it (naming the path): the application folder missing or a file, VLT.ini a folder or
// no settings file at all (binary bytes, or text without a single section). Nothing when all
// is well; a missing VLT.ini is well (every setting takes its default). Look before start-up
// writes to VLT.ini, which would add a section to any file.
std::optional<ClientFileError> InstallationPathProblem(const std::filesystem::path& appFolder);

// What the missing-disk box says, below "Data disk not found!", when FilePath (`filePath`, as
// VLT.ini `ini` holds it) is written the old platform's way: the setting, the client file the
// program looked for (`lookedFor`), and the ways to fix it.
std::string OldPlatformFilePathText(const std::string& filePath,
                                    const std::filesystem::path& lookedFor,
                                    const std::filesystem::path& ini);
// The plain box for a SndPath written the old platform's way: the setting, the folder the
// recordings were looked for in, that the program goes on without them, and the ways to fix it.
std::string OldPlatformSndPathText(const std::string& sndPath,
                                   const std::filesystem::path& lookedIn,
                                   const std::filesystem::path& ini);
// What the box says when the data folder `folder` is there but holds no client file, asking
// whether to start a new data disk in it.
std::string NoClientFileText(const std::filesystem::path& folder);

}  // namespace vlt
