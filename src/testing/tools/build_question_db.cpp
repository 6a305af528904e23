// Builds the question database (VLT32.MDB, SQLite) from the item bank's tab-separated files:
//   build_question_db OUT.MDB English=English.tsv Spanish=Spanish.tsv
// Tables are created in the order given. Lines starting with "#" are comments; the first other
// line names the fields; "\N" is a Null field. The file is written beside OUT and renamed over
// it only when complete, so a failed build never leaves half a database behind.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The field names in table order. The same list is the exact header each file must start with, and
// it builds the CREATE and INSERT statements, where ID is the one column not made TEXT.
const std::vector<std::string> kFields = {
    "ID",           "TestQuestion", "QuestionAudio", "ANSWER1",      "ANSWER2",
    "ANSWER3",      "ANSWER4",      "ANSWER5",       "ChoiceAudio1", "ChoiceAudio2",
    "ChoiceAudio3", "ChoiceAudio4", "ChoiceAudio5"};

// Every error that stops the build; main catches it as a std::exception, prints its message and
// removes the temporary file.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Splits at every tab with no quoting, so n tabs give n+1 fields: "a\t\tb" gives "a", "", "b", and
// a line with no tab gives one field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Doubles each double quote inside the name so a table name from the command line stays one
// identifier: Eng"x becomes "Eng""x".
std::string QuotedIdentifier(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Runs SQL that returns no rows. On failure the SQLite message is freed, then thrown with at most
// the first 80 characters of the statement.
void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw Failure(msg + " in: " + sql.substr(0, 80));
  }
}

void AddTable(sqlite3* db, const std::string& table, const std::filesystem::path& tsv) {
  std::ifstream in(tsv, std::ios::binary);
  if (!in) throw Failure("cannot read " + tsv.string());
  // Column names come from kFields and are not quoted; only the table name, which comes from the
  // command line, is.
  std::string create = "CREATE TABLE " + QuotedIdentifier(table) + " (ID INTEGER PRIMARY KEY";
  for (std::size_t i = 1; i < kFields.size(); ++i) create += ", " + kFields[i] + " TEXT";
  Exec(db, create + ")");

  std::string insert = "INSERT INTO " + QuotedIdentifier(table) + " VALUES (?";
  for (std::size_t i = 1; i < kFields.size(); ++i) insert += ", ?";
  insert += ")";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    throw Failure(sqlite3_errmsg(db));

  std::string line;
  int lineNo = 0;
  bool header = true;
  // IDs seen so far in this file, so a repeat is reported with its file and line rather than as a
  // primary key failure from SQLite.
  std::set<long> ids;
  const auto where = [&] { return tsv.string() + ":" + std::to_string(lineNo) + ": "; };
  try {
    while (std::getline(in, line)) {
      ++lineNo;
      // A file saved with CRLF line ends would otherwise leave a carriage return on the last
      // field, ChoiceAudio5.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      const auto f = SplitTabs(line);
      if (header) {
        if (f != kFields)
          throw Failure(where() + "the header must name the fields ID .. ChoiceAudio5");
        header = false;
        continue;
      }
      if (f.size() != kFields.size())
        throw Failure(where() + "expected " + std::to_string(kFields.size()) + " fields, found " +
                      std::to_string(f.size()));
      std::size_t used = 0;
      long id = 0;
      try {
        // stol throws on "abc" or on a number out of range; `used` then stays 0. On "12x" it stops
        // with used 2 of 3 characters, so the check below refuses the field.
        id = std::stol(f[0], &used);
      } catch (...) {
      }
      if (used == 0 || used != f[0].size() || id < 1)
        throw Failure(where() + "ID must be a positive number");
      if (!ids.insert(id).second) throw Failure(where() + "ID " + f[0] + " appears twice");
      // The program shows ANSWER1 and ANSWER2 of every item.
      if (f[3].empty() || f[3] == "\\N" || f[4].empty() || f[4] == "\\N")
        throw Failure(where() + "ANSWER1 and ANSWER2 must be present");
      // One prepared statement serves every row. Reset lets it run again, and every parameter is
      // bound again for each row.
      sqlite3_reset(stmt);
      sqlite3_bind_int64(stmt, 1, id);
      for (std::size_t i = 1; i < f.size(); ++i) {
        // Field i binds parameter i+1 because SQLite counts parameters from 1 and the ID took
        // parameter 1. SQLITE_TRANSIENT makes SQLite copy the text, since f is gone after this
        // row.
        if (f[i] == "\\N")
          sqlite3_bind_null(stmt, static_cast<int>(i + 1));
        else
          sqlite3_bind_text(stmt, static_cast<int>(i + 1), f[i].c_str(),
                            static_cast<int>(f[i].size()), SQLITE_TRANSIENT);
      }
      if (sqlite3_step(stmt) != SQLITE_DONE) throw Failure(where() + sqlite3_errmsg(db));
    }
    // A file of only comments and blank lines would leave an empty table, so it is refused.
    if (header) throw Failure(tsv.string() + ": no header line");
  } catch (...) {
    sqlite3_finalize(stmt);
    throw;
  }
  sqlite3_finalize(stmt);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: build_question_db OUT.MDB Table=file.tsv...\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::filesystem::path tmp = out.string() + ".tmp";
  // A temporary file left by an earlier failed run would otherwise be opened, and its tables would
  // make CREATE TABLE fail.
  std::filesystem::remove(tmp);
  sqlite3* db = nullptr;
  try {
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) throw Failure("cannot create " + tmp.string());
    // One transaction for all tables: nothing is committed unless every file loads.
    Exec(db, "BEGIN");
    for (int i = 2; i < argc; ++i) {
      const std::string arg = argv[i];
      const auto eq = arg.find('=');
      // eq == 0 refuses an empty table name. An empty file name after "=" fails later, when
      // AddTable cannot open it.
      if (eq == std::string::npos || eq == 0) throw Failure("expected Table=file.tsv, got " + arg);
      AddTable(db, arg.substr(0, eq), arg.substr(eq + 1));
    }
    Exec(db, "COMMIT");
    // The close must succeed before the rename, so OUT is only replaced by a finished database.
    if (sqlite3_close(db) != SQLITE_OK) throw Failure("cannot finish " + tmp.string());
    db = nullptr;
    std::filesystem::rename(tmp, out);
  } catch (const std::exception& e) {
    // Closing the connection with the transaction still open discards what was inserted; the file
    // itself is removed next.
    if (db) sqlite3_close(db);
    std::filesystem::remove(tmp);
    std::cerr << "build_question_db: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
