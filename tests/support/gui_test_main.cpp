#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <clocale>

#include "shell/Clock.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  vlt::SetTodayForTesting([] { return vlt::CivilDate{2026, 3, 14}; });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
