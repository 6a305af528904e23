#include <gtest/gtest.h>

#include "shell/StartupError.h"

namespace vlt {
namespace {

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

}  // namespace
}  // namespace vlt
