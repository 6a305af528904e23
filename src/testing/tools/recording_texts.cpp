// Prints what the recordings of one language must say, one "base name<TAB>text" line each:
// the four instruction screens (Inst0 .. Inst3), then every QuestionAudio and ChoiceAudio name
// of the language's table with the text it reads (a name shared by several answers once).
//   recording_texts VLT32.MDB English
#include <iostream>
#include <set>
#include <string>

#include "shell/Trim.h"
#include "testing/InstructionTexts.h"
#include "testing/QuestionStore.h"

namespace {

// One line per recording: line breaks and tabs become blanks.
std::string OneLine(const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c == '\r') continue;
    s += (c == '\n' || c == '\t') ? ' ' : c;
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: recording_texts VLT32.MDB English|Spanish\n";
    return 2;
  }
  try {
    const std::string table = argv[2];
    const vlt::QuestionStore store(argv[1]);
    const auto language = vlt::LanguageOfTable(table);
    for (int section = 0; section <= 3; ++section)
      std::cout << vlt::InstructionSoundName(section) << '\t'
                << OneLine(vlt::InstructionText(language, section)) << '\n';
    std::set<std::string> done;
    const auto emit = [&](const std::optional<std::string>& name,
                          const std::optional<std::string>& text) {
      if (!name || !text) return;
      const std::string base(vlt::Trimmed(*name, vlt::kSpacesAndTabs));
      if (base.empty() || text->empty() || !done.insert(base).second) return;
      std::cout << base << '\t' << OneLine(*text) << '\n';
    };
    for (const auto& row : store.ReadTable(table)) {
      emit(row.QuestionAudio, row.TestQuestion);
      for (int n = 0; n < 5; ++n) emit(row.ChoiceAudio[n], row.Answers[n]);
    }
  } catch (const std::exception& e) {
    std::cerr << "recording_texts: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
