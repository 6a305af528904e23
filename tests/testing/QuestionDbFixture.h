/*
 * Builds the fixture database that tests and the benchmark read. WriteQuestionDb creates each
 * requested table and fills it through one prepared INSERT statement inside a single transaction.
 * AnswerCountOf, FixtureQuestion and FixtureAnswer decide each row's contents. Any SQLite failure
 * closes the handle and throws std::runtime_error. WriteFakeRecording puts a placeholder file at a
 * recording's path.
 */
#pragma once
// A small question database for the presentation's tests and benchmark: the tables asked for,
// 153 demonstration rows each, written with the sqlite3 API.
//   items 1-102:   two answers ("True"/"False"); item 5 has an empty ANSWER3, the rest Null
//   items 103-142: four frequency answers
//   items 143-153: four statements; item 150 has five
// Sound names: QuestionAudio "Q<id>", ChoiceAudio<n> "A<id>_<n>" (item 7 has none at all).
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vlt::test {

// Ids up to 102 give 2, and so do zero and negative ids; 150 gives 5; every other id gives 4.
inline int AnswerCountOf(int id) {
  if (id <= 102) return 2;
  if (id == 150) return 5;
  return 4;
}

// Only the exact name "Spanish" gets Spanish text; any other table name gets the English sentence.
inline std::string FixtureQuestion(const std::string& table, int id) {
  return table == "Spanish" ? "Oración de demostración número " + std::to_string(id) + "."
                            : "Demonstration statement number " + std::to_string(id) + ".";
}

// n is 1-based. For ids 103 to 142 it must be 1 to 4, because it indexes a four-entry array. For
// ids up to 102, any n other than 1 gives the "False" answer. Example: id 145, n 2 in "English"
// gives "Statement 2 of item 145.".
inline std::string FixtureAnswer(const std::string& table, int id, int n) {
  const bool es = table == "Spanish";
  if (id <= 102) return n == 1 ? (es ? "Cierto" : "True") : (es ? "Falso" : "False");
  if (id <= 142) {
    static const char* en[] = {"Rare or Never", "Sometimes", "Often", "Very Often"};
    static const char* sp[] = {"Rara vez o nunca", "A veces", "Seguido o a menudo",
                               "Muy seguido o muy a menudo"};
    return (es ? sp : en)[n - 1];
  }
  return (es ? "Afirmación " : "Statement ") + std::to_string(n) +
         (es ? " del punto " : " of item ") + std::to_string(id) + ".";
}

inline void WriteQuestionDb(const std::filesystem::path& file,
                            const std::vector<std::string>& tables) {
  // Removing the old file first lets CREATE TABLE run on a fresh database; a table left over from
  // an earlier run would make it fail.
  std::filesystem::remove(file);
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
    throw std::runtime_error("cannot create " + file.string());
  // On failure the message is copied before sqlite3_free releases it, and the handle is closed
  // before the throw, so no connection outlives the exception.
  auto exec = [&](const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err ? err : "?";
      sqlite3_free(err);
      sqlite3_close(db);
      throw std::runtime_error(msg);
    }
  };
  // One transaction for every table and row, committed at the end.
  exec("BEGIN");
  for (const auto& table : tables) {
    // The double quotes make the table name an identifier. The column order matches the 13
    // placeholders of the INSERT below.
    exec("CREATE TABLE \"" + table +
         "\" (ID INTEGER PRIMARY KEY, TestQuestion TEXT, QuestionAudio TEXT, ANSWER1 TEXT, ANSWER2 "
         "TEXT, "
         "ANSWER3 TEXT, ANSWER4 TEXT, ANSWER5 TEXT, ChoiceAudio1 TEXT, ChoiceAudio2 TEXT, "
         "ChoiceAudio3 TEXT, "
         "ChoiceAudio4 TEXT, ChoiceAudio5 TEXT)");
    // Prepared once per table and reused for all 153 rows.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       ("INSERT INTO \"" + table + "\" VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)").c_str(),
                       -1, &st, nullptr);
    for (int id = 1; id <= 153; ++id) {
      sqlite3_reset(st);
      // Clearing is needed because an unbound parameter inserts Null. Without it, item 151 would
      // inherit item 150's ANSWER5, and item 7 would inherit item 6's audio names.
      sqlite3_clear_bindings(st);
      const std::string question = FixtureQuestion(table, id);
      sqlite3_bind_int(st, 1, id);
      // SQLITE_TRANSIENT makes SQLite copy the text; the std::string temporaries are gone once the
      // bind call's full expression ends.
      sqlite3_bind_text(st, 2, question.c_str(), -1, SQLITE_TRANSIENT);
      // Leaving parameter 3 and, below, parameters 9 to 13 unbound is what stores Null audio for
      // item 7.
      if (id != 7)
        sqlite3_bind_text(st, 3, ("Q" + std::to_string(id)).c_str(), -1, SQLITE_TRANSIENT);
      for (int n = 1; n <= 5; ++n) {
        // ANSWERn is parameter 3 + n (4 to 8) and ChoiceAudio n is 8 + n (9 to 13); e.g. n = 2
        // binds parameters 5 and 10. The static literal needs no copy, so SQLITE_STATIC is enough.
        if (n <= AnswerCountOf(id))
          sqlite3_bind_text(st, 3 + n, FixtureAnswer(table, id, n).c_str(), -1, SQLITE_TRANSIENT);
        else if (id == 5 && n == 3)
          sqlite3_bind_text(st, 3 + n, "", -1, SQLITE_STATIC);
        // Choice audio names are bound for all five slots, even past the item's answer count.
        if (id != 7)
          sqlite3_bind_text(st, 8 + n, ("A" + std::to_string(id) + "_" + std::to_string(n)).c_str(),
                            -1, SQLITE_TRANSIENT);
      }
      // A row insert finishes with SQLITE_DONE; anything else finalizes the statement and closes
      // the handle before throwing.
      if (sqlite3_step(st) != SQLITE_DONE) {
        sqlite3_finalize(st);
        sqlite3_close(db);
        throw std::runtime_error("cannot insert a fixture row");
      }
    }
    sqlite3_finalize(st);
  }
  exec("COMMIT");
  sqlite3_close(db);
}

// Stands a file in for a recording; the fake sound device never opens it.
inline void WriteFakeRecording(const std::filesystem::path& file) {
  // Only the four bytes "RIFF" are written; LoadRecording turns such a file away as too short.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "RIFF";
}

}  // namespace vlt::test
