#include "testing/TestLanguage.h"

#include <algorithm>

namespace vlt {

TestLanguageStep TestLanguageStepFor(const std::vector<std::string>& tables) {
  if (tables.size() >= 2) return TestLanguageStep::AskSupervisor;
  // With fewer than two tables the test is presented from "English" without asking.
  if (std::find(tables.begin(), tables.end(), "English") != tables.end())
    return TestLanguageStep::PresentEnglish;
  return tables.empty() ? TestLanguageStep::NoTable : TestLanguageStep::NoEnglishTable;
}

}  // namespace vlt
