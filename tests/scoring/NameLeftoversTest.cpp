// What Delete Names removes beside the client file, and what it says about it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clients/NameScrambler.h"
#include "scoring/NameLeftovers.h"
#include "shell/Hex.h"
#include "support/FileBytes.h"
#include "support/FileModes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"
#include "testing/TestProgress.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

// Checks the removal of files that may hold client names, in temporary application folders seeded
// with a sample name, and the text shown afterwards. Each test calls the clearing with the
// application folder, the client file path and a client table, then compares the removed,
// rewritten and not-cleared lists as sorted paths relative to that folder, so discovery order does
// not matter. Progress files are built from client records whose names were already scrambled,
// then parsed back to check that names went and answers stayed. One description test builds its
// result by hand, so it checks wording alone.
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
  // Written in sorted order because Relative sorts: uppercase sorts before lowercase, so
  // "REPORT.PRN" and "data/..." come before "print-run...", and "temp1" before "temp12".
  const std::vector<std::string> removed = {
      "REPORT.PRN", "REPORT.PRN.4242-0", "data/DATA201.NEW", "print-run.x1y2z3", "temp1",
      "temp12",     "temp3.4242-1",
  };
  // Near misses that must stay: a ".bak" or ".1-x" suffix instead of a number-dash-number one,
  // "temp" with no digits or followed by a letter, and report or temp names inside data instead of
  // at the top.
  const std::vector<std::string> kept = {
      "VLT.ini",  "VLTB.TXT", "REPORT.PRN.bak",   "REPORT.PRN.1-x", "temp",
      "tempfile", "temp1a",   "data/DATA201.VLT", "data/temp1",     "data/REPORT.PRN",
  };
  // The print-run entry is a folder, so it gets no file here; it is given a nested file instead
  // and must go whole.
  for (const auto& name : removed)
    if (name != "print-run.x1y2z3") WriteFileBytes(a / name, "Ada Quimby");
  WriteFileBytes(a / "print-run.x1y2z3/sub/temp1", "Ada Quimby");
  for (const auto& name : kept) WriteFileBytes(a / name, "kept");

  // An empty table, since no progress file exists here to check against stored clients.
  const NameLeftovers result = ClearNameLeftovers(a, a / "data/DATA201.VLT", {});
  EXPECT_EQ(Relative(result.removed, a), removed);
  EXPECT_TRUE(result.notCleared.empty());
  for (const auto& name : removed) EXPECT_FALSE(fs::exists(a / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(a / name)) << name;
  EXPECT_TRUE(fs::is_directory(a / "temp2"));

  // Run again: nothing left to remove, and the box says so.
  const NameLeftovers again = ClearNameLeftovers(a, a / "data/DATA201.VLT", {});
  EXPECT_TRUE(again.removed.empty());
  EXPECT_EQ(DescribeNameLeftovers(again, a),
            "No report or copy of a report with client names was left to remove.\n\n"
            "Reports saved as PDF files are not changed.");
}

// A client with every answer filled: 102 ones then 51 threes, 153 characters set into Responses.
ClientRecord Answered(const std::string& name, const char* date) {
  ClientRecord r = NewClientRecord(name, "30", '1', '2', '3', date);
  SetField(r.Responses, std::string(102, '1') + std::string(51, '3'));
  return r;
}

// A record as Delete Names leaves it in the client table.
ClientRecord Deleted(ClientRecord r) {
  // The whole fixed-width field is scrambled, trailing blanks included, since its length is taken
  // from sizeof.
  SetField(r.Name, ScrambleName(std::string_view(r.Name, sizeof r.Name)));
  r.NameDeleted[0] = '1';
  return r;
}

// An answer sheet begun for the next client of `table`, with `clients` counted at its start.
TestProgress NewClientProgress(const ClientTable& table, int clients, const ClientRecord& r) {
  // The slot is the next free one, clients + 1, and diskMark ties the progress to the table as it
  // stood with `clients` stored.
  TestProgress p;
  p.method = EntryMethod::AnswerSheet;
  p.slot = clients + 1;
  p.clientsAtStart = clients;
  p.diskMark = DiskMark(table, clients);
  p.started = p.updated = "03/14/2026 10:00";
  p.record = r;
  return p;
}

TEST(NameLeftovers, TestsInProgressKeepTheirAnswersAndLoseTheName) {
  test::TempDir app;
  const fs::path data = app.path() / "data";
  fs::create_directories(data);
  // Three stored clients, their names deleted already; the third was saved from an answer sheet
  // whose progress file outlived the save.
  ClientTable table;
  table.ClientCount = 3;
  const ClientRecord third = Answered("Cy Varga", "03/14/2026");
  table.Clients[1] = Deleted(Answered("Al First", "03/01/2026"));
  table.Clients[2] = Deleted(Answered("Bea Second", "03/02/2026"));
  table.Clients[3] = Deleted(third);

  // A new client begun after the three, still holding its name in the clear.
  const TestProgress fresh = NewClientProgress(table, 3, Answered("Ada Quimby", "03/14/2026"));
  // A copy with Bea's name restored gives a progress of stored client 2 taken before the deletion;
  // the changed first answer marks it as a correction.
  ClientTable before = table;
  SetField(before.Clients[2].Name, "Bea Second");
  before.Clients[2].NameDeleted[0] = '0';
  TestProgress correcting = ProgressOfStoredClient(before, 2, "03/14/2026 11:00");
  correcting.record.Responses[0] = '2';
  // Begun when two clients were stored, so its slot is 3, where the same record now sits.
  const TestProgress outlived = NewClientProgress(table, 2, third);
  WriteFileBytes(data / "PROGRESS.VLT", EncodeProgress(fresh));
  ::chmod((data / "PROGRESS.VLT").c_str(), 0640);
  WriteFileBytes(data / "PROGRESS.001", EncodeProgress(correcting));
  WriteFileBytes(data / "PROGRESS.002", EncodeProgress(outlived));
  // A truncated progress file that cannot be parsed, so it is reported instead of rewritten.
  WriteFileBytes(data / "PROGRESS.003", "VELTRANE TEST IN PROGRESS\nversion 1\nsubj");
  // Although it parses like the others, the .NEW copy is expected to be removed, not rewritten.
  WriteFileBytes(data / "PROGRESS.NEW", EncodeProgress(fresh));

  const NameLeftovers result = ClearNameLeftovers(app.path(), data / "DATA201.VLT", table);
  EXPECT_EQ(Relative(result.removed, app.path()), std::vector<std::string>{"data/PROGRESS.NEW"});
  EXPECT_EQ(
      Relative(result.rewritten, app.path()),
      (std::vector<std::string>{"data/PROGRESS.001", "data/PROGRESS.002", "data/PROGRESS.VLT"}));
  ASSERT_EQ(result.notCleared.size(), 1u);
  EXPECT_EQ(result.notCleared[0].path, data / "PROGRESS.003");
  EXPECT_NE(result.notCleared[0].reason.find("not a whole test in progress"), std::string::npos);

  // Fails the test with the parser's problem text when a file does not parse.
  const auto read = [&](const char* name) {
    const auto reading = ParseProgress(ReadFileBytes(data / name));
    EXPECT_TRUE(reading.progress.has_value()) << name << ": " << reading.problem;
    return reading.progress.value_or(TestProgress{});
  };
  // A new client's name is scrambled as the stored ones were, blanks kept, answers untouched.
  const TestProgress nowFresh = read("PROGRESS.VLT");
  EXPECT_EQ(nowFresh.record.NameDeleted[0], '1');
  EXPECT_EQ(FieldText(nowFresh.record.Name).find("Ada"), std::string::npos);
  // Blanks stay where they were in the name, so only the letters change.
  for (std::size_t i = 0; i < sizeof nowFresh.record.Name; ++i)
    EXPECT_EQ(nowFresh.record.Name[i] == ' ', fresh.record.Name[i] == ' ') << i;
  EXPECT_EQ(FieldText(nowFresh.record.Responses), FieldText(fresh.record.Responses));
  EXPECT_EQ(test::ModeOf(data / "PROGRESS.VLT"), 0640);
  // A stored client's correction takes its deleted name; one already saved is still known.
  const TestProgress nowCorrecting = read("PROGRESS.001");
  EXPECT_EQ(FieldText(nowCorrecting.record.Name), FieldText(table.Clients[2].Name));
  EXPECT_EQ(nowCorrecting.record.Responses[0], '2');
  const ProgressCheck check = CheckProgress(read("PROGRESS.002"), table);
  EXPECT_EQ(check.fit, ProgressFit::AlreadyStored);
  EXPECT_EQ(check.storedSlot, 3);

  // No name is left, in the clear or as the hexadecimal record a progress file holds.
  for (const auto& e : fs::directory_iterator(data)) {
    // Skipped because it was reported as not cleared.
    if (e.path().filename() == "PROGRESS.003") continue;
    const std::string bytes = ReadFileBytes(e.path());
    for (const std::string name : {"Ada Quimby", "Bea Second", "Cy Varga"}) {
      EXPECT_EQ(bytes.find(name), std::string::npos) << name << " in " << e.path();
      // Progress files hold the record in hexadecimal, so each name is searched in that form too.
      EXPECT_EQ(bytes.find(HexText(name)), std::string::npos) << name << " in " << e.path();
    }
  }
  // Once cleared, a test in progress is left as it is.
  const std::string cleared = ReadFileBytes(data / "PROGRESS.VLT");
  // A second run finds nothing to rewrite and leaves the bytes as they were.
  EXPECT_TRUE(ClearNameLeftovers(app.path(), data / "DATA201.VLT", table).rewritten.empty());
  EXPECT_EQ(ReadFileBytes(data / "PROGRESS.VLT"), cleared);
  EXPECT_EQ(DescribeNameLeftovers(result, app.path()),
            "These files, which held client names, were removed:\n    data/PROGRESS.NEW\n\n"
            "The name was deleted in these tests in progress, which keep their answers:\n"
            "    data/PROGRESS.001\n    data/PROGRESS.002\n    data/PROGRESS.VLT\n\n"
            "These may still hold client names and could not be cleared:\n"
            "    data/PROGRESS.003: it is not a whole test in progress (it is incomplete: it was "
            "cut short while it was written.)\n"
            "Remove them yourself, or ask the computer's administrator.\n\n"
            "Reports saved as PDF files are not changed.");
}

TEST(NameLeftovers, ADataFolderElsewhereIsNamedWholeAndALongListIsCut) {
  NameLeftovers left;
  // Twelve files under /app, plus one outside it put first: 13 in all.
  for (int n = 1; n <= 12; ++n) left.removed.push_back("/app/temp" + std::to_string(n));
  left.removed.insert(left.removed.begin(), "/media/disk/DATA201.NEW");
  // The outside path is printed whole and the others relative to /app; only the first 7 are
  // listed, and the remaining 13 - 7 = 6 are counted.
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

  const NameLeftovers result = ClearNameLeftovers(app.path(), data / "DATA201.VLT", {});
  EXPECT_EQ(Relative(result.removed, app.path()), std::vector<std::string>{"REPORT.PRN"});
  ASSERT_EQ(result.notCleared.size(), 1u);
  EXPECT_EQ(result.notCleared[0].path, data / "DATA201.NEW");
  // The reason is the system's text for the failed removal.
  EXPECT_EQ(result.notCleared[0].reason, "Read-only file system");
  EXPECT_EQ(DescribeNameLeftovers(result, app.path()),
            "These files, which held client names, were removed:\n    REPORT.PRN\n\n"
            "These may still hold client names and could not be cleared:\n"
            "    data/DATA201.NEW: Read-only file system\n"
            "Remove them yourself, or ask the computer's administrator.\n\n"
            "Reports saved as PDF files are not changed.");
}

}  // namespace
}  // namespace vlt
