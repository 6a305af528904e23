#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <clocale>

int main(int argc, char** argv) {
  // Offscreen, on a 1920x1200 screen where every window fits as designed, unless a test asks for
  // another platform or screen.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() || platform == "offscreen"
                                 ? "offscreen:configfile=" VLT_OFFSCREEN_SCREEN
                                 : platform);
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
