#pragma once
// Private-profile (INI) reading and writing with the semantics of the classic Windows calls:
// sections and keys match without regard to case, a missing file, section or key yields the
// caller's default, and writing one key leaves every other line of the file as it was.
#include <filesystem>
#include <string>
#include <string_view>

namespace vlt {

// Reads [section] key from the file. The value loses surrounding blanks and one pair of
// matching surrounding quotes, and is cut to bufferSize - 1 characters, as a fixed read buffer
// of that size would hold it. A missing file, section or key gives `defaultValue` (cut alike).
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize);

// Writes [section] key=value. An existing key's line is replaced in place; a new key goes at
// the end of its section; a new section at the end of the file. Every other line, comment and
// line ending stays as it was. The file is replaced atomically. Returns false when the file
// could not be written (callers that follow the classic calls ignore it).
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace vlt
