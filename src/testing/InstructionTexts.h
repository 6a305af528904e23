#pragma once
// The fixed texts of the on-screen presentation: the general and section instructions, and
// every box the client can see from the start of the test to its end, in English and Spanish.
// UTF-8.
// Lines are joined by CR LF exactly as the texts are laid out; a window may turn CR LF into
// its own line break.
#include <string>
#include <string_view>
#include <vector>

namespace vlt {

enum class PresentationLanguage { English, Spanish };

// Spanish when the table name in capitals is "SPANISH", otherwise English.
PresentationLanguage LanguageOfTable(std::string_view tableName);

// The instruction screen of a section: 0 = general instructions, 1..3 = sections 1 to 3.
// Empty outside 0..3.
std::string InstructionText(PresentationLanguage language, int section);
// The same text as its lines (no line ends); empty outside 0..3.
std::vector<std::string> InstructionLines(PresentationLanguage language, int section);

// A message box of the presentation: its title and text.
struct PresentationNote {
  std::string title;
  std::string text;
};

// The note after the last item of section 1 or 2 (the same for both).
PresentationNote SectionEndNote(PresentationLanguage language);
// The note after the last item of the test.
PresentationNote FinalNote(PresentationLanguage language);

// The presentation window's caption.
std::string PresentationCaption(PresentationLanguage language);
// The box the test begins with.
PresentationNote StartNote(PresentationLanguage language);
// The captions of the Retry and Cancel buttons of the boxes below.
struct RetryCancelCaptions {
  std::string retry;
  std::string cancel;
};
RetryCancelCaptions RetryCancelButtons(PresentationLanguage language);
// The caption of the OK button of the notes the client reads.
std::string OkButton(PresentationLanguage language);
// An answer could not be kept on the data disk for `why`; Retry tries again, Cancel goes on.
PresentationNote AnswerNotKeptNote(PresentationLanguage language, const std::string& why);
// The finished test could not be saved for `why`. `answersKept`: the answers are on the data
// disk as a test in progress, so Cancel loses nothing.
PresentationNote TestNotSavedNote(PresentationLanguage language, const std::string& why,
                                  bool answersKept);
// The test cannot be presented (its question table cannot be read) for `why`.
PresentationNote CannotPresentNote(PresentationLanguage language, const std::string& why);

// Recording file base names of the instruction screens: "Inst0" .. "Inst3".
std::string InstructionSoundName(int section);

}  // namespace vlt
