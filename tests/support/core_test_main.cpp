#include <gtest/gtest.h>

#include <clocale>

#include "shell/Clock.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  // A fixed "today", so that no result depends on the machine's date.
  vlt::SetTodayForTesting([] { return vlt::CivilDate{2026, 3, 14}; });
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
