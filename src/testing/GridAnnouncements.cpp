/*
 * Builds the words a screen reader hears for the response grid. Answer names are read from each
 * format's help line. Rows join an item number with that name. Once the last item is answered, a
 * note lists the items still without an answer. HeardRowName and GridHelpText combine these with
 * the grid's cursor and responses.
 */
#include "testing/GridAnnouncements.h"

#include <algorithm>

#include "shell/Trim.h"

namespace vlt {
namespace {

// The name the help line gives the digit ("1=True" -> "True").
std::string_view HelpLineName(AnswerFormat format, int digit) {
  // The help line is a comma list of "digit=name" pieces. Each piece is trimmed, and the first one
  // whose first character is the digit gives the name: with "1=True, 2=False" and digit 2 the
  // result is "False".
  std::string_view line = GridHelpLine(format);
  while (!line.empty()) {
    const auto comma = line.find(',');
    const std::string_view piece = Trimmed(line.substr(0, comma));
    // With no comma left, the rest is the last piece and the loop ends after it.
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    if (piece.size() > 2 && piece[1] == '=' && piece[0] == static_cast<char>('0' + digit))
      return piece.substr(2);
  }
  // A digit with no matching piece, or a piece with nothing after "=", gives an empty name.
  return {};
}

constexpr int kNamedUnanswered = 10;  // items listed by number before "and N more"

}  // namespace

std::string AnswerName(AnswerFormat format, int digit) {
  // Digits outside 1..MaxDigit return empty before the help line is searched.
  if (digit < 1 || digit > MaxDigit(format)) return {};
  const std::string_view name = HelpLineName(format, digit);
  // Scales that name two answers alike say which one by its digit.
  for (int other = 1; other <= MaxDigit(format); ++other)
    if (other != digit && HelpLineName(format, other) == name)
      return std::string(name) + " (" + std::to_string(digit) + ")";
  return std::string(name);
}

std::string GridRowName(AnswerFormat format, int item, char answer) {
  // Only the characters '1'..'9' are looked up; '0', a space or anything else is heard as "no
  // answer".
  const std::string name = answer >= '1' && answer <= '9' ? AnswerName(format, answer - '0') : "";
  return "Item " + std::to_string(item) + ", " + (name.empty() ? "no answer" : name);
}

std::string LastItemNote(const std::vector<int>& unanswered) {
  if (unanswered.empty())
    return "All " + std::to_string(kItemCount) + " items have an answer. Press Tab to reach Save.";
  const int count = static_cast<int>(unanswered.size());
  std::string note = "Last item. " + std::to_string(count) +
                     (count == 1 ? " item has no answer: " : " items have no answer: ");
  // At most 10 numbers are named: with 13 unanswered items the first 10 are listed and " and 3
  // more" follows.
  const int named = std::min(count, kNamedUnanswered);
  for (int i = 0; i < named; ++i) {
    if (i > 0) note += ", ";
    note += std::to_string(unanswered[static_cast<std::size_t>(i)]);
  }
  if (count > named) note += " and " + std::to_string(count - named) + " more";
  return note + ". Press Tab to reach Save.";
}

std::vector<int> UnansweredItems(std::string_view responses) {
  // Items are numbered from 1: the character at index 0 is item 1.
  std::vector<int> items;
  for (std::size_t i = 0; i < responses.size(); ++i)
    if (responses[i] < '1' || responses[i] > '9') items.push_back(static_cast<int>(i) + 1);
  return items;
}

std::string HeardRowName(const ResponseGrid& grid, int index, int row) {
  const int item = grid.ItemAt(index, row);
  // ItemAt gives 0 for a row that holds no item, and such a row is heard as nothing.
  if (item == 0) return {};
  std::string name = GridRowName(grid.Grids()[index].format, item, grid.AnswerOf(item));
  // The note is added only on the highlighted row, so other rows are heard without it.
  if (grid.HighlightedRow(index) == row && grid.OnAnsweredLastItem(index, row))
    name += ". " + LastItemNote(UnansweredItems(grid.Responses()));
  return name;
}

std::string GridHelpText(const ResponseGrid& grid, int index) {
  // An index outside the grids gives an empty help line.
  if (index < 0 || index >= grid.GridCount()) return {};
  if (grid.OnAnsweredLastItem(index, grid.HighlightedRow(index)))
    return LastItemNote(UnansweredItems(grid.Responses()));
  return std::string(GridHelpLine(grid.Grids()[index].format));
}

}  // namespace vlt
