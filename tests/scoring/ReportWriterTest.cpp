/*
 * Tests the report writer in three ways: whole reports produced by ScoreAndReport from a copied
 * fixture installation and compared byte for byte with golden files; single blocks written by a
 * ReportWriter built over a hand-made ScoringState; and the ReportError cases of ReportText and
 * WriteReport. Block tests first preset ReportLineCount, and sometimes ReportPageNumber, to drive
 * the writer's page-break rules, then call one Write method and read Text(). ReportLines splits
 * the result and also checks that every line ends in CR LF. The error tests also check that a
 * failed write leaves any previous REPORT.PRN unchanged, with no other file left beside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "scoring/ReportWriter.h"
#include "scoring/ScoreAndReport.h"
#include "scoring/ScoringTestSupport.h"
#include "shell/IniFile.h"
#include "support/FileBytes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;

// Root of the fixture data; VLT_SOURCE_DIR is a macro the build must define, or this file does not
// compile.
const fs::path kFixtures = fs::path(VLT_SOURCE_DIR) / "tests/fixtures/core";

using test::ReadFileBytes;
using test::WriteFileBytes;

// The lines of a report, split at CR LF; fails on a line end of any other kind.
std::vector<std::string> ReportLines(const std::string& text) {
  // EXPECT rather than ASSERT, so a bad line end is reported and the caller still gets the lines
  // found so far. Empty text gives an empty vector.
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    // Example: "a\r\nb\r\n" gives {"a", "b"}, while "a\r\nb" gives {"a"} plus a failure for the
    // trailing "b".
    const std::size_t end = text.find("\r\n", i);
    EXPECT_NE(end, std::string::npos) << "text after the last CR LF";
    if (end == std::string::npos) break;
    const std::string line = text.substr(i, end - i);
    // A lone CR or LF inside a line means the writer ended a line some other way; a form feed is
    // not a line end, so "\f" stays a line of its own.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line end in: " << line;
    lines.push_back(line);
    // Skips both bytes of the CR LF, so the next search starts at the first byte of the following
    // line.
    i = end + 2;
  }
  return lines;
}

// The fixture installation copied to a temporary folder, loaded as the running program would.
class Installation {
 public:
  // Order matters: the files must be copied before ReadInstallation reads them, and LoadClients
  // needs install.DataFileName from that read.
  Installation() {
    fs::copy(kFixtures / "install", dir_.path(), fs::copy_options::recursive);
    install = ReadInstallation(dir_.path());
    LoadClients(clients, install.DataFileName);
  }
  const fs::path& path() const { return dir_.path(); }

 private:
  // Built before the constructor body runs, so its folder already exists when the fixtures are
  // copied into it.
  test::TempDir dir_;

 public:
  // Public so that a test can reread it after changing the INI file, as the golden test does.
  vlt::Installation install;
  ClientTable clients;
};

// A scored client made up directly, for the layout of single blocks.
struct Crafted {
  // The header test expects these fields to print as Female, Asian and Technical/Business School;
  // field 0 is left empty and field 6 is the scoring date.
  Crafted() {
    tables = test::SimpleTables();
    state.ClientFields = {"", "Dee Layout", "27", "2", "4", "6", "03/14/2026"};
    // Answers are indexed from 1 to 153; a 1 prints as T for items up to 102 in the response grid.
    for (int i = 1; i <= 153; ++i) state.Answers[static_cast<std::size_t>(i)] = 1;
    state.TestNumber = 12;
    // Points at the fixture folder itself, not a copy, so any test that edits a text file copies
    // the folder first and repoints AppFolder to it.
    options.AppFolder = kFixtures / "install";
  }
  // Each call builds a new writer from the current tables, state and options, so a test changes c
  // first and then takes a fresh writer for each variant.
  ReportWriter Writer() { return ReportWriter(state, tables, options); }
  ScoringTables tables;
  ScoringState state;
  ReportOptions options;
};

TEST(ReportGolden, ScoreAndReportWritesTheExpectedBytes) {
  const struct {
    int client;
    bool summary;
    char distributor;
    const char* golden;
  } cases[] = {
      // Page break inside a paragraph, a left entry pushing its right entry down, an unanswered
      // interview item, one-digit percentiles, the one-page summary.
      {1, true, 'b', "client1-summary.PRN"},
      // Truthfulness 91 (every percentile flagged), ALCOHOL not scored, an age of "NA",
      // the distributor's notice line.
      {2, false, 'x', "client2-distributor.PRN"},
      // 102 True answers: page two is only the invalid-test text, and no summary follows.
      {3, true, 'b', "client3-invalid.PRN"},
  };
  // A fresh Installation for each case, so the INI change and the written report of one case
  // cannot reach the next.
  for (const auto& c : cases) {
    Installation inst;
    // The distributor code is taken from the INI file, so the installation is read again on the
    // next line; the install already loaded would still hold the old code.
    WriteProfileString(inst.install.IniFile, "Settings", "DistributorCode",
                       std::string(1, c.distributor));
    inst.install = ReadInstallation(inst.path());
    const ScoredClient scored = ScoreAndReport(inst.install, inst.clients, c.client, c.summary);
    // ScoreAndReport writes its report to the file that ReportFileName names inside the
    // installation folder.
    const std::string written = ReadFileBytes(ReportFileName(inst.path()));
    EXPECT_EQ(written, ReadFileBytes(kFixtures / "golden" / c.golden)) << c.golden;
    // Called only for its CR LF checks; the split lines are not used.
    ReportLines(written);
    EXPECT_EQ(scored.state.TestNumber, c.client);
  }
}

// Both calls use the same installation; if the scoring tables were cached after the first call,
// the second would still return 56.
TEST(ReportGolden, ScoreAndReportRereadsTheTablesForEveryCall) {
  Installation inst;
  const int before = ScoreAndReport(inst.install, inst.clients, 1, false).state.Percentile[1];
  std::string tables = ReadFileBytes(inst.path() / "VLTB.TXT");
  // Female truthfulness, raw 5: 56 -> 57.
  tables.replace(tables.find("15,28,40,50,56,"), 15, "15,28,40,50,57,");
  // The replaced text is 15 bytes long, the same length as the original, so only that one value
  // changes in the file.
  WriteFileBytes(inst.path() / "VLTB.TXT", tables);
  const int after = ScoreAndReport(inst.install, inst.clients, 1, false).state.Percentile[1];
  EXPECT_EQ(before, 56);
  EXPECT_EQ(after, 57);
}

// Client number 0 means that no client is selected.
TEST(ReportGolden, NoClientSelectedIsAnError) {
  Installation inst;
  EXPECT_THROW(ScoreAndReport(inst.install, inst.clients, 0, false), ReportError);
}

// ReportLineCount is preset to 15 to show that WriteProfile adds its 19 lines to the count instead
// of resetting it.
TEST(ReportLayout, ProfileLinesNumberFieldsAndBars) {
  Crafted c;
  c.state.Percentile = {0, 45, 5, 0, 99, 10, 9};
  ReportWriter w = c.Writer();
  w.ReportLineCount = 15;
  w.WriteProfile(1, 6);
  const auto lines = ReportLines(w.Text());
  // 4 heading lines, 6 scale lines with 5 spacer lines between them, 3 ruler and legend lines and
  // 1 empty line give 19.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(w.ReportLineCount, 15 + 19);
  EXPECT_EQ(lines[0],
            "       MEASURES            %ile                      VLT PROFILE              ");
  EXPECT_EQ(lines[1],
            "       --------            ----      +---------------+-----------+-------+---+");
  // The scale field is 41 characters, from column 38 to 78; the asterisks of a bar replace its
  // leading part, so asterisks plus the rest always total 41 (19 + 22 for 45).
  EXPECT_EQ(lines[2], std::string(37, ' ') + "-   LOW RISK    -  MEDIUM   -PROBLEM-MAX-");
  EXPECT_EQ(lines[3], std::string(37, ' ') + "-               -           -       -   -");
  // 45: " 45 " from column 28, 19 asterisks and the last 22 characters of the dotted scale.
  EXPECT_EQ(lines[4],
            "       TRUTHFULNESS         45       *******************.........-.......-...-");
  // 5: " 5 " from column 29, so that its digit sits under the units.
  EXPECT_EQ(lines[6],
            "       ALCOHOL               5       ***.............-...........-.......-...-");
  // 0: one asterisk and the last 40 characters.
  EXPECT_EQ(lines[8],
            "       AGGRESSIVITY          0       *...............-...........-.......-...-");
  // 99: 40 asterisks and the final "-".
  EXPECT_EQ(lines[10],
            "       DRUGS                99       ****************************************-");
  EXPECT_EQ(lines[12],
            "       RESISTANCE           10       *****...........-...........-.......-...-");
  EXPECT_EQ(lines[14],
            "       STRESS COPING         9       ****............-...........-.......-...-");
  EXPECT_EQ(lines[15], std::string(37, ' ') + "+---------------+-----------+-------+---+");
  EXPECT_EQ(lines[16], std::string(37, ' ') + "0               40          70      90 100");
  EXPECT_EQ(lines[17], std::string(37, ' ') + "----------- PERCENTILE SCORES -----------");
  EXPECT_EQ(lines[18], "");
  // Spacer lines between scale lines are the same as the blank scale line below the range names.
  for (int i : {5, 7, 9, 11, 13}) EXPECT_EQ(lines[static_cast<std::size_t>(i)], lines[3]);
  // The ruler's "+" marks and the legend's numbers line up at 38, 54, 66, 74, 78.
  for (std::size_t col : {38u, 54u, 66u, 74u, 78u}) EXPECT_EQ(lines[15][col - 1], '+') << col;
  // substr counts from 0, so offset 53 is column 54, where the "+" above it stands.
  EXPECT_EQ(lines[16].substr(53, 2), "40");
  EXPECT_EQ(lines[16].substr(65, 2), "70");
  EXPECT_EQ(lines[16].substr(73, 2), "90");
}

// Two scales give two bar lines and one spacer line; the other 8 lines are the fixed heading,
// ruler, legend and empty line.
TEST(ReportLayout, ProfileOfPartOfTheScalesCountsItsLines) {
  Crafted c;
  ReportWriter w = c.Writer();
  w.ReportLineCount = 3;
  w.WriteProfile(3, 4);
  EXPECT_EQ(w.ReportLineCount, 3 + 2 + 9);
  EXPECT_EQ(ReportLines(w.Text()).size(), 11u);
}

// The test expects a "*" after 92 on TRUTHFULNESS and after 5 on AGGRESSIVITY but not on the other
// four scales. With such a mark present, the legend's left side carries the note.
TEST(ReportLayout, InaccurateAndNotScoredMarks) {
  Crafted c;
  c.state.Percentile = {0, 92, 40, 5, 99, 60, 3};
  ReportWriter w = c.Writer();
  w.WriteProfile(1, 6);
  auto lines = ReportLines(w.Text());
  EXPECT_EQ(lines[4].substr(0, 37), "       TRUTHFULNESS         92 *     ");
  EXPECT_EQ(lines[8].substr(0, 37), "       AGGRESSIVITY          5 *     ");
  EXPECT_EQ(lines[16],
            "       * These test results          0               40          70      90 100");
  EXPECT_EQ(lines[17],
            "         are inaccurate              ----------- PERCENTILE SCORES -----------");

  // Not scored wins over inaccurate; a not-scored line gets no "*", and a percentile below 10
  // still moves it to column 29.
  c.state.OmittedCount[6] = 5;
  c.state.OmittedCount[2] = 4;  // exactly 4: still shown with its percentile
  ReportWriter w2 = c.Writer();
  w2.WriteProfile(1, 6);
  lines = ReportLines(w2.Text());
  // Four omitted items still leave the scale scored, but they mark it inaccurate: the 40 is
  // followed by "*".
  EXPECT_EQ(lines[6].substr(0, 41), "       ALCOHOL              40 *     ****");
  EXPECT_EQ(lines[14],
            "       STRESS COPING         **      Scale not scored, insufficient answers");
  EXPECT_EQ(lines[16],
            "       ** Too many omitted items     0               40          70      90 100");
  EXPECT_EQ(lines[17],
            "          to score this scale        ----------- PERCENTILE SCORES -----------");

  // A two-digit percentile moves the "**" one column left, to 28, just as it would move a number.
  c.state.Percentile[6] = 99;
  ReportWriter w3 = c.Writer();
  w3.WriteProfile(1, 6);
  EXPECT_EQ(ReportLines(w3.Text())[14],
            "       STRESS COPING        **       Scale not scored, insufficient answers");
}

TEST(ReportLayout, HeaderAgeAndLabels) {
  const struct {
    std::string age, printed;
  } ages[] = {{"NA", "N/A"}, {"N", "N/A"}, {"2N", "N/A"}, {"na", "na"}, {"34", "34"}};
  for (const auto& a : ages) {
    Crafted c;
    c.state.ClientFields[2] = a.age;
    ReportWriter w = c.Writer();
    // Preset to 2, so the expected count 10 shows that the header adds 8 although it writes 9
    // lines.
    w.ReportLineCount = 2;
    w.WriteReportHeader(false);
    const auto lines = ReportLines(w.Text());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(w.ReportLineCount, 2 + 8);
    EXPECT_EQ(lines[0], std::string(27, ' ') + "VELTRANE");
    EXPECT_EQ(lines[1], std::string(27, ' ') + "* * * * * * * * * * * * * * *");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "       NAME           : Dee Layout");
    const std::string sex = "   SEX: Female";
    std::string age = "       AGE: " + a.printed;
    // The age is padded to 16 characters before the sex: "       AGE: N/A" is 15 characters and
    // gets one blank, "       AGE: 34" gets two.
    age += std::string(16 - age.size(), ' ') + sex;
    // Padding to 59 puts "CONFIDENTIAL REPORT" at column 60.
    EXPECT_EQ(lines[4], age + std::string(59 - age.size(), ' ') + "CONFIDENTIAL REPORT");
    EXPECT_EQ(lines[5], "       ETHNICITY      : Asian");
    EXPECT_EQ(lines[6], "       EDUCATION      : Technical/Business School");
    EXPECT_EQ(lines[7], "       DATE VLT SCORED: 03/14/2026");
    EXPECT_EQ(lines[8], "");
    // The header is expected to store the printed age back into c.state, so the writer acts on the
    // caller's state.
    EXPECT_EQ(c.state.ClientFields[2], a.printed);
  }
  Crafted c;
  // Field values "0", "" and "1" are expected to print as sex N, ethnicity N/A and the lowest
  // education level.
  c.state.ClientFields[3] = "0";
  c.state.ClientFields[4] = "";
  c.state.ClientFields[5] = "1";
  ReportWriter w = c.Writer();
  w.ReportLineCount = 1;
  w.WriteReportHeader(true);
  const auto lines = ReportLines(w.Text());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(w.ReportLineCount, 1 + 9);
  // The summary header adds the centered title and an empty line, which makes 10 lines where the
  // full header has 9.
  EXPECT_EQ(lines[2], std::string(33, ' ') + "ONE-PAGE SUMMARY");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[5].substr(0, 25), "       AGE: 27     SEX: N");
  EXPECT_EQ(lines[6], "       ETHNICITY      : N/A");
  EXPECT_EQ(lines[7], "       EDUCATION      : 8 th grade Or less");
}

TEST(ReportLayout, SignatureBlockAndResponseGrid) {
  Crafted c;
  for (int i = 1; i <= 153; ++i)
    c.state.Answers[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 4);
  c.state.TestNumber = 7;
  ReportWriter w = c.Writer();
  w.ReportLineCount = 34;
  w.WriteSignatureBlock();
  // 34 + 11 lines of the signature block gives 45; the grid then adds 7 lines, giving 52.
  EXPECT_EQ(w.ReportLineCount, 45);
  w.WriteResponseGrid();
  EXPECT_EQ(w.ReportLineCount, 52);
  const auto lines = ReportLines(w.Text());
  ASSERT_EQ(lines.size(), 11u + 7u);
  EXPECT_EQ(lines[0],
            "       RECOMMENDATIONS:_______________________________________________________");
  EXPECT_EQ(lines[2], "       " + std::string(71, '_'));
  EXPECT_EQ(lines[8], "       ______________________        ______________");
  EXPECT_EQ(lines[9],
            "       STAFF MEMBER SIGNATURE             DATE               (VLT TEST # 7 )");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], std::string(35, ' ') + "VLT RESPONSES");
  EXPECT_EQ(lines[12], std::string(35, ' ') + "-------------");
  // Items 1-102: T for 1, F for 2, 0 for anything else; from 103 on the answer's digit.
  EXPECT_EQ(lines[13],
            "         1- 50   TF00TF00TF  00TF00TF00  TF00TF00TF  00TF00TF00  TF00TF00TF  ");
  EXPECT_EQ(lines[14],
            "        51-100   00TF00TF00  TF00TF00TF  00TF00TF00  TF00TF00TF  00TF00TF00  ");
  // Items 101 and 102 still print T and F; item 103 has answer 3 and prints its digit.
  EXPECT_EQ(lines[15],
            "       101-150   TF30123012  3012301230  1230123012  3012301230  1230123012  ");
  // The last row holds items 151 to 153 only and ends without padding.
  EXPECT_EQ(lines[16], "       151-153   301");
  EXPECT_EQ(lines[17], "");
}

TEST(ReportLayout, SignatureAndGridSkipTheirEmptyLineAtThePageEnd) {
  Crafted c;
  ReportWriter w = c.Writer();
  w.ReportLineCount = 48;
  // The same block is 10 lines here against 11 in the test above, because the count has reached
  // the page end at 58.
  w.WriteSignatureBlock();  // reaches 58: no empty line
  EXPECT_EQ(w.ReportLineCount, 58);
  EXPECT_EQ(ReportLines(w.Text()).size(), 10u);
  ReportWriter g = c.Writer();
  g.ReportLineCount = 52;
  // 52 + 6 reaches 58 as well, so the grid's empty line is left out.
  g.WriteResponseGrid();
  EXPECT_EQ(g.ReportLineCount, 58);
  EXPECT_EQ(ReportLines(g.Text()).size(), 6u);
}

TEST(ReportLayout, NoticeFooterByDistributorCode) {
  // Uppercase 'B' is included to show that only a lowercase 'b' selects column 9.
  for (char code : {'b', 'x', 'B'}) {
    Crafted c;
    c.options.DistributorCode = code;
    ReportWriter w = c.Writer();
    w.ReportLineCount = 52;
    w.WriteNoticeFooter();
    // The count grows by 3, although the test expects 6 lines.
    EXPECT_EQ(w.ReportLineCount, 55);
    const auto lines = ReportLines(w.Text());
    ASSERT_EQ(lines.size(), 6u);
    // 'b' puts the address line at column 9; every other code, 'B' included, puts it at column 8.
    const std::size_t column = code == 'b' ? 9 : 8;
    EXPECT_EQ(lines[3], std::string(column - 1, ' ') + NoticeAddressLine(code));
    EXPECT_EQ(lines[4], std::string(14, ' ') + std::string(NoticeLine()));
    EXPECT_EQ(lines[5], std::string(33, ' ') + std::string(NoticeRightsLine()));
    // Each line must fit in 79 characters.
    for (const auto& l : lines) EXPECT_LE(l.size(), 79u) << l;
    // Each text starts with a non-blank exactly at its column.
    EXPECT_NE(NoticeAddressLine(code).front(), ' ');
    EXPECT_NE(NoticeLine().front(), ' ');
    EXPECT_NE(NoticeRightsLine().front(), ' ');
  }
  EXPECT_NE(NoticeAddressLine('b'), NoticeAddressLine('x'));
}

TEST(ReportLayout, NewPageHeaderCarriesTheLastDigitOfThePage) {
  Crafted c;
  ReportWriter w = c.Writer();
  // Page 11 becomes 12, and the header shows only its last digit, "-2-".
  w.ReportPageNumber = 11;
  w.ReportLineCount = 40;
  w.StartNewPage();
  EXPECT_EQ(w.ReportPageNumber, 12);
  // After a new page the count restarts at 2, for the header and its empty line; the form feed is
  // not counted.
  EXPECT_EQ(w.ReportLineCount, 2);
  const auto lines = ReportLines(w.Text());
  ASSERT_EQ(lines.size(), 3u);
  // The form feed sits on a line of its own, closed by CR LF.
  EXPECT_EQ(lines[0], "\f");
  EXPECT_EQ(lines[1],
            "       NAME: Dee Layout                 -2-                         VLT REPORT");
  // find counts from 0: "-2-" starts at column 41 and "VLT REPORT" at column 69.
  EXPECT_EQ(lines[1].find("-2-"), 40u);
  EXPECT_EQ(lines[1].find("VLT REPORT"), 68u);
  EXPECT_EQ(lines[2], "");
}

// Significant items: ItemPoints above 0 select the entries.
TEST(ReportLayout, SignificantItemPanels) {
  Crafted c;
  // The expected output lists these under ALCOHOL, DRUGS, AGGRESSIVITY and RESISTANCE in the order
  // of their entry numbers.
  c.tables.SignificantItemTexts[1] = "Alcohol one";
  c.tables.SignificantItemTexts[11] = "Drugs one";
  c.tables.SignificantItemTexts[12] = "Drugs two";
  c.tables.SignificantItemTexts[13] = "Drugs three";
  c.tables.SignificantItemTexts[14] = "Drugs four";
  c.tables.SignificantItemTexts[21] = std::string(36, 'a');  // ends at column 43
  c.tables.SignificantItemTexts[22] = std::string(37, 'b');  // reaches column 44
  c.tables.SignificantItemTexts[24] = "Resistance one";
  c.tables.SignificantItemTexts[25] = "Resistance two";
  // SignificantItems maps an entry number to its item number, and ItemPoints is indexed by that
  // item number.
  for (int i : {1, 11, 12, 13, 14, 21, 22, 24, 25})
    c.state.ItemPoints[static_cast<std::size_t>(
        c.tables.SignificantItems[static_cast<std::size_t>(i)])] = 1;
  ReportWriter w = c.Writer();
  // Preset to 10; the count checked below grows only by the counted lines.
  w.ReportLineCount = 10;
  w.WriteSignificantItems();
  const auto lines = ReportLines(w.Text());
  const std::vector<std::string> expected = {
      "       SIGNIFICANT ITEMS: The following self-report responses represent topics",
      "       that may help in understanding the respondent's situation.",
      "",
      "       ALCOHOL                             DRUGS",
      "       -------                             -----",
      "       Alcohol one                         Drugs one",
      std::string(43, ' ') + "Drugs two",
      std::string(43, ' ') + "Drugs three",
      std::string(43, ' ') + "Drugs four",
      "",
      "       AGGRESSIVITY                        RESISTANCE",
      "       ------------                        ----------",
      "       " + std::string(36, 'a') + "Resistance one",
      "       " + std::string(37, 'b'),
      std::string(43, ' ') + "Resistance two",
      "",
  };
  // Left entries start at column 8 and right entries at 44; a row without a left entry is blanks
  // up to column 44.
  EXPECT_EQ(lines, expected);
  // 3 + (2 + 4 + 1) + (2 + 2 + 1); the pushed-down line is not counted.
  EXPECT_EQ(w.ReportLineCount, 10 + 3 + 7 + 5);
}

TEST(ReportLayout, SignificantItemsWithoutEntriesAndRowsWithoutRightEntry) {
  Crafted c;
  c.tables.SignificantItemTexts[1] = "Alcohol one";
  c.tables.SignificantItemTexts[2] = "Alcohol two";
  c.tables.SignificantItemTexts[3] = "Alcohol three";
  for (int i : {1, 2, 3})
    c.state.ItemPoints[static_cast<std::size_t>(
        c.tables.SignificantItems[static_cast<std::size_t>(i)])] = 2;
  ReportWriter w = c.Writer();
  w.WriteSignificantItems();
  const auto lines = ReportLines(w.Text());
  // A side with no entries is filled by two fixed lines, here on the DRUGS side.
  EXPECT_EQ(lines[5],
            "       Alcohol one                         The lack of items may be deceptive.");
  EXPECT_EQ(lines[6],
            "       Alcohol two                         Review Structured Interview items.");
  EXPECT_EQ(lines[7], "       Alcohol three");  // no move to column 44, no trailing blanks
  // When both sides are empty, the left placeholder is padded to column 44 so that the right one
  // lines up.
  EXPECT_EQ(lines[11],
            "       The lack of items may be deceptive. The lack of items may be deceptive.");
  EXPECT_EQ(lines[12],
            "       Review Structured Interview items.  Review Structured Interview items.");
}

TEST(ReportLayout, SignificantItemsPageBreaks) {
  Crafted c;
  for (int i = 1; i <= 20; ++i)
    c.state.ItemPoints[static_cast<std::size_t>(
        c.tables.SignificantItems[static_cast<std::size_t>(i)])] = 1;
  // Start at 45: the heading reaches 48, the panel heading 50, rows 1-7 take it to 57 and row 8
  // to 58, which is above 57: a new page follows row 8.
  ReportWriter w = c.Writer();
  w.ReportLineCount = 45;
  w.WriteSignificantItems();
  const auto lines = ReportLines(w.Text());
  ASSERT_GT(lines.size(), 17u);
  EXPECT_EQ(lines[12], "       Significant item 18                 Significant item 38");
  // The form feed, header and empty line take indexes 13 to 15, so row 9 follows at 16.
  EXPECT_EQ(lines[13], "\f");
  EXPECT_EQ(lines[14].substr(0, 18), "       NAME: Dee L");
  EXPECT_EQ(lines[16], "       Significant item 19                 Significant item 39");
  EXPECT_EQ(w.ReportPageNumber, 2);

  // After a panel: with the count at 56 after its empty line, 56 + 3 > 58 starts a page.
  Crafted d;
  ReportWriter v = d.Writer();
  v.ReportLineCount = 40;  // 43, 45, rows 47, empty 48; 50, rows 52, empty 53: no break
  v.WriteSignificantItems();
  EXPECT_EQ(v.ReportPageNumber, 1);
  ReportWriter u = d.Writer();
  u.ReportLineCount = 48;  // 51, 53, rows 55, empty line 56: 56 + 3 > 58 -> new page
  u.WriteSignificantItems();
  EXPECT_EQ(u.ReportPageNumber, 2);
  const auto ul = ReportLines(u.Text());
  // The first panel ends with its empty line at index 7, so the page break comes at index 8,
  // before the second panel.
  EXPECT_EQ(ul[8], "\f");
  EXPECT_EQ(ul[11], "       AGGRESSIVITY                        RESISTANCE");
}

TEST(ReportLayout, StructuredInterview) {
  Crafted c;
  c.state.Answers[143] = 2;
  c.state.Answers[145] = 0;
  // Answer 0 prints "No response given."; any other answer picks the statement with that number.
  c.state.Answers[153] = 4;
  ReportWriter w = c.Writer();
  w.ReportLineCount = 20;
  w.WriteStructuredInterview();
  const auto lines = ReportLines(w.Text());
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "       STRUCTURED INTERVIEW (CLIENT'S SELF-REPORT):");
  EXPECT_EQ(lines[1], "       --------------------------------------------");
  EXPECT_EQ(lines[2], "       Item 143 statement 2");
  EXPECT_EQ(lines[3], "       Item 144 statement 1");
  EXPECT_EQ(lines[4], "       145. No response given.");
  EXPECT_EQ(lines[12], "       Item 153 statement 4");
  EXPECT_EQ(lines[13], "");
  // Heading 2 lines, items 143 to 153 give 11 entries, and 1 empty line.
  EXPECT_EQ(w.ReportLineCount, 20 + 2 + 11 + 1);

  // The count reaching exactly 58 starts a new page; the empty line follows on the new page.
  ReportWriter p = c.Writer();
  p.ReportLineCount = 50;  // 52 after the heading; entry 6 reaches 58
  p.WriteStructuredInterview();
  const auto pl = ReportLines(p.Text());
  EXPECT_EQ(pl[7], "       Item 148 statement 1");
  EXPECT_EQ(pl[8], "\f");
  EXPECT_EQ(pl[11], "       Item 149 statement 1");
  // After the break the count restarts at 2 and adds items 149 to 153 and the empty line.
  EXPECT_EQ(p.ReportLineCount, 2 + 5 + 1);
}

TEST(ReportLayout, ScaleParagraphCopiesLinesAndBreaksPages) {
  Crafted c;
  c.state.Percentile[6] = 7;
  ReportWriter w = c.Writer();
  w.ReportLineCount = 10;
  // Percentile 7 on scale 6 selects the LOW paragraph of that scale's text file.
  w.WriteScaleParagraph(6);
  const auto lines = ReportLines(w.Text());
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0],
            "       STRESS COPING SCALE RISK RANGE: LOW                RISK PERCENTILE:  7 ");
  // find counts from 0, so "RISK PERCENTILE" starts at column 59.
  EXPECT_EQ(lines[0].find("RISK PERCENTILE"), 58u);
  EXPECT_EQ(lines[1],
            "        The stress coping score falls in the LOW range; paragraph line 1 of 3.");
  // Paragraph lines are copied as they are, with 8 leading blanks and any trailing blanks kept.
  EXPECT_EQ(lines[4], "           Indented line with trailing blanks   ");
  EXPECT_EQ(lines[5], "        Caf\xe9 line in Windows-1252 bytes.");
  // 10 plus the heading and 5 paragraph lines.
  EXPECT_EQ(w.ReportLineCount, 16);

  // The heading must match the whole line: "LOW " and "low" above it are not headings.
  c.state.Percentile[1] = 0;
  ReportWriter t = c.Writer();
  t.WriteScaleParagraph(1);
  EXPECT_EQ(ReportLines(t.Text())[1],
            "        The truthfulness score falls in the LOW range; paragraph line 1 of 3.");

  // A page break after the line that takes the count above 57: 41 after the heading, so
  // paragraph line 17 makes it 58.
  c.state.Percentile[4] = 75;
  ReportWriter d = c.Writer();
  d.ReportLineCount = 40;
  d.WriteScaleParagraph(4);
  const auto dl = ReportLines(d.Text());
  // The heading, 34 paragraph lines, and the form feed, header and empty line of the new page.
  ASSERT_EQ(dl.size(), 1u + 34u + 3u);
  EXPECT_EQ(dl[17], "        The drug score falls in the PROBLEM range; paragraph line 17 of 34.");
  EXPECT_EQ(dl[18], "\f");
  EXPECT_EQ(dl[21], "        The drug score falls in the PROBLEM range; paragraph line 18 of 34.");
  // The new page's 2 plus the 17 paragraph lines written after the break.
  EXPECT_EQ(d.ReportLineCount, 2 + 34 - 17);
}

TEST(ReportLayout, CrLfAndLfParagraphFilesReadAlike) {
  test::TempDir dir;
  fs::copy(kFixtures / "install", dir.path(), fs::copy_options::recursive);
  std::string lf = ReadFileBytes(dir.path() / "VLTAL5.TXT");
  // Removes the CR of each CR LF, leaving LF-only line ends.
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  Crafted c;
  c.state.Percentile[2] = 60;
  // a reads from the fixture folder, whose file is unchanged; b reads the rewritten copy.
  ReportWriter a = c.Writer();
  a.WriteScaleParagraph(2);
  WriteFileBytes(dir.path() / "VLTAL5.TXT", lf);
  c.options.AppFolder = dir.path();
  ReportWriter b = c.Writer();
  b.WriteScaleParagraph(2);
  EXPECT_EQ(a.Text(), b.Text());
  // The heading plus the 5 lines of that paragraph.
  EXPECT_EQ(ReportLines(a.Text()).size(), 1u + 5u);
}

TEST(ReportLayout, LongParagraphsAreNeverCut) {
  test::TempDir dir;
  fs::copy(kFixtures / "install", dir.path(), fs::copy_options::recursive);
  // The paragraph file is replaced with one 500-line PROBLEM paragraph followed by END.
  std::string text = "PROBLEM\n";
  for (int i = 1; i <= 500; ++i) text += "Line " + std::to_string(i) + "\n";
  WriteFileBytes(dir.path() / "VLTDG5.TXT", text + "END\n");
  Crafted c;
  c.options.AppFolder = dir.path();
  // 75 on scale 4 selects the PROBLEM paragraph; the 50s keep the other scales away from it.
  c.state.Percentile = {0, 50, 50, 50, 75, 50, 50};
  const std::string report = ReportText(c.state, c.tables, c.options);
  for (int i : {1, 250, 500})
    EXPECT_NE(report.find("        Line " + std::to_string(i) + "\r\n"), std::string::npos);
  // 500 lines cannot fit in ten pages, so more than nine form feeds are expected.
  EXPECT_GT(std::count(report.begin(), report.end(), '\f'), 9);
}

TEST(ReportLayout, ScaleWithExactlyFourOmittedIsReportedAt99) {
  Crafted c;
  c.state.Percentile = {0, 50, 99, 50, 50, 50, 50};
  // Four omitted items leave ALCOHOL scored at 99, while five make AGGRESSIVITY not scorable.
  c.state.OmittedCount = {0, 0, 4, 5, 0, 0, 0};
  const std::string report = ReportText(c.state, c.tables, c.options);
  EXPECT_NE(
      report.find(
          "       ALCOHOL SCALE RISK RANGE: MAXIMUM-HIGH             RISK PERCENTILE:  99 \r\n"
          "        The alcohol score falls in the MAXIMUM-HIGH range"),
      std::string::npos);
  EXPECT_NE(report.find(
                "       AGGRESSIVITY SCALE:\r\n\r\n"
                "       This  scale  is inaccurate  and not  scorable  because  the  respondent\r\n"
                "       omitted or skipped an excessive number of items.\r\n\r\n"),
            std::string::npos);
  // A scale that cannot be scored gets the fixed text in place of a risk-range heading.
  EXPECT_EQ(report.find("AGGRESSIVITY SCALE RISK RANGE"), std::string::npos);
}

TEST(ReportLayout, InvalidTestEndsThereWithoutSummary) {
  Crafted c;
  c.options.OnePageSummary = true;
  // Truthfulness 95 makes the test invalid; 94, further down, does not.
  c.state.Percentile = {0, 95, 99, 99, 99, 99, 99};
  const std::string report = ReportText(c.state, c.tables, c.options);
  // Only one form feed: the report stops after the invalid-test text on page 2, and the requested
  // summary is left out.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\f'), 1);
  const std::string tail = report.substr(report.find('\f'));
  EXPECT_EQ(
      tail,
      "\f\r\n       NAME: Dee Layout                 -2-                         VLT REPORT\r\n\r\n"
      "       INVALID TEST (demonstration text)\r\n       \r\n"
      "       The answers show too many True responses or too many omitted\r\n"
      "       truthfulness items; the scale scores cannot be interpreted.\r\n"
      "         Re-administer the test under supervision.\r\n");
  c.state.Percentile[1] = 94;
  // At 94 the report goes on and the summary is written.
  EXPECT_NE(ReportText(c.state, c.tables, c.options).find("ONE-PAGE SUMMARY"), std::string::npos);
}

TEST(ReportErrors, MissingOrMalformedTextFiles) {
  const struct {
    const char* file;
    std::string content;
    std::string message;
  } cases[] = {
      {"VLTVA5.TXT", "", "has no heading line \"MEDIUM-LOW\" for the TRUTHFULNESS scale"},
      {"VLTVA5.TXT", "MEDIUM-LOW \nText\nEND\n", "has no heading line \"MEDIUM-LOW\""},
      {"VLTVA5.TXT", "medium-low\nText\nEND\n", "has no heading line \"MEDIUM-LOW\""},
      {"VLTVA5.TXT", "x\nMEDIUM-LOW\nText\nEND \n",
       "has no line \"END\" after the heading \"MEDIUM-LOW\" on line 2"},
      {"VLTSC5.TXT", "MEDIUM-LOW\nText\n", "VLTSC5.TXT has no line \"END\""},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    fs::copy(kFixtures / "install", dir.path(), fs::copy_options::recursive);
    WriteFileBytes(dir.path() / c.file, c.content);
    Crafted cr;
    cr.options.AppFolder = dir.path();
    cr.state.Percentile = {0, 50, 50, 50, 50, 50, 50};
    // Stands in place of an earlier report, so the test can check that a failure leaves it
    // untouched.
    WriteFileBytes(dir.path() / "REPORT.PRN", "the previous report\r\n");
    try {
      WriteReport(dir.path() / "REPORT.PRN", cr.state, cr.tables, cr.options);
      ADD_FAILURE() << c.file << ": " << c.content;
    } catch (const ReportError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
      // The message must name the full path of the faulty file.
      EXPECT_NE(m.find((dir.path() / c.file).string()), std::string::npos) << m;
    }
    // No part of the failed report replaces the previous one, and nothing is left beside it.
    EXPECT_EQ(ReadFileBytes(dir.path() / "REPORT.PRN"), "the previous report\r\n");
    // No file whose name starts with "REPORT.PRN." may remain after the failure.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename().string().find("REPORT.PRN."), std::string::npos)
          << entry.path();
  }
}

TEST(ReportErrors, MissingFilesAndInvalidTextWithoutEnd) {
  test::TempDir dir;
  fs::copy(kFixtures / "install", dir.path(), fs::copy_options::recursive);
  // The text file for one scale is removed, so reading it fails.
  fs::remove(dir.path() / "VLTAG5.TXT");
  Crafted c;
  c.options.AppFolder = dir.path();
  c.state.Percentile = {0, 50, 50, 50, 50, 50, 50};
  try {
    ReportText(c.state, c.tables, c.options);
    FAIL();
  } catch (const ReportError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot read the paragraph file " +
                                         (dir.path() / "VLTAG5.TXT").string()),
              std::string::npos)
        << e.what();
  }
  // Truthfulness 97 makes the test invalid, so the report now needs INVAL.TXT; VLTAG5.TXT is still
  // missing.
  c.state.Percentile[1] = 97;
  WriteFileBytes(dir.path() / "INVAL.TXT", "Invalid\nno end here\n");
  EXPECT_THROW(ReportText(c.state, c.tables, c.options), ReportError);
  fs::remove(dir.path() / "INVAL.TXT");
  try {
    // With INVAL.TXT gone, the message is expected to name the invalid-test text file.
    ReportText(c.state, c.tables, c.options);
    FAIL();
  } catch (const ReportError& e) {
    EXPECT_NE(std::string(e.what()).find("invalid-test text file"), std::string::npos) << e.what();
  }
}

TEST(ReportErrors, UnwritableReportFile) {
  test::TempDir dir;
  Crafted c;
  c.state.Percentile = {0, 50, 50, 50, 50, 50, 50};
  // A folder with the report's name makes the write fail before any text is written.
  fs::create_directory(dir.path() / "REPORT.PRN");
  try {
    WriteReport(dir.path() / "REPORT.PRN", c.state, c.tables, c.options);
    FAIL() << "a report was written over a folder";
  } catch (const ReportError& e) {
    EXPECT_NE(std::string(e.what()).find((dir.path() / "REPORT.PRN").string() +
                                         ": it is a folder, not a file"),
              std::string::npos)
        << e.what();
  }
}

TEST(ReportErrors, AFullOrReadOnlyDiskKeepsThePreviousReport) {
  // Skipped where mounting a file system is not allowed.
  if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
  test::TempDir dir;
  // A 64k tmpfs over the temporary folder, so that a full disk or a read-only one can be produced.
  auto disk = test::Mount::Tmpfs(dir.path(), "64k");
  ASSERT_TRUE(disk);
  const fs::path report = dir.path() / "REPORT.PRN";
  WriteFileBytes(report, "the previous report\r\n");
  Crafted c;
  c.state.Percentile = {0, 50, 50, 50, 50, 50, 50};
  // Each fault is set up by fault() and undone by mend(); reason is the text the error message
  // must contain.
  for (const auto& f : test::FullAndReadOnly(*disk)) {
    SCOPED_TRACE(f.what);
    f.fault();
    try {
      WriteReport(report, c.state, c.tables, c.options);
      ADD_FAILURE() << "the report was written";
    } catch (const ReportError& e) {
      EXPECT_NE(std::string(e.what()).find(f.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("The file was not changed"), std::string::npos);
    }
    EXPECT_EQ(ReadFileBytes(report), "the previous report\r\n");
    f.mend();
    // After mend() only the report remains in the folder, so no partial file was left by the
    // failed write.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
  // With every fault undone, the write succeeds and stores the same bytes that ReportText returns.
  WriteReport(report, c.state, c.tables, c.options);
  EXPECT_EQ(ReadFileBytes(report), ReportText(c.state, c.tables, c.options));
}

}  // namespace
}  // namespace vlt
