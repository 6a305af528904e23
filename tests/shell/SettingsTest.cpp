/*
 * Tests the VLT.ini settings layer: the rule for reading booleans, the defaults when something is
 * missing, trimming and full-length paths, the reason given when a write fails, writes that change
 * one value and keep every other byte and line ending, and ReadInstallation resolving a relative
 * path against the app folder.
 */
#include <gtest/gtest.h>

#include "shell/IniFile.h"
#include "shell/Settings.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// A value reads true when it is empty or starts with "Tru", matched case-sensitively, so
// "Truthful" is true and "true" and "Tr" are false. The same rule is checked with LF and with CRLF
// endings.
TEST(Settings, BooleanReadRule) {
  const struct {
    const char* value;
    bool expected;
  } cases[] = {
      {"True", true},  {"Truthful", true}, {"Tru", true}, {"", true},
      {"true", false}, {"False", false},   {"1", false},  {"Tr", false},
  };
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  for (const auto& c : cases) {
    WriteFileBytes(ini, std::string("[Settings]\nNumLock=") + c.value + "\n");
    EXPECT_EQ(GetININumLock(ini), c.expected) << "NumLock=" << c.value;
    WriteFileBytes(ini, std::string("[Settings]\r\nPrintDOS=") + c.value + "\r\n");
    EXPECT_EQ(GetINIPrintDOS(ini), c.expected) << "PrintDOS=" << c.value;
  }
}

// Each getter has its own default when the file is missing. A key under the wrong section is
// ignored and falls back to that default.
TEST(Settings, DefaultsWhenFileSectionOrKeyIsMissing) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  EXPECT_EQ(GetINIFilePath(ini), "a:");
  EXPECT_EQ(GetINISndPath(ini), "c:");
  EXPECT_TRUE(GetININumLock(ini));
  EXPECT_TRUE(GetINIPrintDOS(ini));
  EXPECT_EQ(GetINIDistributorCode(ini), 'b');
  WriteFileBytes(ini, "[Other]\nFilePath=x\n[Path]\nSndPath=snd\n");
  EXPECT_EQ(GetINIFilePath(ini), "a:");
  EXPECT_EQ(GetINISndPath(ini), "snd");
}

// Section and key names match without regard to case, the spaces around a value are trimmed, and a
// path over 300 characters comes back whole. For an absolute FilePath, DataFileName is that path
// with /DATA201.VLT appended.
TEST(Settings, PathsAreTrimmedAndTakenWhole) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  const std::string longPath = "/media/supervisor/clinic-north-data-stick/" + std::string(300, 'x');
  WriteFileBytes(ini, "[path]\nfilepath=  b:  \nSndPath=" + longPath + "\n");
  EXPECT_EQ(GetINIFilePath(ini), "b:");
  EXPECT_EQ(GetINISndPath(ini), longPath);
  WriteFileBytes(ini, "[Path]\nFilePath=" + longPath + "\n");
  EXPECT_EQ(GetINIFilePath(ini), longPath);
  EXPECT_EQ(ReadInstallation(dir.path()).DataFileName, longPath + "/DATA201.VLT");
}

// The setter reports failure through whyNot as the path followed by a reason. Once the obstacle is
// gone, it creates the file with CRLF endings.
TEST(Settings, AnUnwritableSettingsFileIsSaidWithTheReason) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  std::filesystem::create_directory(ini);
  std::string whyNot;
  EXPECT_FALSE(SetININumLock(ini, false, &whyNot));
  EXPECT_EQ(whyNot, ini.string() + ": it is a folder, not a file");
  EXPECT_FALSE(SetINIPrintDOS(dir.path() / "gone" / "VLT.ini", true, &whyNot));
  EXPECT_EQ(whyNot, (dir.path() / "gone" / "VLT.ini").string() + ": No such file or directory");
  std::filesystem::remove(ini);
  EXPECT_TRUE(SetININumLock(ini, false, &whyNot));
  EXPECT_EQ(ReadFileBytes(ini), "[Settings]\r\nNumLock=False\r\n");
}

TEST(Settings, WritingOneKeyKeepsEveryOtherLine) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  const std::string before =
      "; site settings\r\n[Options]\r\nSystemDB=x\r\n\r\n[Settings]\r\nNumLock=True\r\n"
      "Unknown=keep me\r\n\r\n[Path]\r\nFilePath=data\r\n";
  WriteFileBytes(ini, before);
  SetININumLock(ini, false);
  std::string expected = before;
  // 12 is the length of "NumLock=True", and 17 at the next replace is "Unknown=keep me" plus CRLF.
  expected.replace(expected.find("NumLock=True"), 12, "NumLock=False");
  EXPECT_EQ(ReadFileBytes(ini), expected);

  // A new key joins the end of its section, before the blank line that ends it.
  SetINIPrintDOS(ini, true);
  expected.replace(expected.find("Unknown=keep me\r\n"), 17,
                   "Unknown=keep me\r\nPrintDOS=True\r\n");
  EXPECT_EQ(ReadFileBytes(ini), expected);

  // A new section goes at the end of the file.
  WriteProfileString(ini, "Extra", "Key", "v");
  EXPECT_EQ(ReadFileBytes(ini), expected + "[Extra]\r\nKey=v\r\n");
}

// Two writes leave the original LF endings in place.
TEST(Settings, TogglingTwiceRestoresTheValue) {
  test::TempDir dir;
  const auto ini = dir.path() / "VLT.ini";
  WriteFileBytes(ini, "[Settings]\nNumLock=True\n");
  SetININumLock(ini, !GetININumLock(ini));
  EXPECT_FALSE(GetININumLock(ini));
  SetININumLock(ini, !GetININumLock(ini));
  EXPECT_EQ(ReadFileBytes(ini), "[Settings]\nNumLock=True\n");
}

// A relative FilePath is joined to the app folder, an absolute SndPath is taken as it is, and the
// database always sits in the app folder.
TEST(Settings, InstallationResolvesRelativePathsAgainstTheAppFolder) {
  test::TempDir dir;
  WriteFileBytes(dir.path() / "VLT.ini", "[Path]\nFilePath=data\nSndPath=/opt/snd\n");
  const auto inst = ReadInstallation(dir.path());
  EXPECT_EQ(inst.DataFileName, dir.path() / "data" / "DATA201.VLT");
  EXPECT_EQ(inst.SoundRoot, std::filesystem::path("/opt/snd"));
  EXPECT_EQ(inst.DatabaseFileName, dir.path() / "VLT32.MDB");
}

}  // namespace
}  // namespace vlt
