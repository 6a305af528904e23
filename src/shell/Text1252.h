#pragma once
// Windows-1252 text, as the client file, the installation's text files and REPORT.PRN hold it,
// converted to and from the UTF-8 the rest of the system speaks.
#include <optional>
#include <string>
#include <string_view>

namespace vlt {

std::string Cp1252ToUtf8(std::string_view bytes);

// The Windows-1252 bytes of a UTF-8 text, or nothing when a character has no Windows-1252 form
// (or the text is not valid UTF-8).
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Appends one code point in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// The Unicode code point of one Windows-1252 byte; 0xFFFD for the five unassigned bytes.
char32_t Cp1252CodePoint(unsigned char byte);

}  // namespace vlt
