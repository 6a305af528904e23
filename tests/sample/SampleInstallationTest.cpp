// The sample installation as the build lays it out: question database, recordings, settings,
// client file and the copy rule that keeps the user's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "clients/ClientFile.h"
#include "shell/SecretCode.h"
#include "shell/Settings.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "testing/InstructionTexts.h"
#include "testing/QuestionStore.h"

namespace vlt {
namespace {

// Both folders come from macros the build defines: kApp is the built application folder and kData
// is the source data folder.
const std::filesystem::path kApp = VLT_APP_DIR;
const std::filesystem::path kData = std::filesystem::path(VLT_SOURCE_DIR) / "data";

using test::ReadFileBytes;
using test::WriteFileBytes;

// Counts how many of answers 1 to 5 the row shows.
int ShownAnswers(const QuestionRow& row) {
  int n = 0;
  for (int a = 1; a <= 5; ++a) n += HasAnswer(row, a) ? 1 : 0;
  return n;
}

TEST(SampleQuestionDatabase, BothLanguagesInOrderWith153Items) {
  QuestionStore store(kApp / "VLT32.MDB");
  // There are exactly two language tables, English first.
  ASSERT_EQ(store.LanguageTables(), (std::vector<std::string>{"English", "Spanish"}));
  for (const auto& table : store.LanguageTables()) {
    const auto rows = store.ReadTable(table);
    ASSERT_EQ(rows.size(), 153u) << table;
    for (int i = 0; i < 153; ++i) {
      const auto& row = rows[static_cast<std::size_t>(i)];
      // Each row's ID equals its position plus one, so items are stored in order with no gaps.
      EXPECT_EQ(row.ID, i + 1) << table;
      EXPECT_FALSE(row.TestQuestion.empty()) << table << " " << row.ID;
      EXPECT_TRUE(row.QuestionAudio && !row.QuestionAudio->empty()) << table << " " << row.ID;
      // Choices are contiguous: answers 1..n shown, the rest Null, each with its recording.
      const int shown = ShownAnswers(row);
      for (int a = 1; a <= 5; ++a) {
        const auto& audio = row.ChoiceAudio[static_cast<std::size_t>(a - 1)];
        // For a row showing three choices, answers 1–3 must exist with recordings and answers 4–5
        // must be absent, with no recording either.
        EXPECT_EQ(HasAnswer(row, a), a <= shown) << table << " " << row.ID << " answer " << a;
        EXPECT_EQ(audio.has_value() && !audio->empty(), a <= shown) << table << " " << row.ID;
      }
    }
  }
}

TEST(SampleQuestionDatabase, EveryItemHasTheFormatAndChoicesOfItsSection) {
  QuestionStore store(kApp / "VLT32.MDB");
  const auto english = store.ReadTable("English");
  const auto spanish = store.ReadTable("Spanish");
  ASSERT_EQ(english.size(), 153u);
  ASSERT_EQ(spanish.size(), 153u);
  bool fewerThanFour = false;
  for (std::size_t i = 0; i < 153; ++i) {
    const auto& row = english[i];
    const int section = SectionOfItem(row.ID);
    // Section 1 is True/False, section 2 uses the four-step frequency format, and every later
    // section is rated one to four.
    const AnswerFormat expected = section == 1   ? AnswerFormat::TrueFalse
                                  : section == 2 ? AnswerFormat::Frequency4
                                                 : AnswerFormat::OneToFour;
    EXPECT_EQ(AnswerFormatOf(row), expected)
        << "item " << row.ID << ": " << row.Answers[1].value_or("");
    const int shown = ShownAnswers(row);
    if (section == 3) {
      // Interview items may show two, three or four statements. fewerThanFour records that at
      // least one shows fewer than four.
      EXPECT_GE(shown, 2) << row.ID;
      EXPECT_LE(shown, 4) << row.ID;
      fewerThanFour = fewerThanFour || shown < 4;
    } else {
      // Other sections must show exactly the count SectionChoices gives for the section.
      EXPECT_EQ(shown, SectionChoices[static_cast<std::size_t>(section)]) << row.ID;
    }
    // The translation offers the same choices and reuses the recording names.
    EXPECT_EQ(ShownAnswers(spanish[i]), shown) << row.ID;
    // The translation shares recording names with English but must have its own question text.
    EXPECT_EQ(spanish[i].QuestionAudio, row.QuestionAudio) << row.ID;
    EXPECT_EQ(spanish[i].ChoiceAudio, row.ChoiceAudio) << row.ID;
    EXPECT_NE(spanish[i].TestQuestion, row.TestQuestion) << row.ID;
  }
  EXPECT_TRUE(fewerThanFour) << "some interview item should offer fewer than four statements";
  // Answers is zero-based, so Answers[0] is answer 1, and spanish[102] is item 103, the first of
  // section 2.
  EXPECT_EQ(english[0].Answers[0], std::optional<std::string>("True"));
  EXPECT_EQ(spanish[0].Answers[0], std::optional<std::string>("Cierto"));
  EXPECT_EQ(spanish[0].Answers[1], std::optional<std::string>("Falso"));
  EXPECT_EQ(spanish[102].Answers[1], std::optional<std::string>("A veces"));
}

TEST(SampleQuestionDatabase, TheSampleClientsAnswersAreAllOffered) {
  QuestionStore store(kApp / "VLT32.MDB");
  const auto rows = store.ReadTable("English");
  ASSERT_EQ(rows.size(), 153u);
  for (int i = 0; i < 153; ++i) {
    // kSampleAnswers holds one digit per item; subtracting '0' turns it into the answer number.
    const int answer = kSampleAnswers[static_cast<std::size_t>(i)] - '0';
    EXPECT_TRUE(HasAnswer(rows[static_cast<std::size_t>(i)], answer)) << "item " << i + 1;
  }
}

TEST(SampleRecordings, ExistForEveryNameTheStoreMentions) {
#ifndef VLT_HAVE_RECORDINGS
  // Skipped when the build defined no recordings, so the remaining checks run without them.
  GTEST_SKIP() << "espeak-ng was not found when the build was configured; no recordings";
#else
  QuestionStore store(kApp / "VLT32.MDB");
  for (const auto& language : store.LanguageTables()) {
    std::set<std::string> names;
    // The instruction sounds, numbered 0 to 3, are needed for every language as well.
    for (int s = 0; s <= 3; ++s) names.insert(InstructionSoundName(s));
    for (const auto& row : store.ReadTable(language)) {
      names.insert(row.QuestionAudio.value_or(""));
      for (int a = 1; a <= 5; ++a)
        if (HasAnswer(row, a))
          names.insert(row.ChoiceAudio[static_cast<std::size_t>(a - 1)].value_or(""));
    }
    for (const auto& name : names) {
      // SoundFileName builds each path under the application folder for the given language.
      const auto file = SoundFileName(kApp, language, name);
      ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
      const std::string head = ReadFileBytes(file).substr(0, 12);
      // A WAV file opens with "RIFF" at byte 0 and has "WAVE" at bytes 8–11.
      EXPECT_EQ(head.substr(0, 4), "RIFF") << file;
      EXPECT_EQ(head.substr(8, 4), "WAVE") << file;
      // More than 1000 bytes, so the file holds more than a header.
      EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    }
  }
#endif
}

TEST(SampleSettings, PathsFlagsAndSecretCode) {
  test::TempDir app;
  // The test works on a copy in a temporary folder, so nothing in the application folder is
  // touched.
  std::filesystem::copy_file(kData / "VLT.ini", app.path() / "VLT.ini");
  const Installation inst = ReadInstallation(app.path());
  // FilePath "data" is relative, and the data file resolves under the folder that holds VLT.ini;
  // SndPath "." makes that same folder the sound root.
  EXPECT_EQ(inst.FilePath, "data");
  EXPECT_EQ(inst.SndPath, ".");
  EXPECT_EQ(inst.DataFileName, app.path() / "data/DATA201.VLT");
  EXPECT_EQ(inst.SoundRoot.lexically_normal(), (app.path() / "").lexically_normal());
  EXPECT_FALSE(inst.PrintDOS);
  EXPECT_TRUE(inst.NumLock);
  EXPECT_EQ(inst.DistributorCode, 'b');
  EXPECT_EQ(GetINIPrinterName(inst.IniFile), "");

  const auto hash = ReadSecretCodeHash(inst.IniFile);
  ASSERT_TRUE(hash.has_value());
  // Only "V" matches the stored hash. The entry check ignores case, accepting "v", but a longer
  // entry such as "VV" fails.
  EXPECT_TRUE(SecretCodeMatches(*hash, "V"));
  EXPECT_FALSE(SecretCodeMatches(*hash, "W"));
  EXPECT_TRUE(SecretCodeEntryMatches(*hash, "v"));
  EXPECT_FALSE(SecretCodeEntryMatches(*hash, "VV"));
  // The code itself is nowhere in the file.
  EXPECT_EQ(ReadFileBytes(inst.IniFile).find("=V\n"), std::string::npos);
}

TEST(SampleClients, ThreeDemonstrationRecordsStartingWithTheSampleClient) {
  test::TempDir dir;
  const auto file = dir.path() / "DATA201.VLT";
  std::filesystem::copy_file(kData / "DATA201.VLT", file);
  // The shipped file holds exactly three whole records.
  EXPECT_EQ(std::filesystem::file_size(file), 3 * kRecordSize);
  ClientTable table;
  LoadClients(table, file);
  ASSERT_EQ(table.ClientCount, 3);
  // Client 1 must match SampleClientRecord byte for byte, including that date.
  const ClientRecord sample = SampleClientRecord("03/02/2026");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&table.Clients[1]), kRecordSize),
            std::string(reinterpret_cast<const char*>(&sample), kRecordSize));
  for (int slot = 1; slot <= 3; ++slot) {
    const auto responses = FieldText(table.Clients[static_cast<std::size_t>(slot)].Responses);
    // Every response is a digit from 1 to 5, so no item is left unanswered or blank.
    EXPECT_EQ(responses.find_first_not_of("12345"), std::string::npos) << "client " << slot;
    EXPECT_NE(FieldTrimmed(table.Clients[static_cast<std::size_t>(slot)].Name), "") << slot;
  }
}

TEST(SampleApplicationFolder, HoldsTheWholeInstallation) {
  for (const char* name :
       {"VLT.ini", "VLT32.MDB", "VLTB.TXT", "VLTVA5.TXT", "VLTAL5.TXT", "VLTAG5.TXT", "VLTDG5.TXT",
        "VLTRE5.TXT", "VLTSC5.TXT", "INVAL.TXT", "data/DATA201.VLT"})
    EXPECT_TRUE(std::filesystem::is_regular_file(kApp / name)) << name;
  // The copy in the application folder matches the source file exactly.
  EXPECT_EQ(ReadFileBytes(kApp / "VLTB.TXT"), ReadFileBytes(kData / "VLTB.TXT"));
}

// The build copies VLT.ini and DATA201.VLT with this rule: never over a file the user has.
TEST(SampleApplicationFolder, UsersFilesAreNeverOverwritten) {
  test::TempDir dir;
  const auto src = dir.path() / "src.txt";
  const auto dst = dir.path() / "sub" / "dst.txt";
  WriteFileBytes(src, "fresh");
  // Runs CMake in script mode with SRC and DST set. Each path is quoted so that folders with
  // spaces still work.
  const std::string command = std::string("\"") + VLT_CMAKE_COMMAND + "\" -DSRC=\"" + src.string() +
                              "\" -DDST=\"" + dst.string() + "\" -P \"" +
                              (kData / "CopyIfAbsent.cmake").string() + "\"";
  // The first run copies the file and creates the missing "sub" folder on the way.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(dst), "fresh");
  WriteFileBytes(dst, "the user's own");
  // The second run finds DST already present and must leave the user's content alone.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(dst), "the user's own");
}

}  // namespace
}  // namespace vlt
