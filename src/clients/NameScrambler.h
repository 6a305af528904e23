#pragma once
// Deleting client names: every readable name is overwritten, in the client table and in the
// client data file, by characters that carry nothing of it, keeping only where its blanks were.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "clients/ClientFile.h"

namespace vlt {

// Fills the buffer with bytes from a cryptographically secure source. Throws std::system_error
// when the source fails.
using RandomBytes = std::function<void(unsigned char* out, std::size_t count)>;
void SecureRandomBytes(unsigned char* out, std::size_t count);

// The Windows-1252 characters a scrambled name is made of: every printable one but the blank,
// the no-break space and the soft hyphen, so nothing new reads as, or hides, a blank.
std::string_view ScrambleAlphabet();

// The name with every blank kept in place and every other byte replaced by a character of
// ScrambleAlphabet() drawn uniformly from `random`. Same length; nothing of the name survives.
std::string ScrambleName(std::string_view name, const RandomBytes& random = SecureRandomBytes);

// Scrambles the Name of every record 1..ClientCount whose NameDeleted is exactly "0", marks it
// "1" and has `save` write it (with CurrentClient pointing at it) before the next is looked at.
// Records already marked are not touched nor written. CurrentClient is 1 afterwards, also when
// a write throws; the record whose write failed gets its name back in the table, the ones
// written before stay scrambled. Returns how many records were scrambled.
using SaveClient = std::function<void(const ClientTable&)>;
int DeleteClientNames(ClientTable& table, const SaveClient& save,
                      const RandomBytes& random = SecureRandomBytes);

// How many records 1..ClientCount DeleteClientNames would scramble now: those whose NameDeleted
// is exactly "0".
int NamesNotDeleted(const ClientTable& table);

}  // namespace vlt
