#pragma once
// The question database (VLT32.MDB): one table per presentation language, "English" and
// "Spanish", one row per item. Our own installations keep an SQLite file; one brought from an
// older machine keeps an Access file (Jet 3, Jet 4 or ACE), told apart by the file's first
// bytes. Opened read-only, for one window at a time.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/TestLayout.h"

struct sqlite3;

namespace vlt {

class QuestionStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One row of a language table. Text is UTF-8. A Null field stays distinguishable from "".
struct QuestionRow {
  int ID = 0;
  std::string TestQuestion;
  std::optional<std::string> QuestionAudio;
  std::array<std::optional<std::string>, 5> Answers;      // ANSWER1..ANSWER5
  std::array<std::optional<std::string>, 5> ChoiceAudio;  // ChoiceAudio1..ChoiceAudio5
};

// The answer choice n (1..5) is offered: its text is neither Null nor empty.
bool HasAnswer(const QuestionRow& row, int n);
// The row's answer format, from its ANSWER2 text.
AnswerFormat AnswerFormatOf(const QuestionRow& row);

struct AccessQuestionTable;

class QuestionStore {
 public:
  // Opens the database read-only. Throws QuestionStoreError, naming the file, for a missing
  // file, a file of neither kind, and an Access file that cannot be read.
  explicit QuestionStore(const std::filesystem::path& file);
  ~QuestionStore();
  QuestionStore(const QuestionStore&) = delete;
  QuestionStore& operator=(const QuestionStore&) = delete;

  // The tables named exactly "English" or "Spanish", in the order the database lists them.
  std::vector<std::string> LanguageTables() const;
  // The 153 items of a language table, in ID order. Throws QuestionStoreError, naming the file
  // and the table, when `table` is not one of LanguageTables(), lacks one of the fields, or
  // does not hold exactly the items 1 to 153: nothing is presented from half a table.
  std::vector<QuestionRow> ReadTable(const std::string& table) const;

 private:
  std::vector<QuestionRow> ReadSqliteTable(const std::string& table) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<std::vector<AccessQuestionTable>> access_;
};

// Opens the database and reads every language table as the windows would, for checking a
// database brought from elsewhere: what is wrong (naming the file, the table and the problem),
// or nothing when it can present the test. A database without an "English" table cannot.
std::optional<std::string> QuestionStoreProblem(const std::filesystem::path& file);

// The fields of a question table, in the order of QuestionRow; matched ignoring case.
inline constexpr std::array<const char*, 13> kQuestionFieldNames = {
    "ID",           "TestQuestion", "QuestionAudio", "ANSWER1",      "ANSWER2",
    "ANSWER3",      "ANSWER4",      "ANSWER5",       "ChoiceAudio1", "ChoiceAudio2",
    "ChoiceAudio3", "ChoiceAudio4", "ChoiceAudio5"};

// Where a recording lives: SndPath/vlttest/sound/<language>/<trimmed base name>.wav, each part
// found in any case when the exact name is missing
// ("Inst0" for the general instructions, a QuestionAudio or ChoiceAudio value for the rest).
std::filesystem::path SoundFileName(const std::filesystem::path& soundRoot,
                                    const std::string& language, const std::string& baseName);

}  // namespace vlt
