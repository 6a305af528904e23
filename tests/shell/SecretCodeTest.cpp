/*
 * Tests the Secret Code. HashSecretCode makes a salted pbkdf2-sha256 string. SecretCodeMatches
 * compares the letter exactly, and SecretCodeEntryMatches first upper-cases the entry and requires
 * exactly one character. ReadSecretCodeHash and StoreSecretCode read and write the code in VLT.ini
 * while keeping every other line. SecretCodeMustBeChosen and ChosenSecretCodeProblem refuse the
 * sample installation's letter.
 */
#include <gtest/gtest.h>

#include "shell/IniFile.h"
#include "shell/SecretCode.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Only "V" and "v" match. Surrounding spaces, two letters, an empty entry, extra text and
// non-ASCII bytes all fail, even when the first character is right.
TEST(SecretCode, EntryRuleIsTheUpperCasedEntryExactlyOneLetter) {
  const std::string stored = HashSecretCode("V");
  ASSERT_TRUE(IsSecretCodeHash(stored));
  const struct {
    const char* entry;
    bool matches;
  } cases[] = {
      {"V", true},  {"v", true}, {"v ", false},       {" v", false},       {"VV", false},
      {"W", false}, {"", false}, {"Vabcdefg", false}, {"\xC3\xBD", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SecretCodeEntryMatches(stored, c.entry), c.matches) << '"' << c.entry << '"';
}

TEST(SecretCode, HashIsSaltedAndNeverTheLetter) {
  const std::string a = HashSecretCode("V");
  const std::string b = HashSecretCode("V");
  EXPECT_NE(a, b);  // fresh salt each time
  EXPECT_TRUE(SecretCodeMatches(a, "V"));
  EXPECT_TRUE(SecretCodeMatches(b, "V"));
  EXPECT_FALSE(SecretCodeMatches(a, "v"));  // upper-casing belongs to the entry rule
  EXPECT_EQ(a.find("$V$"), std::string::npos);
}

// Each malformed value fails IsSecretCodeHash, and so the entry "V" can never match a broken or
// clear-text stored code.
TEST(SecretCode, MalformedOrMissingStoredCodeMatchesNothing) {
  for (const char* stored : {"", "V", "pbkdf2-sha256$1$00$00", "pbkdf2-sha256$x$ab$ab",
                             "md5$1000$abcd$abcd", "pbkdf2-sha256$0$aa$"}) {
    EXPECT_FALSE(IsSecretCodeHash(stored)) << stored;
    EXPECT_FALSE(SecretCodeEntryMatches(stored, "V")) << stored;
  }
}

// Storing "q" lets both "Q" and "q" match. SecretCodeMatches is case-exact and the entry rule
// upper-cases, so StoreSecretCode must have hashed the upper-cased letter.
TEST(SecretCode, ReadFromTheSettingsFile) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  EXPECT_FALSE(ReadSecretCodeHash(ini).has_value());  // no file
  WriteFileBytes(ini, "[Settings]\r\nSecretCode=V\r\n");
  EXPECT_FALSE(ReadSecretCodeHash(ini).has_value());  // a clear-text code is not accepted
  ASSERT_TRUE(StoreSecretCode(ini, "q"));
  const auto stored = ReadSecretCodeHash(ini);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(SecretCodeEntryMatches(*stored, "Q"));
  EXPECT_TRUE(SecretCodeEntryMatches(*stored, "q"));
}

// Refused letters leave the file byte for byte. A stored code joins the end of [Settings], before
// [Path], with CRLF endings, and the letter never appears in clear.
TEST(SecretCode, StoringKeepsTheRestOfTheFileAndRefusesAnythingButOneLetter) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  const std::string before = "; kept\r\n[Settings]\r\nNumLock=True\r\n[Path]\r\nFilePath=data\r\n";
  WriteFileBytes(ini, before);
  for (const char* bad : {"", "AB", "1", " ", "\xC3\xA9"})
    EXPECT_FALSE(StoreSecretCode(ini, bad)) << bad;
  EXPECT_EQ(ReadFileBytes(ini), before);
  ASSERT_TRUE(StoreSecretCode(ini, "K"));
  const std::string after = ReadFileBytes(ini);
  EXPECT_NE(after.find("; kept\r\n[Settings]\r\nNumLock=True\r\nSecretCode=pbkdf2-sha256$"),
            std::string::npos);
  EXPECT_NE(after.find("[Path]\r\nFilePath=data\r\n"), std::string::npos);
  EXPECT_EQ(after.find("=K"), std::string::npos);
}

TEST(SecretCode, AnInstallationWithoutACodeOrWithTheSamplesMustChooseOne) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  WriteFileBytes(ini, "[Settings]\r\nNumLock=True\r\n");
  EXPECT_TRUE(SecretCodeMustBeChosen(ini));
  ASSERT_TRUE(StoreSecretCode(ini, "v"));
  // "v" still needs choosing, because it is the sample letter once upper-cased.
  EXPECT_TRUE(SecretCodeMustBeChosen(ini));
  ASSERT_TRUE(StoreSecretCode(ini, "K"));
  EXPECT_FALSE(SecretCodeMustBeChosen(ini));
  // The sample installation itself keeps the published code.
  EXPECT_TRUE(SecretCodeMustBeChosen(std::filesystem::path(VLT_SOURCE_DIR) / "data/VLT.ini"));
}

// Any single ASCII letter of either case passes. Anything else gets the one generic text, and V or
// v get a text that names the sample installation's code.
TEST(SecretCode, AChosenCodeIsOneLetterOtherThanTheSamples) {
  for (const char* good : {"K", "k", "A", "z"})
    EXPECT_FALSE(ChosenSecretCodeProblem(good).has_value()) << good;
  for (const char* bad : {"", "KK", "1", " ", "k ", "\xC3\xA9"})
    EXPECT_EQ(ChosenSecretCodeProblem(bad),
              "The Secret Code is one letter, A to Z.  Please choose again.")
        << bad;
  for (const char* sample : {"V", "v"}) {
    const auto problem = ChosenSecretCodeProblem(sample);
    ASSERT_TRUE(problem.has_value()) << sample;
    EXPECT_NE(problem->find("sample installation's code"), std::string::npos) << *problem;
  }
}

}  // namespace
}  // namespace vlt
