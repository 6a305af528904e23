#pragma once
// The supervisor's secret code: one letter, kept in VLT.ini ([Settings] SecretCode) only as a
// salted hash, never in the clear.
#include <filesystem>
#include <optional>
#include <string>

namespace vlt {

// The stored form of a code: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
std::string HashSecretCode(const std::string& code);
// Whether `stored` (as above) is the hash of `code`. False for a malformed `stored`.
bool SecretCodeMatches(const std::string& stored, const std::string& code);
// Whether `stored` has the form HashSecretCode writes.
bool IsSecretCodeHash(const std::string& stored);

// The stored hash of the installation, or nothing when the key is missing or unreadable.
std::optional<std::string> ReadSecretCodeHash(const std::filesystem::path& ini);
// Stores the hash of `letter` (one letter A-Z, either case; kept upper-case) in the settings
// file, keeping the rest of the file. False when the letter is not one letter or the file
// cannot be written (then with the reason, naming the file, in `whyNot` when given).
bool StoreSecretCode(const std::filesystem::path& ini, const std::string& letter,
                     std::string* whyNot = nullptr);

// The entry rule: the entry, upper-cased, must be exactly the one-letter code.
bool SecretCodeEntryMatches(const std::string& stored, const std::string& entry);

// The sample installation's code, which the README and the manual page print: fine for
// demonstration, known to everyone.
inline constexpr char kSampleSecretCode = 'V';

// Whether an installation must have its code chosen before it is used for clients: it has no
// code, or still the sample's.
bool SecretCodeMustBeChosen(const std::filesystem::path& ini);

// Why `entry` cannot become the code (a sentence for the supervisor), or nothing when it can:
// one letter, A to Z, in either case, other than the sample's.
std::optional<std::string> ChosenSecretCodeProblem(const std::string& entry);

}  // namespace vlt
