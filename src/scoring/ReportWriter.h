#pragma once
// The report writer: one client's fixed-width report (REPORT.PRN) from the scoring results.
// Lines are built the way classic BASIC print statements build them: indents, "at column"
// moves that continue on the next line when the position is already past the column, number
// fields, and CR LF line ends. Text is Windows-1252 bytes throughout.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scoring/Scorer.h"
#include "scoring/ScoringTables.h"

namespace vlt {

inline constexpr const char* kInvalidTextFileName = "INVAL.TXT";
// Paragraph files by scale index 1..6.
inline constexpr std::array<const char*, 7> ParagraphFileNames = {
    "", "VLTVA5.TXT", "VLTAL5.TXT", "VLTAG5.TXT", "VLTDG5.TXT", "VLTRE5.TXT", "VLTSC5.TXT"};
inline constexpr int kPageLines = 58;

// The notice block: address line (by distributor code), notice line, rights line.
std::string NoticeAddressLine(char distributorCode);
std::string_view NoticeLine();
std::string_view NoticeRightsLine();

struct ReportOptions {
  std::filesystem::path AppFolder;  // where the paragraph files and INVAL.TXT are
  char DistributorCode = 'b';
  bool OnePageSummary = false;  // the supervisor options' "One-page summary report" box
};

// Lines of an installation text file, split at CR LF, LF or CR, bytes kept as they are.
// Throws ReportError naming the file when it cannot be read.
std::vector<std::string> ReadTextFileLines(const std::filesystem::path& file,
                                           std::string_view what = "text file");

class ReportWriter {
 public:
  // `state` is not const: the header shows an age containing "N" as "N/A" in ClientFields too.
  ReportWriter(ScoringState& state, const ScoringTables& tables, ReportOptions options);

  // The whole report, every block in order. Throws ReportError; Text() then holds the part
  // written so far.
  void WriteReport();

  void WriteReportHeader(bool summaryMark);
  void WriteDisclaimer();
  void WriteProfile(int first, int last);
  void WriteSignatureBlock();
  void WriteResponseGrid();
  void WriteNoticeFooter();
  void StartNewPage();
  void WriteInvalidText();
  void WriteScaleNotice();
  void WriteScaleParagraph(int scale);
  void WriteSignificantItems();
  void WriteStructuredInterview();
  void WriteOnePageSummary();
  void WriteSummaryPage(bool summaryMark);

  const std::string& Text() const { return out_; }

  int ReportLineCount = 1;
  int ReportPageNumber = 1;

 private:
  // The line model.
  int Position() const;  // column (from 1) the next character goes to
  void Indent(int n);
  void AtColumn(int column);
  void Put(std::string_view text);
  void NumberField(int value);
  void LineEnd();
  void EmptyLine();
  void FormFeedLine();

  char ItemCharacter(int item) const;

  ScoringState& state_;
  const ScoringTables& tables_;
  ReportOptions options_;
  std::string out_;
  std::size_t lineStart_ = 0;
};

// The report text of one scored client. Throws ReportError.
std::string ReportText(ScoringState& state, const ScoringTables& tables,
                       const ReportOptions& options);

// Writes the report to `file`, replacing it only with the complete report: on a ReportError
// (from a paragraph file, INVAL.TXT, or the write itself) `file` is left as it was.
void WriteReport(const std::filesystem::path& file, ScoringState& state,
                 const ScoringTables& tables, const ReportOptions& options);

}  // namespace vlt
