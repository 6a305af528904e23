#pragma once
// The order in which the on-screen presentation shows its screens: the general instructions,
// each section's instructions in front of its first item, the items one by one, the notes at
// the end of a section and of the test, and F10 stepping back one item. The window only paints
// what this says; a test can walk the whole test through it without a widget.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlt {

enum class PresentationScreen {
  Instructions,  // an instruction text (InstructionSection()), the item loaded behind it
  Item,          // the item Item() with its answer choices
  Complete,      // every item answered: the response string is ready to be saved
};

// The message box that comes before the next screen, after an answer.
enum class PresentationNoteKind { None, PartCompleted, TestCompleted };

class PresentationSequence {
 public:
  // `ids`: the ID of each question row, in the order the language table returns the rows.
  // Starts on the general instructions with the first row loaded behind them.
  explicit PresentationSequence(std::vector<int> ids);
  // A test resumed with the answers `responses` (153 digits) given to its first items: it starts
  // on the instructions of the section of the first item without an answer, that item behind
  // them, and F10 still reaches the earlier items. Without any answer it starts as a new test;
  // with every item answered it is complete. `ids` must be the items 1 to 153 in order.
  PresentationSequence(std::vector<int> ids, std::string_view responses);

  PresentationScreen Screen() const { return screen_; }
  // 0 = general instructions, 1 to 3 = a section's instructions.
  int InstructionSection() const { return section_; }
  // The row loaded (on screen, or waiting behind the instructions) and its item number.
  int Row() const { return row_; }
  int Item() const { return item_; }

  // Enter or Tab on an instruction screen: the general instructions lead to those of section 1,
  // a section's instructions to its first item.
  void LeaveInstructions();
  // The client chose answer `choice` (1 to 5) for the item on screen; the sequence moves on.
  // Returns the note to show before the screen that follows.
  PresentationNoteKind Choose(int choice);
  // F10 on an item screen: the item before it, never its section's instructions. False (and
  // nothing changed) on the first item, where the window beeps.
  bool GoBack();

  // The answer kept for an item (1..153): 0 = none yet, 1 to 5 = the choice.
  int Answer(int item) const;
  // 153 characters, one digit per item, "0" for an item not answered.
  std::string ResponseString() const;

 private:
  void GetNextQuestion();

  std::vector<int> ids_;
  PresentationScreen screen_ = PresentationScreen::Instructions;
  int section_ = 0;
  int row_ = 0;
  std::int16_t item_ = 0;
  bool firstItem_ = true;
  bool goingBack_ = false;
  bool generalInstructions_ = false;
  std::array<std::uint8_t, 154> answers_{};  // index 1..153
};

}  // namespace vlt
