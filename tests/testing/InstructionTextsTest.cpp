/*
 * Checks the instruction and notice texts shown during a presentation, in English and Spanish. It
 * covers how each instruction section's lines join into one text and the exact spacing of chosen
 * screen lines. It also checks that sections outside 0 to 3 give nothing and how a question
 * table's name picks the language. Finally it checks that every title, button name and failure
 * note follows the test's language. The tests only call free functions and compare strings, so
 * they share no state.
 */
#include <gtest/gtest.h>

#include "testing/InstructionTexts.h"

namespace vlt {
namespace {

using L = PresentationLanguage;

// For every language and each section 0 to 3, the expected text is rebuilt by putting "\r\n"
// between lines and never before the first. For example, lines {"a", "b"} give "a\r\nb". The last
// check then proves the text does not end with a line break.
TEST(InstructionTexts, LinesJoinedByCrLfWithoutATrailingOne) {
  for (auto language : {L::English, L::Spanish}) {
    for (int section = 0; section <= 3; ++section) {
      const auto lines = InstructionLines(language, section);
      ASSERT_FALSE(lines.empty());
      std::string joined;
      for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
      EXPECT_EQ(InstructionText(language, section), joined);
      EXPECT_NE(joined.substr(joined.size() - 2), "\r\n");
    }
  }
}

// Exact strings are pinned, leading and trailing blanks included, because the screens are laid out
// by the spacing inside the text. Index 8 of section 1 is its ninth and last line.
TEST(InstructionTexts, LayoutOfTheScreens) {
  const auto section1 = InstructionLines(L::English, 1);
  ASSERT_EQ(section1.size(), 9u);
  EXPECT_EQ(section1[4], "If a statement is TRUE highlight \"True\" then press Enter.");
  EXPECT_EQ(section1[8], "     Press Enter to begin.");
  const auto general = InstructionLines(L::English, 0);
  ASSERT_EQ(general.size(), 11u);
  EXPECT_EQ(general[0], "General Instructions");
  // Double blanks are part of the text.
  EXPECT_EQ(general[6].substr(0, 30), "You may use  the Up and  Down ");
  EXPECT_EQ(general[8].back(), ' ');
  EXPECT_EQ(InstructionLines(L::English, 2).size(), 14u);
  // The heading of the frequency scale is pushed right by 36 spaces, not by any layout code.
  EXPECT_EQ(InstructionLines(L::English, 2)[6], std::string(36, ' ') + "Rare or Never");
  // The Spanish screens have no empty line after the heading; sections 1 and 3 are one line.
  EXPECT_EQ(InstructionLines(L::Spanish, 0).size(), 6u);
  EXPECT_EQ(InstructionLines(L::Spanish, 1).size(), 1u);
  EXPECT_EQ(InstructionLines(L::Spanish, 2).size(), 6u);
  EXPECT_EQ(InstructionLines(L::Spanish, 2)[5], "            4. Muy seguido o muy a menudo");
  EXPECT_EQ(InstructionLines(L::Spanish, 3).size(), 1u);
  EXPECT_NE(InstructionText(L::Spanish, 3).find("1, 2, 3 ó 4. Luego oprima la tecla «Enter»."),
            std::string::npos);
}

// Sections -1, 4 and 99 all lie outside 0 to 3. Each gives an empty text and an empty list of
// lines.
TEST(InstructionTexts, SectionOutsideTheTestIsEmpty) {
  for (int section : {-1, 4, 99}) {
    EXPECT_EQ(InstructionText(L::English, section), "");
    EXPECT_TRUE(InstructionLines(L::Spanish, section).empty());
  }
}

// Only "Spanish" in any letter case selects Spanish. A trailing blank or an empty name falls back
// to English.
TEST(InstructionTexts, LanguageFromTheTableName) {
  EXPECT_EQ(LanguageOfTable("Spanish"), L::Spanish);
  EXPECT_EQ(LanguageOfTable("SPANISH"), L::Spanish);
  EXPECT_EQ(LanguageOfTable("spanish"), L::Spanish);
  EXPECT_EQ(LanguageOfTable("English"), L::English);
  EXPECT_EQ(LanguageOfTable("Spanish "), L::English);
  EXPECT_EQ(LanguageOfTable(""), L::English);
}

TEST(InstructionTexts, Notes) {
  EXPECT_EQ(SectionEndNote(L::English).title, "Presentation Note");
  EXPECT_EQ(SectionEndNote(L::English).text,
            "You have completed this part of the test. Press Enter to continue.");
  EXPECT_EQ(SectionEndNote(L::Spanish).title, "Nota de Presentación");
  EXPECT_EQ(FinalNote(L::English).text,
            "You have completed the test. Thank you for your participation.\r\n\r\nPress Enter to "
            "continue.");
  EXPECT_EQ(FinalNote(L::Spanish).text,
            "Usted ha terminado la prueba. Se le agradece su participación.\r\n\r\n"
            "Oprima la tecla «Enter» para terminar.");
  // The sound name is "Inst" followed by the section number, so section 3 gives "Inst3".
  EXPECT_EQ(InstructionSoundName(0), "Inst0");
  EXPECT_EQ(InstructionSoundName(3), "Inst3");
}

TEST(InstructionTexts, EveryBoxTheClientCanSeeIsInTheLanguageOfTheTest) {
  EXPECT_EQ(StartNote(L::English).title, "On Screen Presentation");
  EXPECT_EQ(StartNote(L::English).text, "The test will begin as soon as you press Enter.");
  EXPECT_EQ(StartNote(L::Spanish).title, "Presentación en pantalla");
  EXPECT_EQ(StartNote(L::Spanish).text,
            "La prueba comenzará en cuanto usted oprima la tecla «Enter».");

  // The failure notes must carry this reason after a blank line, so each note's text is searched
  // for "\r\n\r\n" followed by the reason.
  const std::string why = "No space left on device";
  const struct {
    L language;
    const char* caption;
    const char* retry;
    const char* cancel;
    const char* ok;
  } languages[] = {{L::English, "Question Presentation", "Retry", "Cancel", "OK"},
                   {L::Spanish, "Presentación de preguntas", "Reintentar", "Cancelar", "Aceptar"}};
  for (const auto& l : languages) {
    EXPECT_EQ(PresentationCaption(l.language), l.caption);
    EXPECT_EQ(RetryCancelButtons(l.language).retry, l.retry);
    EXPECT_EQ(RetryCancelButtons(l.language).cancel, l.cancel);
    EXPECT_EQ(OkButton(l.language), l.ok);
    // Order matters below: indices 0 to 2 are the notes that offer Retry and Cancel, and index 3,
    // CannotPresentNote, is checked only for its title and reason.
    const PresentationNote failures[] = {
        AnswerNotKeptNote(l.language, why), TestNotSavedNote(l.language, why, true),
        TestNotSavedNote(l.language, why, false), CannotPresentNote(l.language, why)};
    for (const auto& note : failures) {
      EXPECT_EQ(note.title, l.caption);
      EXPECT_NE(note.text.find("\r\n\r\n" + why), std::string::npos) << note.text;
    }
    // The boxes that offer a choice name their buttons as the buttons say them.
    for (const auto& note : {failures[0], failures[1], failures[2]}) {
      EXPECT_NE(note.text.find(l.retry), std::string::npos) << note.text;
      EXPECT_NE(note.text.find(l.cancel), std::string::npos) << note.text;
    }
    // The true and false flags of TestNotSavedNote must give different texts. The checks after the
    // loop show that true speaks of resuming and false says the answers will be lost.
    EXPECT_NE(failures[1].text, failures[2].text);
  }
  EXPECT_NE(TestNotSavedNote(L::English, why, true).text.find("resume it"), std::string::npos);
  EXPECT_NE(TestNotSavedNote(L::English, why, false).text.find("will be lost"), std::string::npos);
  EXPECT_NE(TestNotSavedNote(L::Spanish, why, false).text.find("se perderán"), std::string::npos);
}

}  // namespace
}  // namespace vlt
