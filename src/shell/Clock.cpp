/*
 * Reads the machine's local date and time and formats them as record text.
 */
#include "shell/Clock.h"

#include <cstdio>
#include <ctime>

namespace vlt {

CivilDate SystemToday() { return SystemNow().date; }

CivilTime SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts years from 1900 and tm_mon starts at 0, so both are shifted.
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min};
}

std::string FormatRecordDate(const CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
  return buf;
}

std::string FormatRecordTime(const CivilTime& t) {
  char buf[32];
  // The leading space puts one space between the date and the time.
  std::snprintf(buf, sizeof buf, " %02d:%02d", t.hour, t.minute);
  return FormatRecordDate(t.date) + buf;
}

}  // namespace vlt
