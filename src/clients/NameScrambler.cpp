/*
 * Scrambles client names using random bytes from Linux getrandom. ScrambleName replaces each
 * non-blank byte with a character of a fixed Windows-1252 alphabet, rejecting bytes that would
 * bias the draw. DeleteClientNames walks the records in order, scrambling, marking and saving each
 * one before the next.
 */
#include "clients/NameScrambler.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace vlt {
namespace {

// The alphabet holds 94 bytes from 21 to 7E, 27 from 80 to 9F and 94 from A1 to FF, which is 215
// characters.
std::string BuildAlphabet() {
  std::string a;
  for (int c = 0x21; c <= 0x7E; ++c) a.push_back(static_cast<char>(c));
  // 0x80..0x9F: the five unassigned codes have no character at all.
  for (int c = 0x80; c <= 0x9F; ++c)
    if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
      a.push_back(static_cast<char>(c));
  for (int c = 0xA1; c <= 0xFF; ++c)
    if (c != 0xAD) a.push_back(static_cast<char>(c));
  return a;
}

bool NameNotDeleted(const ClientRecord& record) { return record.NameDeleted[0] == '0'; }

}  // namespace

void SecureRandomBytes(unsigned char* out, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // getrandom may fill fewer bytes than asked, so the loop keeps going until `count` is reached;
    // EINTR is retried.
    const ssize_t n = ::getrandom(out + done, count - done, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    done += static_cast<std::size_t>(n);
  }
}

std::string_view ScrambleAlphabet() {
  static const std::string alphabet = BuildAlphabet();
  return alphabet;
}

std::string ScrambleName(std::string_view name, const RandomBytes& random) {
  const std::string_view alphabet = ScrambleAlphabet();
  // Bytes at or above the largest multiple of the alphabet's size are thrown away, so every
  // character is equally likely.
  const unsigned limit = 256u - 256u % static_cast<unsigned>(alphabet.size());
  std::string out(name);
  std::vector<unsigned char> pool;
  std::size_t next = 0;
  for (char& c : out) {
    if (c == ' ') continue;
    for (;;) {
      if (next == pool.size()) {
        // Rejected bytes use up the pool, so it is refilled, with eight spare bytes, whenever it
        // runs out.
        pool.assign(out.size() + 8, 0);
        random(pool.data(), pool.size());
        next = 0;
      }
      const unsigned b = pool[next++];
      if (b < limit) {
        c = alphabet[b % alphabet.size()];
        break;
      }
    }
  }
  return out;
}

int NamesNotDeleted(const ClientTable& table) {
  // The count is capped at the table's capacity, so a corrupt ClientCount cannot reach past the
  // array.
  const int count = std::min<int>(table.ClientCount, ClientsCapacity);
  int notDeleted = 0;
  for (int n = 1; n <= count; ++n)
    if (NameNotDeleted(table.Clients[n])) ++notDeleted;
  return notDeleted;
}

int DeleteClientNames(ClientTable& table, const SaveClient& save, const RandomBytes& random) {
  int scrambled = 0;
  const int count = std::min<int>(table.ClientCount, ClientsCapacity);
  try {
    for (int n = 1; n <= count; ++n) {
      table.CurrentClient = static_cast<std::int16_t>(n);
      ClientRecord& record = table.Clients[n];
      // Any mark other than '0', a blank included, leaves the record untouched and unwritten.
      if (!NameNotDeleted(record)) continue;
      const ClientRecord before = record;
      const std::string name = ScrambleName(FieldText(record.Name), random);
      SetField(record.Name, name);
      record.NameDeleted[0] = '1';
      try {
        save(table);
      } catch (...) {
        // The failed record gets its name and mark back before the rethrow; records saved earlier
        // stay scrambled.
        record = before;
        throw;
      }
      ++scrambled;
    }
  } catch (...) {
    table.CurrentClient = 1;
    throw;
  }
  table.CurrentClient = 1;
  return scrambled;
}

}  // namespace vlt
