#pragma once
// A whole file as bytes, read or written in one go. Reading a file that cannot be opened gives
// an empty string; tests compare the result, so a missing file shows up in their own checks.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace vlt::test {

inline std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the file's contents with `bytes`, exactly: no line-end translation.
inline void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vlt::test
