#pragma once
// Verification of typed answers by a second entry, without the window: a first pass over all
// 153 items, then a correction pass over the items where the second entry differs from the
// stored answers, in ascending order.
#include <string>
#include <string_view>
#include <vector>

namespace vlt {

class Verification {
 public:
  enum class Result {
    Shown,             // the next (or previous) question is up
    Beep,              // the key is not taken; nothing changed
    NoCorrections,     // first pass over, the entries agree
    CorrectionNeeded,  // first pass over, the correction pass begins
    Complete,          // correction pass over: Responses() is the result
  };

  // `storedResponses` is the record's Responses field; blanks around it are ignored.
  explicit Verification(std::string_view storedResponses);

  // Whether the key is an answer for the item: "0"-"2" in the first section, "0"-"4" after.
  static bool AcceptsKey(int item, char ch);

  Result Key(char ch);
  Result Backspace();

  bool CorrectionPass() const { return correctionPass_; }
  int Position() const { return position_; }  // 1-based within the pass
  int PassLength() const { return static_cast<int>(questionList_.size()); }
  const std::vector<int>& QuestionList() const { return questionList_; }
  int CurrentItem() const;
  // The item asked just before, 0 at the first question of a pass.
  int PreviousItem() const;
  // What the "Previous Question" box shows: the digit just typed, or after Backspace the
  // value held for the item before the new position.
  const std::string& PreviousValue() const { return previousValue_; }
  // The second entry, 153 characters, "0" where nothing was typed yet.
  const std::string& EntryAnswers() const { return entryAnswers_; }
  const std::string& StoredAnswers() const { return storedAnswers_; }
  // What the record's Responses becomes when the correction pass completes.
  std::string Responses() const { return entryAnswers_; }

 private:
  std::vector<int> questionList_;
  int position_ = 1;
  std::string entryAnswers_;
  std::string storedAnswers_;
  std::string previousValue_;
  bool correctionPass_ = false;
};

}  // namespace vlt
