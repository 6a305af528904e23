// veltrane-report, run as a program: exit statuses, standard output and error, files written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "shell/IniFile.h"
#include "shell/SecretCode.h"
#include "support/FileBytes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(VLT_SOURCE_DIR) / "tests/fixtures/core";
const fs::path kTool = fs::path(VLT_APP_DIR) / "veltrane-report";

using test::ReadFileBytes;
using test::WriteFileBytes;

struct ToolRun {
  int status = -1;
  std::string out, err;
};

class ReportTool : public ::testing::Test {
 protected:
  // Runs before each test: the fixture installation is copied recursively into app(), and the
  // tests then edit that copy freely without touching the fixtures or the golden files.
  void SetUp() override { fs::copy(kFixtures / "install", app(), fs::copy_options::recursive); }

  fs::path app() const { return dir_.path() / "app"; }

  // Runs the tool with `args` (no shell quoting needed: the paths hold no blanks).
  ToolRun Tool(const std::string& args, const std::string& input = "") {
    // All three streams go through files in the test folder. The stdin file is written even when
    // input is empty, so the redirection always finds a file and the tool sees end of input at
    // once.
    const fs::path in = dir_.path() / "stdin", out = dir_.path() / "stdout",
                   err = dir_.path() / "stderr";
    WriteFileBytes(in, input);
    // args goes to the shell exactly as written and is followed by the three redirects, so any
    // shell syntax inside it also takes effect.
    const std::string cmd = kTool.string() + " " + args + " <" + in.string() + " >" + out.string() +
                            " 2>" + err.string();
    const int raw = std::system(cmd.c_str());
    ToolRun r;
    // WIFEXITED is false when the child was ended by a signal. Mapping that case to -1 makes every
    // check for status 0, 1 or 2 fail instead of reading a meaningless code.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFileBytes(out);
    r.err = ReadFileBytes(err);
    return r;
  }

  // An error run: status 1, nothing on standard output, one line on standard error that
  // holds `message`.
  void ExpectError(const std::string& args, const std::string& message) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.out, "") << args;
    // Exactly one newline on standard error: the error is a single line, with no usage text or
    // second message after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // rfind starting at 0 can only match at position 0, so this is a starts-with test for the
    // program's name prefix.
    EXPECT_EQ(r.err.rfind("veltrane-report: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos)
        << "stderr: " << r.err << "expected: " << message;
  }

  // Points the tool at this test's own copy; each test appends the mode options after it.
  std::string Folder() const { return "--app-folder " + app().string(); }

  test::TempDir dir_;
};

TEST_F(ReportTool, Help) {
  const ToolRun r = Tool("--help");
  EXPECT_EQ(r.status, 0);
  // Substring checks on the two usage forms, so the rest of the help text can change without
  // breaking the test.
  EXPECT_NE(r.out.find("--app-folder DIR --client N [--summary]"), std::string::npos);
  EXPECT_NE(r.out.find("--app-folder DIR --scores"), std::string::npos);
  EXPECT_EQ(r.err, "");

  const ToolRun v = Tool("--version");
  EXPECT_EQ(v.status, 0);
  // --version prints exactly the program name, the build's version string and a newline.
  EXPECT_EQ(v.out, "veltrane-report " VLT_VERSION "\n");
  EXPECT_EQ(v.err, "");
}

// Every wrong command line must exit 2, with usage on standard error and nothing on standard
// output. This status is distinct from 1, which is for a well-formed run that fails on its files.
TEST_F(ReportTool, BadUseGivesUsageAndStatus2) {
  const std::string f = Folder();
  // The cases are: no mode (folder alone, --summary alone or with only the folder), a missing,
  // non-numeric or negative client number, two modes at once, an unknown option, a repeated
  // --client, --help or --version mixed with other options, and --set-secret-code given an
  // argument instead of reading standard input.
  const std::vector<std::string> bad = {"",
                                        f,
                                        "--summary",
                                        f + " --client",
                                        f + " --client x",
                                        f + " --client -1",
                                        f + " --client 1 --scores",
                                        f + " --scores --summary",
                                        f + " --summary",
                                        f + " --bogus",
                                        "--app-folder",
                                        f + " --client 1 --client 2",
                                        "--help " + f,
                                        "--version " + f,
                                        "--version --help",
                                        f + " --set-secret-code K",
                                        f + " --set-secret-code --scores"};
  for (const std::string& args : bad) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args;
    EXPECT_EQ(r.out, "") << args;
  }
}

// A client report writes REPORT.PRN in the application folder and nothing on either stream. The
// file must equal the golden report byte for byte.
TEST_F(ReportTool, ClientReportIsWhatTheProgramWrites) {
  ToolRun r = Tool(Folder() + " --client 1 --summary");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFileBytes(app() / "REPORT.PRN"),
            ReadFileBytes(kFixtures / "golden/client1-summary.PRN"));

  // Client 3 is compared with its own invalid-test golden report; each run overwrites the same
  // REPORT.PRN.
  r = Tool(Folder() + " --client 3");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(app() / "REPORT.PRN"),
            ReadFileBytes(kFixtures / "golden/client3-invalid.PRN"));

  // The DistributorCode value in the Settings section of VLT.ini changes what the report prints,
  // so client 2 is compared with a golden file made under the value "x".
  WriteProfileString(app() / "VLT.ini", "Settings", "DistributorCode", "x");
  r = Tool(Folder() + " --client 2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(app() / "REPORT.PRN"),
            ReadFileBytes(kFixtures / "golden/client2-distributor.PRN"));

  // Without --summary no one-page summary follows.
  WriteProfileString(app() / "VLT.ini", "Settings", "DistributorCode", "b");
  r = Tool(Folder() + " --client 1");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string report = ReadFileBytes(app() / "REPORT.PRN");
  EXPECT_EQ(report.find("ONE-PAGE SUMMARY"), std::string::npos);
  const std::string golden = ReadFileBytes(kFixtures / "golden/client1-summary.PRN");
  // The report without --summary must be an exact prefix of the golden report with it: the summary
  // is only appended and never changes the pages before it.
  EXPECT_TRUE(golden.substr(0, report.size()) == report) << "the report without summary differs";
}

// Besides the golden comparison, the header and single lines are checked, so a failure shows which
// part changed.
TEST_F(ReportTool, ScoresCsv) {
  const ToolRun r = Tool(Folder() + " --scores");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, ReadFileBytes(kFixtures / "golden/scores.csv"));
  std::istringstream lines(r.out);
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  // The column order that the CsvRows indexes below rely on: 0 client, 1 scale, 2 raw_score, 3
  // percentile, 4 omitted, 5 point_items, 6 risk_range, 7 status.
  EXPECT_EQ(header, "client,scale,raw_score,percentile,omitted,point_items,risk_range,status");
  EXPECT_EQ(first, "1,TRUTHFULNESS,5,56,0,5,MEDIUM-HIGH,scored");
  // Client 2's ALCOHOL line is not scored, with 5 items omitted, while client 3's line carries the
  // invalid-test status.
  EXPECT_NE(r.out.find("\n2,ALCOHOL,0,99,5,0,MAXIMUM-HIGH,not scored\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n3,STRESS COPING,68,99,0,4,MAXIMUM-HIGH,invalid test\n"),
            std::string::npos);
  // One header line plus six scales for each of the three fixture clients: 1 + 18 = 19 newlines.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1 + 3 * 6);
  // Scoring alone never writes a report file.
  EXPECT_FALSE(fs::exists(app() / "REPORT.PRN"));
}

// An installation copied from a FAT diskette or its old machine comes with names in any case;
// reports and scores are the same as from the names the program writes.
TEST_F(ReportTool, NamesInAnyCaseReportAsTheExactNames) {
  // Each style is a plain function pointer; the captureless lambdas below convert to it.
  const struct {
    const char* style;
    std::string (*rename)(std::string);
  } styles[] = {
      {"lower case",
       [](std::string n) {
         // The cast to unsigned char keeps tolower defined for bytes above 127.
         for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return n;
       }},
      {"first letter capital",
       [](std::string n) {
         // Starting at index 1 keeps the first character and lowers the rest, e.g. VLTB.TXT
         // becomes Vltb.txt.
         for (std::size_t i = 1; i < n.size(); ++i)
           n[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[i])));
         return n;
       }},
      {"extension lower case",
       [](std::string n) {
         const auto dot = n.rfind('.');
         // With no dot, dot + 1 wraps npos round to 0, but the dot != npos test ends the loop
         // before any change. With a dot only the extension is lowered, e.g. DATA201.VLT becomes
         // DATA201.vlt.
         for (std::size_t i = dot + 1; dot != std::string::npos && i < n.size(); ++i)
           n[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(n[i])));
         return n;
       }},
  };
  for (const auto& style : styles) {
    SCOPED_TRACE(style.style);
    // Each style starts from a fresh copy, so the renames of one style never stack on those of the
    // style before it.
    fs::remove_all(app());
    fs::copy(kFixtures / "install", app(), fs::copy_options::recursive);
    // Paths are gathered first and renamed afterwards, so the directory is never changed while the
    // iterator walks it.
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(app()))
      if (e.is_regular_file() && e.path().filename() != "VLT.ini") files.push_back(e.path());
    for (const fs::path& f : files) {
      const fs::path to = f.parent_path() / style.rename(f.filename().string());
      // Every style must change every name. This holds only while each fixture file name other
      // than VLT.ini has upper-case letters after its first character and in its extension; if one
      // does not, the ASSERT ends this test.
      ASSERT_NE(to, f);
      fs::rename(f, to);
    }
    ToolRun r = Tool(Folder() + " --client 1 --summary");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(app() / "REPORT.PRN"),
              ReadFileBytes(kFixtures / "golden/client1-summary.PRN"));
    r = Tool(Folder() + " --client 3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(app() / "REPORT.PRN"),
              ReadFileBytes(kFixtures / "golden/client3-invalid.PRN"));
    r = Tool(Folder() + " --scores");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadFileBytes(kFixtures / "golden/scores.csv"));
  }
}

// A damaged client file is said on standard error, as the program says it in a box; the whole
// records still score, and the file is left as it was.
TEST_F(ReportTool, ADamagedClientFileIsSaidOnStandardError) {
  // The fixture data file holds three fixed-size client records of 196 bytes each.
  const fs::path data = app() / "data/DATA201.VLT";
  const std::string three = ReadFileBytes(data);
  ASSERT_EQ(three.size(), 3 * 196u);
  std::string nulInName = three;
  // Offset 196 is where client 2's record starts. Setting its byte 2 to NUL puts a control
  // character in that client's Name field, as the expected message says.
  nulInName[196 + 2] = '\0';
  const struct {
    std::string bytes;
    std::string said;
  } cases[] = {
      {three + std::string(97, 'X'), "the last 97 bytes after client 3 are not read as a client"},
      {three + std::string(98, 'X'), "the last 98 bytes are read as client 4, a partial record"},
      {nulInName, "Client 2 (Name) holds control characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    WriteFileBytes(data, c.bytes);
    const ToolRun r = Tool(Folder() + " --client 1");
    // Damage is only a warning: the run still exits 0 and makes client 1's report.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.err.rfind(
            "veltrane-report: warning: The client data file " + data.string() + " is damaged.", 0),
        0u)
        << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // The warning and its detail together form one line on standard error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The tool only reads the damaged file and leaves its bytes exactly as written.
    EXPECT_EQ(ReadFileBytes(data), c.bytes);
  }
}

// Without --app-folder the tool works on the installation the desktop program runs on: in a
// build tree its own folder, for an installed program the per-user folder.
TEST_F(ReportTool, WithoutAFolderItUsesTheProgramsInstallation) {
  // Run from the build tree without --app-folder, the output must match an explicit --app-folder
  // naming the tool's own directory.
  const ToolRun own = Tool("--scores");
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out, Tool("--app-folder " + kTool.parent_path().string() + " --scores").out);

  // An installed layout: PREFIX/bin/veltrane-report and the template in PREFIX/share/veltrane.
  const fs::path prefix = dir_.path() / "prefix", home = dir_.path() / "home";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share");
  // The tool is copied into PREFIX/bin, so it runs from the installed layout rather than from the
  // build tree.
  fs::copy_file(kTool, prefix / "bin/veltrane-report");
  fs::copy(kFixtures / "install", prefix / "share/veltrane", fs::copy_options::recursive);
  // Runs the installed copy with extra environment assignments. Unlike Tool it adds no stdin
  // redirect, so a case needing input puts its own redirect into args.
  const auto installed = [&](const std::string& env, const std::string& args) {
    // env -u drops any XDG_DATA_HOME inherited by the test, so only the assignments in env decide
    // the per-user folder. env applies -u before the NAME=value assignments that follow it, so a
    // case can still set XDG_DATA_HOME after it.
    const std::string cmd = "env -u XDG_DATA_HOME " + env + " " +
                            (prefix / "bin/veltrane-report").string() + " " + args + " >" +
                            (dir_.path() / "out").string() + " 2>" + (dir_.path() / "err").string();
    const int raw = std::system(cmd.c_str());
    return ToolRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(dir_.path() / "out"),
                   ReadFileBytes(dir_.path() / "err")};
  };
  // The per-user folder when XDG_DATA_HOME is unset: HOME/.local/share/veltrane.
  const fs::path perUser = home / ".local/share/veltrane";
  // Before the first start there is nothing to work on, and it says where it looked.
  ToolRun r = installed("HOME=" + home.string(), "--scores");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "veltrane-report: The installation folder " + perUser.string() +
                       " does not exist yet: start veltrane once to make it, or give "
                       "--app-folder DIR.\n");
  // After it, the per-user folder (with XDG_DATA_HOME where it is set).
  fs::create_directories(perUser.parent_path());
  fs::copy(kFixtures / "install", perUser, fs::copy_options::recursive);
  r = installed("HOME=" + home.string(), "--scores");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ReadFileBytes(kFixtures / "golden/scores.csv"));
  r = installed("HOME=" + home.string(), "--client 1 --summary");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(perUser / "REPORT.PRN"),
            ReadFileBytes(kFixtures / "golden/client1-summary.PRN"));
  fs::create_directories(dir_.path() / "xdg");
  // Moving the folder out of HOME's default place shows that XDG_DATA_HOME, not HOME, picks the
  // folder in the next run.
  fs::rename(perUser, dir_.path() / "xdg/veltrane");
  r = installed("HOME=" + home.string() + " XDG_DATA_HOME=" + (dir_.path() / "xdg").string(),
                "--scores");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ReadFileBytes(kFixtures / "golden/scores.csv"));

  // The read-only template: reading works, writing is refused naming the per-user folder.
  if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
  const fs::path templ = prefix / "share/veltrane";
  // The template is bind-mounted onto itself and made read-only, so only that folder refuses
  // writes while the rest of the temporary tree stays writable.
  auto readOnly = test::Mount::Bind(templ, templ);
  ASSERT_TRUE(readOnly);
  ASSERT_TRUE(readOnly->SetReadOnly(true, true));
  const std::string env = "HOME=" + home.string();
  // One letter for --set-secret-code to read; both modes below get this file as standard input.
  WriteFileBytes(dir_.path() / "letter", "k\n");
  // Scoring only reads, so it still works on the read-only template.
  r = installed(env, "--app-folder " + templ.string() + " --scores");
  EXPECT_EQ(r.status, 0) << r.err;
  // Writing a report and storing the secret code both write into the folder. Each must fail with
  // one line that gives the system's reason and names the per-user folder to use instead.
  for (const char* mode : {"--client 1", "--set-secret-code"}) {
    SCOPED_TRACE(mode);
    r = installed(env, "--app-folder " + templ.string() + " " + mode + " <" +
                           (dir_.path() / "letter").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("veltrane-report: Cannot write ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": Read-only file system. " + templ.string() +
                         " is the read-only template of the installed program; your own "
                         "installation folder is " +
                         perUser.string() + " (give --app-folder " + perUser.string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(templ / "REPORT.PRN"));
}

// Only the data folder is made read-only. Scores and reports still work because REPORT.PRN is
// written in the application folder, and the data file keeps its bytes.
TEST_F(ReportTool, ScoresAndReportsFromAReadOnlyDataDisk) {
  if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
  const fs::path data = app() / "data";
  auto disk = test::Mount::Bind(data, data);
  ASSERT_TRUE(disk);
  ASSERT_TRUE(disk->SetReadOnly(true, true));
  const std::string before = ReadFileBytes(data / "DATA201.VLT");

  ToolRun r = Tool(Folder() + " --scores");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ReadFileBytes(kFixtures / "golden/scores.csv"));
  r = Tool(Folder() + " --client 1 --summary");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(app() / "REPORT.PRN"),
            ReadFileBytes(kFixtures / "golden/client1-summary.PRN"));
  EXPECT_EQ(ReadFileBytes(data / "DATA201.VLT"), before);
}

TEST_F(ReportTool, ScoresOfAnEmptyClientFileIsTheHeaderOnly) {
  // An empty data file holds zero clients: the result is the header line alone and exit 0, not an
  // error.
  WriteFileBytes(app() / "data/DATA201.VLT", "");
  const ToolRun r = Tool(Folder() + " --scores");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "client,scale,raw_score,percentile,omitted,point_items,risk_range,status\n");
}

// The fields of every CSV line after the header, by "client,scale".
std::map<std::string, std::vector<std::string>> CsvRows(const std::string& csv) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream lines(csv);
  std::string line;
  // The first line is the header and is skipped.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // getline with ',' drops a trailing empty field. A line with fewer than two fields makes at()
    // throw, which fails the test instead of reading past the vector.
    for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
    // Keyed by client and scale, e.g. "2,ALCOHOL"; if a key repeats, the later line wins.
    rows[fields.at(0) + "," + fields.at(1)] = fields;
  }
  return rows;
}

// The status column says what the report says of each scale: not scored with more than 4 of
// its items omitted (4 still scored, at 99), else invalid from a truthfulness percentile of 95.
TEST_F(ReportTool, ScoresStatusFollowsTheReport) {
  // Client 1's record is the base for three edited copies. Answers start at byte 41, so item n
  // sits at offset 40 + n; item 3, for example, is at 43.
  const std::string data = ReadFileBytes(app() / "data/DATA201.VLT");
  std::string fourOmitted = data.substr(0, 196);
  // '0' marks an item as omitted. Four omitted ALCOHOL items still leave the scale scored.
  for (int item : {3, 12, 21, 30}) fourOmitted[41 + item - 1] = '0';  // ALCOHOL items
  std::string fiveOmitted = fourOmitted;
  // Omitting item 47 as well makes five, over the limit, so client 2's ALCOHOL is not scored while
  // its DRUGS still is.
  fiveOmitted[41 + 47 - 1] = '0';
  std::string blank = fourOmitted;
  // Setting bytes 41 to 193 to '0' omits items 1 to 153: a blank answer sheet.
  blank.replace(41, 153, std::string(153, '0'));
  WriteFileBytes(app() / "data/DATA201.VLT", fourOmitted + fiveOmitted + blank);
  ToolRun r = Tool(Folder() + " --scores");
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = CsvRows(r.out);
  ASSERT_EQ(rows.size(), 3u * 6);
  EXPECT_EQ(rows["1,ALCOHOL"][4], "4");
  EXPECT_EQ(rows["1,ALCOHOL"][3], "99");
  EXPECT_EQ(rows["1,ALCOHOL"][7], "scored");
  EXPECT_EQ(rows["2,ALCOHOL"][4], "5");
  EXPECT_EQ(rows["2,ALCOHOL"][7], "not scored");
  EXPECT_EQ(rows["2,DRUGS"][7], "scored");
  // A blank answer sheet: every scale not scored, as its report's profile shows them.
  for (const char* scale :
       {"TRUTHFULNESS", "ALCOHOL", "AGGRESSIVITY", "DRUGS", "RESISTANCE", "STRESS COPING"})
    EXPECT_EQ(rows[std::string("3,") + scale][7], "not scored") << scale;

  // The truthfulness percentile at 94 keeps the test valid; at 95 it is invalid.
  WriteFileBytes(app() / "data/DATA201.VLT", data.substr(0, 196));
  // In the edited row, 56 is the value the golden CSV gives as client 1's TRUTHFULNESS percentile
  // for its raw score of 5.
  const std::string tables = ReadFileBytes(app() / "VLTB.TXT");
  for (const std::string p : {"94", "95"}) {
    std::string edited = tables;
    // Replacing that value with p makes client 1's TRUTHFULNESS percentile p, which the next check
    // confirms.
    edited.replace(edited.find("\n15,28,40,50,56,"), 17, "\n15,28,40,50," + p + ",");
    WriteFileBytes(app() / "VLTB.TXT", edited);
    r = Tool(Folder() + " --scores");
    ASSERT_EQ(r.status, 0) << r.err;
    rows = CsvRows(r.out);
    // Only client 1 remains in the data file, so there are six rows.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows["1,TRUTHFULNESS"][3], p);
    // An invalid test marks every scale of the client, not only TRUTHFULNESS.
    for (const auto& [name, fields] : rows)
      EXPECT_EQ(fields[7], p == "95" ? "invalid test" : "scored") << name;
  }
}

TEST_F(ReportTool, ClientOutOfRange) {
  // Clients are numbered from 1. Client 4 is past the three records and client 0 is below the
  // range; the message gives the data file and its count.
  ExpectError(
      Folder() + " --client 4",
      "Client 4 does not exist: " + (app() / "data/DATA201.VLT").string() + " holds 3 client(s).");
  ExpectError(Folder() + " --client 0", "Client 0 does not exist");
  // A refused client number never writes a report.
  EXPECT_FALSE(fs::exists(app() / "REPORT.PRN"));
}

// Each step removes one more file or restores the one before it, so each error names the next file
// found absent. The checks must stay in this order.
TEST_F(ReportTool, MissingFiles) {
  ExpectError("--app-folder " + (dir_.path() / "nowhere").string() + " --scores", "does not exist");
  fs::remove(app() / "VLTB.TXT");
  ExpectError(Folder() + " --client 1",
              "Cannot read the scoring tables file " + (app() / "VLTB.TXT").string());
  // Scoring needs the tables file as well.
  ExpectError(Folder() + " --scores", "Cannot read the scoring tables file");
  fs::remove(app() / "VLTRE5.TXT");
  // The tables file is put back so that the paragraph file, which the report needs, is the one
  // missing.
  fs::copy_file(kFixtures / "install/VLTB.TXT", app() / "VLTB.TXT");
  ExpectError(Folder() + " --client 1",
              "Cannot read the paragraph file " + (app() / "VLTRE5.TXT").string());
  fs::remove(app() / "data/DATA201.VLT");
  ExpectError(Folder() + " --scores",
              "The client data file " + (app() / "data/DATA201.VLT").string());
  // The tool does not create an empty data file when it finds none.
  EXPECT_FALSE(fs::exists(app() / "data/DATA201.VLT"));  // never created by the tool
  fs::remove(app() / "VLT.ini");
  // The data file is still gone here, yet only the settings file is named, so the settings file is
  // checked first.
  ExpectError(Folder() + " --client 1",
              "The settings file " + (app() / "VLT.ini").string() + " does not exist.");
}

// Each case makes one path the wrong kind, or makes the settings file unreadable as settings, and
// expects a message that names that path.
TEST_F(ReportTool, PathsOfTheWrongKindAreNamed) {
  const struct {
    const char* what;
    // Builds the case's fault in its own copy and returns the folder to give the tool; in the
    // first case that is the file itself.
    std::function<fs::path(const fs::path& app)> make;  // the folder to give the tool
    std::function<std::string(const fs::path& app)> message;
  } cases[] = {
      {"application folder is a file",
       [](const fs::path& app) {
         WriteFileBytes(app.parent_path() / "app-file", "x");
         return app.parent_path() / "app-file";
       },
       [](const fs::path& app) {
         return "The application folder " + (app.parent_path() / "app-file").string() +
                " is a file, not a folder.";
       }},
      {"VLT.ini is a folder",
       [](const fs::path& app) {
         fs::remove(app / "VLT.ini");
         fs::create_directory(app / "VLT.ini");
         return app;
       },
       [](const fs::path& app) {
         return "The settings file " + (app / "VLT.ini").string() + " is a folder, not a file.";
       }},
      {"VLT.ini is no settings file",
       [](const fs::path& app) {
         // The length argument keeps the embedded NUL bytes, which building from a plain literal
         // would cut off at the first NUL. The bytes are not settings text.
         WriteFileBytes(app / "VLT.ini", std::string("PK\x03\x04\0\0garbage", 14));
         return app;
       },
       [](const fs::path& app) {
         return "The settings file " + (app / "VLT.ini").string() + " is not a settings file";
       }},
      {"the data folder is a file",
       [](const fs::path& app) {
         fs::remove_all(app / "data");
         WriteFileBytes(app / "data", "x");
         return app;
       },
       [](const fs::path& app) { return (app / "data").string() + " is a file, not a folder"; }},
      {"DATA201.VLT is a folder",
       [](const fs::path& app) {
         fs::remove(app / "data/DATA201.VLT");
         fs::create_directory(app / "data/DATA201.VLT");
         return app;
       },
       [](const fs::path& app) {
         return (app / "data/DATA201.VLT").string() + ": it is a folder, not a file";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // &c - cases is the case's index, 0 to 4, so each case gets its own folder and install copy,
    // untouched by the others.
    const fs::path app = dir_.path() / std::to_string(&c - cases) / "app";
    fs::create_directories(app.parent_path());
    fs::copy(kFixtures / "install", app, fs::copy_options::recursive);
    const fs::path folder = c.make(app);
    ExpectError("--app-folder " + folder.string() + " --scores", c.message(app));
  }
}

// Malformed input must exit 1 with a message that locates the problem, either by file, value
// number and line or by client and file.
TEST_F(ReportTool, MalformedFiles) {
  std::string tables = ReadFileBytes(app() / "VLTB.TXT");
  tables.replace(tables.find("\n10\n2,9,17,"), 11, "\n10\n2,9,x7,");
  WriteFileBytes(app() / "VLTB.TXT", tables);
  ExpectError(Folder() + " --scores",
              (app() / "VLTB.TXT").string() +
                  ": value 379, line 128: expected a whole number for item 3 of "
                  "TRUTHFULNESS, found \"x7\"");

  fs::copy_file(kFixtures / "install/VLTB.TXT", app() / "VLTB.TXT",
                fs::copy_options::overwrite_existing);
  // CR LF lines with a heading but no END line; the message gives the heading and the line it is
  // on.
  WriteFileBytes(app() / "VLTAL5.TXT", "PROBLEM\r\nno end line\r\n");
  ExpectError(Folder() + " --client 1",
              "VLTAL5.TXT has no line \"END\" after the heading \"PROBLEM\" on line 1.");

  // A correction that would take a score outside 16 bits: the client and the tables file named.
  std::string huge = ReadFileBytes(app() / "VLTB.TXT");
  // The row "2 4 6 8 9" becomes "2 32767 6 8 9". Client 1's STRESS COPING raw score of 58 plus
  // 32767 makes 32825, above 32767, the largest signed 16-bit value.
  huge.replace(huge.find("\n2 4 6 8 9\n"), 11, "\n2 32767 6 8 9\n");
  WriteFileBytes(app() / "VLTB.TXT", huge);
  // Both modes score the client, so both must stop with the same message.
  for (const char* mode : {" --scores", " --client 1"})
    ExpectError(Folder() + mode, "Client 1 of " + (app() / "data/DATA201.VLT").string() + ": " +
                                     (app() / "VLTB.TXT").string() +
                                     ": the STRESS COPING correction of row 2, 32767, added to "
                                     "the raw score 58 makes 32825, outside the range of scores");
  fs::copy_file(kFixtures / "install/VLTB.TXT", app() / "VLTB.TXT",
                fs::copy_options::overwrite_existing);

  // A sex code the norms do not have.
  std::string data = ReadFileBytes(app() / "data/DATA201.VLT");
  // Byte 28 of client 2's record is the sex code.
  data[196 + 28] = '7';
  WriteFileBytes(app() / "data/DATA201.VLT", data);
  ExpectError(Folder() + " --scores",
              "Client 2 of " + (app() / "data/DATA201.VLT").string() + ": The client's sex code 7");
  ExpectError(Folder() + " --client 2",
              "Client 2 of " + (app() / "data/DATA201.VLT").string() + ": The client's sex code 7");

  // More records than the program holds.
  std::string big;
  // 52 copies of client 1's record, one more than the 51 the program holds.
  for (int i = 0; i < 52; ++i) big += data.substr(0, 196);
  WriteFileBytes(app() / "data/DATA201.VLT", big);
  ExpectError(Folder() + " --client 1", "holds 52 records; the program holds at most 51");
}

TEST_F(ReportTool, SetSecretCodeReadsOneLetterFromStandardInput) {
  // A settings file with a comment and an unrelated section; both must survive when the code is
  // stored.
  WriteFileBytes(app() / "VLT.ini", "; keep me\n[Path]\nFilePath=data\n\n[Other]\nKey=Value\n");
  ToolRun r = Tool(Folder() + " --set-secret-code", "k\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const auto stored = ReadSecretCodeHash(app() / "VLT.ini");
  ASSERT_TRUE(stored.has_value());
  // Lower-case k on input matches K, so the letter is taken without regard to case; a different
  // letter must not match.
  EXPECT_TRUE(SecretCodeEntryMatches(*stored, "K"));
  EXPECT_FALSE(SecretCodeEntryMatches(*stored, "J"));
  const std::string ini = ReadFileBytes(app() / "VLT.ini");
  // Only the hash is stored: the letter never appears after an equals sign, in either case.
  EXPECT_EQ(ini.find("=K"), std::string::npos);
  EXPECT_EQ(ini.find("=k"), std::string::npos);
  // The existing lines keep their text and order at the start of the file, and [Other] stays
  // intact.
  EXPECT_EQ(ini.rfind("; keep me\n[Path]\nFilePath=data\n", 0), 0u) << ini;
  EXPECT_NE(ini.find("[Other]\nKey=Value\n"), std::string::npos) << ini;

  // Rejected input: nothing, an empty line, two letters, a digit and a non-ASCII byte pair. Each
  // exits 1 with one error line and leaves the stored entry unchanged.
  for (const std::string& bad : {std::string(""), std::string("\n"), std::string("kk\n"),
                                 std::string("1\n"), std::string("\xc3\xa9\n")}) {
    r = Tool(Folder() + " --set-secret-code", bad);
    EXPECT_EQ(r.status, 1) << bad;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(*ReadSecretCodeHash(app() / "VLT.ini"), *stored) << bad;
  }
  // Blanks around the letter and a CR before the newline are dropped, and z is stored so that Z
  // matches.
  r = Tool(Folder() + " --set-secret-code", " z \r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(SecretCodeEntryMatches(*ReadSecretCodeHash(app() / "VLT.ini"), "Z"));
}

TEST_F(ReportTool, ASettingsFileThatCannotBeWrittenIsSaidWithTheReason) {
  if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
  // The whole application folder is made read-only, so VLT.ini cannot be rewritten. The message
  // gives exactly the file and the system's reason, and the file keeps its bytes.
  auto disk = test::Mount::Bind(app(), app());
  ASSERT_TRUE(disk);
  ASSERT_TRUE(disk->SetReadOnly(true, true));
  const std::string before = ReadFileBytes(app() / "VLT.ini");
  const ToolRun r = Tool(Folder() + " --set-secret-code", "k\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "veltrane-report: Cannot write the settings file " +
                       (app() / "VLT.ini").string() + ": Read-only file system.\n");
  EXPECT_EQ(ReadFileBytes(app() / "VLT.ini"), before);
}

}  // namespace
}  // namespace vlt
