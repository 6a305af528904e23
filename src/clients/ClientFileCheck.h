#pragma once
// What is wrong with a client data file that came from elsewhere: bytes after the last whole
// record, and records holding bytes the program never writes into one (control characters, NUL).
// Old data disks come damaged; what is found is said, and nothing of it is dropped unsaid.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vlt {

struct DamagedRecord {
  int number = 0;                   // the record's number in the file, from 1
  std::vector<std::string> fields;  // the names of the fields that hold the bytes, in file order
};

struct ClientFileDamage {
  std::int64_t fileSize = 0;
  std::size_t strayBytes = 0;   // bytes after the last whole record
  bool strayIsARecord = false;  // the stray bytes are read as a last, partial record
  std::vector<DamagedRecord> records;
  bool Any() const { return strayBytes != 0 || !records.empty(); }
};

// The file's bytes as LoadClients reads them: records counted by the rounded quotient, a partial
// last record checked as far as it goes.
ClientFileDamage CheckClientFileBytes(std::string_view bytes);

// The plain sentences that tell the supervisor of `damage` in `file`; "" when there is none.
std::string DescribeClientFileDamage(const ClientFileDamage& damage,
                                     const std::filesystem::path& file);

// Where the stray bytes of the client file are kept before a save rewrites it: beside it, short
// enough for FAT without long names. The first free one of DATA201.BAD, DATA201.B01 .. B99.
inline constexpr const char* kStrayBytesName = "DATA201.BAD";
std::string StrayBytesName(int attempt);  // 0 -> DATA201.BAD, n -> DATA201.Bnn

}  // namespace vlt
