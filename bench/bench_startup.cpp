// Start-up until the splash window has painted: settings, the main window built, the splash
// built and shown. The splash's own timed reveal and hold are not counted (they are cut to
// 1 ms here). Budget: under 200 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../tests/support/TempDir.h"
#include "BenchSupport.h"
#include "clients/ClientFile.h"
#include "shell/Workplace.h"
#include "shell/windows/AboutForm.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MainMenuForm.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point g_processStart;

// An installation with three clients in a temporary folder.
struct Installation {
  vlt::test::TempDir folder;
  std::filesystem::path dir = folder.path();
  Installation() {
    std::ofstream(dir / "VLT.ini", std::ios::binary)
        << "[Settings]\r\nNumLock=False\r\n[Path]\r\nFilePath=data\r\nSndPath=.\r\n";
    std::filesystem::create_directories(dir / "data");
    std::ofstream data(dir / "data" / "DATA201.VLT", std::ios::binary);
    for (const char* name : {"Smith, John", "Lee, Robert", "Brown, Ann"}) {
      const vlt::ClientRecord r = vlt::NewClientRecord(name, "30", '1', '1', '4', "03/14/2026");
      data.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
  }
};

// Notes the moment the splash has painted.
class PaintWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !painted) {
      painted = true;
      at = Clock::now();
    }
    return false;
  }
  bool painted = false;
  Clock::time_point at;
};

// One start-up from `from`; returns the seconds until the splash painted.
double StartUpOnce(const Installation& inst, Clock::time_point from) {
  vlt::Workplace workplace;
  vlt::ui::Services services;
  vlt::ui::WindowMainMenuCommands commands(services, workplace);
  services.aboutInterval = [](int) { return 1; };
  PaintWatch watch;
  services.startupObserver = [&](int step, vlt::ui::MainMenuForm*) {
    if (step != 11) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("frmAbout")) w->installEventFilter(&watch);
  };
  auto main = std::make_unique<vlt::ui::MainMenuForm>(services, workplace, commands);
  if (!main->Load(inst.dir) || !watch.painted) std::abort();
  main.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return std::chrono::duration<double>(watch.at - from).count();
}

// The first start-up of the process, counted from main(): the application object, fonts,
// style and logo rendering as a fresh program meets them.
void BM_FirstStartupFromProcessStart(benchmark::State& state) {
  Installation inst;
  for (auto _ : state) state.SetIterationTime(StartUpOnce(inst, g_processStart));
}
BENCHMARK(BM_FirstStartupFromProcessStart)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Later start-ups in the same process: the program's own work.
void BM_StartupToSplashPainted(benchmark::State& state) {
  Installation inst;
  for (auto _ : state) state.SetIterationTime(StartUpOnce(inst, Clock::now()));
}
BENCHMARK(BM_StartupToSplashPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  g_processStart = Clock::now();
  return vlt::bench::RunGuiBenchmarks(argc, argv, [] { vlt::ui::ApplyApplicationFont(); });
}
