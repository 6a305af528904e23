/*
 * Turns the text of the scoring tables file into a ScoringTables value, reading every value in one
 * fixed order. TablesReader walks the text once, keeping one position, one line counter and a
 * count of values read. ParseScoringTables asks it for each value in file order, so the order of
 * its calls is the file format. Numbers and key strings may be separated by commas, line ends or
 * blanks, while text lines are read whole. Any mismatch throws ReportError naming the file, the
 * value number or line, and what was expected.
 */
#include "scoring/ScoringTables.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "clients/ClientRecord.h"

namespace vlt {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A short, printable quotation of a field for an error message.
std::string Quote(std::string_view s) {
  // Shows at most 30 characters and turns each byte outside printable ASCII into '?'. For example,
  // a 40-character field shows as its first 30 characters followed by "...".
  std::string q = "\"";
  for (std::size_t i = 0; i < s.size() && i < 30; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    q += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  if (s.size() > 30) q += "...";
  return q + "\"";
}

// Reads the file front to back with the two kinds of read: values (comma- or line-separated
// fields) and whole lines.
class TablesReader {
 public:
  // Only a view of the text is kept, so the text must outlive the reader.
  TablesReader(std::string_view text, const std::string& fileName) : text_(text), file_(fileName) {}

  // A whole number in [low, high]; `what` says what the value is, for the error message.
  std::int16_t Number(const std::string& what, int low, int high) {
    // The line is taken where the value starts, after any skipped blank lines, so errors point at
    // the value itself.
    const std::size_t line = StartValue(what);
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]) &&
           !IsBlank(text_[pos_]))
      ++pos_;
    const std::string_view field = text_.substr(begin, pos_ - begin);
    const bool negative = !field.empty() && field[0] == '-';
    std::size_t i = (!field.empty() && (field[0] == '-' || field[0] == '+')) ? 1 : 0;
    // Fails for an empty field or a lone sign such as "-".
    bool ok = i < field.size();
    long magnitude = 0;  // stops growing once past any bound: leading zeros are no limit
    for (; ok && i < field.size(); ++i) {
      ok = IsDigit(field[i]);
      // Digits past 99999 no longer grow the magnitude, so a long field cannot overflow. For
      // example, "0000000005" still gives 5, and "123456789" stops at 123456, which is past every
      // bound.
      if (ok && magnitude <= 99999) magnitude = magnitude * 10 + (field[i] - '0');
    }
    if (!ok) Fail(line, "expected a whole number for " + what + ", found " + Quote(field));
    const long v = negative ? -magnitude : magnitude;
    // Once the magnitude is capped it is not the real number, so the message quotes the field
    // instead. For example, "-40000" against -32768..32767 reads "is -40000, outside
    // -32768..32767".
    if (v < low || v > high)
      Fail(line, what + " is " + (magnitude > 99999 ? Quote(field) : std::to_string(v)) +
                     ", outside " + std::to_string(low) + ".." + std::to_string(high));
    EndValue(line, what);
    // Every call below passes bounds inside -32768..32767, so the cast keeps the value.
    return static_cast<std::int16_t>(v);
  }

  // A key string: digits, bare or in double quotes.
  std::string KeyString(const std::string& what) {
    const std::size_t line = StartValue(what);
    std::string_view field;
    // StartValue has already failed at the end of the text, so pos_ indexes a character here.
    if (text_[pos_] == '"') {
      const std::size_t begin = ++pos_;
      while (pos_ < text_.size() && text_[pos_] != '"' && !IsLineEnd(text_[pos_])) ++pos_;
      if (pos_ >= text_.size() || text_[pos_] != '"')
        Fail(line, "the quoted key string for " + what + " has no closing quote");
      field = text_.substr(begin, pos_ - begin);
      ++pos_;
    } else {
      const std::size_t begin = pos_;
      while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
      field = text_.substr(begin, pos_ - begin);
      while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
    }
    // An empty field, such as a quoted "" or a comma where the key should be, passes this check
    // and gives an empty key string.
    for (char c : field)
      if (!IsDigit(c))
        Fail(line, "expected a key string of digits for " + what + ", found " + Quote(field));
    EndValue(line, what);
    return std::string(field);
  }

  // Everything up to the next line end, which is consumed.
  std::string Line(const std::string& what) {
    // Unlike a value, a line starts exactly where the last read stopped, with no blanks or empty
    // lines skipped. A number ending in a comma at the line end therefore leaves an empty line to
    // be read next.
    if (pos_ >= text_.size()) Fail(line_, "the file ends where " + what + " was expected (a line)");
    const std::size_t begin = pos_;
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
    std::string s(text_.substr(begin, pos_ - begin));
    ConsumeLineEnd();
    return s;
  }

 private:
  [[noreturn]] void Fail(std::size_t line, const std::string& message) const {
    std::string where = "line " + std::to_string(line);
    // The value number is added only while a value is being read, so errors from Line name just
    // the line.
    if (valueNumber_ > 0 && inValue_)
      where = "value " + std::to_string(valueNumber_) + ", " + where;
    throw ReportError(file_ + ": " + where + ": " + message);
  }

  void ConsumeLineEnd() {
    if (pos_ >= text_.size()) return;
    // "\r\n", a lone "\r" and a lone "\n" each count as one line end.
    if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
    }
    ++line_;
  }

  // Skips blanks, and lines holding nothing else, up to the start of the next field.
  std::size_t StartValue(const std::string& what) {
    ++valueNumber_;
    inValue_ = true;
    for (;;) {
      while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
      if (pos_ < text_.size() && IsLineEnd(text_[pos_])) {
        ConsumeLineEnd();
        continue;
      }
      break;
    }
    if (pos_ >= text_.size()) Fail(line_, "the file ends where " + what + " was expected");
    return line_;
  }

  // After a field: trailing blanks, then a comma or the line end (consumed) or more values
  // on the same line after a blank.
  void EndValue(std::size_t line, const std::string& what) {
    const std::size_t blanksFrom = pos_;
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (IsLineEnd(text_[pos_])) {
      ConsumeLineEnd();
    } else if (pos_ == blanksFrom) {
      Fail(line, "unexpected " + Quote(text_.substr(pos_, 1)) + " after " + what);
    }
    inValue_ = false;
  }

  std::string_view text_;
  std::string file_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  int valueNumber_ = 0;
  bool inValue_ = false;
};

// Any code other than 1 is named female; only 1 and 2 are passed.
const char* SexName(int sex) { return sex == 1 ? "male" : "female"; }

}  // namespace

ScoringTables ParseScoringTables(std::string_view text, const std::string& fileName) {
  ScoringTables t;
  TablesReader r(text, fileName);
  const auto n = [](int i) { return std::to_string(i); };

  for (int i = 1; i <= 28; ++i)
    t.SignificantItems[i] = r.Number("significant item " + n(i), 1, kItemCount);
  for (int i = 1; i <= 28; ++i) t.SignificantItemTexts[i] = r.Line("significant item text " + n(i));
  // This line is read and discarded.
  r.Line("the line after the significant item texts");
  for (int i = 1; i <= 44; ++i) t.InterviewTexts[i] = r.Line("interview text " + n(i));
  // Groups 1 and 2 take answers 0..2 and group 3 takes 0..4, which is 13 key strings in all.
  for (int g = 1; g <= 3; ++g)
    for (int a = 0; a <= KeyGroupLastAnswer[g]; ++a)
      t.AnswerKeys[g][a] = r.KeyString("the key string of group " + n(g) + ", answer " + n(a));
  for (int sex = 1; sex <= 2; ++sex) {
    for (int s = 1; s <= 5; ++s) {
      const std::string table = std::string("the ") + SexName(sex) + " " + ScaleNames[s] + " table";
      PercentileRow& row = t.PercentileTable[sex][s];
      // Capping N at 40 keeps Values[1..N] inside its 41 entries.
      row.N = r.Number("the count of " + table, 0, kMaxTableCount);
      for (int i = 1; i <= row.N; ++i)
        row.Values[i] = r.Number("the percentile of raw score " + n(i) + " in " + table, 0, 99);
    }
  }
  for (int k = 1; k <= 47; ++k)
    t.StressThresholds[k] = r.Number("stress threshold " + n(k), kMinScore, kMaxScore);
  for (int k = 1; k <= 46; ++k)
    t.StressPercentiles[k] = r.Number("stress percentile " + n(k), 0, 99);
  // Only scales 1..5 have item lists here.
  for (int s = 1; s <= 5; ++s) {
    ScaleItemList& list = t.ScaleItems[s];
    list.Count = r.Number(std::string("the item count of ") + ScaleNames[s], 0, kMaxTableCount);
    for (int i = 1; i <= list.Count; ++i)
      list.Items[i] = r.Number("item " + n(i) + " of " + ScaleNames[s], 1, kItemCount);
  }
  // The file lists corrections scale by scale, five rows each, while they are stored as
  // [row][scale].
  for (int s = 2; s <= 6; ++s)
    for (int row = 1; row <= 5; ++row)
      t.TruthCorrection[row][s] =
          r.Number(std::string("the ") + ScaleNames[s] + " correction of row " + n(row), kMinScore,
                   kMaxScore);
  // Values 1-28 must be item numbers, while values 29-30 take any 16-bit value.
  for (int i = 1; i <= 30; ++i)
    t.EscalationItems[i] = i <= 28 ? r.Number("escalation item " + n(i), 1, kItemCount)
                                   : r.Number("escalation item " + n(i), kMinScore, kMaxScore);
  t.FileName = fileName;
  return t;
}

ScoringTables LoadScoringTables(const std::filesystem::path& file) {
  // Binary mode passes "\r" bytes through unchanged, and the reader treats them as line ends.
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  if (!in || std::filesystem::is_directory(file, ec))
    throw ReportError("Cannot read the scoring tables file " + file.string() + ": " +
                      (in ? "it is a folder" : std::strerror(errno)));
  std::ostringstream s;
  s << in.rdbuf();
  // An empty file is not an error here; parsing then fails at the first value with "the file ends
  // where".
  if (in.bad()) throw ReportError("Cannot read the scoring tables file " + file.string());
  return ParseScoringTables(s.str(), file.string());
}

}  // namespace vlt
