/*
 * Runs a save until it succeeds or the person declines to try again, passing each thrown
 * std::exception's message to the question asked.
 */
#include "shell/Screens.h"

#include <exception>

namespace vlt {

bool SaveWithRetry(const std::function<void()>& write,
                   const std::function<bool(const std::string& reason)>& retry) {
  for (;;) {
    try {
      write();
      return true;
    } catch (const std::exception& e) {
      // Only std::exception is caught here; anything else thrown by write leaves the loop.
      if (!retry(e.what())) return false;
    }
  }
}

bool SaveWithRetry(Screens& screens, SaveKind kind, const std::function<void()>& write) {
  return SaveWithRetry(write,
                       [&](const std::string& reason) { return screens.RetrySave(kind, reason); });
}

}  // namespace vlt
