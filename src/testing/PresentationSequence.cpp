/*
 * Moves a test through its screens from a table of row IDs. GetNextQuestion loads the next row and
 * decides whether section instructions or the end come first, and the constructors, Choose and
 * GoBack all move through it. `row_` indexes `ids_` and `item_` holds that row's ID, except on the
 * first call, which takes item 1 without reading a row.
 */
#include "testing/PresentationSequence.h"

#include "clients/ClientRecord.h"
#include "testing/TestLayout.h"

namespace vlt {

PresentationSequence::PresentationSequence(std::vector<int> ids) : ids_(std::move(ids)) {
  // This call sets item 1 on the Item screen with row 0, and the assignments after it put the
  // general instructions in front of that item.
  GetNextQuestion();
  answers_.fill(0);
  goingBack_ = false;
  generalInstructions_ = true;
  screen_ = PresentationScreen::Instructions;
  section_ = 0;
}

PresentationSequence::PresentationSequence(std::vector<int> ids, std::string_view responses)
    : PresentationSequence(std::move(ids)) {
  int first = 0;  // the first item without an answer
  for (int i = 1; i <= kItemCount; ++i) {
    const char c =
        i <= static_cast<int>(responses.size()) ? responses[static_cast<std::size_t>(i - 1)] : '0';
    // A character other than 1 to 5 counts as unanswered, and so does any position past the end of
    // `responses`. For example, "12x4" gives the answers 1, 2, 0, 4 and then zeros, so `first` is
    // 3.
    answers_[static_cast<std::size_t>(i)] =
        c >= '1' && c <= '5' ? static_cast<std::uint8_t>(c - '0') : 0;
    if (first == 0 && answers_[static_cast<std::size_t>(i)] == 0) first = i;
  }
  if (first == 1) return;
  if (first == 0) {
    screen_ = PresentationScreen::Complete;
    return;
  }
  generalInstructions_ = false;
  // Row first - 1 holds item `first` only because `ids` runs from 1 to 153 in order. For example,
  // 40 answers give first 41, row 40 and item 41, behind the instructions of its section.
  row_ = first - 1;
  item_ = static_cast<std::int16_t>(first);
  screen_ = PresentationScreen::Instructions;
  section_ = SectionOfItem(item_);
}

void PresentationSequence::GetNextQuestion() {
  if (firstItem_) {
    item_ = 1;
    firstItem_ = false;
  } else {
    ++item_;
  }
  // While `goingBack_` is set, this end of the test and the section instructions below are both
  // skipped, so F10 always lands on an item.
  if (item_ > kItemCount && !goingBack_) {
    screen_ = PresentationScreen::Complete;
    return;
  }
  screen_ = PresentationScreen::Item;
  if (item_ > 1) {
    // A table shorter than the test ends it where its rows end.
    if (row_ + 1 >= static_cast<int>(ids_.size())) {
      screen_ = PresentationScreen::Complete;
      return;
    }
    ++row_;
    item_ = static_cast<std::int16_t>(ids_[static_cast<std::size_t>(row_)]);
  }
  if (!goingBack_ && (item_ == SectionEnds[1] + 1 || item_ == SectionEnds[2] + 1)) {
    screen_ = PresentationScreen::Instructions;
    section_ = SectionOfItem(item_);
  }
}

void PresentationSequence::LeaveInstructions() {
  if (screen_ != PresentationScreen::Instructions) return;
  if (generalInstructions_) {
    generalInstructions_ = false;
    section_ = 1;
  } else {
    screen_ = PresentationScreen::Item;
  }
}

PresentationNoteKind PresentationSequence::Choose(int choice) {
  if (screen_ != PresentationScreen::Item || choice < 1 || choice > 5)
    return PresentationNoteKind::None;
  if (item_ >= 1 && item_ <= kItemCount)
    answers_[static_cast<std::size_t>(item_)] = static_cast<std::uint8_t>(choice);
  PresentationNoteKind note = PresentationNoteKind::None;
  // The last item of section 3 ends the test, so its note replaces a part note.
  if (item_ == SectionEnds[1] || item_ == SectionEnds[2])
    note = PresentationNoteKind::PartCompleted;
  if (item_ == SectionEnds[3]) note = PresentationNoteKind::TestCompleted;
  GetNextQuestion();
  return note;
}

bool PresentationSequence::GoBack() {
  if (screen_ != PresentationScreen::Item || item_ == 1) return false;
  // On row 0 there is nothing before it. Otherwise, from row 5, row_ becomes 3 and GetNextQuestion
  // steps on to row 4.
  if (row_ - 1 < 0) {
    row_ = 0;
    return false;
  }
  // Two rows back and one forward: GetNextQuestion then loads the row before the one shown.
  row_ -= 2;
  goingBack_ = true;
  GetNextQuestion();
  goingBack_ = false;
  return true;
}

int PresentationSequence::Answer(int item) const {
  return item >= 1 && item <= kItemCount ? answers_[static_cast<std::size_t>(item)] : 0;
}

std::string PresentationSequence::ResponseString() const {
  std::string s(kItemCount, '0');
  for (int i = 1; i <= kItemCount; ++i)
    s[static_cast<std::size_t>(i - 1)] =
        static_cast<char>('0' + answers_[static_cast<std::size_t>(i)] % 10);
  return s;
}

}  // namespace vlt
