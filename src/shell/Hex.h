#pragma once
// Bytes written as lower-case hexadecimal text, two digits a byte, and read back.
#include <optional>
#include <string>
#include <string_view>

namespace vlt {

std::string HexText(std::string_view bytes);
// The bytes of `text`; nothing when it is not an even number of lower-case hexadecimal digits.
std::optional<std::string> BytesOfHex(std::string_view text);

}  // namespace vlt
