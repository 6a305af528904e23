/*
 * Tests QuestionStore against small SQLite files built per test in a temporary directory. The
 * tests cover which tables count as languages, reading 153 rows in ID order with Nulls and empty
 * texts kept apart, and refusing bad table names. QuestionStoreProblem must describe each kind of
 * bad file or table, and SoundFileName must build the path of a sound. MakeDatabase runs the given
 * SQL in one transaction, and OtherItems fills the rows a test does not write itself up to 153.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "testing/QuestionStore.h"

namespace vlt {
namespace {

// Unlike the fixture's table, ID is not a primary key. That lets tests store duplicate IDs and,
// through INTEGER affinity, the text 'nine'.
constexpr const char* kColumns =
    "(ID INTEGER, TestQuestion TEXT, QuestionAudio TEXT, ANSWER1 TEXT, ANSWER2 TEXT, ANSWER3 TEXT, "
    "ANSWER4 TEXT, ANSWER5 TEXT, ChoiceAudio1 TEXT, ChoiceAudio2 TEXT, ChoiceAudio3 TEXT, "
    "ChoiceAudio4 TEXT, ChoiceAudio5 TEXT)";

// A database file made from SQL statements, for one test.
std::filesystem::path MakeDatabase(const test::TempDir& dir, const std::string& sql) {
  // Every database is named VLT32.MDB; the error tests look for that name in the messages.
  const auto file = dir.path() / "VLT32.MDB";
  sqlite3* db = nullptr;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
  // void.
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  // One transaction: a table of 153 rows is written at once.
  EXPECT_EQ(sqlite3_exec(db, ("BEGIN;" + sql + "COMMIT;").c_str(), nullptr, nullptr, &err),
            SQLITE_OK)
      << (err ? err : "");
  // err stays null on success, and sqlite3_free accepts null.
  sqlite3_free(err);
  sqlite3_close(db);
  return file;
}

std::string Table(const std::string& name) {
  return "CREATE TABLE \"" + name + "\" " + kColumns + ";";
}

// Rows for the items from `first` to 153 (stored from the last down), so that with the rows a
// test inserts itself the table holds all 153.
std::string OtherItems(const std::string& table, int first) {
  // Rows are inserted from 153 downward, so reading in ID order cannot rely on insertion order.
  // Example: first = 4 adds items 153 to 4, 150 rows, beside the test's own items 1 to 3. Each row
  // sets only ID, TestQuestion, ANSWER1 and ANSWER2; the other fields are Null.
  std::string sql;
  for (int id = 153; id >= first; --id)
    sql += "INSERT INTO \"" + table + "\" (ID, TestQuestion, ANSWER1, ANSWER2) VALUES (" +
           std::to_string(id) + ", 'Item " + std::to_string(id) + "', 'True', 'False');";
  return sql;
}

// Notes and Englishes are tables with other names, and French is a view; none is listed. Spanish
// precedes English because it was created first.
TEST(QuestionStore, ListsOnlyTheTwoLanguageTablesInTheDatabasesOrder) {
  test::TempDir dir;
  const auto file = MakeDatabase(dir, "CREATE TABLE Notes (x);" + Table("Spanish") +
                                          "CREATE TABLE Englishes (x);" + Table("English") +
                                          "CREATE VIEW French AS SELECT 1;");
  QuestionStore store(file);
  EXPECT_EQ(store.LanguageTables(), (std::vector<std::string>{"Spanish", "English"}));
}

TEST(QuestionStore, LowerCaseTableIsNotALanguage) {
  test::TempDir dir;
  const auto file =
      MakeDatabase(dir, Table("english") +
                            "INSERT INTO english (ID, TestQuestion, ANSWER1, ANSWER2) "
                            "VALUES (1, 'q', 'True', 'False');");
  QuestionStore store(file);
  EXPECT_TRUE(store.LanguageTables().empty());
  // SQLite would find "english" under the name "English"; the store must not.
  EXPECT_THROW(store.ReadTable("English"), QuestionStoreError);
  EXPECT_THROW(store.ReadTable("english"), QuestionStoreError);
}

// Rows 3, 1, 2 are inserted out of order, then 153 down to 4. The leading and trailing spaces of "
// Q001 " survive reading; only SoundFileName trims them.
TEST(QuestionStore, ReadsRowsInIdOrderWithNullsKept) {
  test::TempDir dir;
  const auto file = MakeDatabase(
      dir,
      Table("English") +
          "INSERT INTO English VALUES (3, 'Third', 'Q003', 'A', 'B', 'C', 'D', NULL,"
          " 'a1', 'a2', 'a3', 'a4', NULL);"
          "INSERT INTO English VALUES (1, 'First', ' Q001 ', 'True', 'False', NULL, NULL, NULL,"
          " 'T', 'F', NULL, NULL, NULL);"
          "INSERT INTO English VALUES (2, 'Second', '', 'One', 'Two', '', NULL, NULL,"
          " 'o1', 'o2', '', NULL, NULL);" +
          OtherItems("English", 4));
  QuestionStore store(file);
  const auto rows = store.ReadTable("English");
  ASSERT_EQ(rows.size(), 153u);
  for (int i = 0; i < 153; ++i) ASSERT_EQ(rows[i].ID, i + 1);
  EXPECT_EQ(rows[0].ID, 1);
  EXPECT_EQ(rows[1].ID, 2);
  EXPECT_EQ(rows[2].ID, 3);
  EXPECT_EQ(rows[0].TestQuestion, "First");
  EXPECT_EQ(rows[0].QuestionAudio, std::optional<std::string>(" Q001 "));
  EXPECT_EQ(rows[0].Answers[0], std::optional<std::string>("True"));
  EXPECT_EQ(rows[0].Answers[2], std::nullopt);
  EXPECT_EQ(rows[0].ChoiceAudio[2], std::nullopt);
  // An empty text stays an empty text, not a Null, yet hides the choice exactly as a Null does.
  EXPECT_EQ(rows[1].Answers[2], std::optional<std::string>(""));
  EXPECT_EQ(rows[1].QuestionAudio, std::optional<std::string>(""));
  // HasAnswer takes a 1-based answer number from 1 to 5; 0 and 6 are outside it and report no
  // answer.
  EXPECT_FALSE(HasAnswer(rows[1], 3));
  EXPECT_FALSE(HasAnswer(rows[0], 3));
  EXPECT_TRUE(HasAnswer(rows[2], 4));
  EXPECT_FALSE(HasAnswer(rows[2], 5));
  EXPECT_FALSE(HasAnswer(rows[2], 0));
  EXPECT_FALSE(HasAnswer(rows[2], 6));
  // Row 1 has two answers, "True"/"False", and row 3 has four, A to D.
  EXPECT_EQ(AnswerFormatOf(rows[0]), AnswerFormat::TrueFalse);
  EXPECT_EQ(AnswerFormatOf(rows[2]), AnswerFormat::OneToFour);
}

TEST(QuestionStore, ReadsBothTablesOfOneDatabase) {
  test::TempDir dir;
  const auto file =
      MakeDatabase(dir, Table("English") + Table("Spanish") +
                            "INSERT INTO English (ID, TestQuestion, ANSWER1, ANSWER2) VALUES (1, "
                            "'I sleep well.', 'True', 'False');"
                            "INSERT INTO Spanish (ID, TestQuestion, ANSWER1, ANSWER2) VALUES (1, "
                            "'Duermo bien.', 'Cierto', 'Falso');" +
                            OtherItems("English", 2) + OtherItems("Spanish", 2));
  QuestionStore store(file);
  // Reading one table does not disturb reading the other from the same store.
  EXPECT_EQ(store.ReadTable("English").at(0).Answers[0], std::optional<std::string>("True"));
  const auto spanish = store.ReadTable("Spanish");
  ASSERT_EQ(spanish.size(), 153u);
  EXPECT_EQ(spanish[0].TestQuestion, "Duermo bien.");
  EXPECT_EQ(spanish[0].Answers[1], std::optional<std::string>("Falso"));
  // Fields the table lacks read as Null.
  EXPECT_EQ(spanish[0].ChoiceAudio[0], std::nullopt);
}

TEST(QuestionStore, MissingFileOrTableGivesAClearError) {
  test::TempDir dir;
  try {
    // The constructor itself throws for a missing file, and the message names that file.
    QuestionStore store(dir.path() / "VLT32.MDB");
    FAIL() << "a missing file must not open";
  } catch (const QuestionStoreError& e) {
    EXPECT_NE(std::string(e.what()).find("VLT32.MDB"), std::string::npos) << e.what();
  }

  const auto file = MakeDatabase(dir, Table("English"));
  QuestionStore store(file);
  try {
    store.ReadTable("Spanish");
    FAIL() << "a missing table must not read";
  } catch (const QuestionStoreError& e) {
    // The missing table's name appears in double quotes in the message.
    EXPECT_NE(std::string(e.what()).find("\"Spanish\""), std::string::npos) << e.what();
  }
}

TEST(QuestionStore, TableNameNeverReachesTheSqlUnchecked) {
  test::TempDir dir;
  const auto file = MakeDatabase(dir, Table("English") + OtherItems("English", 1));
  QuestionStore store(file);
  // An injected quote, a bracket, SQLite's own catalog table and an empty name are each refused.
  // English still reads afterwards, so nothing was altered.
  for (const char* name : {"English\" WHERE 0; --", "English]", "sqlite_master", ""})
    EXPECT_THROW(store.ReadTable(name), QuestionStoreError) << name;
  EXPECT_EQ(store.ReadTable("English").size(), 153u);
}

TEST(QuestionStore, FileThatIsNotADatabaseIsAnErrorNotACrash) {
  test::TempDir dir;
  const auto file = dir.path() / "VLT32.MDB";
  test::WriteFileBytes(file, "This is not a database, just some text that is long enough.\n");
  try {
    // A file that is not SQLite may be refused at construction or at the first query; both sit
    // inside the try.
    QuestionStore store(file);
    store.LanguageTables();
    FAIL() << "a text file must not read as a question database";
  } catch (const QuestionStoreError& e) {
    EXPECT_NE(std::string(e.what()).find("VLT32.MDB"), std::string::npos) << e.what();
  }
}

// Nothing is presented from half a table: each fault is named with the file and the table.
TEST(QuestionStore, TablesThatCannotBePresentedSayWhatIsWrong) {
  // Each case pairs the SQL that builds a flawed English table with a phrase its description must
  // contain. ID 5000 is out of the 1 to 153 range. A second OtherItems call starting at 153 adds a
  // second item 153.
  const struct {
    std::string sql;
    std::string says;
  } cases[] = {
      {"CREATE TABLE English (ID INTEGER, Text TEXT);",
       "cannot be read: it has no field TestQuestion."},
      {"CREATE TABLE English (ID INTEGER, TestQuestion TEXT, QuestionAudio TEXT, ANSWER1 TEXT, "
       "ANSWER2 TEXT, ANSWER3 TEXT, ANSWER4 TEXT, ANSWER5 TEXT, ChoiceAudio1 TEXT, ChoiceAudio2 "
       "TEXT, ChoiceAudio3 TEXT, ChoiceAudio4 TEXT);",
       "cannot be read: it has no field ChoiceAudio5."},
      {Table("English") + OtherItems("English", 2),
       "does not hold the 153 items of the test, numbered 1 to 153: item 1 is missing."},
      {Table("English") + OtherItems("English", 1) + "DELETE FROM English WHERE ID = 77;",
       "item 77 is missing."},
      {Table("English") + OtherItems("English", 1) + OtherItems("English", 153),
       "item 153 appears twice."},
      {Table("English") + OtherItems("English", 1) + "UPDATE English SET ID = 5000 WHERE ID = 9;",
       "it holds a row numbered 5000."},
      {Table("English") + OtherItems("English", 1) + "UPDATE English SET ID = 'nine' WHERE ID = 9;",
       "its field ID does not hold whole numbers."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    test::TempDir dir;
    const auto file = MakeDatabase(dir, c.sql);
    // QuestionStoreProblem reports with an optional message instead of throwing; an empty optional
    // would mean a usable file.
    const auto problem = QuestionStoreProblem(file);
    ASSERT_TRUE(problem.has_value());
    // rfind with position 0 is a starts-with check: each message opens with the table and the
    // file.
    EXPECT_EQ(problem->rfind("The table \"English\" of " + file.string(), 0), 0u) << *problem;
    EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
  }
}

TEST(QuestionStore, AnEmptyOrForeignFileIsNamedAsSuch) {
  test::TempDir dir;
  const auto file = dir.path() / "VLT32.MDB";
  test::WriteFileBytes(file, "");
  // Both messages are compared whole. The second write replaces the empty file with 20 bytes that
  // are not SQLite, and that gets its own message.
  EXPECT_EQ(QuestionStoreProblem(file),
            "The question database " + file.string() + " cannot be read: the file is empty.");
  test::WriteFileBytes(file, std::string("\x00\x01\x00\x00Standard Jot DB\0", 20));
  EXPECT_EQ(QuestionStoreProblem(file), "The question database " + file.string() +
                                            " cannot be read: it is neither an Access nor an "
                                            "SQLite database.");
}

TEST(QuestionStore, SoundFileNames) {
  const std::filesystem::path root = "/opt/vlt";
  const struct {
    const char* language;
    const char* base;
    const char* expected;
  } cases[] = {
      {"English", "Q12", "/opt/vlt/vlttest/sound/English/Q12.wav"},
      {"English", " Q12 ", "/opt/vlt/vlttest/sound/English/Q12.wav"},
      {"Spanish", "Inst0", "/opt/vlt/vlttest/sound/Spanish/Inst0.wav"},
      {"English", "", "/opt/vlt/vlttest/sound/English/.wav"},
  };
  // The path is root/vlttest/sound/<language>/<base>.wav with the base trimmed. Example: " Q12 "
  // gives .../English/Q12.wav. An empty base still yields ".wav".
  for (const auto& c : cases)
    EXPECT_EQ(SoundFileName(root, c.language, c.base), std::filesystem::path(c.expected)) << c.base;
}

}  // namespace
}  // namespace vlt
