/*
 * Holds the fixed English and Spanish texts of the on-screen test and hands them out by language.
 * The instruction screens are function-local static tables of lines, built on first use and picked
 * by section number. InstructionText joins those lines with CR LF. The notes and button captions
 * are built on each call, and the error notes place the caller's reason between fixed sentences.
 * LanguageOfTable turns a question table's name into the language the other functions take.
 */
#include "testing/InstructionTexts.h"

#include <cctype>

namespace vlt {
namespace {

using Lines = std::vector<std::string>;

// Each entry is one line; adjacent literals are the pieces the line is made of, so the
// missing-comma check, which takes them for a forgotten comma, is off for these tables.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
const Lines& EnglishInstructions(int section) {
  // Each entry is one paragraph or a heading, and an empty string is a blank line between them.
  // Spacing inside the literals, doubled spaces included, is shown just as written.
  static const Lines general = {
      "General Instructions",
      "",
      "The statements in this test are numbered and all questions must be answered. "
      "Do not lie or give false information.  This test measures truthfulness.  In "
      "addition, your available records may be used to check the information you "
      "provide.  Any dishonesty will likely be detected.",
      "",
      "A series of questions will be presented.  Read each statement carefully and "
      "choose the answer that is accurate for you.  Once your answer is selected you "
      "should depress the Down Arrow key to highlight the answer you selected and then "
      "press the Enter key.  An answer is highlighted when it has light blue around it.",
      "",
      "You may use  the Up and  Down Arrow  keys  to change  answers,  but be sure  the answer you "
      "selected is highlighted before you press  the Enter key.  You may  also use the  Tab key to "
      "have the question repeated.",
      "",
      "Alcohol or drinking refers to beer, wine and other liquor.  Drugs refers to  "
      "marijuana, cocaine, crack, ice, barbiturates, amphetamines and heroin. ",
      "",
      "If you have any questions, ask the  testing supervisor for help.  When you understand these "
      "instructions, you may begin. Press the Enter key to begin.",
  };
  static const Lines section1 = {
      "Section 1",
      "",
      "The statements in this section can be answered TRUE or FALSE.",
      "",
      "If a statement is TRUE highlight \"True\" then press Enter.",
      "",
      "If a statement is FALSE highlight \"False\" then press Enter.",
      "",
      "     Press Enter to begin.",
  };
  // The answer names are indented with spaces so that the four scale answers line up under each
  // other.
  static const Lines section2 = {
      "Section 2",
      "",
      "Rate yourself on the next series of statements. Rate each statement "
      "by selecting the answer that applies to you now. ",
      "",
      "For example:",
      "",
      "                                    Rare or Never",
      "                                    Sometimes",
      "                                    Often",
      "                                    Very Often",
      "",
      "Highlight the answer you select, then press Enter.",
      "",
      "     Press Enter to begin.",
  };
  static const Lines section3 = {
      "Section 3",
      "",
      "Select the answer to each of the following statements that is accurate "
      "for you. Highlight the answer (1, 2, 3 or 4) that applies to you now, "
      "then press Enter. ",
      "",
      "     Press Enter to begin.",
  };
  // The array index is the section number: 0 general, 1 to 3 the sections. Nothing is checked
  // here, because InstructionLines turns away any number outside 0..3 before calling.
  static const Lines* all[] = {&general, &section1, &section2, &section3};
  return *all[section];
}

const Lines& SpanishInstructions(int section) {
  // The Spanish general text has no heading lines or blank entries; each paragraph starts with
  // five spaces instead.
  static const Lines general = {
      "Instrucciones",
      "     Varias oraciones que aparecen en este cuaderno son de carácter íntimo.  "
      "Sus respuestas se mantendrán en secreto. Conteste cada oración de forma "
      "veraz y honesta. Se pudiera recurrir a sus expedientes judiciales o de "
      "tránsito para confirmar sus respuestas. De seguro se detectará cualquier "
      "deshonestidad.",
      "     Se le van a presentar varias preguntas. Lea cada oración con "
      "cuidado y escoja la contestación que más le acierte a usted. Una vez usted "
      "haya escogido su contestación, debe usted apretar la tecla con la flecha "
      "Hacia Abajo para así iluminar la contestación que usted ha escogido. "
      "Y luego apriete la tecla «Enter». La contestación se ilumina cuando tiene "
      "color azul claro brillando alrededor de ella.",
      "     Usted puede usar las flechas Hacia Arriba y Hacia Abajo en sus teclas "
      "para cambiar las contestaciones. Pero asegúrese de que la contestación que "
      "usted escoja esté iluminada antes de que usted apriete la tecla «Enter». "
      "Además, usted puede utilizar la tecla «Tab» para que le repitan la "
      "pregunta.",
      "     «El licor» o «la bebida» implica cerveza, vino u otros destilados. "
      "«Las drogas» significa tanto las recetadas como las sancionadas, tales "
      "como: la marihuana (fuma o mota), cocaína (coca o perico), «crack» (piedra), "
      "anfetaminas, barbitúricos y heroína.",
      "     Si tuviera alguna duda, pregúntele al encargado de administrar la prueba "
      "para que le ayude. Cuando entienda bien estas instrucciones, puede comenzar. "
      "Oprima la tecla «Enter» para comenzar.",
  };
  // The Spanish section tables have no "Section N" heading line, unlike the English ones, and
  // sections 1 and 3 are a single paragraph each.
  static const Lines section1 = {
      "Las oraciones de esta sección deben contestarse con «Cierto» o "
      "«Falso». Si la oración es cierta, ilumine el área que "
      "dice «Cierto» y entonces apriete «Enter». Si la oración es falsa, "
      "ilumine el  área que dice «Falso» y entonces apriete «Enter». "
      "Oprima la tecla «Enter» para comenzar.",
  };
  // The Spanish scale is numbered 1 to 4, where the English example lists the answers without
  // digits.
  static const Lines section2 = {
      "Escoja la respuesta que más le acierte a usted al presente. "
      "Ilumine la respuesta que usted escoja en la pantalla y luego "
      "oprima la tecla «Enter». Use la escala de valores siguiente:",
      "",
      "            1. Rara vez o nunca",
      "            2. A veces",
      "            3. Seguido o a menudo",
      "            4. Muy seguido o muy a menudo",
  };
  static const Lines section3 = {
      "Las oraciones de esta sección deben describir su persona o circunstancias. "
      "Ilumine el número de la contestación que usted escoja y que más le acierte: "
      "1, 2, 3 ó 4. Luego oprima la tecla «Enter».",
  };
  // The order here matches the English table, so one section number picks the same screen in both
  // languages.
  static const Lines* all[] = {&general, &section1, &section2, &section3};
  return *all[section];
}
// NOLINTEND(bugprone-suspicious-missing-comma)

}  // namespace

PresentationLanguage LanguageOfTable(std::string_view tableName) {
  std::string upper;
  // Each byte is upper-cased on its own, through unsigned char, so "spanish" and "Spanish" both
  // match. Any other name, including an empty one, gives English.
  for (unsigned char c : tableName) upper += static_cast<char>(std::toupper(c));
  return upper == "SPANISH" ? PresentationLanguage::Spanish : PresentationLanguage::English;
}

std::vector<std::string> InstructionLines(PresentationLanguage language, int section) {
  // This range check is what keeps the unchecked array index in the tables above within its four
  // entries.
  if (section < 0 || section > 3) return {};
  // The static lines are returned by value, so the caller gets its own vector.
  return language == PresentationLanguage::Spanish ? SpanishInstructions(section)
                                                   : EnglishInstructions(section);
}

std::string InstructionText(PresentationLanguage language, int section) {
  std::string text;
  for (const auto& line : InstructionLines(language, section)) {
    text += line;
    text += "\r\n";
  }
  // Every line but the last ends with CR LF.
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

// The note takes no section number, so sections 1 and 2 end with the same words.
PresentationNote SectionEndNote(PresentationLanguage language) {
  if (language == PresentationLanguage::Spanish)
    return {"Nota de Presentación",
            "Usted ha terminado esta parte de la prueba. Oprima la tecla «Enter» para seguir."};
  return {"Presentation Note",
          "You have completed this part of the test. Press Enter to continue."};
}

// The thanks and the Enter prompt are set apart by a blank line made of two CR LF.
PresentationNote FinalNote(PresentationLanguage language) {
  if (language == PresentationLanguage::Spanish)
    return {"Nota de Presentación",
            "Usted ha terminado la prueba. Se le agradece su participación.\r\n\r\n"
            "Oprima la tecla «Enter» para terminar."};
  return {"Presentation Note",
          "You have completed the test. Thank you for your participation.\r\n\r\n"
          "Press Enter to continue."};
}

// This caption is also the title of the three error notes below, so all of them carry the window's
// name.
std::string PresentationCaption(PresentationLanguage language) {
  return language == PresentationLanguage::Spanish ? "Presentación de preguntas"
                                                   : "Question Presentation";
}

PresentationNote StartNote(PresentationLanguage language) {
  if (language == PresentationLanguage::Spanish)
    return {"Presentación en pantalla",
            "La prueba comenzará en cuanto usted oprima la tecla «Enter»."};
  return {"On Screen Presentation", "The test will begin as soon as you press Enter."};
}

// Only Spanish gets Spanish captions; every other value gets the English pair.
RetryCancelCaptions RetryCancelButtons(PresentationLanguage language) {
  if (language == PresentationLanguage::Spanish) return {"Reintentar", "Cancelar"};
  return {"Retry", "Cancel"};
}

std::string OkButton(PresentationLanguage language) {
  return language == PresentationLanguage::Spanish ? "Aceptar" : "OK";
}

// The reason sits between the request for help and the words on the buttons, each part set off by
// a blank line. The reason text is used as given.
PresentationNote AnswerNotKeptNote(PresentationLanguage language, const std::string& why) {
  if (language == PresentationLanguage::Spanish)
    return {PresentationCaption(language),
            "Su respuesta no se pudo guardar en el disco de datos. Pídale ayuda al encargado de "
            "administrar la prueba.\r\n\r\n" +
                why +
                "\r\n\r\n«Reintentar» vuelve a intentarlo. «Cancelar» sigue con la prueba; sus "
                "respuestas se guardarán solo cuando termine."};
  return {PresentationCaption(language),
          "Your answer could not be stored on the data disk. Please ask the testing supervisor "
          "for help.\r\n\r\n" +
              why +
              "\r\n\r\nRetry to try again. Cancel goes on with the test; its answers are then "
              "saved only when it is finished."};
}

PresentationNote TestNotSavedNote(PresentationLanguage language, const std::string& why,
                                  bool answersKept) {
  // answersKept changes only the Cancel sentence. When true, Cancel leaves the answers on the data
  // disk so the supervisor can resume from the main menu; when false, Cancel loses them.
  if (language == PresentationLanguage::Spanish)
    return {PresentationCaption(language),
            "La prueba no se pudo guardar en el archivo de clientes. Pídale ayuda al encargado de "
            "administrar la prueba.\r\n\r\n" +
                why + "\r\n\r\n«Reintentar» vuelve a intentarlo. " +
                (answersKept ? "«Cancelar» termina la prueba por ahora: sus respuestas quedan en "
                               "el disco de datos, y el encargado puede continuarla desde el menú "
                               "principal."
                             : "«Cancelar» termina sin guardar la prueba: sus respuestas se "
                               "perderán.")};
  return {PresentationCaption(language),
          "The test could not be saved in the client data file. Please ask the testing "
          "supervisor for help.\r\n\r\n" +
              why + "\r\n\r\nRetry to try again. " +
              (answersKept ? "Cancel ends the test for now: its answers stay on the data disk, "
                             "and the supervisor can resume it from the main menu."
                           : "Cancel ends without saving the test: its answers will be lost.")};
}

// This note has no button sentence, only the request for help and the reason.
PresentationNote CannotPresentNote(PresentationLanguage language, const std::string& why) {
  if (language == PresentationLanguage::Spanish)
    return {PresentationCaption(language),
            "No se puede presentar la prueba. Pídale ayuda al encargado de administrar la "
            "prueba.\r\n\r\n" +
                why};
  return {
      PresentationCaption(language),
      "The test cannot be presented. Please ask the testing supervisor for help.\r\n\r\n" + why};
}

// Section 2 gives "Inst2". No range check is made, so any number forms a name.
std::string InstructionSoundName(int section) { return "Inst" + std::to_string(section); }

}  // namespace vlt
