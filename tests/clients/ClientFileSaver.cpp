// A child for the kill and pulled-disk tests: loads a client file of pattern records and saves
// them again, slot after slot, each with a new generation, until it is killed or a save fails.
// Usage: client_file_saver FILE. Prints "ready" once the first save is done. On a refused save
// it prints the error and exits with 3 (the disk seems removed) or 4 (any other failure).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "clients/ClientFile.h"
#include "clients/SaverPattern.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  vlt::ClientTable table;
  std::uint32_t generation = 0;
  try {
    vlt::LoadClients(table, argv[1]);
    for (int n = 1; n <= table.ClientCount; ++n) {
      const std::string bytes(reinterpret_cast<const char*>(&table.Clients[n]), vlt::kRecordSize);
      generation = std::max(generation, vlt::test::PatternGeneration(bytes, n).value_or(0));
    }
    if (table.ClientCount == 0) return 2;
    // Every other save is of a record that crosses a page boundary, where an in-place write
    // can be cut in two; the others go round all records.
    std::vector<int> crossing;
    for (int n = 1; n <= table.ClientCount; ++n)
      if ((n - 1) * vlt::kRecordSize / 4096 != (n * vlt::kRecordSize - 1) / 4096)
        crossing.push_back(n);
    for (long saves = 0;; ++saves) {
      const int slot = saves % 2 == 1 && !crossing.empty()
                           ? crossing[static_cast<std::size_t>(saves / 2) % crossing.size()]
                           : static_cast<int>(saves / 2 % table.ClientCount) + 1;
      table.Clients[slot] = vlt::test::PatternRecord(slot, ++generation);
      table.CurrentClient = static_cast<std::int16_t>(slot);
      vlt::SaveCurrentClient(table, argv[1]);
      if (saves == 0) {
        const char ready[] = "ready\n";
        if (::write(STDOUT_FILENO, ready, sizeof ready - 1) < 0) return 2;
      }
    }
  } catch (const vlt::ClientFileError& e) {
    std::printf("%s\n", e.what());
    std::fflush(stdout);
    return e.kind == vlt::ClientFileError::Kind::DiskRemoved ? 3 : 4;
  }
}
