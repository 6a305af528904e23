#pragma once
// The question database (VLT32.MDB, an SQLite file): one table per presentation language,
// "English" and "Spanish", one row per item. Opened read-only, for one window at a time.
#include <array>
#include <filesystem>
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

class QuestionStore {
 public:
  // Opens the database read-only. Throws QuestionStoreError for a missing or unreadable file.
  explicit QuestionStore(const std::filesystem::path& file);
  ~QuestionStore();
  QuestionStore(const QuestionStore&) = delete;
  QuestionStore& operator=(const QuestionStore&) = delete;

  // The tables named exactly "English" or "Spanish", in the order the database lists them.
  std::vector<std::string> LanguageTables() const;
  // Every row of a language table in ID order. Throws QuestionStoreError when `table` is not
  // one of LanguageTables().
  std::vector<QuestionRow> ReadTable(const std::string& table) const;

 private:
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
};

// Where a recording lives: SndPath/vlttest/sound/<language>/<trimmed base name>.wav
// ("Inst0" for the general instructions, a QuestionAudio or ChoiceAudio value for the rest).
std::filesystem::path SoundFileName(const std::filesystem::path& soundRoot,
                                    const std::string& language, const std::string& baseName);

}  // namespace vlt
