/*
 * Opens the question database and reads its language tables into QuestionRows. The constructor
 * tells the file's kind from its first bytes. An Access file is read whole into `access_` at once,
 * and an SQLite file is opened read-only into `db_`; each later call checks `access_` to choose
 * between the two. ReadTable takes only a name that LanguageTables lists and gets the rows in ID
 * order. It then requires exactly the items 1 to 153, so callers get either a whole table or a
 * QuestionStoreError naming the file and the table.
 */
#include "testing/QuestionStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "clients/ClientRecord.h"
#include "shell/FoundFile.h"
#include "shell/Trim.h"
#include "testing/AccessFile.h"

namespace vlt {
namespace {

// Finalizes the prepared statement on every exit, including each throw between the prepare and the
// end of the rows.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

std::optional<std::string> ColumnText(sqlite3_stmt* stmt, int col) {
  // A Null field gives nullopt, kept apart from an empty text. The length comes from
  // sqlite3_column_bytes, called after sqlite3_column_text, so the text is not cut at an embedded
  // zero byte.
  if (sqlite3_column_type(stmt, col) == SQLITE_NULL) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

std::string TableOf(const std::string& table, const std::filesystem::path& file) {
  return "The table \"" + table + "\" of " + file.string();
}

// The items 1 to 153, each once: what else the rows (in ID order) hold, if anything.
std::optional<std::string> ItemNumberProblem(const std::vector<QuestionRow>& rows) {
  // The rows arrive sorted by ID, so the checks work in turn: first out of range, then duplicates,
  // which sit next to each other, then the first gap. For IDs 1, 2, 4 to 153 the count stops at 3
  // and reports item 3 missing. An empty table reports item 1.
  for (const QuestionRow& r : rows)
    if (r.ID < 1 || r.ID > kItemCount) return "it holds a row numbered " + std::to_string(r.ID);
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (rows[i].ID == rows[i - 1].ID)
      return "item " + std::to_string(rows[i].ID) + " appears twice";
  int expected = 1;
  for (const QuestionRow& r : rows) {
    if (r.ID != expected) break;
    ++expected;
  }
  if (expected <= kItemCount) return "item " + std::to_string(expected) + " is missing";
  return std::nullopt;
}

// The first bytes of the file, enough to tell the two kinds apart.
std::string FileStart(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string start(32, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  return start;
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
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw QuestionStoreError("The question database " + file.string() + " was not found.");
  const std::string cannot = "The question database " + file.string() + " cannot be read: ";
  const std::string start = FileStart(file);
  if (IsAccessFileStart(start)) {
    access_ = std::make_unique<std::vector<AccessQuestionTable>>(ReadAccessQuestionTables(file));
    return;
  }
  // An empty start alone could mean an unreadable file, so the file is called empty only when its
  // size of zero was read without error.
  if (start.empty() && std::filesystem::file_size(file, ec) == 0 && !ec)
    throw QuestionStoreError(cannot + "the file is empty.");
  // The 16-byte SQLite header ends in a zero byte, so the string is built with an explicit length.
  // Here rfind at position 0 tests for a prefix.
  if (start.rfind(std::string("SQLite format 3\0", 16), 0) != 0)
    throw QuestionStoreError(cannot + "it is neither an Access nor an SQLite database.");
  const int rc =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle, and its message is the more precise one. The handle
    // is closed before the throw so nothing is left open.
    const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw QuestionStoreError("The question database " + file.string() +
                             " cannot be opened: " + msg);
  }
}

QuestionStore::~QuestionStore() { sqlite3_close(db_); }

std::vector<std::string> QuestionStore::LanguageTables() const {
  std::vector<std::string> tables;
  if (access_) {
    for (const AccessQuestionTable& t : *access_) tables.push_back(t.name);
    return tables;
  }
  Statement s;
  if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid",
                         -1, &s.stmt, nullptr) != SQLITE_OK)
    throw QuestionStoreError("The question database " + file_.string() +
                             " cannot be read: " + sqlite3_errmsg(db_));
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    const auto name = ColumnText(s.stmt, 0).value_or("");
    // Only exact, case-sensitive names are kept, in the order the schema stores them. The query
    // runs again on every call, ReadTable's included.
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
    throw QuestionStoreError(
        tables.empty()
            ? "The question database " + file_.string() + " holds no English or Spanish table."
            : "The question database " + file_.string() + " has no table \"" + table + "\".");
  std::vector<QuestionRow> rows;
  if (access_) {
    // The name was found by LanguageTables, which for Access lists the names in `access_` itself,
    // so find_if cannot reach the end here.
    const auto& t = *std::find_if(access_->begin(), access_->end(),
                                  [&](const AccessQuestionTable& a) { return a.name == table; });
    if (!t.problem.empty())
      throw QuestionStoreError(TableOf(table, file_) + " cannot be read: " + t.problem + ".");
    rows = t.rows;
    // A stable sort keeps rows with the same ID next to each other for the duplicate check.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QuestionRow& a, const QuestionRow& b) { return a.ID < b.ID; });
  } else {
    rows = ReadSqliteTable(table);
  }
  if (const auto problem = ItemNumberProblem(rows))
    throw QuestionStoreError(TableOf(table, file_) + " does not hold the " +
                             std::to_string(kItemCount) + " items of the test, numbered 1 to " +
                             std::to_string(kItemCount) + ": " + *problem + ".");
  return rows;
}

std::vector<QuestionRow> QuestionStore::ReadSqliteTable(const std::string& table) const {
  // The name is one of the two fixed table names, quoted as an identifier all the same.
  const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY ID";
  Statement s;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s.stmt, nullptr) != SQLITE_OK)
    throw QuestionStoreError(TableOf(table, file_) + " cannot be read: " + sqlite3_errmsg(db_));
  // Maps each field of kQuestionFieldNames to the first column with that name in any case, so the
  // table's own column order does not matter. A missing field fails before any row is read.
  std::array<int, kQuestionFieldNames.size()> column{};
  for (std::size_t f = 0; f < column.size(); ++f) {
    column[f] = -1;
    for (int i = 0; i < sqlite3_column_count(s.stmt) && column[f] < 0; ++i)
      if (sqlite3_stricmp(sqlite3_column_name(s.stmt, i), kQuestionFieldNames[f]) == 0)
        column[f] = i;
    if (column[f] < 0)
      throw QuestionStoreError(TableOf(table, file_) + " cannot be read: it has no field " +
                               kQuestionFieldNames[f] + ".");
  }
  std::vector<QuestionRow> rows;
  int rc;
  while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    // An ID stored as text, real or Null is rejected rather than converted.
    if (sqlite3_column_type(s.stmt, column[0]) != SQLITE_INTEGER)
      throw QuestionStoreError(TableOf(table, file_) +
                               " cannot be read: its field ID does not hold whole numbers.");
    const sqlite3_int64 id = sqlite3_column_int64(s.stmt, column[0]);
    QuestionRow r;
    // Out of range either way: the item check names it.
    r.ID = static_cast<int>(std::clamp<sqlite3_int64>(id, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    // A Null question text reads as empty, while the audio and answer fields keep their Null.
    r.TestQuestion = ColumnText(s.stmt, column[1]).value_or("");
    r.QuestionAudio = ColumnText(s.stmt, column[2]);
    for (int n = 0; n < 5; ++n) {
      // Columns 3 to 7 hold ANSWER1 to ANSWER5 and columns 8 to 12 hold ChoiceAudio1 to
      // ChoiceAudio5, following kQuestionFieldNames.
      r.Answers[n] = ColumnText(s.stmt, column[3 + n]);
      r.ChoiceAudio[n] = ColumnText(s.stmt, column[8 + n]);
    }
    rows.push_back(std::move(r));
  }
  if (rc != SQLITE_DONE)
    throw QuestionStoreError(TableOf(table, file_) + " cannot be read: " + sqlite3_errmsg(db_));
  return rows;
}

std::optional<std::string> QuestionStoreProblem(const std::filesystem::path& file) {
  try {
    // The tables are read only for their errors. The first QuestionStoreError, whether from
    // opening or from any table, becomes the result.
    const QuestionStore store(file);
    const auto tables = store.LanguageTables();
    if (std::find(tables.begin(), tables.end(), "English") == tables.end())
      return tables.empty()
                 ? "The question database " + file.string() + " holds no English or Spanish table."
                 : "The question database " + file.string() +
                       " has no table \"English\", which the test is presented from.";
    for (const std::string& table : tables) store.ReadTable(table);
  } catch (const QuestionStoreError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::filesystem::path SoundFileName(const std::filesystem::path& soundRoot,
                                    const std::string& language, const std::string& baseName) {
  // Spaces and tabs around the base name are dropped before ".wav" is added, so a padded database
  // value and a bare one name the same file.
  return FoundFileUnder(soundRoot, std::filesystem::path("vlttest") / "sound" / language /
                                       (std::string(Trimmed(baseName, kSpacesAndTabs)) + ".wav"));
}

}  // namespace vlt
