/*
 * Holds a test's progress record and writes it to the data file on each Keep. A failed write is
 * put to the Refused callback, which may ask for a retry. Once the callback declines, or there is
 * none, later failures return false without asking until a write succeeds.
 */
#include "testing/ProgressKeeper.h"

#include "shell/Clock.h"

namespace vlt {

ProgressKeeper::ProgressKeeper(std::filesystem::path dataFileName, TestProgress progress,
                               std::function<std::string()> now)
    : dataFileName_(std::move(dataFileName)), progress_(std::move(progress)), now_(std::move(now)) {
  if (!now_) now_ = [] { return FormatRecordTime(SystemNow()); };
}

void ProgressKeeper::SetAnswers(std::string_view responses, int cursorItem) {
  SetField(progress_.record.Responses, responses);
  progress_.cursorItem = cursorItem;
}

bool ProgressKeeper::Keep(const Refused& refused) {
  // The time is stamped once, so every retry writes the same record.
  progress_.updated = now_();
  for (;;) {
    try {
      WriteProgressFile(dataFileName_, progress_);
      kept_ = true;
      refusalAnswered_ = false;
      return true;
    } catch (const ProgressFileError& e) {
      kept_ = false;
      // A decline already given silences this failure. The flag is cleared only by a successful
      // write.
      if (refusalAnswered_) return false;
      if (!refused || !refused(e.what())) {
        refusalAnswered_ = true;
        return false;
      }
    }
  }
}

void ProgressKeeper::Remove() {
  try {
    RemoveProgressFile(dataFileName_);
  } catch (const ProgressFileError&) {
  }
}

}  // namespace vlt
