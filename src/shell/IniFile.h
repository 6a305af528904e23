#pragma once
// Private-profile (INI) reading and writing with the semantics of the classic Windows calls, so
// that a settings file edited by hand reads and writes the same here as there:
// - lines end in CR LF, LF or CR alone;
// - a line whose first non-blank character is "[" names a section, up to the first "]" or the
//   line end; anything after the "]" is ignored;
// - only the first block of a repeated section counts, and in it the first line of a key;
// - a line whose first non-blank character is ";" is a comment; a line without "=" is no key;
// - sections and keys match without regard to case; names and values lose surrounding blanks;
// - a missing file, section or key yields the caller's default.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vlt {

// Reads [section] key from the file. The value loses one pair of matching surrounding quotes
// and is cut to bufferSize - 1 characters, as a fixed read buffer of that size would hold it.
// A missing file, section or key gives `defaultValue` without its trailing blanks (cut alike).
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize);

// Writes [section] key=value. An existing key's line becomes key=value with the key's name as
// the file writes it and the line's own line end; a new key goes right after the last key of
// its section (before any comments and blank lines that follow it); a new section goes at the
// end of the file. Every other line stays as it was. A file the call creates gets CR LF line
// ends; lines added to an existing file take the file's first line end. The file is replaced
// atomically. Returns false when the file could not be written, or when a name or the value
// holds a line end (it could not be read back), and then puts the reason, naming the file, in
// `whyNot` when given.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value,
                        std::string* whyNot = nullptr);

// The two calls on a file's bytes rather than the file (`content` empty for a missing file).
std::string ProfileStringFromText(std::string_view content, std::string_view section,
                                  std::string_view key, std::string_view defaultValue,
                                  std::size_t bufferSize);
// The file's new bytes; nothing when a name or the value holds a line end.
std::optional<std::string> ProfileTextWithString(std::string_view content, std::string_view section,
                                                 std::string_view key, std::string_view value);

}  // namespace vlt
