/*
 * Hashes, stores and checks the supervisor's one-letter secret code with OpenSSL's
 * PBKDF2-HMAC-SHA256. HashSecretCode draws a random salt and writes a '$'-separated text of the
 * algorithm name, the iteration count, the salt and the hash. Parse reads that text back, and
 * SecretCodeMatches derives again from the stored salt and count and compares the result.
 * ReadSecretCodeHash and StoreSecretCode move that text through [Settings] SecretCode in the
 * settings file, and entries are upper-cased so either case of the letter matches.
 */
#include "shell/SecretCode.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "shell/Hex.h"
#include "shell/IniFile.h"

namespace vlt {
namespace {

// The count is written into each stored text, so Parse accepts any count from 1 to 10,000,000 and
// older hashes still verify.
constexpr int kIterations = 100000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

// True only when OpenSSL reports success (1); the kHashBytes derived bytes then fill `out`.
bool Derive(const std::string& code, const std::vector<unsigned char>& salt, int iterations,
            unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, EVP_sha256(),
                           static_cast<int>(kHashBytes), out) == 1;
}

struct Parsed {
  int iterations = 0;
  std::vector<unsigned char> salt, hash;
};

// Splitting on '$' must give exactly four parts. For example, "pbkdf2-sha256$100000$<salt>$<hash>"
// passes, but a fifth '$'-field or another algorithm name is rejected.
std::optional<Parsed> Parse(const std::string& stored) {
  std::vector<std::string> parts;
  std::stringstream ss(stored);
  std::string part;
  while (std::getline(ss, part, '$')) parts.push_back(part);
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return std::nullopt;
  Parsed p;
  try {
    std::size_t used = 0;
    // `used` must cover the whole field, so "100000x" (6 of 7 characters used) is rejected, as is
    // anything stoi throws on.
    p.iterations = std::stoi(parts[1], &used);
    if (used != parts[1].size() || p.iterations < 1 || p.iterations > 10000000) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  const auto salt = BytesOfHex(parts[2]);
  const auto hash = BytesOfHex(parts[3]);
  // The salt may have any non-zero length, but the hash must be exactly kHashBytes long, because
  // the comparison reads that many bytes.
  if (!salt || salt->empty() || !hash || hash->size() != kHashBytes) return std::nullopt;
  p.salt.assign(salt->begin(), salt->end());
  p.hash.assign(hash->begin(), hash->end());
  return p;
}

}  // namespace

std::string HashSecretCode(const std::string& code) {
  std::vector<unsigned char> salt(kSaltBytes);
  // An empty string signals failure, from the random source here or from derivation below;
  // StoreSecretCode checks for it.
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return {};
  unsigned char hash[kHashBytes];
  if (!Derive(code, salt, kIterations, hash)) return {};
  const auto text = [](const unsigned char* data, std::size_t n) {
    return HexText(std::string_view(reinterpret_cast<const char*>(data), n));
  };
  return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + text(salt.data(), salt.size()) +
         "$" + text(hash, kHashBytes);
}

bool IsSecretCodeHash(const std::string& stored) { return Parse(stored).has_value(); }

bool SecretCodeMatches(const std::string& stored, const std::string& code) {
  const auto p = Parse(stored);
  if (!p) return false;
  unsigned char hash[kHashBytes];
  if (!Derive(code, p->salt, p->iterations, hash)) return false;
  // CRYPTO_memcmp takes the same time however many leading bytes agree.
  return CRYPTO_memcmp(hash, p->hash.data(), kHashBytes) == 0;
}

std::optional<std::string> ReadSecretCodeHash(const std::filesystem::path& ini) {
  auto v = ReadProfileString(ini, "Settings", "SecretCode", "", 512);
  // A missing key reads as "", which does not parse, so it gives nothing, like any malformed
  // value.
  if (!IsSecretCodeHash(v)) return std::nullopt;
  return v;
}

bool StoreSecretCode(const std::filesystem::path& ini, const std::string& letter,
                     std::string* whyNot) {
  // Only a single byte that isalpha accepts gets through; on this path, and when hashing fails,
  // `whyNot` is left untouched.
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return false;
  // Upper-casing here pairs with SecretCodeEntryMatches: "v" is stored as the hash of "V", and "v"
  // typed later matches.
  const std::string code(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
  const auto hash = HashSecretCode(code);
  if (hash.empty()) return false;
  return WriteProfileString(ini, "Settings", "SecretCode", hash, whyNot);
}

bool SecretCodeEntryMatches(const std::string& stored, const std::string& entry) {
  std::string upper;
  // Every byte is upper-cased before the length check, so an empty entry or "VV" returns false at
  // once.
  for (unsigned char c : entry) upper += static_cast<char>(std::toupper(c));
  // Only one-letter entries can be the code; nothing longer is even hashed.
  if (upper.size() != 1) return false;
  return SecretCodeMatches(stored, upper);
}

}  // namespace vlt
