#pragma once
// Which box the start-up error handler shows for a failure while the program comes up.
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

}  // namespace vlt
