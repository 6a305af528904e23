/*
 * Flags a setting as written for the old platform when it holds a backslash or starts with an
 * ASCII letter followed by a colon, as "c:data" does.
 */
#include "shell/OldPlatformPath.h"

namespace vlt {

bool IsOldPlatformPath(std::string_view setting) {
  if (setting.find('\\') != std::string_view::npos) return true;
  const bool letter = !setting.empty() && ((setting[0] >= 'a' && setting[0] <= 'z') ||
                                           (setting[0] >= 'A' && setting[0] <= 'Z'));
  return letter && setting.size() >= 2 && setting[1] == ':';
}

}  // namespace vlt
