// "Print all clients' reports" for a full client file of 51 clients, printed to PDF files: both
// passes (each report written and kept as temp1 … temp51, then each copy laid out one sheet per
// page), as the supervisor options run it. Also one report on its own, for scale.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/TempDir.h"
#include "BenchSupport.h"
#include "clients/ClientFile.h"
#include "scoring/ScoreAndReport.h"
#include "scoring/windows/ReportPrinting.h"
#include "shell/IniFile.h"
#include "shell/Session.h"
#include "shell/windows/Services.h"

namespace {

namespace fs = std::filesystem;

// A copy of the sample installation's texts with a full client file, in a temporary folder.
class Installation {
 public:
  Installation() {
    const fs::path data = fs::path(VLT_SOURCE_DIR) / "data";
    for (const char* f : {"VLT.ini", "VLTB.TXT", "VLTVA5.TXT", "VLTAL5.TXT", "VLTAG5.TXT",
                          "VLTDG5.TXT", "VLTRE5.TXT", "VLTSC5.TXT", "INVAL.TXT"})
      fs::copy_file(data / f, dir_ / f);
    fs::create_directories(dir_ / "data");
    fs::create_directories(dir_ / "pdf");
    vlt::WriteProfileString(dir_ / "VLT.ini", "Settings", "PrintDOS", "False");
    vlt::Session& st = session;
    st.install = vlt::ReadInstallation(dir_);
    st.clients.Load(st.install.DataFileName);
    for (int i = 1; i <= vlt::ClientsCapacity; ++i) {
      vlt::ClientRecord r = vlt::SampleClientRecord("03/14/2026");
      vlt::SetField(r.Name, "Bench Client " + std::to_string(i));
      // Vary the answers so the reports differ in ranges, paragraphs and length.
      for (int k = 0; k < vlt::kItemCount; k += 7 + i % 5) r.Responses[k] = k < 102 ? '1' : '4';
      st.clients.CommitNewClient(*st.clients.DraftForNextSlot(r));
    }
    st.clients.Select(1);
  }
  const fs::path& path() const { return dir_; }

 private:
  vlt::test::TempDir folder_;
  fs::path dir_ = folder_.path();

 public:
  vlt::Session session;
};

void PrintToPdfFiles(vlt::ui::Services& services, const fs::path& folder, int* jobs) {
  services.printerStandIn = [folder, jobs](QPrinter& printer, QString*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(
        QString::fromStdString((folder / ("print" + std::to_string(++*jobs) + ".pdf")).string()));
    return true;
  };
}

void BM_PrintAll51ToPdf(benchmark::State& state) {
  Installation inst;
  vlt::ui::Services services;
  int jobs = 0;
  PrintToPdfFiles(services, inst.path() / "pdf", &jobs);
  int boxes = 0;
  services.messageBox = [&boxes](QWidget*, const vlt::ui::MessageBoxRequest&) {
    ++boxes;
    return vlt::ui::Answer::Ok;
  };
  std::vector<int> all;
  for (int i = 1; i <= vlt::ClientsCapacity; ++i) all.push_back(i);
  for (auto _ : state) {
    jobs = 0;
    if (!vlt::PrintClientReports(services, nullptr, inst.session.install,
                                 inst.session.clients.Table(), all, false) ||
        boxes != 0 || jobs != vlt::ClientsCapacity) {
      state.SkipWithError("the print run failed");
      break;
    }
  }
  std::uintmax_t bytes = 0;
  for (const auto& f : fs::directory_iterator(inst.path() / "pdf")) bytes += f.file_size();
  state.counters["reports"] = vlt::ClientsCapacity;
  state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_PrintAll51ToPdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OneReportToPdf(benchmark::State& state) {
  Installation inst;
  vlt::ScoreAndReport(inst.session.install, inst.session.clients.Table(), 7, false);
  const QString pdf = QString::fromStdString((inst.path() / "pdf" / "one.pdf").string());
  for (auto _ : state) {
    QString error;
    if (!vlt::SaveReportAsPdf(vlt::ReportFileName(inst.path()), pdf, &error)) {
      state.SkipWithError(error.toStdString().c_str());
      break;
    }
  }
}
BENCHMARK(BM_OneReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vlt::bench::RunGuiBenchmarks(argc, argv); }
