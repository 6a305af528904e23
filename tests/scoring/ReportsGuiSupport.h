#pragma once
// What the report window tests share: an installation with the sample norms and paragraph files
// and a few clients, a printer that writes one PDF per print job and remembers what REPORT.PRN
// held at that moment, and readers of the PDFs a test made.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "clients/ClientFile.h"
#include "scoring/ScoreAndReport.h"
#include "scoring/windows/ReportPrinting.h"
#include "shell/IniFile.h"
#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "support/FileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/TestSession.h"

namespace vlt::test {

namespace fs = std::filesystem;

// The supervisor's code in every test installation.
inline constexpr const char* kTestSecretCode = "S";

// A copy of the sample installation's texts with `clients` clients "Client 1", "Client 2", …
// (the sample answers), client 1 current, loaded into a session as start-up would.
class ReportsInstallation {
 public:
  explicit ReportsInstallation(int clients) {
    const fs::path data = fs::path(VLT_SOURCE_DIR) / "data";
    for (const char* f : {"VLT.ini", "VLTB.TXT", "VLTVA5.TXT", "VLTAL5.TXT", "VLTAG5.TXT",
                          "VLTDG5.TXT", "VLTRE5.TXT", "VLTSC5.TXT", "INVAL.TXT"})
      fs::copy_file(data / f, path() / f);
    fs::create_directories(path() / "data");
    WriteProfileString(path() / "VLT.ini", "Settings", "PrintDOS", "False");
    StoreSecretCode(path() / "VLT.ini", kTestSecretCode);

    Session& st = session;
    st = MakeSession(path());
    st.clients.Load(st.install.DataFileName);
    for (int i = 1; i <= clients; ++i) {
      ClientRecord r = SampleClientRecord("03/14/2026");
      SetField(r.Name, "Client " + std::to_string(i));
      st.clients.CommitNewClient(*st.clients.DraftForNextSlot(r));
    }
    if (clients > 0) st.clients.Select(1);
  }

  const fs::path& path() const { return dir_.path(); }
  fs::path Report() const { return path() / "REPORT.PRN"; }

  // The port path, copying to `device`.
  void UsePrintDevice(const fs::path& device) {
    WriteProfileString(path() / "VLT.ini", "Settings", "PrintDevice", device.string());
    session.install.PrintDOS = true;
  }

 private:
  TempInstallation dir_;

 public:
  Session session;
};

// The numbered copies of print runs under `folder`, by file name, with their bytes.
inline std::map<std::string, std::string> NumberedCopies(const fs::path& folder) {
  std::map<std::string, std::string> copies;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.rfind("temp", 0) == 0) copies[name] = ReadFileBytes(e.path());
  }
  return copies;
}

// What a print run may leave in `folder`: numbered copies and folders for them.
inline std::vector<std::string> PrintRunLeftovers(const fs::path& folder) {
  std::vector<std::string> left;
  for (const auto& [name, bytes] : NumberedCopies(folder)) left.push_back(name);
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("print-run", 0) == 0)
      left.push_back(e.path().filename().string());
  return left;
}

// Stands in for the system's printer in `services` while it lives: every print job becomes
// print<n>.pdf in `folder` (the installation's folder when empty), and what the installation's
// REPORT.PRN and the numbered copies held when the job started is kept.
class PdfPrinter {
 public:
  PdfPrinter(ui::Services& services, const ReportsInstallation& inst, fs::path folder = {},
             std::function<void()> onPrint = {})
      : services_(services),
        report_(inst.Report()),
        installation_(inst.path()),
        folder_(folder.empty() ? inst.path() : std::move(folder)),
        onPrint_(std::move(onPrint)) {
    services_.printerStandIn = [this](QPrinter& printer, QString*) {
      reports.push_back(ReadFileBytes(report_));
      copies.push_back(NumberedCopies(installation_));
      if (onPrint_) onPrint_();
      pdfs.push_back(folder_ / ("print" + std::to_string(pdfs.size() + 1) + ".pdf"));
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdfs.back().string()));
      return true;
    };
  }
  ~PdfPrinter() { services_.printerStandIn = {}; }
  PdfPrinter(const PdfPrinter&) = delete;
  PdfPrinter& operator=(const PdfPrinter&) = delete;

  std::vector<std::string> reports;                        // REPORT.PRN at each print job, in order
  std::vector<std::map<std::string, std::string>> copies;  // the numbered copies at each job
  std::vector<fs::path> pdfs;

 private:
  ui::Services& services_;
  fs::path report_;
  fs::path installation_;
  fs::path folder_;
  std::function<void()> onPrint_;
};

inline QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPageCount(const fs::path& pdf) {
  const QString info = Run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
  for (const QString& line : info.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return -1;
}

// The text of each page, as pdftotext lays it out.
inline QStringList PdfPageTexts(const fs::path& pdf) {
  QStringList pages =
      Run(QStringLiteral("pdftotext"),
          {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")})
          .split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.pop_back();
  return pages;
}

// The top of the first word on each page, in points from the top of the sheet.
inline std::vector<double> PdfFirstWordTops(const fs::path& pdf) {
  const QString html =
      Run(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  std::vector<double> tops;
  for (const QString& page : html.split(QStringLiteral("<page")).mid(1)) {
    const int at = page.indexOf(QStringLiteral("yMin=\""));
    tops.push_back(
        at < 0 ? -1 : page.mid(at + 6, page.indexOf(QLatin1Char('"'), at + 6) - at - 6).toDouble());
  }
  return tops;
}

// Types the supervisor's code into the secret-code prompt and confirms it.
inline void EnterSecretCode(QDialog* prompt, const char* code = kTestSecretCode) {
  auto* field = prompt->findChild<QLineEdit*>(QStringLiteral("txtInput"));
  ASSERT_NE(field, nullptr) << "no secret-code field";
  QTest::keyClicks(field, QString::fromLatin1(code));
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace vlt::test
