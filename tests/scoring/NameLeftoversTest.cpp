// What Delete Names removes beside the client file, and what it says about it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scoring/NameLeftovers.h"
#include "support/FileBytes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

std::vector<std::string> Relative(const std::vector<fs::path>& paths, const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& p : paths) names.push_back(p.lexically_relative(root).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(NameLeftovers, RemovesReportsCopiesAndCutOffWritesAndNothingElse) {
  test::TempDir app;
  const fs::path& a = app.path();
  fs::create_directories(a / "data");
  fs::create_directories(a / "print-run.x1y2z3/sub");
  fs::create_directory(a / "temp2");  // a folder: not a copy the program made
  const std::vector<std::string> removed = {
      "REPORT.PRN", "REPORT.PRN.4242-0", "data/DATA201.NEW", "print-run.x1y2z3", "temp1",
      "temp12",     "temp3.4242-1",
  };
  const std::vector<std::string> kept = {
      "VLT.ini",  "VLTB.TXT", "REPORT.PRN.bak",   "REPORT.PRN.1-x", "temp",
      "tempfile", "temp1a",   "data/DATA201.VLT", "data/temp1",     "data/REPORT.PRN",
  };
  for (const auto& name : removed)
    if (name != "print-run.x1y2z3") WriteFileBytes(a / name, "Ada Quimby");
  WriteFileBytes(a / "print-run.x1y2z3/sub/temp1", "Ada Quimby");
  for (const auto& name : kept) WriteFileBytes(a / name, "kept");

  const NameLeftovers result = RemoveNameLeftovers(a, a / "data/DATA201.VLT");
  EXPECT_EQ(Relative(result.removed, a), removed);
  EXPECT_TRUE(result.notRemoved.empty());
  for (const auto& name : removed) EXPECT_FALSE(fs::exists(a / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(a / name)) << name;
  EXPECT_TRUE(fs::is_directory(a / "temp2"));

  // Run again: nothing left to remove, and the box says so.
  const NameLeftovers again = RemoveNameLeftovers(a, a / "data/DATA201.VLT");
  EXPECT_TRUE(again.removed.empty());
  EXPECT_EQ(DescribeNameLeftovers(again, a),
            "No report or copy of a report with client names was left to remove.\n\n"
            "Reports saved as PDF files are not changed.");
}

TEST(NameLeftovers, ADataFolderElsewhereIsNamedWholeAndALongListIsCut) {
  NameLeftovers left;
  for (int n = 1; n <= 12; ++n) left.removed.push_back("/app/temp" + std::to_string(n));
  left.removed.insert(left.removed.begin(), "/media/disk/DATA201.NEW");
  EXPECT_EQ(DescribeNameLeftovers(left, "/app"),
            "These files, which held client names, were removed:\n"
            "    /media/disk/DATA201.NEW\n    temp1\n    temp2\n    temp3\n    temp4\n"
            "    temp5\n    temp6\n    and 6 more\n\n"
            "Reports saved as PDF files are not changed.");
}

TEST(NameLeftovers, AFileThatCannotBeRemovedIsNamedWithTheReason) {
  if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
  test::TempDir app;
  const fs::path data = app.path() / "data";
  fs::create_directories(data);
  WriteFileBytes(app.path() / "REPORT.PRN", "Ada Quimby");
  WriteFileBytes(data / "DATA201.NEW", "Ada Quimby");
  // A write-protected data disk.
  auto disk = test::Mount::Bind(data, data);
  ASSERT_TRUE(disk && disk->SetReadOnly(true, true));

  const NameLeftovers result = RemoveNameLeftovers(app.path(), data / "DATA201.VLT");
  EXPECT_EQ(Relative(result.removed, app.path()), std::vector<std::string>{"REPORT.PRN"});
  ASSERT_EQ(result.notRemoved.size(), 1u);
  EXPECT_EQ(result.notRemoved[0].path, data / "DATA201.NEW");
  EXPECT_EQ(result.notRemoved[0].reason, "Read-only file system");
  EXPECT_EQ(DescribeNameLeftovers(result, app.path()),
            "These files, which held client names, were removed:\n    REPORT.PRN\n\n"
            "These still hold client names and could not be removed:\n"
            "    data/DATA201.NEW: Read-only file system\n"
            "Remove them yourself, or ask the computer's administrator.\n\n"
            "Reports saved as PDF files are not changed.");
}

}  // namespace
}  // namespace vlt
