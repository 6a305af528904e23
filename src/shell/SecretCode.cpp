#include "shell/SecretCode.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "shell/IniFile.h"

namespace vlt {
namespace {

constexpr int kIterations = 100000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string Hex(const unsigned char* data, std::size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

bool Unhex(const std::string& s, std::vector<unsigned char>& out) {
  if (s.size() % 2) return false;
  out.clear();
  for (std::size_t i = 0; i < s.size(); i += 2) {
    auto v = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    const int hi = v(s[i]), lo = v(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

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

std::optional<Parsed> Parse(const std::string& stored) {
  std::vector<std::string> parts;
  std::stringstream ss(stored);
  std::string part;
  while (std::getline(ss, part, '$')) parts.push_back(part);
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return std::nullopt;
  Parsed p;
  try {
    std::size_t used = 0;
    p.iterations = std::stoi(parts[1], &used);
    if (used != parts[1].size() || p.iterations < 1 || p.iterations > 10000000) return std::nullopt;
  } catch (...) {
    return std::nullopt;
  }
  if (!Unhex(parts[2], p.salt) || p.salt.empty() || !Unhex(parts[3], p.hash) ||
      p.hash.size() != kHashBytes)
    return std::nullopt;
  return p;
}

}  // namespace

std::string HashSecretCode(const std::string& code) {
  std::vector<unsigned char> salt(kSaltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) return {};
  unsigned char hash[kHashBytes];
  if (!Derive(code, salt, kIterations, hash)) return {};
  return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + Hex(salt.data(), salt.size()) +
         "$" + Hex(hash, kHashBytes);
}

bool IsSecretCodeHash(const std::string& stored) { return Parse(stored).has_value(); }

bool SecretCodeMatches(const std::string& stored, const std::string& code) {
  const auto p = Parse(stored);
  if (!p) return false;
  unsigned char hash[kHashBytes];
  if (!Derive(code, p->salt, p->iterations, hash)) return false;
  return CRYPTO_memcmp(hash, p->hash.data(), kHashBytes) == 0;
}

std::optional<std::string> ReadSecretCodeHash(const std::filesystem::path& ini) {
  auto v = ReadProfileString(ini, "Settings", "SecretCode", "", 512);
  if (!IsSecretCodeHash(v)) return std::nullopt;
  return v;
}

bool StoreSecretCode(const std::filesystem::path& ini, const std::string& letter,
                     std::string* whyNot) {
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return false;
  const std::string code(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
  const auto hash = HashSecretCode(code);
  if (hash.empty()) return false;
  return WriteProfileString(ini, "Settings", "SecretCode", hash, whyNot);
}

bool SecretCodeEntryMatches(const std::string& stored, const std::string& entry) {
  std::string upper;
  for (unsigned char c : entry) upper += static_cast<char>(std::toupper(c));
  // Only one-letter entries can be the code; nothing longer is even hashed.
  if (upper.size() != 1) return false;
  return SecretCodeMatches(stored, upper);
}

bool SecretCodeMustBeChosen(const std::filesystem::path& ini) {
  const auto stored = ReadSecretCodeHash(ini);
  return !stored || SecretCodeMatches(*stored, std::string(1, kSampleSecretCode));
}

std::optional<std::string> ChosenSecretCodeProblem(const std::string& entry) {
  if (entry.size() != 1 || !std::isalpha(static_cast<unsigned char>(entry[0])))
    return "The Secret Code is one letter, A to Z.  Please choose again.";
  if (std::toupper(static_cast<unsigned char>(entry[0])) == kSampleSecretCode)
    return std::string("The letter ") + kSampleSecretCode +
           " is the sample installation's code, which anyone can read in the manual.  Please "
           "choose another letter.";
  return std::nullopt;
}

}  // namespace vlt
