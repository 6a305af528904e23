/*
 * Checks the language step chosen from the database's tables: English and Spanish, in either
 * order, ask the supervisor, English alone is presented, and only Spanish or no table give their
 * own steps.
 */
#include <gtest/gtest.h>

#include "testing/TestLanguage.h"

namespace vlt {
namespace {

TEST(TestLanguage, TheTablesOfTheDatabaseDecideWhetherTheSupervisorIsAsked) {
  using S = TestLanguageStep;
  const struct {
    std::vector<std::string> tables;
    S step;
  } cases[] = {
      {{"English", "Spanish"}, S::AskSupervisor},
      {{"Spanish", "English"}, S::AskSupervisor},
      {{"English"}, S::PresentEnglish},
      {{"Spanish"}, S::NoEnglishTable},
      {{}, S::NoTable},
  };
  for (const auto& c : cases) {
    std::string listed;
    for (const auto& t : c.tables) listed += t + " ";
    SCOPED_TRACE("tables: " + listed);
    EXPECT_EQ(TestLanguageStepFor(c.tables), c.step);
  }
}

}  // namespace
}  // namespace vlt
