// The settings file read and written as the classic private-profile calls do. Each case names
// where the behaviour comes from: Wine's tests of the calls (dlls/kernel32/tests/profile.c) or
// its implementation (dlls/kernel32/profile.c), the WelliSolutions reverse-engineering suite run
// against real Windows (IniFileFormatReverseEngineering, source/tests/IniFileFormatTests), or
// our own rule where neither settles a hand-edited file.
#include <gtest/gtest.h>
#include <unistd.h>

#include "shell/IniFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// One read of a setting: `content` is the whole file text, `section` and `key` are looked up in
// it, `defaultValue` comes back when nothing is found, and `source` names where the expected
// answer comes from so a failure says which rule broke.
struct ReadCase {
  const char* source;
  std::string content;
  const char* section;
  const char* key;
  const char* defaultValue;
  // Room for the result counting its terminator, so at most bufferSize − 1 characters come back:
  // "val1" with 4 gives "val", with 5 gives "val1", and with 1 gives "". The default is cut the
  // same way, so "default" with 4 gives "def".
  std::size_t bufferSize;
  const char* expected;
};

// Shared by several cases: name2 holds a quoted value, name3 has no '=' and so is no key, and
// section2 is present but holds no keys.
const std::string kWineCrLf =
    "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";
// The same text with lone CR line ends, to show that a CR alone ends a line just as CR LF does.
const std::string kWineCrOnly =
    "[section1]\rname1=val1\rname2=\"val2\"\rname3\rname4=a\r[section2]\r";

// Each case hands its text straight to ProfileStringFromText, so no file is touched; the rules
// covered are case-blind names, the first block and first key winning, bracket and blank handling,
// quote stripping, comments and the buffer cut.
TEST(IniFile, ReadsAsTheClassicCallDoes) {
  const ReadCase cases[] = {
      {"Wine test_GetPrivateProfileString (CR+LF): successful case", kWineCrLf, "section1", "name1",
       "default", 260, "val1"},
      {"Wine test_GetPrivateProfileString, run on the CR-only file", kWineCrOnly, "section1",
       "name1", "default", 260, "val1"},
      {"Wine test_GetPrivateProfileString (CR only): quotes stripped", kWineCrOnly, "section1",
       "name2", "default", 260, "val2"},
      {"Wine test_GetPrivateProfileString (CR only): last key before a section", kWineCrOnly,
       "section1", "name4", "default", 260, "a"},
      {"Wine test_profile_refresh: LF line ends", "[Test]\nProfileInt=123\n", "Test", "ProfileInt",
       "", 260, "123"},
      {"Wine test_GetPrivateProfileString: case does not match", kWineCrLf, "SECTION1", "NaMe1",
       "default", 260, "val1"},
      {"Wine test_profile_string: a line without '=' is no key", kWineCrLf, "section1", "name3",
       "default", 260, "default"},
      {"Wine test_GetPrivateProfileString: missing key", kWineCrLf, "section1", "notakey",
       "default", 260, "default"},
      {"Wine test_GetPrivateProfileString: existing section with no keys", kWineCrLf, "section2",
       "DoesntExist", "", 260, ""},
      {"Wine test_GetPrivateProfileString: default loses trailing blanks", kWineCrLf, "notasection",
       "name1", "default  ", 260, "default"},
      {"Wine test_GetPrivateProfileString: inner blank of the default kept", kWineCrLf,
       "notasection", "name1", "one two  ", 260, "one two"},
      {"WelliSolutions Reading_Tests TheDefaultValueHasTrailingBlanks: leading blanks kept",
       kWineCrLf, "notasection", "name1", "   default    ", 260, "   default"},
      {"WelliSolutions WhiteSpace_Tests DefaultValueWithTrailingWhitespace: only spaces go",
       kWineCrLf, "notasection", "name1", "default\t ", 260, "default\t"},
      {"Wine test_GetPrivateProfileString: nSize is exact size of output", kWineCrLf, "section1",
       "name1", "default", 4, "val"},
      {"Wine test_GetPrivateProfileString: nSize has room for the terminator", kWineCrLf,
       "section1", "name1", "default", 5, "val1"},
      {"Wine test_GetPrivateProfileString: no room for the terminator", kWineCrLf, "section1",
       "name4", "default", 1, ""},
      {"WelliSolutions GetPrivateProfileString.md: the default is cut to the buffer too", "", "s",
       "k", "default", 4, "def"},
      {"WelliSolutions Reading_Tests DuplicateSections: only the first block counts",
       "[sec]\r\n[sec]\r\nkey=value", "sec", "key", "default", 260, "default"},
      {"WelliSolutions Reading_Tests DuplicateSections: a later block is not searched",
       "[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n", "s", "b", "default", 260, "default"},
      {"WelliSolutions Reading_Tests DuplicateKeys: the first occurrence",
       "[s]\r\nkey=first\r\nkey=second", "s", "key", "default", 260, "first"},
      {"WelliSolutions SquareBracket_Tests MissingClosingBracket: still a section",
       "[sec   \r\nkey=value\r\n", "sec", "key", "default", 260, "value"},
      {"WelliSolutions SquareBracket_Tests ClosingBracket: the name ends at the first ']'",
       "[sec]whoops]\r\nkey=value\r\n", "sec", "key", "default", 260, "value"},
      {"WelliSolutions SquareBracket_Tests KeyValueBehindClosingSquareBracket: ignored",
       "[sec]key=value\r\n", "sec", "key", "default", 260, "default"},
      {"WelliSolutions SquareBracket_Tests MissingOpeningBracket: no section",
       "sec]\r\nkey=value\r\n", "sec", "key", "default", 260, "default"},
      {"WelliSolutions SquareBracket_Tests AValueWithoutAnySection: not in any section",
       "key=value\r\n[sec]\r\n", "sec", "key", "default", 260, "default"},
      {"Wine test_profile_sections_names: blanks inside the brackets", "[ section1 ]\r\nk=v\r\n",
       "section1", "k", "default", 260, "v"},
      {"WelliSolutions WhiteSpace_Tests: blanks before the bracket", "   [sec]\r\nk=v\r\n", "sec",
       "k", "default", 260, "v"},
      {"WelliSolutions WhiteSpace_Tests: spaces and tabs around the key", "[s]\r\n  \t key  =v\r\n",
       "s", "key", "default", 260, "v"},
      {"WelliSolutions GetPrivateProfileString.md: blanks around the value go",
       "[s]\r\nkey= \t value \v\r\n", "s", "key", "default", 260, "value"},
      {"WelliSolutions Quotes_Tests: single quotes stripped", "[s]\r\nk= ' a b ' \r\n", "s", "k",
       "", 260, " a b "},
      {"WelliSolutions Quotes_Tests: different quotes kept", "[s]\r\nk=\"a'\r\n", "s", "k", "", 260,
       "\"a'"},
      {"WelliSolutions Semicolon_Tests: a ';' line is a comment", "[s]\r\n;key=v\r\n", "s", "key",
       "default", 260, "default"},
      {"WelliSolutions Semicolon_Tests SpacesBeforeTheSemicolon: still a comment",
       "[s]\r\n \t;key=v\r\n", "s", ";key", "default", 260, "default"},
      {"WelliSolutions Semicolon_Tests SemicolonInValue: part of the value",
       "[s]\r\nkey=;nocomment\r\n", "s", "key", "default", 260, ";nocomment"},
      {"Wine test_profile_string: 'name2=' is a key with an empty value",
       "[s]\r\nname1=val1\r\nname2=\r\nname3\r\nname4=val4\r\n", "s", "name2", "default", 260, ""},
      {"Wine PROFILE_Load: a UTF-8 mark before the first section is skipped",
       "\xEF\xBB\xBF[Settings]\r\nNumLock=False\r\n", "Settings", "NumLock", "True", 10, "False"},
  };
  // The source is streamed after the check so that a failing case is named among the many that
  // share one loop.
  for (const ReadCase& c : cases)
    EXPECT_EQ(ProfileStringFromText(c.content, c.section, c.key, c.defaultValue, c.bufferSize),
              c.expected)
        << c.source;
}

// One write: `before` is the file text, the section, key and value are written into it, and
// `after` is the exact bytes expected, line ends included.
struct WriteCase {
  const char* source;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

// Besides the exact bytes, every case reads its own write back, so a write that lands where the
// reader would not look fails here too.
TEST(IniFile, WritesAsTheClassicCallDoesAndReadsBackWhatItWrote) {
  const WriteCase cases[] = {
      {"Wine test_WritePrivateProfileString: a created file gets CR LF", "", "App", "key", "",
       "[App]\r\nkey=\r\n"},
      {"Wine test_WritePrivateProfileString: a new section goes at the end",
       "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n",
       "App3", "key5", "string5",
       "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"
       "[App3]\r\nkey5=string5\r\n"},
      {"WelliSolutions Writing_Tests: new keys follow the existing ones",
       "[s]\r\nb=value\r\na=value\r\n", "s", "z", "", "[s]\r\nb=value\r\na=value\r\nz=\r\n"},
      {"WelliSolutions Semicolon_Tests TwoCommentsAreWritten: before the trailing comments",
       "[s]\r\nz=\r\n;y=\r\n", "s", "a", "", "[s]\r\nz=\r\na=\r\n;y=\r\n"},
      {"WelliSolutions Semicolon_Tests ExistingComments: comments stay in place",
       ";comment0\r\n[s]\r\n;comment1\r\nb=value\r\n;comment2\r\na=value\r\n;x=\r\n", "s", "z", "",
       ";comment0\r\n[s]\r\n;comment1\r\nb=value\r\n;comment2\r\na=value\r\nz=\r\n;x=\r\n"},
      {"WelliSolutions Semicolon_Tests: a section of comments only gets the key first",
       "[s]\r\n;note\r\n[t]\r\n", "s", "k", "v", "[s]\r\nk=v\r\n;note\r\n[t]\r\n"},
      {"our rule from the same tests: before the blank lines that end the section",
       "[s]\r\nk=v\r\n\r\n[t]\r\n", "s", "n", "1", "[s]\r\nk=v\r\nn=1\r\n\r\n[t]\r\n"},
      {"WelliSolutions Casing_Tests ExistingKey: the key keeps its name as written",
       "[sec]\r\nKeyName=old\r\n", "sec", "KEYNAME", "new", "[sec]\r\nKeyName=new\r\n"},
      {"WelliSolutions Casing_Tests ExistingSection: the section keeps its name as written",
       "[Sec]\r\nk=old\r\n", "SEC", "k", "new", "[Sec]\r\nk=new\r\n"},
      {"WelliSolutions Casing_Tests ExistingKey: a last line without line end gets one",
       "[sec]\r\nkey=old", "sec", "key", "new", "[sec]\r\nkey=new\r\n"},
      {"Wine PROFILE_Save: the rewritten line is name=value, without the blanks",
       "[s]\r\n  NumLock = True  \r\n", "s", "numlock", "False", "[s]\r\nNumLock=False\r\n"},
      {"our rule: a rewritten key keeps its LF line end", "[s]\nk=v\nj=w\n", "s", "k", "x",
       "[s]\nk=x\nj=w\n"},
      {"our rule: a CR-only file keeps CR line ends", "[s]\rk=v\r", "s", "j", "w",
       "[s]\rk=v\rj=w\r"},
      {"our rule: a key in a file of LF lines takes LF", "[s]\nk=v", "s", "j", "w",
       "[s]\nk=v\nj=w\n"},
      {"our rule: each line keeps its own end in a mixed file", "[s]\r\nk=v\nj=w\r\n", "s", "k",
       "x", "[s]\r\nk=x\nj=w\r\n"},
      {"WelliSolutions Reading_Tests DuplicateSections: written into the first block",
       "[s]\r\na=1\r\n[t]\r\n[s]\r\nb=2\r\n", "s", "b", "3",
       "[s]\r\na=1\r\nb=3\r\n[t]\r\n[s]\r\nb=2\r\n"},
      {"WelliSolutions SquareBracket_Tests MissingClosingBracket: no second section",
       "[sec\r\nkey=old\r\n", "sec", "key", "new", "[sec\r\nkey=new\r\n"},
      {"WelliSolutions Reading_Tests DuplicateKeys: the first line of the key is rewritten",
       "[s]\r\nk=1\r\nk=2\r\n", "s", "k", "3", "[s]\r\nk=3\r\nk=2\r\n"},
      {"WelliSolutions WhiteSpace_Tests: names lose spaces, the value is written as given", "",
       "   sec   ", "  key  ", " value ", "[sec]\r\nkey= value \r\n"},
      {"Wine test_WritePrivateProfileString: after a last line without line end", "[a]\r\nk=v", "b",
       "x", "1", "[a]\r\nk=v\r\n[b]\r\nx=1\r\n"},
      {"WelliSolutions SquareBracket_Tests AValueWithoutAnySection: lines before stay",
       "k=v\r\n; top\r\n", "s", "k", "w", "k=v\r\n; top\r\n[s]\r\nk=w\r\n"},
      {"Wine PROFILE_Load: the UTF-8 mark stays in front of the file", "\xEF\xBB\xBF[s]\r\nk=v\r\n",
       "s", "k", "w", "\xEF\xBB\xBF[s]\r\nk=w\r\n"},
  };
  for (const WriteCase& c : cases) {
    // An empty result means the write was refused; no case here should be, and the ASSERT ends the
    // whole test at the first refusal because the text is dereferenced next.
    const auto after = ProfileTextWithString(c.before, c.section, c.key, c.value);
    ASSERT_TRUE(after.has_value()) << c.source;
    EXPECT_EQ(*after, c.after) << c.source;
    // The read-back value is the written one with its outer spaces dropped, since reading strips
    // the blanks around a value: " value " is written as given and comes back as "value".
    std::string expected(c.value);
    expected.erase(0, expected.find_first_not_of(' '));
    // On an empty or all-space value find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // erase leaves the string empty as it should.
    expected.erase(expected.find_last_not_of(' ') + 1);
    // A default no case writes, so a key that was written but not found shows up as "(missing)"
    // rather than passing for an empty value.
    EXPECT_EQ(ProfileStringFromText(*after, c.section, c.key, "(missing)", 260), expected)
        << "read back: " << c.source;
  }
}

// Each input would come back as something else: a CR, LF or NUL in the value would end or cut the
// line, ']' or a line break would end the section name early, '=' would split the key, and a
// leading ';', '[' or tab would make a comment, a section line, or a key whose blank is stripped.
TEST(IniFile, RefusesWhatCouldNotBeReadBack) {
  const struct {
    const char* section;
    const char* key;
    std::string value;
  } cases[] = {
      {"s", "k", "two\r\nlines"}, {"s", "k", "a\rb"}, {"s", "k", std::string("a\0b", 3)},
      {"s]x", "k", "v"},          {"s", "k=j", "v"},  {"s", ";k", "v"},
      {"s", "[k", "v"},           {"s", "\tk", "v"},  {"s\n[t", "k", "v"},
  };
  // The same starting text every time, and the only check is that no text comes back at all.
  for (const auto& c : cases)
    EXPECT_FALSE(ProfileTextWithString("[s]\r\nk=v\r\n", c.section, c.key, c.value).has_value())
        << c.section << " / " << c.key;
}

// Through real files: reading one that does not exist yet gives the default with its trailing
// spaces dropped, and the first write creates the file with CR LF line ends.
TEST(IniFile, FilesOnDisk) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  EXPECT_EQ(ReadProfileString(ini, "Path", "FilePath", "a:   ", 50), "a:");
  ASSERT_TRUE(WriteProfileString(ini, "Settings", "NumLock", "False"));
  EXPECT_EQ(ReadFileBytes(ini), "[Settings]\r\nNumLock=False\r\n");
  // The write must leave no temporary file beside the settings file once it is done.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "VLT.ini.tmp"));

  // A file of LF lines keeps its LF line ends and its names as written when the same key is set
  // under other letter case.
  WriteFileBytes(ini, "[Settings]\nNumLock=False\n");
  ASSERT_TRUE(WriteProfileString(ini, "settings", "numlock", "True"));
  EXPECT_EQ(ReadFileBytes(ini), "[Settings]\nNumLock=True\n");

  // A value holding a line break is refused, and the file stays byte for byte as it was.
  EXPECT_FALSE(WriteProfileString(ini, "Settings", "NumLock", "True\n[Other]"));
  EXPECT_EQ(ReadFileBytes(ini), "[Settings]\nNumLock=True\n");
  // A write into a folder that does not exist reports failure rather than making the folder.
  EXPECT_FALSE(WriteProfileString(dir.path() / "no-such-folder" / "VLT.ini", "S", "k", "v"));
}

// If the old text cannot be read, a write must fail rather than replace the file with one holding
// only the new key; root is skipped because root reads the file all the same.
TEST(IniFile, AFileThatCannotBeReadIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root, which reads every file";
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  WriteFileBytes(ini, "[Settings]\nNumLock=True\n");
  // Replacing the permissions with owner_write alone leaves a file the owner can write but cannot
  // read.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_write);
  EXPECT_FALSE(WriteProfileString(ini, "Settings", "PrintDOS", "False"));
  // Read permission comes back so the file can be checked below and the temporary folder removed.
  std::filesystem::permissions(ini, std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFileBytes(ini), "[Settings]\nNumLock=True\n");
}

}  // namespace
}  // namespace vlt
