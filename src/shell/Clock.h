#pragma once
// Calendar dates, and the machine's "today" (ui::Services holds the clock the windows use, so
// tests can pin it).
#include <string>

namespace vlt {

struct CivilDate {
  int year;
  int month;
  int day;
};

// The machine's local date.
CivilDate SystemToday();

// "mm/dd/yyyy", the record's date format.
std::string FormatRecordDate(const CivilDate& d);

}  // namespace vlt
