/*
 * Builds one client's report as a single string. WriteReport writes page one (the summary page),
 * then, on later pages, either the INVAL.TXT text or one paragraph per scale, followed by the
 * significant items, the structured interview and, as an option, the summary page again. Every
 * block writes through the line model (Indent, AtColumn, Put, NumberField, LineEnd), which works
 * out the current column from lineStart_. Each block also adds its own lines to ReportLineCount by
 * hand, and the page-break checks compare that count with kPageLines. The paragraph files and
 * INVAL.TXT are read from the application folder, and WriteReport stores the string in the file
 * only after the whole text is built.
 */
#include "scoring/ReportWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shell/AtomicFile.h"
#include "shell/FoundFile.h"

namespace vlt {
namespace {

// Each of these three lines is 41 characters wide, the width of the profile's bar area. The inner
// dashes at offsets 16, 28 and 36 mark where Bar ends the bars of percentiles 40, 70 and 90.
constexpr std::string_view kEmptyScaleLine = "-               -           -       -   -";
constexpr std::string_view kDottedScale = "-...............-...........-.......-...-";
constexpr std::string_view kRuler = "+---------------+-----------+-------+---+";

constexpr std::array<std::string_view, 3> kDisclaimer = {
    "VLT results are confidential and are  considered working hypotheses. No",
    "diagnosis or decision should be based  solely upon VLT results. The VLT",
    "is to be used in conjunction with experienced staff judgment."};

// Significant-item groups in report order: scale index and positions in SignificantItems.
struct SignificantGroup {
  // first and last are inclusive positions into tables_.SignificantItems and
  // tables_.SignificantItemTexts.
  int scale, first, last;
};
// Groups 0 and 1 (scales 2 and 4) print side by side, then groups 2 and 3 (scales 3 and 5).
constexpr std::array<SignificantGroup, 4> kSignificantGroups = {
    {{2, 1, 10}, {4, 11, 20}, {3, 21, 23}, {5, 24, 28}}};

template <std::size_t N>
std::string Label(const std::array<const char*, N>& labels, const std::string& code) {
  // The numeric value of the one-character code; codes outside the table print no label.
  if (code.empty()) return labels[0];
  // An empty code, a code of more than one character, or a non-digit falls back to labels[0]. A
  // digit at or past N gives an empty label, e.g. code "7" against a 4-entry table.
  if (code.size() != 1 || code[0] < '0' || code[0] > '9') return labels[0];
  const std::size_t v = static_cast<std::size_t>(code[0] - '0');
  return v < N ? labels[v] : "";
}

// The bar of a percentile: b + 1 asterisks, then the rest of the dotted scale (41 in all).
std::string Bar(int percentile) {
  // Example: percentile 55 gives b = 550 / 25 = 22, so 23 stars and the last 18 characters of the
  // dotted scale. Percentile 0 still shows one star.
  const int b = std::clamp(percentile, 0, 99) * 10 / 25;
  const std::size_t stars = static_cast<std::size_t>(b) + 1;
  return std::string(stars, '*') + std::string(kDottedScale.substr(stars));
}

// A new report replaces the old one only whole. Not flushed: a lost report is written again
// from the client file, and flushing every report of a print run would cost milliseconds each.
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  AtomicReplaceOptions options;
  options.flush = false;
  // A nonzero return is an error code, which PathErrorText turns into words for the message.
  if (const int err = ReplaceFileAtomically(file, bytes, options))
    throw ReportError("Cannot write the report file " + file.string() + ": " +
                      PathErrorText(err, file) + ". The file was not changed.");
}

}  // namespace

std::string NoticeAddressLine(char distributorCode) {
  // Demonstration wording; both names are fictitious.
  if (distributorCode == 'b')
    return "Published by Example Test Press * 100 Sample Road * Anytown, XX 00000";
  return "Distributed by Example Distributors * PO Box 0000 * Anytown, XX 00000";
}
std::string_view NoticeLine() { return "Demonstration report. Keep confidential: staff use only."; }
std::string_view NoticeRightsLine() { return "(c) Example Test Press. All rights reserved."; }

std::vector<std::string> ReadTextFileLines(const std::filesystem::path& file,
                                           std::string_view what) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  // A folder is checked for separately because a stream may open on one. When the open itself
  // failed, the reason given is errno's text.
  if (!in || std::filesystem::is_directory(file, ec))
    throw ReportError("Cannot read the " + std::string(what) + " " + file.string() + ": " +
                      (in ? "it is a folder" : std::strerror(errno)));
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  std::vector<std::string> lines;
  std::size_t i = 0;
  // CR LF, a lone CR and a lone LF each end one line. A line end at the very end adds no empty
  // line. Example: "a\r\n\r\nb\n" gives "a", "" and "b", and an empty file gives no lines.
  while (i < text.size()) {
    std::size_t end = i;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    lines.emplace_back(text, i, end - i);
    if (end < text.size() && text[end] == '\r') {
      ++end;
      if (end < text.size() && text[end] == '\n') ++end;
    } else if (end < text.size()) {
      ++end;
    }
    i = end;
  }
  return lines;
}

ReportWriter::ReportWriter(ScoringState& state, const ScoringTables& tables, ReportOptions options)
    : state_(state), tables_(tables), options_(std::move(options)) {}

// Right after LineEnd the position is 1; after Indent(7) it is 8.
int ReportWriter::Position() const { return static_cast<int>(out_.size() - lineStart_) + 1; }

void ReportWriter::Indent(int n) {
  if (n > 0) out_.append(static_cast<std::size_t>(n), ' ');
}

// When the position is exactly the column, nothing is added. Example: at position 36, AtColumn(28)
// ends the line and indents 27. This is how the header's star line lands under VELTRANE.
void ReportWriter::AtColumn(int column) {
  if (Position() > column) LineEnd();
  Indent(column - Position());
}

void ReportWriter::Put(std::string_view text) { out_.append(text); }

// Works like a BASIC number print: a sign place (space or '-'), the digits, then one trailing
// space. So 7 prints as " 7 " and -3 as "-3 ".
void ReportWriter::NumberField(int value) {
  out_ += value < 0 ? '-' : ' ';
  out_ += std::to_string(value < 0 ? -value : value);
  out_ += ' ';
}

void ReportWriter::LineEnd() {
  out_ += "\r\n";
  lineStart_ = out_.size();
}

void ReportWriter::EmptyLine() { LineEnd(); }

// Form feed plus CR LF is kFormFeedLine, the break at which SplitReportPages cuts the text into
// pages.
void ReportWriter::FormFeedLine() {
  out_ += '\f';
  LineEnd();
}

// Items 1-102 are true/false and print T, F, or 0 for any other answer. Later items print the last
// digit of their answer, or 0 for a negative one.
char ReportWriter::ItemCharacter(int item) const {
  const int a = state_.Answers[item];
  if (item <= 102) return a == 1 ? 'T' : a == 2 ? 'F' : '0';
  return static_cast<char>('0' + (a < 0 ? 0 : a % 10));
}

// Page one of the report, and again (with its mark) as the one-page summary.
void ReportWriter::WriteSummaryPage(bool summaryMark) {
  // The count starts at 1, and the leading empty line makes it 2, the same count StartNewPage
  // leaves after its running header.
  ReportLineCount = 1;
  EmptyLine();
  ReportLineCount += 1;
  WriteReportHeader(summaryMark);
  WriteDisclaimer();
  WriteProfile(1, 6);
  WriteSignatureBlock();
  // The response grid takes six lines, so it moves to a new page when they would pass kPageLines.
  // The notice footer is added only if more than 3 lines are still left after the grid.
  if (ReportLineCount + 6 > kPageLines) StartNewPage();
  WriteResponseGrid();
  if (ReportLineCount + 3 < kPageLines) WriteNoticeFooter();
}

void ReportWriter::WriteReport() {
  // Page numbering restarts only here; StartNewPage increments it.
  ReportPageNumber = 1;
  WriteSummaryPage(false);
  // The detail pages always begin on a fresh page under the running name header.
  StartNewPage();

  // An invalid test gets only the INVAL.TXT text after page one. There are no scale paragraphs, no
  // closing notice and no one-page summary, even when that option is set.
  if (TestInvalid(state_)) {
    WriteInvalidText();
    return;
  }

  Indent(7);
  Put("* * SUMMARY PARAGRAPHS EXPLAINING CLIENT'S ATTAINED SCALE SCORES * *");
  LineEnd();
  Indent(7);
  Put("    ------------------------------------------------------------");
  LineEnd();
  EmptyLine();
  // Counts the two heading lines and the empty line.
  ReportLineCount += 3;

  for (int s = 1; s <= kScaleCount; ++s) {
    if (ScaleNotScored(state_, s)) {
      Indent(7);
      Put(ScaleNames[s]);
      Put(" SCALE:");
      LineEnd();
      ReportLineCount += 1;
      WriteScaleNotice();
    } else {
      WriteScaleParagraph(s);
    }
    // After each scale, a new page starts when fewer than 2 lines remain. The separating empty
    // line is skipped at the top of a fresh page (count 2) and on a full page.
    if (ReportLineCount + 2 > kPageLines) StartNewPage();
    if (ReportLineCount > 2 && ReportLineCount < kPageLines) {
      EmptyLine();
      ReportLineCount += 1;
    }
  }

  if (ReportLineCount + 5 > kPageLines) StartNewPage();
  WriteSignificantItems();
  if (ReportLineCount + 5 > kPageLines) StartNewPage();
  WriteStructuredInterview();

  if (ReportLineCount < 56) {
    while (ReportLineCount < 56) {
      EmptyLine();
      ReportLineCount += 1;
    }
    AtColumn(15);
    Put(NoticeLine());
    LineEnd();
    Indent(33);
    Put(NoticeRightsLine());
    LineEnd();
    ReportLineCount += 2;
  }

  if (options_.OnePageSummary) WriteOnePageSummary();
}

void ReportWriter::WriteReportHeader(bool summaryMark) {
  // Because the rewritten age stays in state_, a later summary page reads "N/A" again, and since
  // "N/A" contains an N it is left as it is.
  std::string& age = state_.ClientFields[2];
  if (age.find('N') != std::string::npos) age = "N/A";

  AtColumn(28);
  Put("VELTRANE");
  AtColumn(28);
  Put("* * * * * * * * * * * * * * *");
  // "ONE-PAGE SUMMARY" at column 34 gets a line of its own, because the star line already ends
  // past that column (at 57). That extra line is the extra count.
  if (summaryMark) {
    AtColumn(34);
    Put("ONE-PAGE SUMMARY");
    ReportLineCount += 1;
  }
  LineEnd();
  EmptyLine();
  ReportLineCount += 3;

  Indent(7);
  Put("NAME           : ");
  Put(state_.ClientFields[1]);
  LineEnd();
  Indent(7);
  Put("AGE: ");
  Put(age);
  // SEX stays on the AGE line only while "AGE: " plus the age ends by column 17, that is, for ages
  // of up to four characters.
  AtColumn(17);
  Put("   SEX: ");
  Put(Label(GenderLabels, state_.ClientFields[3]));
  AtColumn(60);
  Put("CONFIDENTIAL REPORT");
  LineEnd();
  Indent(7);
  Put("ETHNICITY      : ");
  Put(Label(RaceLabels, state_.ClientFields[4]));
  LineEnd();
  Indent(7);
  Put("EDUCATION      : ");
  Put(Label(EducationLabels, state_.ClientFields[5]));
  LineEnd();
  Indent(7);
  Put("DATE VLT SCORED: ");
  Put(state_.ClientFields[6]);
  LineEnd();
  EmptyLine();
  ReportLineCount += 5;
}

// Three disclaimer lines and two empty lines, counted as 5.
void ReportWriter::WriteDisclaimer() {
  for (std::string_view line : kDisclaimer) {
    Indent(7);
    Put(line);
    LineEnd();
  }
  EmptyLine();
  EmptyLine();
  ReportLineCount += 5;
}

void ReportWriter::WriteProfile(int first, int last) {
  Indent(7);
  Put("MEASURES");
  Indent(12);
  Put("%ile");
  Indent(6);
  Put("                VLT PROFILE              ");
  LineEnd();
  Indent(7);
  Put("--------");
  Indent(12);
  Put("----");
  Indent(6);
  Put(kRuler);
  LineEnd();
  Indent(37);
  Put("-   LOW RISK    -  MEDIUM   -PROBLEM-MAX-");
  LineEnd();
  Indent(37);
  Put(kEmptyScaleLine);
  LineEnd();

  const bool inaccurate = ResultsInaccurate(state_);
  bool notScored = false;
  for (int s = first; s <= last; ++s) {
    const int p = state_.Percentile[s];
    Indent(7);
    Put(ScaleNames[s]);
    // A single-digit percentile starts one column further right so that its digit lines up with
    // the second digit of two-digit ones: " 7 " starts at column 29, " 42 " at column 28.
    AtColumn(p < 10 ? 29 : 28);
    // An unscored scale shows " **" and a note instead of a bar. Any such scale switches the
    // footnote below to the omitted-items wording, which then replaces the inaccuracy footnote.
    if (ScaleNotScored(state_, s)) {
      Put(" **");
      AtColumn(38);
      Put("Scale not scored, insufficient answers");
      LineEnd();
      notScored = true;
    } else {
      NumberField(p);
      if (inaccurate) Put("*");
      AtColumn(38);
      Put(Bar(p));
      LineEnd();
    }
    Indent(37);
    Put(s < last ? kEmptyScaleLine : kRuler);
    LineEnd();
  }

  if (notScored) {
    Indent(7);
    Put("** Too many omitted items");
  } else if (inaccurate) {
    Indent(7);
    Put("* These test results");
  }
  // The axis labels line up with Bar. "0" at column 38 is bar offset 0, "40" at column 54 is
  // offset 16, "70" at 66 is offset 28, and "90" at 74 is offset 36.
  AtColumn(38);
  Put("0");
  Indent(15);
  Put("40");
  Indent(10);
  Put("70");
  Indent(6);
  Put("90 100");
  LineEnd();
  if (notScored) {
    Indent(7);
    Put("   to score this scale");
  } else if (inaccurate) {
    Indent(7);
    Put("  are inaccurate");
  }
  AtColumn(38);
  Put("----------- PERCENTILE SCORES -----------");
  LineEnd();
  EmptyLine();
  // Four heading lines, two lines per scale, two axis lines and one empty line. For scales 1 to 6
  // that makes 7 + 12 = 19, which equals (6 - 1) * 2 + 9.
  ReportLineCount += (last - first) * 2 + 9;
}

// Ten lines are counted below, plus a trailing empty line when the page is not yet full.
void ReportWriter::WriteSignatureBlock() {
  Indent(7);
  Put("RECOMMENDATIONS:_______________________________________________________");
  LineEnd();
  ReportLineCount += 1;
  for (int i = 0; i < 3; ++i) {
    EmptyLine();
    Indent(7);
    Put(std::string(71, '_'));
    LineEnd();
    ReportLineCount += 2;
  }
  EmptyLine();
  Indent(7);
  Put("______________________        ______________");
  LineEnd();
  Indent(7);
  Put("STAFF MEMBER SIGNATURE             DATE");
  AtColumn(62);
  // Prints as "(VLT TEST # 12 )", since NumberField supplies its own spaces.
  Put("(VLT TEST #");
  NumberField(state_.TestNumber);
  Put(")");
  LineEnd();
  ReportLineCount += 3;
  if (ReportLineCount < kPageLines) {
    EmptyLine();
    ReportLineCount += 1;
  }
}

void ReportWriter::WriteResponseGrid() {
  AtColumn(36);
  Put("VLT RESPONSES");
  AtColumn(36);
  Put("-------------");
  LineEnd();
  // Three rows of 50 items (1-50, 51-100, 101-150) are followed by a fourth row for items 151-153.
  // The range numbers are right-aligned in three places, as in "  1- 50", and every ten answers
  // are followed by two spaces.
  for (int first = 1; first <= 101; first += 50) {
    const int last = first + 49;
    const std::string a = std::to_string(first), b = std::to_string(last);
    Indent(7);
    Indent(3 - static_cast<int>(a.size()));
    Put(a);
    Put("-");
    Indent(3 - static_cast<int>(b.size()));
    Put(b);
    Put("   ");
    for (int item = first; item <= last; ++item) {
      out_ += ItemCharacter(item);
      if ((item - first + 1) % 10 == 0) Put("  ");
    }
    LineEnd();
  }
  Indent(7);
  Put("151-153   ");
  for (int item = 151; item <= 153; ++item) out_ += ItemCharacter(item);
  LineEnd();
  // The title and its underline (AtColumn puts the underline on a new line), the three rows and
  // the last row make 6 lines.
  ReportLineCount += 6;
  if (ReportLineCount < kPageLines) {
    EmptyLine();
    ReportLineCount += 1;
  }
}

void ReportWriter::WriteNoticeFooter() {
  while (ReportLineCount < 55) {
    EmptyLine();
    ReportLineCount += 1;
  }
  AtColumn(options_.DistributorCode == 'b' ? 9 : 8);
  Put(NoticeAddressLine(options_.DistributorCode));
  LineEnd();
  AtColumn(15);
  Put(NoticeLine());
  LineEnd();
  Indent(33);
  Put(NoticeRightsLine());
  LineEnd();
}

// Running header for every page after the first: the name starts at column 8, and "-n-" at column
// 41 shows only the last digit of the page number, so page 12 shows "-2-". Afterwards the count is
// 2 (header plus empty line).
void ReportWriter::StartNewPage() {
  ReportPageNumber += 1;
  FormFeedLine();
  Indent(7);
  Put("NAME: ");
  Put(state_.ClientFields[1]);
  AtColumn(41);
  Put("-");
  out_ += static_cast<char>('0' + ReportPageNumber % 10);
  Put("-");
  AtColumn(69);
  Put("VLT REPORT");
  LineEnd();
  EmptyLine();
  ReportLineCount = 2;
}

void ReportWriter::WriteInvalidText() {
  // INVAL.TXT lines up to "END" are printed without any page-break checks. A file without "END"
  // throws only after its lines are already in the output.
  const auto file = FoundFile(options_.AppFolder / kInvalidTextFileName);
  for (const std::string& line : ReadTextFileLines(file, "invalid-test text file")) {
    if (line == "END") return;
    Indent(7);
    Put(line);
    LineEnd();
    ReportLineCount += 1;
  }
  throw ReportError("The invalid-test text file " + file.string() + " has no line \"END\".");
}

void ReportWriter::WriteScaleNotice() {
  EmptyLine();
  Indent(7);
  Put("This  scale  is inaccurate  and not  scorable  because  the  respondent");
  LineEnd();
  Indent(7);
  Put("omitted or skipped an excessive number of items.");
  LineEnd();
  EmptyLine();
  ReportLineCount += 4;
}

void ReportWriter::WriteScaleParagraph(int scale) {
  // The heading searched for is the risk-range word, e.g. percentile 62 gives "MEDIUM-HIGH". The
  // first line of the scale's file equal to it opens the paragraph, and the next "END" line closes
  // it.
  const int p = state_.Percentile[scale];
  const std::string range = RiskRange(p);
  Indent(7);
  Put(ScaleNames[scale]);
  Put(" SCALE RISK RANGE: ");
  Put(range);
  AtColumn(59);
  Put("RISK PERCENTILE: ");
  NumberField(p);
  LineEnd();
  ReportLineCount += 1;

  const auto file = FoundFile(options_.AppFolder / ParagraphFileNames[scale]);
  const std::vector<std::string> lines = ReadTextFileLines(file, "paragraph file");
  auto it = std::find(lines.begin(), lines.end(), range);
  if (it == lines.end())
    throw ReportError("The paragraph file " + file.string() + " has no heading line \"" + range +
                      "\" for the " + ScaleNames[scale] + " scale.");
  // 1-based line number, used only in the error message below.
  const auto headingLine = std::to_string(it - lines.begin() + 1);
  for (++it; it != lines.end(); ++it) {
    if (*it == "END") return;
    Indent(8);
    Put(*it);
    LineEnd();
    ReportLineCount += 1;
    // A page break follows any paragraph line that takes the count past 57, so a long paragraph
    // continues under a running header.
    if (ReportLineCount > 57) StartNewPage();
  }
  throw ReportError("The paragraph file " + file.string() +
                    " has no line \"END\" after the heading \"" + range + "\" on line " +
                    headingLine + ".");
}

void ReportWriter::WriteSignificantItems() {
  std::array<std::vector<std::string>, 4> entries;
  // Each group collects the texts of its significant items that earned points. A group with none
  // gets a two-line reminder instead, so every column has text.
  for (std::size_t g = 0; g < kSignificantGroups.size(); ++g) {
    for (int i = kSignificantGroups[g].first; i <= kSignificantGroups[g].last; ++i) {
      const int item = tables_.SignificantItems[i];
      if (InRange(item, 1, kItemCount) && state_.ItemPoints[item] > 0)
        entries[g].push_back(tables_.SignificantItemTexts[i]);
    }
    if (entries[g].empty()) {
      entries[g].push_back("The lack of items may be deceptive.");
      entries[g].push_back("Review Structured Interview items.");
    }
  }

  Indent(7);
  Put("SIGNIFICANT ITEMS: The following self-report responses represent topics");
  LineEnd();
  Indent(7);
  Put("that may help in understanding the respondent's situation.");
  LineEnd();
  EmptyLine();
  ReportLineCount += 3;

  // left takes 0 and then 2. Each pair gets a name line and a dash underline as long as each name,
  // then as many rows as the longer list; the shorter column stays blank below its last entry.
  for (std::size_t left = 0; left < 4; left += 2) {
    const std::size_t right = left + 1;
    const std::string leftName = ScaleNames[kSignificantGroups[left].scale];
    const std::string rightName = ScaleNames[kSignificantGroups[right].scale];
    Indent(7);
    Put(leftName);
    AtColumn(44);
    Put(rightName);
    LineEnd();
    Indent(7);
    Put(std::string(leftName.size(), '-'));
    AtColumn(44);
    Put(std::string(rightName.size(), '-'));
    LineEnd();
    ReportLineCount += 2;

    const std::size_t rows = std::max(entries[left].size(), entries[right].size());
    for (std::size_t r = 0; r < rows; ++r) {
      Indent(7);
      if (r < entries[left].size()) Put(entries[left][r]);
      if (r < entries[right].size()) {
        AtColumn(44);
        Put(entries[right][r]);
      }
      LineEnd();
      ReportLineCount += 1;
      if (ReportLineCount > 57) StartNewPage();
    }
    // A blank line follows each pair, except at the top or end of a page. A new page then starts
    // if fewer than 3 lines remain for the next pair's headings.
    if (ReportLineCount > 2 && ReportLineCount < kPageLines) {
      EmptyLine();
      ReportLineCount += 1;
    }
    if (ReportLineCount + 3 > kPageLines) StartNewPage();
  }
}

void ReportWriter::WriteStructuredInterview() {
  std::vector<std::string> entries;
  // Covers items 143-153. An answer from 1 to 4 selects statement (i - 1) * 4 + a, so item 145 (i
  // = 3) answered 2 uses InterviewTexts[10]. Answer 0 and any other code get a generated line
  // instead.
  for (int i = 1; i <= 11; ++i) {
    const int item = 142 + i;
    const int a = state_.Answers[item];
    if (a == 0)
      entries.push_back(std::to_string(item) + ". No response given.");
    else if (InRange(a, 1, 4))
      entries.push_back(tables_.InterviewTexts[(i - 1) * 4 + a]);
    else  // an answer code the item has no statement for
      entries.push_back(std::to_string(item) + ". Answer " + std::to_string(a) +
                        " does not match a statement.");
  }

  Indent(7);
  Put("STRUCTURED INTERVIEW (CLIENT'S SELF-REPORT):");
  LineEnd();
  Indent(7);
  Put("--------------------------------------------");
  LineEnd();
  ReportLineCount += 2;
  for (const std::string& e : entries) {
    Indent(7);
    Put(e);
    LineEnd();
    ReportLineCount += 1;
    // Unlike the other blocks, this one breaks the page only when the count is exactly kPageLines.
    if (ReportLineCount == kPageLines) StartNewPage();
  }
  if (ReportLineCount < kPageLines) {
    EmptyLine();
    ReportLineCount += 1;
  }
}

void ReportWriter::WriteOnePageSummary() {
  // The summary page follows its own form feed without the running name header that StartNewPage
  // would add; WriteSummaryPage resets ReportLineCount itself.
  FormFeedLine();
  WriteSummaryPage(true);
}

std::string ReportText(ScoringState& state, const ScoringTables& tables,
                       const ReportOptions& options) {
  ReportWriter w(state, tables, options);
  w.WriteReport();
  return w.Text();
}

void WriteReport(const std::filesystem::path& file, ScoringState& state,
                 const ScoringTables& tables, const ReportOptions& options) {
  ReportWriter w(state, tables, options);
  w.WriteReport();
  WriteFileBytes(file, w.Text());
}

}  // namespace vlt
