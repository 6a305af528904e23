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

// The three clients the store and flow tests start from, each with no answers.
inline std::vector<ClientRecord> ThreeStoredClients() {
  return {
      NewClientRecord("Al First", "30", '1', '1', '1', "01/02/2026"),
      NewClientRecord("Bea Second", "41", '2', '3', '4', "02/03/2026"),
      NewClientRecord("Cy Third", "52", '1', '2', '3', "03/04/2026"),
  };
}

// The same three, each with a whole sheet of its own digit, so that a test sees whose answers
// moved: all 1 for client 1, all 2 for client 2, all 3 for client 3.
inline std::vector<ClientRecord> ThreeStoredClientsWithAnswers() {
  std::vector<ClientRecord> stored = ThreeStoredClients();
  for (std::size_t n = 0; n < stored.size(); ++n)
    SetField(stored[n].Responses, std::string(153, static_cast<char>('1' + n)));
  return stored;
}

}  // namespace vlt::test
