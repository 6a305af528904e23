#pragma once
// Blanks off the ends of a text. Each caller names its own blanks: record fields and settings
// are padded with spaces only, while typed and imported texts may also carry tabs.
#include <string_view>

namespace vlt {

inline constexpr std::string_view kSpaces = " ";
inline constexpr std::string_view kSpacesAndTabs = " \t";

// `text` without leading and trailing `blanks`; empty when it is all blanks.
constexpr std::string_view Trimmed(std::string_view text, std::string_view blanks = kSpaces) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// `text` without trailing `blanks`.
constexpr std::string_view TrimmedRight(std::string_view text, std::string_view blanks = kSpaces) {
  const auto last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace vlt
