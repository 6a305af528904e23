#pragma once
// The client data file (DATA201.VLT) and the in-memory client table.
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "clients/ClientRecord.h"

namespace vlt {

inline constexpr int ClientsCapacity = 51;

struct ClientTable {
  // Unused slots hold spaces, like a cleared record.
  ClientTable() { Clients.fill(BlankRecord()); }
  std::array<ClientRecord, ClientsCapacity + 1> Clients;  // slot 0 is never a client
  std::int16_t ClientCount = 0;
  std::int16_t CurrentClient = 0;
  // Set by LoadClients: from then on a save first makes sure the file is still the one loaded.
  bool LoadedFromFile = false;
};

// A failure of the client data file. `kind` tells the start-up error handler which box to show.
class ClientFileError : public std::runtime_error {
 public:
  enum class Kind {
    NotFound,        // the folder or file cannot be reached: "Data disk not found!"
    WriteProtected,  // permission denied: "Data disk write protected!"
    TooManyRecords,  // more records than the table holds
    DiskRemoved,     // the loaded file is gone or another file stands in its place
    WrongKind,       // a folder where the file belongs, or a file where a folder belongs
    Other,
  };
  ClientFileError(Kind failure, int number, const std::string& what,
                  std::filesystem::path failedFile = {})
      : std::runtime_error(what), kind(failure), errorNumber(number), file(std::move(failedFile)) {}
  Kind kind;
  int errorNumber;             // the classic run-time error number the message boxes print
  std::filesystem::path file;  // the path that failed, for boxes that name it
};

// The new file of an all-or-nothing save, beside the client file; 8.3, so FAT without long
// names cannot cut it to the data file's own name.
inline constexpr const char* kSaveTempName = "DATA201.NEW";

// Number of records in a file of `bytes` length: the quotient rounded to nearest, halves to even.
std::int64_t RecordCountForLength(std::int64_t bytes);

enum class ClientFileAccess {
  ReadWrite,  // the program's own load: a missing file is created empty
  ReadOnly,   // only reading: the file must exist, and nothing is opened for writing
};

struct ClientFileDamage;

// Reads the whole file into the table (creating an empty file when none exists), sets
// ClientCount, and CurrentClient to 1 (or 0 for an empty file). A trailing partial record reads
// as its bytes padded with spaces. What is wrong with the bytes read goes to `damage` when given
// (ClientFileCheck.h). Throws ClientFileError; on a throw the table is unchanged.
void LoadClients(ClientTable& table, const std::filesystem::path& dataFileName,
                 ClientFileAccess access = ClientFileAccess::ReadWrite,
                 ClientFileDamage* damage = nullptr);

// Writes slot CurrentClient as record CurrentClient, all or nothing, and makes sure it is on
// disk before it returns: the file with the record replaced goes to a new file beside it, which
// is renamed over it. A file with other hard links, or one whose owner a new file could not
// keep, or in a folder where no file can be made, gets the record written in place instead (and
// put back on a failed write). Refuses, with the file untouched, when a loaded table's file is
// gone or is no longer the same file (its records differ from the table's), and when the record
// would leave a gap of empty records. Bytes after the last whole record are first copied to a new
// file beside it (kStrayBytesName), unless one there holds them already; when they cannot be,
// nothing is saved. Throws ClientFileError, and std::out_of_range for a slot
// outside 1..51.
void SaveCurrentClient(const ClientTable& table, const std::filesystem::path& dataFileName);

// Stores `responses` in slot CurrentClient and saves the record. When the save fails the slot
// is put back as it was, so the table keeps matching the file, and the error is rethrown.
void SaveCurrentResponses(ClientTable& table, const std::filesystem::path& dataFileName,
                          std::string_view responses);

}  // namespace vlt
