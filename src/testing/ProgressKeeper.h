#pragma once
// Keeps one test in progress on its data disk while it is answered: every answer is written
// and flushed before the test goes on, and the file goes once the client is committed or
// deliberately dropped. A refused write is asked about once (try again, or go on with the
// answers only in memory); after that the writes go on quietly until one succeeds again.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "testing/TestProgress.h"

namespace vlt {

class ProgressKeeper {
 public:
  // What decides about a refused write, given its reason: true tries again, false goes on.
  using Refused = std::function<bool(const std::string& why)>;

  // The progress of a test on the disk of `dataFileName`. `now` gives the time of each write.
  ProgressKeeper(std::filesystem::path dataFileName, TestProgress progress,
                 std::function<std::string()> now = {});

  const TestProgress& Progress() const { return progress_; }
  void SetLanguage(const std::string& language) { progress_.language = language; }

  // The answers so far (153 digits), and the item the grid's cursor is on (0: none).
  void SetAnswers(std::string_view responses, int cursorItem);
  // Writes the progress; returns whether it is on the disk now.
  bool Keep(const Refused& refused);
  // Whether every answer given so far is on the disk.
  bool Kept() const { return kept_; }

  // The client was committed, or deliberately dropped: nothing is left to resume. A file that
  // cannot be removed is harmless (a committed one is recognised as stored at the next start).
  void Remove();

 private:
  std::filesystem::path dataFileName_;
  TestProgress progress_;
  std::function<std::string()> now_;
  bool kept_ = false;
  bool refusalAnswered_ = false;  // a refusal was answered "go on"; none has been kept since
};

}  // namespace vlt
