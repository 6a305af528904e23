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
};

// A failure of the client data file. `kind` tells the start-up error handler which box to show.
class ClientFileError : public std::runtime_error {
 public:
  enum class Kind {
    NotFound,        // the folder or file cannot be reached: "Data disk not found!"
    WriteProtected,  // permission denied: "Data disk write protected!"
    TooManyRecords,  // more records than the table holds
    Other,
  };
  ClientFileError(Kind kind, int errorNumber, const std::string& what)
      : std::runtime_error(what), kind(kind), errorNumber(errorNumber) {}
  Kind kind;
  int errorNumber;  // the classic run-time error number the message boxes print
};

// Number of records in a file of `bytes` length: the quotient rounded to nearest, halves to even.
std::int64_t RecordCountForLength(std::int64_t bytes);

// Reads the whole file into the table (creating an empty file when none exists), sets
// ClientCount, and CurrentClient to 1 (or 0 for an empty file). A trailing partial record reads
// as its bytes padded with spaces. Throws ClientFileError; on a throw the table is unchanged.
void LoadClients(ClientTable& table, const std::filesystem::path& dataFileName);

// Writes slot CurrentClient as record CurrentClient and makes sure it is on disk before it
// returns. Throws ClientFileError, and std::out_of_range for a slot outside 1..51.
void SaveCurrentClient(const ClientTable& table, const std::filesystem::path& dataFileName);

// Stores `responses` in slot CurrentClient and saves the record. When the save fails the slot
// is put back as it was, so the table keeps matching the file, and the error is rethrown.
void SaveCurrentResponses(ClientTable& table, const std::filesystem::path& dataFileName,
                          std::string_view responses);

// The labels are constant tables (ClientRecord.h); kept for the start-up order's sake.
inline void FillDemographicLabels() {}

}  // namespace vlt
