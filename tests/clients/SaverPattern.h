#pragma once
// The records the kill and pulled-disk tests save over and over: every byte of a record follows
// from its slot and a generation number, so a record made of two writes shows at once.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "clients/ClientRecord.h"

namespace vlt::test {

inline char PatternDigit(int slot, std::uint32_t generation, int i) {
  std::uint32_t h = generation * 2654435761u ^ static_cast<std::uint32_t>(slot * 40503 + i * 977);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<char>('0' + h % 5);
}

inline ClientRecord PatternRecord(int slot, std::uint32_t generation) {
  char name[32];
  std::snprintf(name, sizeof name, "slot %02d gen %010u", slot, generation);
  ClientRecord r =
      NewClientRecord(name, std::to_string(generation % 100), '1', '2', '3', "03/14/2026");
  for (int i = 0; i < kItemCount; ++i) r.Responses[i] = PatternDigit(slot, generation, i);
  r.EditCount[0] = static_cast<char>('0' + generation % 4);
  return r;
}

// The generation of a whole pattern record for `slot`, or nothing for any other bytes.
inline std::optional<std::uint32_t> PatternGeneration(const std::string& bytes, int slot) {
  unsigned s = 0, generation = 0;
  if (bytes.size() != kRecordSize ||
      std::sscanf(bytes.c_str(), "slot %2u gen %10u", &s, &generation) != 2 ||
      static_cast<int>(s) != slot)
    return std::nullopt;
  const ClientRecord expected = PatternRecord(slot, generation);
  if (bytes != std::string(reinterpret_cast<const char*>(&expected), kRecordSize))
    return std::nullopt;
  return generation;
}

}  // namespace vlt::test
