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

// A local date and time of day, to the minute.
struct CivilTime {
  CivilDate date;
  int hour;
  int minute;
};

// The machine's local date.
CivilDate SystemToday();
// The machine's local date and time.
CivilTime SystemNow();

// "mm/dd/yyyy", the record's date format.
std::string FormatRecordDate(const CivilDate& d);
// "mm/dd/yyyy hh:mm", the record's date with a 24-hour time.
std::string FormatRecordTime(const CivilTime& t);

}  // namespace vlt
