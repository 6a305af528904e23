/*
 * Tests how start-up failures choose a message box, from a bare error number or from a
 * ClientFileError's kind and number. Also tests IsOldPlatformPath, which spots settings written
 * with drive letters or backslashes, and the exact texts that explain such a FilePath or SndPath
 * and both ways to fix it.
 */
#include <gtest/gtest.h>

#include "shell/OldPlatformPath.h"
#include "shell/StartupError.h"

namespace vlt {
namespace {

// Only the listed numbers map to DataDiskNotFound or WriteProtected. Every other number tried
// falls to Generic.
TEST(StartupError, NumbersChooseTheBox) {
  const struct {
    int number;
    StartupErrorBox box;
  } cases[] = {
      {53, StartupErrorBox::DataDiskNotFound},
      {71, StartupErrorBox::DataDiskNotFound},
      {57, StartupErrorBox::DataDiskNotFound},
      {52, StartupErrorBox::DataDiskNotFound},
      {3044, StartupErrorBox::DataDiskNotFound},
      {3051, StartupErrorBox::DataDiskNotFound},
      {3024, StartupErrorBox::DataDiskNotFound},
      {70, StartupErrorBox::WriteProtected},
      {9, StartupErrorBox::Generic},
      {76, StartupErrorBox::Generic},
      {5, StartupErrorBox::Generic},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyStartupError(c.number), c.box) << c.number;
}

// The kind decides before the number. 76 alone is Generic, but NotFound or DiskRemoved with 76 is
// DataDiskNotFound, and WrongKind is Generic whatever its number. Kind::Other falls back to the
// number table: 57 gives DataDiskNotFound and 61 gives Generic.
TEST(StartupError, ClientFileFailuresChooseByWhatWentWrong) {
  using Kind = ClientFileError::Kind;
  // A missing folder carries "path not found", which is still the missing-disk case.
  EXPECT_EQ(ClassifyStartupError(ClientFileError(Kind::NotFound, 76, "")),
            StartupErrorBox::DataDiskNotFound);
  EXPECT_EQ(ClassifyStartupError(ClientFileError(Kind::WriteProtected, 70, "")),
            StartupErrorBox::WriteProtected);
  EXPECT_EQ(ClassifyStartupError(ClientFileError(Kind::TooManyRecords, 9, "")),
            StartupErrorBox::Generic);
  EXPECT_EQ(ClassifyStartupError(ClientFileError(Kind::DiskRemoved, 76, "")),
            StartupErrorBox::DataDiskNotFound);
  // A folder where the file belongs is no missing disk: the box names it.
  EXPECT_EQ(ClassifyStartupError(ClientFileError(Kind::WrongKind, 75, "")),
            StartupErrorBox::Generic);
  EXPECT_EQ(ClassifyStartupError(ClientFileError(Kind::Other, 57, "")),
            StartupErrorBox::DataDiskNotFound);
  EXPECT_EQ(ClassifyStartupError(ClientFileError(Kind::Other, 61, "")), StartupErrorBox::Generic);
}

// A setting is old-platform when it starts with exactly one ASCII letter and a colon, or when it
// holds any backslash. So "c:/vlt/data" counts, while "1:", "ab:" and "./a:" do not.
TEST(OldPlatformPath, DriveLettersAndBackslashesAreTheOldPlatformsWay) {
  const struct {
    const char* setting;
    bool old;
  } cases[] = {
      {"a:", true},
      {"A:", true},
      {"c:", true},
      {"C:\\VLT\\DATA\\", true},
      {"c:/vlt/data", true},
      {"c:data", true},
      {"z:", true},
      {"data\\disk2", true},
      {"\\\\server\\share", true},
      {"data", false},
      {".", false},
      {"", false},
      {"/home/pat/vlt/data", false},
      {"data/DATA-2026-12-13", false},
      {"1:", false},
      {":", false},
      {"ab:", false},
      {"./a:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOldPlatformPath(c.setting), c.old) << c.setting;
}

TEST(OldPlatformPath, TextsNameTheSettingThePathAndBothWaysToFixIt) {
  const std::string data = OldPlatformFilePathText("a:", "/inst/a:/DATA201.VLT", "/inst/VLT.ini");
  EXPECT_EQ(data,
            "The setting FilePath in VLT.ini names a folder of the old platform: a:\n"
            "The program looked for the client file at:\n/inst/a:/DATA201.VLT\n\n"
            "To fix it, either bring the old installation and its data disks over with the "
            "command\n    veltrane --import-installation OLD_FOLDER\nor set FilePath in "
            "/inst/VLT.ini to the folder of the data disk and press OK. Once the program runs, "
            "Options \u2192 Choose Data Disk\u2026 switches between data disks.");
  // The SndPath text appends vlttest/sound to the looked-for path it is given. Both texts are
  // pinned exactly, including their non-ASCII characters.
  const std::string sound = OldPlatformSndPathText("C:\\VLT", "/inst/C:\\VLT", "/inst/VLT.ini");
  EXPECT_EQ(sound,
            "The setting SndPath in VLT.ini names a folder of the old platform: C:\\VLT\n"
            "The program looked for the recordings in:\n/inst/C:\\VLT/vlttest/sound\n\n"
            "The program goes on, but the test's recordings will not play until this is fixed. "
            "Either bring the old installation over with the command\n"
            "    veltrane --import-installation OLD_FOLDER\nor set SndPath in /inst/VLT.ini to "
            "the folder that holds vlttest/sound, and start the program again.");
}

}  // namespace
}  // namespace vlt
