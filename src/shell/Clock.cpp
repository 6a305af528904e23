#include "shell/Clock.h"

#include <cstdio>
#include <ctime>

namespace vlt {
namespace {
std::function<CivilDate()>& TodaySource() {
  static std::function<CivilDate()> source;
  return source;
}
}  // namespace

CivilDate Today() {
  if (TodaySource()) return TodaySource()();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetTodayForTesting(std::function<CivilDate()> today) { TodaySource() = std::move(today); }

std::string FormatRecordDate(const CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
  return buf;
}

}  // namespace vlt
