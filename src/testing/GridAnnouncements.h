#pragma once
// What the response grid says to a screen reader: each row's item and answer, and where the
// answer sheet stands once its last item has an answer.
#include <string>
#include <string_view>
#include <vector>

#include "clients/ClientRecord.h"
#include "testing/ResponseGrid.h"
#include "testing/TestLayout.h"

namespace vlt {

// The answer a digit stands for in a grid of the format ("True", "Rare/Never"), as the grid's
// help line names it; empty for 0 or a digit the format does not take.
std::string AnswerName(AnswerFormat format, int digit);

// A row as heard: "Item 4, True", "Item 4, no answer". `answer` is the stored character.
std::string GridRowName(AnswerFormat format, int item, char answer);

// What the help line says on the last item once it has an answer: whether every item has one,
// which have none, and that Tab reaches Save. `unanswered` lists the items without an answer.
std::string LastItemNote(const std::vector<int>& unanswered);

// The items of a response string that have no answer ("0" or anything but a digit).
std::vector<int> UnansweredItems(std::string_view responses);

// A row of the grid as heard; the cursor's row on the answered last item adds the note.
std::string HeardRowName(const ResponseGrid& grid, int index, int row);
// The help line while grid `index` has the keyboard: the note on the answered last item, else
// the grid's digits.
std::string GridHelpText(const ResponseGrid& grid, int index);

}  // namespace vlt
