// The question store on Access files: our generator's files, held first to mdbtools' readers,
// then read through the store; damaged files; a real Access-made file.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "support/AccessWriter.h"
#include "support/FileBytes.h"
#include "support/MdbTools.h"
#include "support/TempDir.h"
#include "testing/AccessFile.h"
#include "testing/IsolatedRun.h"
#include "testing/QuestionStore.h"

namespace vlt {
namespace {

using test::AccessFormat;
using test::AccessTable;
using test::AccessWriteOptions;

// The item bank from the source tree's data folder serves both as rows to write and as the
// expected reading.
std::vector<QuestionRow> Bank(const std::string& language) {
  return test::ReadItemBank(std::filesystem::path(VLT_SOURCE_DIR) / "data" / "items" /
                            (language + ".tsv"));
}

// Rows match when ID, question text, question audio, answers and choice audio are all equal.
bool SameRow(const QuestionRow& a, const QuestionRow& b) {
  return a.ID == b.ID && a.TestQuestion == b.TestQuestion && a.QuestionAudio == b.QuestionAudio &&
         a.Answers == b.Answers && a.ChoiceAudio == b.ChoiceAudio;
}

void ExpectRows(const std::vector<QuestionRow>& got, const std::vector<QuestionRow>& expected) {
  // ASSERT stops at a size mismatch so that the loop never indexes past the shorter vector.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(SameRow(got[i], expected[i]))
        << "item " << expected[i].ID << ": \"" << got[i].TestQuestion << "\"";
}

class AccessStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test here cross-checks the written files with mdbtools, so a machine without it skips
    // instead of failing.
    if (!test::HaveMdbTools()) GTEST_SKIP() << "mdbtools' readers are not installed";
  }
  // Writes the file and holds it to mdbtools' readers before anything else reads it.
  std::filesystem::path Write(const std::vector<AccessTable>& tables,
                              const AccessWriteOptions& options = {}) {
    test::WriteAccessFile(file, tables, options);
    // The version passed to the mdbtools check follows the write format: Jet3, Jet4, and anything
    // else is ACE12.
    const char* version = options.format == AccessFormat::Jet3   ? "JET3"
                          : options.format == AccessFormat::Jet4 ? "JET4"
                                                                 : "ACE12";
    test::ExpectMdbToolsRead(file, version, tables);
    return file;
  }
  // The message of a QuestionStoreError from opening or reading the table, or an empty string when
  // both succeed.
  std::string Problem(const std::string& table) {
    try {
      QuestionStore(file).ReadTable(table);
    } catch (const QuestionStoreError& e) {
      return e.what();
    }
    return "";
  }

  test::TempDir dir;
  // Every Write goes to this one name, so each call replaces the file before.
  std::filesystem::path file = dir.path() / "VLT32.MDB";
};

// What real Access files hold, each kind on its own and all of them read as the item bank.
TEST_F(AccessStoreTest, ReadsTheItemBankFromEveryKindOfAccessFile) {
  const auto english = Bank("English"), spanish = Bank("Spanish");
  // 153 is the item count that the store's own messages name ("numbered 1 to 153").
  ASSERT_EQ(english.size(), 153u);
  struct Case {
    const char* name;
    AccessWriteOptions options;
    std::vector<std::string> memoFields;
  };
  // Each variant changes one option from the default Jet 4 write with compressed text and inline
  // memos.
  AccessWriteOptions plain, jet3, ace, lval;
  plain.compressText = false;
  jet3.format = AccessFormat::Jet3;
  ace.format = AccessFormat::Ace12;
  lval.inlineMemoBytes = 0;
  const Case cases[] = {
      {"Jet 4, compressed text", {}, {}},
      {"Jet 4, plain UTF-16 text", plain, {}},
      {"Jet 3, Windows-1252 text", jet3, {}},
      {"ACE (Access 2007)", ace, {}},
      {"Jet 4, memo fields inside the rows", {}, {"TestQuestion", "ANSWER1", "ANSWER3"}},
      {"Jet 4, memo fields on long-value pages", lval, {"TestQuestion", "ANSWER1", "ANSWER3"}},
      {"Jet 3, memo fields on long-value pages",
       [] {
         AccessWriteOptions o;
         o.format = AccessFormat::Jet3;
         o.inlineMemoBytes = 0;
         return o;
       }(),
       {"TestQuestion", "ANSWER4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Spanish first in the catalog, beside tables that are no language table.
    Write({test::QuestionTable("Spanish", spanish, c.memoFields),
           test::QuestionTable("english", english), test::QuestionTable("Notes", english),
           test::QuestionTable("English", english, c.memoFields)},
          c.options);
    const QuestionStore store(file);
    // Only the exact names English and Spanish are language tables, listed in catalog order.
    // "english" and "Notes" hold valid rows yet are left out.
    EXPECT_EQ(store.LanguageTables(), (std::vector<std::string>{"Spanish", "English"}));
    ExpectRows(store.ReadTable("English"), english);
    ExpectRows(store.ReadTable("Spanish"), spanish);
  }
}

TEST_F(AccessStoreTest, RowsComeInIdOrderWithNullAndEmptyTextKeptApart) {
  auto rows = Bank("English");
  rows[4].Answers[2] = "";  // item 5: an empty third answer beside the Null ones
  rows[4].ChoiceAudio[2] = "";
  rows[11].QuestionAudio = " Q012 ";
  rows[150].TestQuestion = std::string(6000, 'x') + " — the end, 5 €";  // needs a page chain
  auto stored = rows;
  // A fixed seed keeps the stored order shuffled yet repeatable; ExpectRows against rows then
  // checks that reading sorts by ID.
  std::shuffle(stored.begin(), stored.end(), std::mt19937(7));
  Write({test::QuestionTable("English", stored, {"TestQuestion"})});

  const auto read = QuestionStore(file).ReadTable("English");
  ExpectRows(read, rows);
  // The empty string survives as an empty optional, distinct from the Null fourth answer.
  EXPECT_EQ(read[4].Answers[2], std::optional<std::string>(""));
  EXPECT_EQ(read[4].Answers[3], std::nullopt);
  EXPECT_FALSE(HasAnswer(read[4], 3));
  EXPECT_FALSE(HasAnswer(read[4], 4));
  // The spaces around " Q012 " do not reach the sound file's path.
  EXPECT_EQ(SoundFileName("/snd", "English", *read[11].QuestionAudio),
            std::filesystem::path("/snd/vlttest/sound/English/Q012.wav"));
}

TEST_F(AccessStoreTest, TablesThatCannotBePresentedSayWhatIsWrong) {
  const auto bank = Bank("English");
  // Erasing by position works because the bank holds IDs 1 to 153 in order.
  auto without = [&](int id) {
    auto rows = bank;
    rows.erase(rows.begin() + (id - 1));
    return rows;
  };
  auto twice = bank;
  // Index 20 is item 21; renumbering it 20 duplicates item 20.
  twice[20].ID = 20;
  auto beyond = bank;
  // The last row, item 153, becomes 200.
  beyond[152].ID = 200;
  AccessTable noAnswer5 = test::QuestionTable("English", bank);
  // The column goes from the header and from every row alike, so rows and columns stay aligned.
  noAnswer5.columns.erase(noAnswer5.columns.begin() + 7);
  for (auto& row : noAnswer5.rows) row.erase(row.begin() + 7);
  AccessTable textIds = test::QuestionTable("English", bank);
  // Only the declared type changes, and the ID values stay as they are.
  textIds.columns[0].type = test::AccessType::Text;

  const struct {
    AccessTable table;
    std::string says;
  } cases[] = {
      {test::QuestionTable("English", without(77)),
       "does not hold the 153 items of the test, numbered 1 to 153: item 77 is missing."},
      {test::QuestionTable("English", twice), "item 20 appears twice"},
      {test::QuestionTable("English", beyond), "it holds a row numbered 200"},
      {noAnswer5, "cannot be read: it has no field ANSWER5."},
      {textIds, "its field ID does not hold numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    Write({c.table});
    const std::string problem = Problem("English");
    // Each message names the table and the file, and also contains the case's reason.
    EXPECT_NE(problem.find("The table \"English\" of " + file.string()), std::string::npos)
        << problem;
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }

  // A table only in lower case counts as no language table, so the store names neither language.
  Write({test::QuestionTable("english", bank)});
  EXPECT_EQ(Problem("English"),
            "The question database " + file.string() + " holds no English or Spanish table.");
  // For a database with no language table, QuestionStoreProblem gives the same text as a failing
  // read.
  EXPECT_EQ(QuestionStoreProblem(file), Problem("English"));
}

TEST_F(AccessStoreTest, ARealAccessFileWithoutQuestionTablesIsSaidSo) {
  const auto monitor = test::MonitorMdb(dir.path());
  if (!monitor) GTEST_SKIP() << "mrtg-contrib's Monitor.mdb is neither installed nor fetchable";
  // mdb-ver confirms the downloaded file is a Jet 4 database before it is read.
  EXPECT_EQ(test::RunCommand("mdb-ver " + test::Quoted(*monitor)).out, "JET4\n");
  std::filesystem::copy_file(*monitor, file);
  const QuestionStore store(file);
  EXPECT_TRUE(store.LanguageTables().empty());
  EXPECT_EQ(QuestionStoreProblem(file),
            "The question database " + file.string() + " holds no English or Spanish table.");
}

// Damaged files of every kind end in a message naming the file, never in a crash or a hang.
TEST_F(AccessStoreTest, DamagedFilesGiveAMessageNotACrash) {
  Write({test::QuestionTable("English", Bank("English"))});
  const std::string good = test::ReadFileBytes(file);
  // The fixed seed makes the noise cases the same on every run.
  std::mt19937 random(11);
  auto noise = [&](std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "Questions, not a database.\n"},
      {"the first page only", good.substr(0, 4096)},
      {"cut in the middle", good.substr(0, good.size() / 2 + 100)},
      {"whole pages missing", good.substr(0, 5 * 4096)},
      {"zeros after the first page", good.substr(0, 4096) + std::string(good.size() - 4096, '\0')},
      {"noise after the first page", good.substr(0, 4096) + noise(good.size() - 4096)},
      {"noise after the version stamp", good.substr(0, 0x18) + noise(good.size() - 0x18)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFileBytes(file, c.bytes);
    const auto start = std::chrono::steady_clock::now();
    const auto problem = QuestionStoreProblem(file);
    // The 5 s bound catches a hang as well as a crash.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(file.string()), std::string::npos) << *problem;
    // Only lengths over one page that end mid-page must say "cut short". The empty file, the text
    // and the cuts at page edges are exempt from this check.
    if (c.bytes.size() % 4096 != 0 && c.bytes.size() > 4096) {
      EXPECT_NE(problem->find("cut short"), std::string::npos) << *problem;
    }
  }
}

TEST(IsolatedRun, HandsBackWhatTheWorkProducedAndSurvivesWhatEndsIt) {
  using End = IsolatedOutcome::End;
  const auto limit = std::chrono::milliseconds(500);
  // The embedded NUL, with explicit length 13, shows the output is handed back as bytes and not as
  // a C string.
  auto finished = RunIsolated([] { return std::string("rows\0and more", 13); }, limit, 100);
  EXPECT_EQ(finished.end, End::Finished);
  EXPECT_EQ(finished.output, std::string("rows\0and more", 13));

  auto crashed = RunIsolated(
      []() -> std::string {
        ::raise(SIGSEGV);
        return "never";
      },
      limit, 100);
  EXPECT_EQ(crashed.end, End::Crashed);
  // rfind at position 0 tests that the description starts with "signal 11", SIGSEGV's number on
  // Linux.
  EXPECT_EQ(DescribeChildEnd(crashed).rfind("signal 11", 0), 0u) << DescribeChildEnd(crashed);
  EXPECT_TRUE(crashed.output.empty());

  const auto start = std::chrono::steady_clock::now();
  auto hung = RunIsolated(
      []() -> std::string {
        // Only the 500 ms limit ends this, and the 5 s check after it shows the child was stopped
        // promptly.
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      },
      limit, 100);
  EXPECT_EQ(hung.end, End::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // The last argument bounds the output: 13 bytes pass under 100, while 1000 bytes end as
  // TooLarge.
  EXPECT_EQ(RunIsolated([] { return std::string(1000, 'x'); }, limit, 100).end, End::TooLarge);
  // An exception leaving the work ends the child as a crash, not as a finish.
  EXPECT_EQ(RunIsolated([]() -> std::string { throw 1; }, limit, 100).end, End::Crashed);
}

TEST(AccessText, Jet4TextDecodesCompressedAndPlainUtf16) {
  const struct {
    std::string stored;
    std::string text;
  } cases[] = {
      {"\xff\xfe"
       "Ca\xf1"
       "a",
       "Caña"},  // one byte per character
      {std::string("\xff\xfe"
                   "A\0\x14\x20\0B",
                   8),
       "A—B"},                                        // switched to two-byte and back
      {std::string("A\0\x3d\xd8\x00\xde", 6), "A😀"},  // a surrogate pair
      {std::string("\x3d\xd8"
                   "B\0",
                   4),
       "\xef\xbf\xbd"
       "B"},                          // half a pair
      {std::string("A\0B", 3), "A"},  // an odd byte left over
      {"", ""},
  };
  // Streaming the expected text names the failing case in the report.
  for (const auto& c : cases) EXPECT_EQ(DecodeJet4Text(c.stored), c.text) << c.text;
}

}  // namespace
}  // namespace vlt
