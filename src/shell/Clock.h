#pragma once
// "Today", behind a seam so tests and reports never depend on the machine's date.
#include <functional>
#include <string>

namespace vlt {

struct CivilDate {
  int year;
  int month;
  int day;
};

CivilDate Today();
// Replaces the clock; an empty function restores the system clock.
void SetTodayForTesting(std::function<CivilDate()> today);

// "mm/dd/yyyy", the record's date format.
std::string FormatRecordDate(const CivilDate& d);

}  // namespace vlt
