/*
 * Runs a second entry of the answers in two passes. Each accepted key writes its digit into
 * entryAnswers_ for the item at position_ in questionList_, then advances. When the first pass
 * ends, the whole entry is compared with the trimmed stored string. The differing item numbers
 * then become questionList_ for a correction pass, and the end of that pass completes the
 * verification.
 */
#include "clients/Verification.h"

#include "clients/ClientRecord.h"
#include "shell/Trim.h"
#include "testing/TestLayout.h"

namespace vlt {

Verification::Verification(std::string_view storedResponses) : entryAnswers_(kItemCount, '0') {
  storedAnswers_ = Trimmed(storedResponses);
  questionList_.reserve(kItemCount);
  for (int i = 1; i <= kItemCount; ++i) questionList_.push_back(i);
}

bool Verification::AcceptsKey(int item, char ch) {
  // Items numbered up to SectionEnds[1] take 0 to 2, and every later item takes 0 to 4. For
  // example, item SectionEnds[1] refuses '3', but the item after it accepts '3'.
  const char highest = item <= SectionEnds[1] ? '2' : '4';
  return ch >= '0' && ch <= highest;
}

int Verification::CurrentItem() const {
  return position_ >= 1 && position_ <= PassLength() ? questionList_[position_ - 1] : 0;
}

int Verification::PreviousItem() const {
  // This returns 0 at position 1, and also once position_ has run more than one past the end of
  // the pass.
  return position_ > 1 && position_ - 1 <= PassLength() ? questionList_[position_ - 2] : 0;
}

Verification::Result Verification::Backspace() {
  // At position 1 there is nothing earlier in the pass to go back to, so the key is refused.
  if (position_ <= 1) return Result::Beep;
  --position_;
  // The box shows what is held for the item before the one returned to.
  const int before = PreviousItem();
  previousValue_ = before ? std::string(1, entryAnswers_[before - 1]) : std::string();
  return Result::Shown;
}

Verification::Result Verification::Key(char ch) {
  const int item = CurrentItem();
  // Item 0 means position_ has passed the end of the list, so every key after Complete beeps.
  if (item == 0 || !AcceptsKey(item, ch)) return Result::Beep;
  entryAnswers_[item - 1] = ch;
  previousValue_ = std::string(1, ch);
  ++position_;
  if (position_ <= PassLength()) return Result::Shown;

  // A correction pass ends without comparing again, so digits typed in it stand as the result.
  if (correctionPass_) return Result::Complete;

  std::vector<int> differing;
  for (int i = 1; i <= kItemCount; ++i) {
    // A stored string shorter than 153 characters differs wherever it has nothing.
    const bool same = static_cast<std::size_t>(i) <= storedAnswers_.size() &&
                      storedAnswers_[i - 1] == entryAnswers_[i - 1];
    if (!same) differing.push_back(i);
  }
  if (differing.empty()) return Result::NoCorrections;
  // The list is ascending because the loop adds items in item order. Going back to position 1
  // restarts the asking over only these items.
  questionList_ = std::move(differing);
  correctionPass_ = true;
  position_ = 1;
  previousValue_.clear();
  return Result::CorrectionNeeded;
}

}  // namespace vlt
