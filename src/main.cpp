#include <QApplication>

#include "shell/windows/Startup.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  return vlt::RunVeltrane(app);
}
