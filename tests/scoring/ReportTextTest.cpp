/*
 * Tests the helpers that read and send REPORT.PRN. SplitReportPages cuts the text at form feeds,
 * PageLines splits a page into lines, and ReadReportText reads the file whole. PrintReportToPort
 * appends a form-feed line to the report, then copies the whole file to a file, a device or a
 * FIFO, keeping a deadline, a progress count and a cancel flag. RunPrintPasses scores each client
 * into REPORT.PRN and saves each result as a numbered copy in a folder that PrintRunFolder makes
 * and removes. Only after every copy exists does it put each one back into REPORT.PRN and print
 * it, in order. Temporary folders, FIFO readers and tmpfs mounts from the test support provide the
 * devices and the faults.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "scoring/ReportText.h"
#include "support/FifoDevice.h"
#include "support/FileBytes.h"
#include "support/FileModes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;

using test::ReadFileBytes;
using test::WriteFileBytes;

// Three pages as the report writer makes them: page breaks are form-feed lines.
const std::string kThreePages =
    "\r\n  FIRST PAGE\r\nline two\r\n"
    "\f\r\n       NAME: X          -2-\r\n\r\nsecond body\r\n"
    "\f\r\n       NAME: X          -3-\r\n\r\nthird body\r\n";

TEST(SplitReportPages, CutsAtEveryFormFeedAndKeepsTheRestOfItsLine) {
  struct Case {
    std::string text;
    std::vector<std::string> pages;
  };
  // Empty text still yields one empty page. Form-feed lines at the very end yield no pages, but a
  // form-feed line between two others makes a page of just "\r\n".
  const std::vector<Case> cases = {
      {"", {""}},
      {"one page\r\n", {"one page\r\n"}},
      {kThreePages,
       {"\r\n  FIRST PAGE\r\nline two\r\n",
        "\r\n       NAME: X          -2-\r\n\r\nsecond body\r\n",
        "\r\n       NAME: X          -3-\r\n\r\nthird body\r\n"}},
      // A form feed inside a line still starts a new page.
      {"a\fb", {"a", "b"}},
      // The port path's extra form-feed lines at the end would only make blank sheets.
      {"body\r\n\f\r\n\f\r\n", {"body\r\n"}},
      {"body\r\n\f", {"body\r\n"}},
      // An empty page in the middle is still a page.
      {"a\r\n\f\r\n\f\r\nb\r\n", {"a\r\n", "\r\n", "\r\nb\r\n"}},
  };
  for (const auto& c : cases) {
    const auto pages = SplitReportPages(c.text);
    std::vector<std::string> got(pages.begin(), pages.end());
    EXPECT_EQ(got, c.pages) << "text: " << c.text;
  }
}

// Page 2 keeps the CR LF left over from its form-feed line, so its first line is empty.
TEST(PageLines, PageAfterABreakStartsWithAnEmptyLine) {
  const auto pages = SplitReportPages(kThreePages);
  ASSERT_EQ(pages.size(), 3u);
  const auto lines = PageLines(pages[1]);
  std::vector<std::string> got(lines.begin(), lines.end());
  EXPECT_EQ(got, (std::vector<std::string>{"", "       NAME: X          -2-", "", "second body"}));
}

// CR LF, a bare LF and a bare CR each end a line, and a last line without an ending still counts.
// Empty text has no lines, while a lone "\r\n" is one empty line.
TEST(PageLines, AcceptsEveryLineEnd) {
  const auto lines = PageLines("a\r\nb\nc\rd");
  std::vector<std::string> got(lines.begin(), lines.end());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(PageLines("").empty());
  EXPECT_EQ(PageLines("\r\n").size(), 1u);
}

// The file is over 100000 bytes and holds high bytes and a NUL. An equal read shows that there is
// no length cap, no decoding and no stop at NUL.
TEST(ReadReportText, ReadsAReportLongerThan32767BytesWhole) {
  test::TempDir dir;
  std::string big;
  for (int i = 0; big.size() < 100000; ++i) big += "line " + std::to_string(i) + " \xE9\x80\r\n";
  big += std::string(1, '\0') + "after a NUL\r\n";
  WriteFileBytes(dir.path() / "REPORT.PRN", big);
  EXPECT_EQ(ReadReportText(dir.path() / "REPORT.PRN"), big);
}

TEST(ReadReportText, MissingFileIsAClearError) {
  test::TempDir dir;
  try {
    ReadReportText(dir.path() / "REPORT.PRN");
    FAIL() << "no error";
  } catch (const PrintError& e) {
    EXPECT_NE(std::string(e.what()).find("REPORT.PRN"), std::string::npos) << e.what();
  }
}

// The device is written from the report as it now stands, so the second print replaces the first
// copy instead of adding to it.
TEST(PrintReportToPort, EachPrintingAppendsAFormFeedLineAndCopiesTheWholeFile) {
  test::TempDir dir;
  const auto report = dir.path() / "REPORT.PRN";
  const auto device = dir.path() / "printer.out";
  WriteFileBytes(report, kThreePages);

  PrintReportToPort(report, device);
  EXPECT_EQ(ReadFileBytes(report), kThreePages + "\f\r\n");
  EXPECT_EQ(ReadFileBytes(device), kThreePages + "\f\r\n");

  PrintReportToPort(report, device);
  EXPECT_EQ(ReadFileBytes(report), kThreePages + "\f\r\n\f\r\n");
  // The device gets the file as it now stands, not the earlier copy plus more.
  EXPECT_EQ(ReadFileBytes(device), kThreePages + "\f\r\n\f\r\n");
}

// Both a missing parent folder and a missing /dev entry must be reported by name. In each case no
// form-feed line is added to the report and no device file is created.
TEST(PrintReportToPort, AMissingDeviceLeavesTheReportUntouched) {
  test::TempDir dir;
  const auto report = dir.path() / "REPORT.PRN";
  WriteFileBytes(report, kThreePages);
  for (const fs::path& device :
       {dir.path() / "no-such-folder" / "lp0", fs::path("/dev/vlt-no-such-printer-device")}) {
    try {
      PrintReportToPort(report, device);
      FAIL() << "no error for " << device;
    } catch (const PrintError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("was not found"), std::string::npos) << what;
      EXPECT_NE(what.find(device.string()), std::string::npos) << what;
    }
    EXPECT_EQ(ReadFileBytes(report), kThreePages);
    EXPECT_FALSE(fs::exists(device));
  }
}

TEST(PrintReportToPort, AReadOnlyDeviceIsReported) {
  // Root can write a 0444 file, so the check below could not fail as the test requires.
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  test::TempDir dir;
  const auto report = dir.path() / "REPORT.PRN";
  const auto device = dir.path() / "printer.out";
  WriteFileBytes(report, kThreePages);
  WriteFileBytes(device, "");
  chmod(device.c_str(), 0444);
  try {
    PrintReportToPort(report, device);
    FAIL() << "no error";
  } catch (const PrintError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be written"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFileBytes(report), kThreePages);
}

// The page break goes in whole or not at all: a report ending one byte short of a page on a
// full disk would otherwise take the form feed and lose the rest of the line.
TEST(PrintReportToPort, APageBreakThatCannotBeWrittenLeavesTheReportAsItWas) {
  // MountingRefused gives the reason when no tmpfs can be mounted here; the test is then skipped.
  if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
  test::TempDir dir;
  const auto folder = dir.path() / "app";
  fs::create_directories(folder);
  auto disk = test::Mount::Tmpfs(folder, "64k");
  ASSERT_TRUE(disk);
  const auto report = folder / "REPORT.PRN";
  const auto device = dir.path() / "printer.out";
  // The report is 4095 bytes, one short of 4096. Of the three-byte form-feed line, only the form
  // feed fits before the 4096 mark.
  const std::string text = kThreePages + std::string(4095 - kThreePages.size(), 'x');
  WriteFileBytes(report, text);
  // Each fault (a full disk or a read-only one) carries its name, the words its error must
  // contain, and the steps that cause and undo it.
  for (const auto& f : test::FullAndReadOnly(*disk)) {
    SCOPED_TRACE(f.what);
    f.fault();
    try {
      PrintReportToPort(report, device);
      ADD_FAILURE() << "the page break was added";
    } catch (const PrintError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("The report was printed"), std::string::npos) << what;
      EXPECT_NE(what.find(f.reason), std::string::npos) << what;
    }
    // The device still gets the text plus its page break, and the error says the report was
    // printed. Only REPORT.PRN is left without the break.
    EXPECT_EQ(ReadFileBytes(device), text + "\f\r\n");
    EXPECT_EQ(ReadFileBytes(report), text);
    f.mend();
    // Once the fault is undone, REPORT.PRN is the folder's only entry, so no temporary file is
    // left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  }
  // With the disk working again, the same call succeeds and the break is appended.
  PrintReportToPort(report, device);
  EXPECT_EQ(ReadFileBytes(report), text + "\f\r\n");
}

// With no report there is nothing to copy: the device is not created, and neither is REPORT.PRN.
TEST(PrintReportToPort, AMissingReportPrintsNothing) {
  test::TempDir dir;
  const auto device = dir.path() / "printer.out";
  EXPECT_THROW(PrintReportToPort(dir.path() / "REPORT.PRN", device), PrintError);
  EXPECT_FALSE(fs::exists(device));
  EXPECT_FALSE(fs::exists(dir.path() / "REPORT.PRN"));
}

// The report is 200000 bytes, more than a pipe holds. progress.sent counts every byte sent, the
// three of the form-feed line included.
TEST(PrintReportToPort, AFifoWithAReaderReceivesTheReportByteForByte) {
  test::TempDir dir;
  const auto report = dir.path() / "REPORT.PRN";
  // Larger than a pipe holds, so the device takes it in several goes.
  std::string big = kThreePages;
  while (big.size() < 200000) big += "\f\r\n" + std::string(78, 'x') + "\r\n";
  WriteFileBytes(report, big);
  test::FifoDevice device(dir.path() / "lp0");
  device.StartReading();
  PrintProgress progress;
  PrintReportToPort(report, device.path(), progress, std::chrono::seconds(5));
  EXPECT_EQ(device.Received(), big + "\f\r\n");
  EXPECT_EQ(progress.sent, big.size() + 3);
  EXPECT_EQ(ReadFileBytes(report), big + "\f\r\n");
}

// Every way a device can fail to take the report: the run ends in time, says what happened,
// calls nothing printed, and leaves REPORT.PRN as it was.
TEST(PrintReportToPort, ADeviceThatDoesNotTakeTheReportEndsTheRunInTimeAndKeepsTheReport) {
  // The report is 300000 bytes, so a reader that stops at 1000 bytes leaves most of it unsent.
  std::string big = kThreePages;
  while (big.size() < 300000) big += std::string(78, 'y') + "\r\n";
  // readerCloses makes the reader close after its bytes, which gives the writer a broken pipe.
  // cancel starts a thread that sets progress.cancel. cancelled means a PrintCancelled is expected
  // instead of a plain PrintError.
  struct Case {
    const char* name;
    std::size_t readerTakes;  // npos: no reader at all
    bool readerCloses;
    bool cancel;
    std::vector<const char*> says;
    bool cancelled;
  };
  const std::size_t none = std::string::npos;
  const std::vector<Case> cases = {
      {"no reader",
       none,
       false,
       false,
       {"took nothing within 1 second", "Nothing was printed"},
       false},
      {"reader stops after 1000 bytes",
       1000,
       false,
       false,
       {"stopped taking the report after", "of its 300", "took nothing more for 1 second",
        "not printed completely"},
       false},
      {"reader goes away after 1000 bytes",
       1000,
       true,
       false,
       {"failed after", "Broken pipe", "not printed completely"},
       false},
      {"cancelled while no reader comes",
       none,
       false,
       true,
       {"was cancelled. Nothing was printed"},
       true},
      {"cancelled while the device stalls",
       1000,
       false,
       true,
       {"was cancelled after", "not printed completely"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto report = dir.path() / "REPORT.PRN";
    WriteFileBytes(report, big);
    test::FifoDevice device(dir.path() / "lp0");
    if (c.readerTakes != none) device.StartReading(c.readerTakes, c.readerCloses);
    PrintProgress progress;
    std::thread canceller;
    if (c.cancel) {
      // The cancel comes at 300 ms, well inside the 1-second deadline, so the cancel and not the
      // deadline ends the run.
      canceller = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        progress.cancel = true;
      });
    }
    const auto started = std::chrono::steady_clock::now();
    bool cancelled = false;
    std::string what;
    try {
      PrintReportToPort(report, device.path(), progress, std::chrono::seconds(1));
      ADD_FAILURE() << "called printed";
    } catch (const PrintCancelled& e) {
      cancelled = true;
      what = e.what();
    } catch (const PrintError& e) {
      what = e.what();
    }
    const auto took = std::chrono::steady_clock::now() - started;
    // The thread captures `progress` by reference. It must be joined before this iteration's
    // locals go, because destroying a joinable std::thread ends the program.
    if (canceller.joinable()) canceller.join();
    device.Stop();
    EXPECT_LT(took, std::chrono::seconds(10));  // guards against a hang only
    EXPECT_EQ(cancelled, c.cancelled);
    EXPECT_NE(what.find(device.path().string()), std::string::npos) << what;
    for (const char* words : c.says) EXPECT_NE(what.find(words), std::string::npos) << what;
    // Whatever happened, the report keeps its old bytes, with no form-feed line added.
    EXPECT_EQ(ReadFileBytes(report), big);
  }
}

// The copy is named "temp" plus the number, with no extension, inside the given folder.
TEST(NumberedCopyName, IsTempAndTheNumberWithoutExtension) {
  EXPECT_EQ(NumberedCopyName("/app", 7), fs::path("/app/temp7"));
  EXPECT_EQ(NumberedCopyName("/app", 51), fs::path("/app/temp51"));
}

// Copies are numbered by pass and not by client: client 4 goes to temp1 and client 6 to temp2.
// Each copy is put back into REPORT.PRN before its print, and temp3 from an earlier run is left
// alone.
TEST(RunPrintPasses, WritesEveryCopyBeforeThePrintingAndPrintsThemInOrder) {
  test::TempDir dir;
  const auto report = dir.path() / "REPORT.PRN";
  const auto copies = dir.path() / "copies";
  fs::create_directory(copies);
  WriteFileBytes(copies / "temp3", "left from an earlier run");
  std::vector<std::pair<int, int>> scored;
  std::vector<std::string> printed;
  const int n = RunPrintPasses(
      {4, 6}, report, copies,
      [&](int k, int client) {
        scored.emplace_back(k, client);
        WriteFileBytes(report, "report of client " + std::to_string(client));
      },
      [&] {
        // Every copy of the run exists before the first page goes out.
        EXPECT_EQ(ReadFileBytes(copies / "temp1"), "report of client 4");
        EXPECT_EQ(ReadFileBytes(copies / "temp2"), "report of client 6");
        printed.push_back(ReadFileBytes(report));
        return true;
      });
  EXPECT_EQ(n, 2);
  EXPECT_EQ(scored, (std::vector<std::pair<int, int>>{{1, 4}, {2, 6}}));
  EXPECT_EQ(printed, (std::vector<std::string>{"report of client 4", "report of client 6"}));
  EXPECT_EQ(ReadFileBytes(copies / "temp3"), "left from an earlier run");
}

// The run folder sits beside the report with mode 0700. Making it removes the folder
// print-run.cutoff but keeps the file print-runs.txt. Destroying it removes the folder together
// with its copies.
TEST(PrintRunFolder, IsOwnerOnlyBesideTheReportAndGoesWithItsCopiesAndThoseOfCutOffRuns) {
  test::ScopedUmask umask;
  test::TempDir dir;
  const auto report = dir.path() / "REPORT.PRN";
  fs::create_directory(dir.path() / "print-run.cutoff");
  WriteFileBytes(dir.path() / "print-run.cutoff/temp1", "a report with a name");
  WriteFileBytes(dir.path() / "print-runs.txt", "not a run's folder");
  fs::path made;
  {
    const PrintRunFolder copies(report);
    made = copies.path();
    EXPECT_EQ(made.parent_path(), dir.path());
    EXPECT_EQ(test::ModeOf(made), 0700);
    EXPECT_FALSE(fs::exists(dir.path() / "print-run.cutoff"));
    RunPrintPasses(
        {1, 2}, report, copies.path(),
        [&](int, int c) { WriteFileBytes(report, std::to_string(c)); }, [] { return true; });
    EXPECT_EQ(test::ModeOf(made / "temp2"), 0600);
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(fs::exists(dir.path() / "print-runs.txt"));

  // Without the report's folder, no run folder can be made, so the error says that nothing was
  // printed.
  try {
    PrintRunFolder copies(dir.path() / "missing/REPORT.PRN");
    ADD_FAILURE() << "no error";
  } catch (const PrintError& e) {
    EXPECT_NE(std::string(e.what()).find("Nothing was printed"), std::string::npos) << e.what();
  }
}

// A print that returns false ends the run after one print, and the run returns 0. A scoring
// failure on client 2 propagates before any print, because all copies are made first.
TEST(RunPrintPasses, StopsAtTheFirstFailure) {
  test::TempDir dir;
  const auto report = dir.path() / "REPORT.PRN";
  int prints = 0;
  // A failed print ends the run: one box, not one per client.
  EXPECT_EQ(RunPrintPasses(
                {1, 2, 3}, report, dir.path(),
                [&](int, int c) { WriteFileBytes(report, std::to_string(c)); },
                [&] {
                  ++prints;
                  return false;
                }),
            0);
  EXPECT_EQ(prints, 1);

  // A report that cannot be made prints nothing at all.
  prints = 0;
  EXPECT_THROW(RunPrintPasses(
                   {1, 2, 3}, report, dir.path(),
                   [&](int, int c) {
                     if (c == 2) throw std::runtime_error("tables missing");
                     WriteFileBytes(report, std::to_string(c));
                   },
                   [&] {
                     ++prints;
                     return true;
                   }),
               std::runtime_error);
  EXPECT_EQ(prints, 0);
}

}  // namespace
}  // namespace vlt
