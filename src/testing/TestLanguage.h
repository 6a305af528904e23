#pragma once
// Which question table an on-screen test is presented from, decided by the language tables the
// installation's question database offers.
#include <string>
#include <vector>

namespace vlt {

enum class TestLanguageStep {
  AskSupervisor,   // two tables: the supervisor chooses one in the language window
  PresentEnglish,  // one table, "English": presented without asking
  NoEnglishTable,  // one table, and it is not "English"
  NoTable,         // no language table at all
};

// `tables`: the database's language tables, as QuestionStore::LanguageTables lists them.
TestLanguageStep TestLanguageStepFor(const std::vector<std::string>& tables);

}  // namespace vlt
