#include "shell/StartupError.h"

namespace vlt {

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

}  // namespace vlt
