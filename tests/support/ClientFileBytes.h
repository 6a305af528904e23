#pragma once
// Client records as the bytes of a client data file, for tests that make or inspect one.
#include <filesystem>
#include <string>
#include <vector>

#include "clients/ClientRecord.h"
#include "support/FileBytes.h"

namespace vlt::test {

inline std::string RecordBytes(const ClientRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline std::string RecordBytes(const std::vector<ClientRecord>& records) {
  std::string bytes;
  for (const auto& r : records) bytes += RecordBytes(r);
  return bytes;
}

// Writes `records` as the whole client data file, in this order.
inline void WriteClientFile(const std::filesystem::path& file,
                            const std::vector<ClientRecord>& records) {
  WriteFileBytes(file, RecordBytes(records));
}

// An answer sheet using every digit each section allows: items 1-102 cycle through 0-2, the rest
// through 0-4.
inline std::string EveryDigitAnswerSheet() {
  std::string s;
  for (int i = 1; i <= 153; ++i) s += static_cast<char>('0' + (i <= 102 ? i % 3 : i % 5));
  return s;
}

}  // namespace vlt::test
