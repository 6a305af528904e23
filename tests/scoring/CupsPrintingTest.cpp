// Printing through a real CUPS scheduler started by the test: a private cupsd on a unix socket
// with a cups-pdf queue, whose PDFs are read back. One job per report with one page per
// form-feed piece, one job per client in order for print all, and a refusing or paused queue
// told as CUPS tells it.
#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <set>

#include "scoring/ReportText.h"
#include "scoring/ReportsGuiSupport.h"
#include "shell/IniFile.h"
#include "shell/Text1252.h"
#include "support/PrivateServices.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::PdfPageCount;
using test::PdfPageTexts;
using test::ReadFileBytes;

// Runs the real print path against a scheduler the suite starts once and shares through `cups`;
// `cupsProblem` is empty only when both the scheduler and the queue came up, and otherwise every
// test skips with that text. Each test first records the newest job id, acts, then polls the jobs
// after it until all reach a final state, so jobs of earlier tests never count. A CupsPdfOutput
// made before printing snapshots the PDF folder, so only files that appear afterwards are read
// back and later removed. TearDown reaccepts and re-enables the queue so a test that rejects or
// pauses it leaves no trace.
constexpr const char* kQueue = "vltpdf";

test::PrivateCups* cups = nullptr;
std::string cupsProblem;

// One job as the scheduler reports it, with its title copied into a std::string so it outlives
// cupsFreeJobs.
struct Job {
  int id;
  std::string title;
  ipp_jstate_t state;
};

// The queue's jobs after `afterId`, oldest first.
std::vector<Job> JobsAfter(int afterId) {
  cups_job_t* jobs = nullptr;
  // Asks for every user's jobs (0) in every state, finished ones included, so a completed job is
  // still seen; ids not above `afterId` are dropped, e.g. with jobs 4, 7 and 9 and afterId 7 only
  // 9 is kept.
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
  std::vector<Job> out;
  for (int i = 0; i < n; ++i)
    if (jobs[i].id > afterId) out.push_back({jobs[i].id, jobs[i].title, jobs[i].state});
  cupsFreeJobs(n, jobs);
  // Sorted by id rather than kept in the scheduler's order, so index 0 is the first job submitted
  // in the test and print-all titles can be checked by position.
  std::sort(out.begin(), out.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
  return out;
}

// Newest job id on the queue, or 0 when it has none; job ids are positive, so JobsAfter(0) returns
// them all.
int LastJobId() {
  const auto jobs = JobsAfter(0);
  return jobs.empty() ? 0 : jobs.back().id;
}

// True once exactly `count` jobs exist and each is in a final state: IPP numbers canceled, aborted
// and completed highest, so `>= IPP_JSTATE_CANCELED` covers all three, and the tests then check
// which one it was. Too few or too many jobs keep it false until the wait times out.
bool Finished(const std::vector<Job>& jobs, std::size_t count) {
  return jobs.size() == count && std::all_of(jobs.begin(), jobs.end(), [](const Job& j) {
           return j.state >= IPP_JSTATE_CANCELED;
         });
}

// What cups-pdf writes to ~/PDF of the job's user (root, who runs these tests): the files that
// came during the test, removed at its end with the folder if the test made it.
class CupsPdfOutput {
 public:
  // Lists what the folder holds before the test prints; a missing folder is remembered so the
  // destructor can remove one that printing created.
  CupsPdfOutput()
      : dir_(fs::path(getpwuid(geteuid())->pw_dir) / "PDF"), existed_(fs::exists(dir_)) {
    if (existed_)
      for (const auto& e : fs::directory_iterator(dir_)) before_.insert(e.path());
  }
  // Removal goes through an error_code, so a file already gone or a folder that is not empty does
  // not throw from the destructor; the folder itself goes only if it did not exist at
  // construction.
  ~CupsPdfOutput() {
    std::error_code ec;
    for (const auto& f : New()) fs::remove(f, ec);
    if (!existed_) fs::remove(dir_, ec);
  }
  // With the error_code overload, a folder not yet created yields an empty list instead of
  // throwing.
  std::vector<fs::path> New() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec))
      if (!before_.count(e.path())) out.push_back(e.path());
    return out;
  }
  // Waits for `count` new PDFs, each complete (pdfinfo reads it).
  std::vector<fs::path> WaitFor(std::size_t count) const {
    std::vector<fs::path> files;
    // A PDF still being written reads as zero pages, so only files with at least one page count;
    // after 30 s the last list seen is returned anyway, and callers assert its size.
    test::WaitFor(
        [&] {
          files = New();
          return files.size() == count &&
                 std::all_of(files.begin(), files.end(),
                             [](const fs::path& f) { return PdfPageCount(f) > 0; });
        },
        30000);
    return files;
  }

 private:
  fs::path dir_;
  bool existed_;
  std::set<fs::path> before_;
};

// Splits on any run of whitespace and drops empty pieces, so "a  b\nc" gives a, b, c; comparing
// word lists ignores the spacing and line breaks that text taken from a PDF does not keep.
QStringList Words(const QString& text) {
  return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

class CupsPrintingTest : public test::GuiTest {
 protected:
  // The environment variable is set only after Start succeeds, and the queue is added only once
  // libcups points at the private socket, so the queue lands on the test scheduler; any failing
  // step leaves its message in cupsProblem.
  static void SetUpTestSuite() {
    cups = new test::PrivateCups;
    cupsProblem = cups->Start();
    if (cupsProblem.empty()) {
      setenv("CUPS_SERVER", cups->Socket().c_str(), 1);
      cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
      cupsProblem = cups->AddPdfQueue(kQueue);
    }
  }
  static void TearDownTestSuite() {
    delete cups;
    cups = nullptr;
  }

  // A skip in SetUp skips the test body; otherwise the installation is pointed at the queue and
  // client 1 is scored, writing the report the tests print and read back.
  void SetUp() override {
    GuiTest::SetUp();
    if (!cupsProblem.empty()) GTEST_SKIP() << "no private CUPS scheduler: " << cupsProblem;
    UseQueue(kQueue);
    ScoreAndReport(inst.session.install, inst.session.clients.Table(), 1, false);
  }
  // Undoes the cupsreject and cupsdisable that some tests run, so later tests start with a queue
  // that accepts and prints; skipped when the scheduler never started.
  void TearDown() override {
    if (cupsProblem.empty()) {
      cups->Tool({"cupsaccept", kQueue});
      cups->Tool({"cupsenable", kQueue});
    }
    GuiTest::TearDown();
  }

  // An empty name is how the last test says no printer is set.
  void UseQueue(const std::string& name) {
    WriteProfileString(inst.path() / "VLT.ini", "Settings", "PrinterName", name);
  }

  // The pages of a report as printed text: its form-feed pieces, word by word.
  static std::vector<QStringList> PieceWords(const std::string& report) {
    std::vector<QStringList> out;
    // Each piece is converted from Windows-1252 to UTF-8 because QString::fromStdString reads
    // UTF-8; without it a byte above 127 would not match the PDF's text.
    for (const std::string_view piece : SplitReportPages(report))
      out.push_back(Words(QString::fromStdString(Cp1252ToUtf8(piece))));
    return out;
  }

  // The 3 matches the clients 1 to 3 that the print-all tests send.
  test::ReportsInstallation inst{3};
};

TEST_F(CupsPrintingTest, PrintReportMakesOneJobWhosePagesAreTheFormFeedPiecesWordForWord) {
  const std::string report = ReadFileBytes(inst.Report());
  const auto pieces = PieceWords(report);
  ASSERT_GE(pieces.size(), 2u);
  CupsPdfOutput output;
  // Jobs up to this id belong to earlier tests and are ignored.
  const int before = LastJobId();

  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  const qint64 returned = clock.elapsed();
  // The streamed message is evaluated only when the expectation fails, that is when boxes is not
  // empty, so boxes[0] exists then.
  EXPECT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
  std::vector<Job> jobs;
  // The assignment inside the lambda keeps the last poll's jobs for the checks below.
  ASSERT_TRUE(test::WaitFor([&] { return Finished(jobs = JobsAfter(before), 1); }, 30000));
  const qint64 completed = clock.elapsed();
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(jobs[0].title, "Veltrane report, client 1");
  const auto pdfs = output.WaitFor(1);
  ASSERT_EQ(pdfs.size(), 1u);
  std::printf(
      "cups: Print Report returned after %lld ms; the job was completed %lld ms after the "
      "key, its PDF there after %lld ms\n",
      static_cast<long long>(returned), static_cast<long long>(completed),
      static_cast<long long>(clock.elapsed()));

  // One page per form-feed piece, then each page's words against its piece's, page by page.
  EXPECT_EQ(PdfPageCount(pdfs[0]), static_cast<int>(pieces.size()));
  const QStringList pages = PdfPageTexts(pdfs[0]);
  ASSERT_EQ(pages.size(), static_cast<int>(pieces.size()));
  for (std::size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(Words(pages[static_cast<int>(i)]), pieces[i]) << "page " << i + 1;
  // Printing leaves the report file byte for byte as it was.
  EXPECT_EQ(ReadFileBytes(inst.Report()), report);
}

TEST_F(CupsPrintingTest, PrintAllMakesOneJobPerClientInClientOrder) {
  CupsPdfOutput output;
  const int before = LastJobId();
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(PrintClientReports(services, nullptr, inst.session.install,
                                 inst.session.clients.Table(), {1, 2, 3}, false));
  EXPECT_TRUE(boxes.empty());
  std::vector<Job> jobs;
  // Three jobs must finish here, so the limit is 60 s rather than 30.
  ASSERT_TRUE(test::WaitFor([&] { return Finished(jobs = JobsAfter(before), 3); }, 60000));
  std::printf("cups: print all of 3 clients: 3 jobs completed after %lld ms\n",
              static_cast<long long>(clock.elapsed()));
  // Jobs are sorted by id, so position k-1 is the k-th submitted; the titles show the clients went
  // in the order 1, 2, 3.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(jobs[k - 1].title, "Veltrane report, client " + std::to_string(k));
    EXPECT_EQ(jobs[k - 1].state, IPP_JSTATE_COMPLETED);
  }
  // Each job's own PDF holds its client's report, whole.
  const auto pdfs = output.WaitFor(3);
  ASSERT_EQ(pdfs.size(), 3u);
  // The run's copies went with it.
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
  std::set<int> clientsSeen;
  // The order of the PDF files says nothing about which client each holds, so each is identified
  // by its name line; the trailing space keeps "Client 1" from matching a longer number.
  for (const fs::path& pdf : pdfs) {
    const QString text = PdfPageTexts(pdf).join(QLatin1Char('\f'));
    for (int k = 1; k <= 3; ++k) {
      if (!text.contains(QStringLiteral("NAME: Client %1 ").arg(k))) continue;
      clientsSeen.insert(k);
      // Rescoring client k rewrites the report file, giving that client's report to count its
      // form-feed pieces against the PDF's pages.
      ScoreAndReport(inst.session.install, inst.session.clients.Table(), k, false);
      const std::string report = ReadFileBytes(inst.Report());
      EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(SplitReportPages(report).size())) << k;
    }
  }
  EXPECT_EQ(clientsSeen, (std::set<int>{1, 2, 3}));
}

TEST_F(CupsPrintingTest, ARejectingQueueGetsTheBoxWithCupsReasonAndNothingIsCalledPrinted) {
  // Exit status 0 means the queue now refuses jobs, and CUPS reports this reason back to the
  // program.
  ASSERT_EQ(cups->Tool({"cupsreject", "-r", "Out of paper in the test", kQueue}), 0);
  const std::string report = ReadFileBytes(inst.Report());
  const int before = LastJobId();
  const fs::path saved = inst.path() / "kept.pdf";
  // Stands in for the save dialog: checks the suggested name and answers with `saved`.
  services.pdfFileName = [&](QWidget*, const QString& suggested) {
    EXPECT_TRUE(suggested.endsWith(QLatin1String("Veltrane report client 1.pdf")));
    return QString::fromStdString(saved.string());
  };

  // The first box, offering the PDF, is answered Yes; the second reports where it was saved.
  AnswerBoxes({ui::Answer::Yes});
  EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Print Report");
  EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
  for (const char* words :
       {"\"vltpdf\" is not accepting print jobs", "was not printed",
        "CUPS says: \"Out of paper in the test\"", "Save the report as a PDF file instead?"})
    EXPECT_TRUE(boxes[0].text.contains(QLatin1String(words))) << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[1].text.contains(QLatin1String("kept.pdf")));
  EXPECT_EQ(PdfPageCount(saved), static_cast<int>(SplitReportPages(report).size()));

  // Print all: one box for the run, offering the three reports in one PDF, made from the run's
  // copies before they go.
  boxes.clear();
  const fs::path all = inst.path() / "kept-all.pdf";
  services.pdfFileName = [&](QWidget*, const QString&) {
    return QString::fromStdString(all.string());
  };
  AnswerBoxes({ui::Answer::Yes});
  EXPECT_FALSE(PrintClientReports(services, nullptr, inst.session.install,
                                  inst.session.clients.Table(), {1, 2, 3}, false));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("Save the 3 reports not printed as one PDF")));
  EXPECT_TRUE(boxes[1].text.contains(QLatin1String("kept-all.pdf")));
  const QString text = PdfPageTexts(all).join(QLatin1Char('\f'));
  for (int k = 1; k <= 3; ++k)
    EXPECT_TRUE(text.contains(QStringLiteral("NAME: Client %1 ").arg(k))) << k;
  EXPECT_EQ(test::PrintRunLeftovers(inst.path()), std::vector<std::string>{});
  // The refusing queue took no job from either attempt.
  EXPECT_TRUE(JobsAfter(before).empty());
}

TEST_F(CupsPrintingTest, APausedQueueKeepsTheJobAndTheBoxSaysItWaits) {
  // A disabled queue still accepts jobs, so printing succeeds and the job stays pending until it
  // is enabled.
  ASSERT_EQ(cups->Tool({"cupsdisable", "-r", "Paused in the test", kQueue}), 0);
  // Made before printing, so the PDF written after resuming counts as new.
  CupsPdfOutput output;
  const int before = LastJobId();
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
  for (const char* words : {"\"vltpdf\"", "paused", "waits in its queue", "Paused in the test"})
    EXPECT_TRUE(boxes[0].text.contains(QLatin1String(words))) << boxes[0].text.toStdString();
  auto jobs = JobsAfter(before);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_PENDING);
  // The box names the job number the scheduler gave, read back here.
  EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("job %1").arg(jobs[0].id)));

  // Resumed, the waiting job prints.
  ASSERT_EQ(cups->Tool({"cupsenable", kQueue}), 0);
  ASSERT_TRUE(test::WaitFor([&] { return Finished(jobs = JobsAfter(before), 1); }, 30000));
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
  EXPECT_EQ(output.WaitFor(1).size(), 1u);
}

TEST_F(CupsPrintingTest, AQueueThatIsNotThereAndNoDefaultQueueAreSaid) {
  const int before = LastJobId();
  // An unknown name and then an empty one each fail with their own box.
  UseQueue("vlt-no-such-printer");
  EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
  UseQueue("");
  EXPECT_FALSE(PrintReport(services, nullptr, inst.session.install, 1));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("\"vlt-no-such-printer\" named under")));
  EXPECT_TRUE(boxes[0].text.contains(QLatin1String("not printed")));
  EXPECT_TRUE(boxes[1].text.startsWith(QLatin1String("No printer is set up")));
  EXPECT_TRUE(JobsAfter(before).empty());

  // With a default queue, an empty PrinterName prints there.
  CupsPdfOutput output;
  // Makes the queue the scheduler's default; PrinterName is still empty from above.
  ASSERT_EQ(cups->Tool({"lpadmin", "-d", kQueue}), 0);
  EXPECT_TRUE(PrintReport(services, nullptr, inst.session.install, 1));
  // Still two boxes: printing to the default queue adds none.
  EXPECT_EQ(boxes.size(), 2u);
  std::vector<Job> jobs;
  EXPECT_TRUE(test::WaitFor([&] { return Finished(jobs = JobsAfter(before), 1); }, 30000));
  EXPECT_EQ(output.WaitFor(1).size(), 1u);
}

}  // namespace
}  // namespace vlt
