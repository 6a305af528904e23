#include "testing/QuestionStore.h"

#include <sqlite3.h>

#include <algorithm>

namespace vlt {
namespace {

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

std::optional<std::string> ColumnText(sqlite3_stmt* stmt, int col) {
  if (col < 0 || sqlite3_column_type(stmt, col) == SQLITE_NULL) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

}  // namespace

bool HasAnswer(const QuestionRow& row, int n) {
  if (n < 1 || n > 5) return false;
  const auto& a = row.Answers[static_cast<std::size_t>(n - 1)];
  return a.has_value() && !a->empty();
}

AnswerFormat AnswerFormatOf(const QuestionRow& row) {
  return AnswerFormatFromAnswer2(row.Answers[1].value_or(""));
}

QuestionStore::QuestionStore(const std::filesystem::path& file) : file_(file) {
  if (!std::filesystem::is_regular_file(file))
    throw QuestionStoreError("The question database " + file.string() + " was not found.");
  const int rc =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw QuestionStoreError("The question database " + file.string() +
                             " cannot be opened: " + msg);
  }
}

QuestionStore::~QuestionStore() { sqlite3_close(db_); }

std::vector<std::string> QuestionStore::LanguageTables() const {
  Statement s;
  if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid",
                         -1, &s.stmt, nullptr) != SQLITE_OK)
    throw QuestionStoreError("The question database " + file_.string() +
                             " cannot be read: " + sqlite3_errmsg(db_));
  std::vector<std::string> tables;
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    const auto name = ColumnText(s.stmt, 0).value_or("");
    if (name == "English" || name == "Spanish") tables.push_back(name);
  }
  if (rc != SQLITE_DONE)
    throw QuestionStoreError("The question database " + file_.string() +
                             " cannot be read: " + sqlite3_errmsg(db_));
  return tables;
}

std::vector<QuestionRow> QuestionStore::ReadTable(const std::string& table) const {
  const auto tables = LanguageTables();
  if (std::find(tables.begin(), tables.end(), table) == tables.end())
    throw QuestionStoreError("The question database " + file_.string() + " has no table \"" +
                             table + "\".");
  // The name is one of the two fixed table names, quoted as an identifier all the same.
  const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY ID";
  Statement s;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK)
    throw QuestionStoreError("The table \"" + table + "\" of " + file_.string() +
                             " cannot be read: " + sqlite3_errmsg(db_));
  auto column = [&](const char* name) {
    for (int i = 0; i < sqlite3_column_count(s.stmt); ++i)
      if (sqlite3_stricmp(sqlite3_column_name(s.stmt, i), name) == 0) return i;
    return -1;
  };
  const int id = column("ID");
  const int question = column("TestQuestion");
  if (id < 0 || question < 0)
    throw QuestionStoreError("The table \"" + table + "\" of " + file_.string() +
                             " lacks the ID or TestQuestion field.");
  const int questionAudio = column("QuestionAudio");
  std::array<int, 5> answer{}, audio{};
  for (int n = 0; n < 5; ++n) {
    answer[n] = column(("ANSWER" + std::to_string(n + 1)).c_str());
    audio[n] = column(("ChoiceAudio" + std::to_string(n + 1)).c_str());
  }
  std::vector<QuestionRow> rows;
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    QuestionRow r;
    r.ID = sqlite3_column_int(s.stmt, id);
    r.TestQuestion = ColumnText(s.stmt, question).value_or("");
    r.QuestionAudio = ColumnText(s.stmt, questionAudio);
    for (int n = 0; n < 5; ++n) {
      r.Answers[n] = ColumnText(s.stmt, answer[n]);
      r.ChoiceAudio[n] = ColumnText(s.stmt, audio[n]);
    }
    rows.push_back(std::move(r));
  }
  if (rc != SQLITE_DONE)
    throw QuestionStoreError("The table \"" + table + "\" of " + file_.string() +
                             " cannot be read: " + sqlite3_errmsg(db_));
  return rows;
}

std::filesystem::path SoundFileName(const std::filesystem::path& soundRoot,
                                    const std::string& language, const std::string& baseName) {
  return soundRoot / "vlttest" / "sound" / language / (Trimmed(baseName) + ".wav");
}

}  // namespace vlt
