#pragma once
// What every window benchmark program does around its benchmarks: offscreen unless told
// otherwise, one application object for the whole run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <functional>

namespace vlt::bench {

// Runs the benchmarks named on the command line under a QApplication; `beforeRun` does any
// program-wide set-up that needs the application object.
inline int RunGuiBenchmarks(int& argc, char** argv, const std::function<void()>& beforeRun = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (beforeRun) beforeRun();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vlt::bench
