/*
 * Drives the on-screen question presentation through its modal window with simulated keys, and
 * checks the screens, help lines, colours, recordings and the bytes left in the client file.
 * PresentQATest builds a fresh installation in a temporary folder for each test: a question
 * database, fake recordings, a client file with one stored client, and a draft for the next slot.
 * It also swaps the sound device for FakeSoundDevice instances that share one SoundLog. Each test
 * registers a WhenModal callback that drives the window, then calls Present, PresentQA or
 * OfferTestInProgress, which runs the window modally. Walk and AnswerItem step through the screens
 * in a fixed way, and ExpectedScreens and WalkedAnswer predict the result. TestInProgressTest adds
 * the progress file kept on the data disk: it is written before each next item, kept or removed
 * when the window ends, offered on resume, and set aside when unusable.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "clients/ClientFile.h"
#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "support/ClientFileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/NewClientWindows.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "testing/FakeSoundDevice.h"
#include "testing/InstructionTexts.h"
#include "testing/ProgressKeeper.h"
#include "testing/QuestionDbFixture.h"
#include "testing/QuestionStore.h"
#include "testing/TestLayout.h"
#include "testing/TestProgress.h"
#include "testing/windows/PresentQAForm.h"
#include "testing/windows/SoundPlayer.h"

namespace vlt {
namespace {

using test::FakeSoundDevice;
using test::Press;
using test::ReadFileBytes;
using test::SoundLog;

// Puts stored text into the form the checks compare with field and box text: each "\r\n" becomes
// "\n", so "a\r\nb" gives "a\nb".
QString Shown(const std::string& text) {
  return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The help line shown while the question itself has focus. The fit test below also checks it
// against the MsgPanel label.
const QString kEnglishArrowHelp =
    "Use Up or Down arrow keys to highlight answer, then press Enter. Press F10 to go back to "
    "previous question.";
const QString kSpanishArrowHelp = QStringLiteral(
    "Oprima las teclas de flechas Hacia Arriba o Hacia Abajo para iluminar su respuesta. Luego "
    "oprima la tecla "
    "«Enter». Oprima la tecla «F10» para ver la pregunta anterior.");

// The fixture for the presentation tests. Loop tests call TearDown and SetUp by hand, so every
// step of SetUp has to bring the fixture back to the same starting state.
class PresentQATest : public test::GuiTest {
 protected:
  // SetUp fills in this session's install paths and its client store; Present hands the session to
  // the presentation.
  Session session = test::MakeSession();

  // Clears the boxes, modal names and beep count that the base fixture records. Without this, a
  // second SetUp inside one test would still see the first run's records.
  void SetUp() override {
    GuiTest::SetUp();
    boxes.clear();
    modalsOpened.clear();
    beeps = 0;
    sound = std::make_shared<SoundLog>();
    // Each time a sound device is requested, a new fake device is made, and all of them write to
    // the same log. So `sound->calls` records every stop and play, whichever device made it.
    services.soundDevice = [log = sound] { return std::make_unique<FakeSoundDevice>(log); };
    auto& install = session.install;
    install.AppFolder = dir.path();
    install.DatabaseFileName = dir.path() / "VLT32.MDB";
    install.DataFileName = dir.path() / "data" / "DATA201.VLT";
    std::filesystem::create_directories(install.DataFileName.parent_path());
    install.SoundRoot = dir.path() / "snd";
    // Only an English table is written. With a single language, Present opens the presentation
    // without the language window, as the English tests expect from modalsOpened.
    test::WriteQuestionDb(install.DatabaseFileName, {"English"});
    // Recordings exist only for the four instruction pages, item 1's question and its two answers,
    // and item 103's question. The recording test relies on item 2 having none.
    for (const char* name : {"Inst0", "Inst1", "Inst2", "Inst3", "Q1", "A1_1", "A1_2", "Q103"})
      test::WriteFakeRecording(SoundFileName(install.SoundRoot, "English", name));

    // One client already stored, and a new one being added, as the client form hands it over.
    auto& c = session.clients;
    // Empties the store before loading, so a repeated SetUp starts again from exactly one stored
    // client.
    c = ClientStore{};
    // The one stored client becomes slot 1; the draft below takes the next slot, which is why
    // ExpectSaved expects current client 2.
    test::WriteClientFile(install.DataFileName, {SampleClientRecord("01/02/2026")});
    c.Load(install.DataFileName);
    draft = *c.DraftForNextSlot(NewClientRecord("NEW CLIENT", "34", '1', '2', '3', "03/14/2026"));
    // A snapshot of the client file, so the tests can prove later that a cancelled test left it
    // byte for byte unchanged.
    fileBefore = ReadFileBytes(install.DataFileName);
  }

  // Uses the application's focus widget, and falls back to the form's own focus widget when the
  // application reports none.
  static QWidget* Focused(QDialog* form) {
    QWidget* w = QApplication::focusWidget();
    return w ? w : form->focusWidget();
  }
  // Looks up a child by object name and records a test failure that names it when it is missing.
  // It still returns the null pointer in that case.
  template <typename T>
  static T* Child(QDialog* form, const QString& name) {
    T* w = form->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  // Choices are numbered from 0, so Choice(form, 1) is the button named "cmdMenuChoice(1)", which
  // is the second answer.
  static QPushButton* Choice(QDialog* form, int i) {
    return Child<QPushButton>(form, QStringLiteral("cmdMenuChoice(%1)").arg(i));
  }
  static QString Help(QDialog* form) { return Child<QLabel>(form, "MsgPanel")->text(); }
  // Counts the visible buttons among the five choice slots, which gives the number of answers the
  // current item offers.
  static int VisibleChoices(QDialog* form) {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += Choice(form, i)->isVisible() ? 1 : 0;
    return n;
  }

  // What the client sees: "inst0".."inst3", "item<ID>", or "none".
  static std::string Where(QDialog* form, PresentationLanguage language) {
    // While the instructions frame is visible, its text is compared with each section's
    // instruction text. If no section matches, the result is "inst?", so a wrong page is reported
    // instead of misnamed.
    if (Child<QGroupBox>(form, "fraInstructions")->isVisible()) {
      const QString text = Child<QTextEdit>(form, "txtInstructions")->toPlainText();
      for (int s = 0; s <= 3; ++s)
        if (text == Shown(InstructionText(language, s))) return "inst" + std::to_string(s);
      return "inst?";
    }
    if (Child<QGroupBox>(form, "fraQuestions")->isVisible()) {
      const QString text = Child<QTextEdit>(form, "txtQuestion")->toPlainText();
      // The item number is the text before the first ". ": "1. Demonstration statement number 1."
      // gives "item1".
      return "item" + text.section(QStringLiteral(". "), 0, 0).toStdString();
    }
    return "none";
  }

  static bool WaitForFocus(QDialog* form, const QString& name) {
    // Polls until the named widget holds focus, and returns false if it never does.
    return test::WaitFor([&] { return Focused(form) && Focused(form)->objectName() == name; });
  }

  // The screens of the whole test in order, as Where() names them, with the notes between.
  static std::vector<std::string> ExpectedScreens() {
    std::vector<std::string> e{"inst0", "inst1"};
    for (int i = 1; i <= 102; ++i) e.push_back("item" + std::to_string(i));
    e.insert(e.end(), {"note", "inst2"});
    for (int i = 103; i <= 142; ++i) e.push_back("item" + std::to_string(i));
    e.insert(e.end(), {"note", "inst3"});
    for (int i = 143; i <= 153; ++i) e.push_back("item" + std::to_string(i));
    e.push_back("note");
    return e;
  }

  // Answers the item on screen with keys: Down to the first choice, Down to the wanted one, Enter.
  // The wanted choice is the fifth where there are five, otherwise 1 + ID modulo the count.
  void AnswerItem(QDialog* form, int id, std::string* responses) {
    const int count = VisibleChoices(form);
    EXPECT_EQ(count, test::AnswerCountOf(id)) << "item " << id;
    // Worked examples: item 1 has two answers, so want = 1 + 1 % 2 = 2; item 2 with two answers
    // gives 1 + 0 = 1; any five-answer item gives 5.
    const int want = count == 5 ? 5 : 1 + id % count;
    Press(form, Qt::Key_Down);
    for (int i = 1; i < want; ++i) Press(form, Qt::Key_Down);
    // Checks the highlight really landed on the wanted choice before Enter picks it. Otherwise a
    // change in how arrow keys move would go unnoticed and the wrong answer would be saved.
    EXPECT_EQ(Focused(form), Choice(form, want - 1)) << "item " << id;
    // Appends the digit '1' to '5' that Enter is about to store, so the string can be compared
    // with the saved Responses field.
    if (responses) *responses += static_cast<char>('0' + want);
    Press(form, Qt::Key_Return);
  }

  // Enter on instructions, an answer on items, until `stopAt` is on screen or the window closes.
  // Returns the screens seen, "note" where a message box came between.
  std::vector<std::string> Walk(QDialog* form, PresentationLanguage language,
                                std::string* responses, const std::string& stopAt = {}) {
    std::vector<std::string> seen;
    // The window may show before any widget has focus; waiting keeps the first Where() from
    // reading a half-built screen.
    EXPECT_TRUE(test::WaitFor([&] { return Focused(form) != nullptr; }));
    seen.push_back(Where(form, language));
    // The loop ends when the window closes, when the last screen recorded is `stopAt`, or after
    // 1000 steps. The step limit only stops a window that never closes from hanging the test.
    for (int step = 0; step < 1000 && form->isVisible() && seen.back() != stopAt; ++step) {
      const std::size_t boxesBefore = boxes.size();
      const std::string where = Where(form, language);
      // rfind with a start position of 0 is a "starts with" test: "inst2" matches "inst" and
      // "item12" matches "item".
      if (where.rfind("inst", 0) == 0) {
        Press(form, Qt::Key_Return);
      } else if (where.rfind("item", 0) == 0) {
        AnswerItem(form, std::stoi(where.substr(4)), responses);
      } else {
        ADD_FAILURE() << "stuck on " << where;
        break;
      }
      // A message box that appeared during this step is recorded as "note" between the two
      // screens.
      if (boxes.size() > boxesBefore) seen.push_back("note");
      // The next screen is recorded only while the window is still open, so after the final note
      // the list simply ends.
      if (form->isVisible()) seen.push_back(Where(form, language));
    }
    return seen;
  }

  // Opens the presentation as the entry-method window does, without a language chosen.
  void Present() { outcome = test::PresentQA(services, session, draft, std::nullopt); }

  // Shift+Alt+F10 is the supervisor's way out: the window closes with nothing saved and no box
  // shown.
  void Abandon(QDialog* form) { Press(form, Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier); }

  // The stored file after a completed test: the old record untouched, the new one appended.
  void ExpectSaved(const std::string& responses) {
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_EQ(session.clients.ClientCount(), 2);
    EXPECT_EQ(session.clients.CurrentClient(), 2);
    const std::string bytes = ReadFileBytes(session.install.DataFileName);
    // A completed test leaves exactly two fixed-size records. The first must equal the snapshot
    // taken in SetUp.
    ASSERT_EQ(bytes.size(), 2 * kRecordSize);
    EXPECT_EQ(bytes.substr(0, kRecordSize), fileBefore);
    // The expected record is built from the same fields as the draft, with the walked responses
    // filled in, and compared with the raw bytes of that struct.
    ClientRecord expected = NewClientRecord("NEW CLIENT", "34", '1', '2', '3', "03/14/2026");
    SetField(expected.Responses, responses);
    EXPECT_EQ(bytes.substr(kRecordSize),
              std::string(reinterpret_cast<const char*>(&expected), kRecordSize));
    // All 153 items must be answered, and none may be left as '0', the digit that marks an
    // unanswered item in the progress file.
    EXPECT_EQ(responses.size(), 153u);
    EXPECT_EQ(responses.find('0'), std::string::npos);
  }

  void ExpectNothingSaved() {
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
    EXPECT_EQ(session.clients.ClientCount(), 1);
    EXPECT_EQ(session.clients.CurrentClient(), 1);
    // Slot 2 must still be blank: a name of 25 spaces and 153 spaces of responses, so a cancelled
    // test left nothing behind in the table either.
    EXPECT_EQ(FieldText(session.clients.Table().Clients[2].Name), std::string(25, ' '));
    EXPECT_EQ(FieldText(session.clients.Table().Clients[2].Responses), std::string(153, ' '));
    // A cancelled test must also end without opening any frmMyInputBox window.
    EXPECT_FALSE(modalsOpened.contains("frmMyInputBox"));
  }

  test::TempDir dir;
  std::shared_ptr<SoundLog> sound;
  std::string fileBefore;
  NewClientDraft draft;
  // Starts as Cancelled, so a test that never reaches Present still fails ExpectSaved.
  Outcome outcome = Outcome::Cancelled;
};

TEST_F(PresentQATest, TheWholeTestInEnglishWithKeysIsSaved) {
  std::vector<std::string> seen;
  std::string responses;
  // The callback drives the window while Present runs it modally, so it has to be registered
  // before Present is called.
  WhenModal("frmPresentQA", [&](QDialog* form) {
    EXPECT_EQ(form->windowTitle(), "Question Presentation");
    seen = Walk(form, PresentationLanguage::English, &responses);
  });
  Present();

  EXPECT_EQ(seen, ExpectedScreens());
  // Three boxes: two part-end notes with an Ok button, then the final note.
  ASSERT_EQ(boxes.size(), 3u);
  const auto part = SectionEndNote(PresentationLanguage::English);
  const auto last = FinalNote(PresentationLanguage::English);
  for (int i : {0, 1}) {
    EXPECT_EQ(boxes[i].title, QString::fromStdString(part.title));
    EXPECT_EQ(boxes[i].text, "You have completed this part of the test. Press Enter to continue.");
    EXPECT_EQ(boxes[i].buttons, ui::Buttons::Ok);
  }
  EXPECT_EQ(boxes[2].title, "Presentation Note");
  EXPECT_EQ(boxes[2].text, Shown(last.text));
  EXPECT_TRUE(boxes[2].text.contains("participation.\n\nPress Enter to continue."));
  EXPECT_EQ(modalsOpened, QStringList{"frmPresentQA"});
  ExpectSaved(responses);
}

// Checks which keys change screens on the first pages and on item 1, and the colours and help
// lines that follow the focus.
TEST_F(PresentQATest, FirstScreensShowTheirHelpColoursAndHighlight) {
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(WaitForFocus(form, "txtInstructions"));
    EXPECT_EQ(Where(form, PresentationLanguage::English), "inst0");
    EXPECT_EQ(Help(form), "When ready press Enter to continue.");
    EXPECT_FALSE(Child<QGroupBox>(form, "fraQuestions")->isVisible());
    // Letters, Down, Space and Escape are all ignored on an instruction page; the check below
    // shows the page does not change.
    for (int key : {Qt::Key_A, Qt::Key_Down, Qt::Key_Space, Qt::Key_Escape}) Press(form, key);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "inst0");
    Press(form, Qt::Key_Tab);  // Tab leaves an instruction screen as Enter does
    EXPECT_EQ(Where(form, PresentationLanguage::English), "inst1");
    Press(form, Qt::Key_Return);

    auto* question = Child<QTextEdit>(form, "txtQuestion");
    EXPECT_EQ(Focused(form), question);
    EXPECT_EQ(question->toPlainText(), "1. Demonstration statement number 1.");
    // While the question has focus it is shown black on cyan; once a choice takes focus it turns
    // white on blue.
    EXPECT_EQ(question->palette().color(QPalette::Base), ui::kCyan);
    EXPECT_EQ(question->palette().color(QPalette::Text), ui::kBlack);
    EXPECT_EQ(Help(form), kEnglishArrowHelp);
    EXPECT_EQ(Child<QLabel>(form, "txtButtonText(0)")->text(), "True");
    EXPECT_EQ(Child<QLabel>(form, "txtButtonText(1)")->text(), "False");

    Press(form, Qt::Key_Down);
    EXPECT_EQ(Focused(form), Choice(form, 0));
    EXPECT_EQ(question->palette().color(QPalette::Base), ui::kBlue);
    EXPECT_EQ(question->palette().color(QPalette::Text), ui::kWhite);
    EXPECT_EQ(Help(form),
              "Press Enter to select this answer. Press Tab or Arrows to hear question again.");
    // The focused choice's panel turns cyan and its label bold, and both go back when the focus
    // moves on, as the next Down shows.
    EXPECT_EQ(Child<QWidget>(form, "sspMenuChoice(0)")->palette().color(QPalette::Window),
              ui::kCyan);
    EXPECT_TRUE(Child<QLabel>(form, "txtButtonText(0)")->font().bold());

    Press(form, Qt::Key_Down);
    EXPECT_EQ(Child<QWidget>(form, "sspMenuChoice(0)")->palette().color(QPalette::Window),
              ui::kBlue);
    EXPECT_EQ(Child<QWidget>(form, "sspMenuChoice(1)")->palette().color(QPalette::Window),
              ui::kCyan);
    EXPECT_FALSE(Child<QLabel>(form, "txtButtonText(0)")->font().bold());
    EXPECT_TRUE(Child<QLabel>(form, "txtButtonText(1)")->font().bold());
    // Letters and Escape on a choice are swallowed.
    for (int key : {Qt::Key_A, Qt::Key_1, Qt::Key_Escape, Qt::Key_Left}) Press(form, key);
    EXPECT_EQ(Focused(form), Choice(form, 1));
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item1");

    // Up twice: back through the first choice to the question, which ignores other keys.
    Press(form, Qt::Key_Up);
    Press(form, Qt::Key_Up);
    EXPECT_EQ(Focused(form), question);
    for (int key : {Qt::Key_A, Qt::Key_Up, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space})
      Press(form, key);
    EXPECT_EQ(Focused(form), question);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item1");
    EXPECT_TRUE(boxes.empty());
    Abandon(form);
  });
  Present();
  ExpectNothingSaved();
}

// With two tables the language window opens first. Tab moves from its first button to "Spanish".
TEST_F(PresentQATest, InSpanishTheTextsCaptionNotesAndHelpLinesAreSpanish) {
  test::WriteQuestionDb(session.install.DatabaseFileName, {"English", "Spanish"});
  const auto es = PresentationLanguage::Spanish;
  WhenModal("frmSelectLanguage", [&](QDialog* d) {
    ASSERT_TRUE(WaitForFocus(d, "cmdMenuChoice(0)"));
    Press(d, Qt::Key_Tab);
    ASSERT_EQ(static_cast<QPushButton*>(Focused(d))->text(), "Spanish");
    Press(d, Qt::Key_Return);
  });
  std::vector<std::string> seen;
  std::string responses;
  WhenModal("frmPresentQA", [&](QDialog* form) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Presentación de preguntas"));
    ASSERT_TRUE(WaitForFocus(form, "txtInstructions"));
    EXPECT_EQ(Where(form, es), "inst0");
    EXPECT_EQ(Help(form), QStringLiteral("Oprima la tecla «Enter» para seguir."));
    Press(form, Qt::Key_Return);
    EXPECT_EQ(Where(form, es), "inst1");
    Press(form, Qt::Key_Return);
    EXPECT_EQ(Child<QTextEdit>(form, "txtQuestion")->toPlainText(),
              QStringLiteral("1. Oración de demostración número 1."));
    EXPECT_EQ(Help(form), kSpanishArrowHelp);
    Press(form, Qt::Key_Down);
    EXPECT_EQ(Child<QLabel>(form, "txtButtonText(0)")->text(), "Cierto");
    EXPECT_EQ(
        Help(form),
        QStringLiteral("Ilumine la respuesta que usted escoja y luego oprima la tecla «Enter»."));
    // Up returns the focus to the question, because AnswerItem inside Walk needs its first Down to
    // land on choice 0.
    Press(form, Qt::Key_Up);
    seen = Walk(form, es, &responses);
  });
  Present();

  // The language window opened before the presentation, and no other window opened.
  EXPECT_EQ(modalsOpened, (QStringList{"frmSelectLanguage", "frmPresentQA"}));
  std::vector<std::string> expected = ExpectedScreens();
  expected.erase(expected.begin(), expected.begin() + 2);  // the instructions were left above
  EXPECT_EQ(seen, expected);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, QStringLiteral("Nota de Presentación"));
  EXPECT_EQ(
      boxes[0].text,
      QStringLiteral(
          "Usted ha terminado esta parte de la prueba. Oprima la tecla «Enter» para seguir."));
  EXPECT_EQ(boxes[1].text, boxes[0].text);
  EXPECT_EQ(boxes[2].title, QStringLiteral("Nota de Presentación"));
  EXPECT_EQ(boxes[2].text,
            QStringLiteral("Usted ha terminado la prueba. Se le agradece su participación.\n\n"
                           "Oprima la tecla «Enter» para terminar."));
  ExpectSaved(responses);
}

// In English the choice help loses its "hear question again" sentence when there is no sound. The
// Spanish line is the same either way.
TEST_F(PresentQATest, SpanishChoiceHelpIsTheSameWithoutSound) {
  sound->usable = false;
  test::WriteQuestionDb(session.install.DatabaseFileName, {"English", "Spanish"});
  WhenModal("frmSelectLanguage", [&](QDialog* d) {
    ASSERT_TRUE(WaitForFocus(d, "cmdMenuChoice(0)"));
    Press(d, Qt::Key_Tab);
    Press(d, Qt::Key_Return);
  });
  WhenModal("frmPresentQA", [&](QDialog* form) {
    Walk(form, PresentationLanguage::Spanish, nullptr, "item1");
    Press(form, Qt::Key_Down);
    EXPECT_EQ(
        Help(form),
        QStringLiteral("Ilumine la respuesta que usted escoja y luego oprima la tecla «Enter»."));
    Abandon(form);
  });
  Present();
  // With the device unusable, the log stays empty: it is never told to play or stop.
  EXPECT_TRUE(sound->calls.empty());
  ExpectNothingSaved();
}

// Going back from the first item of a part crosses the part boundary, and answering again shows
// the part-end note a second time.
TEST_F(PresentQATest, F10OnItem103ShowsItem102AndTheSectionEndsAgain) {
  WhenModal("frmPresentQA", [&](QDialog* form) {
    Walk(form, PresentationLanguage::English, nullptr, "item103");
    // One box so far: the note that ended the first part.
    ASSERT_EQ(Where(form, PresentationLanguage::English), "item103");
    ASSERT_EQ(boxes.size(), 1u);
    Press(form, Qt::Key_F10);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item102");
    EXPECT_FALSE(Child<QGroupBox>(form, "fraInstructions")->isVisible());
    EXPECT_EQ(Focused(form), Child<QTextEdit>(form, "txtQuestion"));
    EXPECT_EQ(VisibleChoices(form), 2);
    EXPECT_EQ(beeps, 0);
    // No choice is shown as picked: the highlight waits for the arrow keys.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Child<QWidget>(form, QStringLiteral("sspMenuChoice(%1)").arg(i))
                    ->palette()
                    .color(QPalette::Window),
                ui::kBlue);

    // Item 102 has two answers, so AnswerItem picks 1 + 102 % 2 = 1.
    AnswerItem(form, 102, nullptr);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes.back().text,
              "You have completed this part of the test. Press Enter to continue.");
    EXPECT_EQ(Where(form, PresentationLanguage::English), "inst2");
    Press(form, Qt::Key_Return);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item103");
    Abandon(form);
  });
  Present();
  ExpectNothingSaved();
}

// F10 goes back one item, but does nothing on an instruction page and beeps on item 1, where there
// is nowhere to go back to.
TEST_F(PresentQATest, F10BeepsOnItemOneAndDoesNothingOnInstructions) {
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(WaitForFocus(form, "txtInstructions"));
    Press(form, Qt::Key_F10);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "inst0");
    EXPECT_EQ(beeps, 0);
    Walk(form, PresentationLanguage::English, nullptr, "item1");
    Press(form, Qt::Key_Down);
    Press(form, Qt::Key_F10);  // from a choice too
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item1");
    Press(form, Qt::Key_Up);
    AnswerItem(form, 1, nullptr);
    AnswerItem(form, 2, nullptr);
    // After items 1 and 2 are answered, item 3 is showing. So this F10 goes to 2, the next to 1,
    // and a third beeps.
    Press(form, Qt::Key_F10);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item2");
    Press(form, Qt::Key_F10);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item1");
    EXPECT_EQ(beeps, 1);
    Press(form, Qt::Key_F10);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item1");
    Abandon(form);
  });
  Present();
  EXPECT_TRUE(boxes.empty());
  ExpectNothingSaved();
}

TEST_F(PresentQATest, ShiftAltF10AbandonsSilentlyFromAnyScreen) {
  // Where the client is when the supervisor abandons.
  const char* stops[] = {"inst0", "inst1", "item1", "item60", "inst2", "item153"};
  for (const char* stop : stops) {
    SCOPED_TRACE(stop);
    // Each stop needs a fresh installation and empty records, so the fixture is torn down and set
    // up again inside the loop.
    TearDown();
    SetUp();
    WhenModal("frmPresentQA", [&](QDialog* form) {
      Walk(form, PresentationLanguage::English, nullptr, stop);
      ASSERT_EQ(Where(form, PresentationLanguage::English), stop);
      const std::size_t before = boxes.size();
      if (std::string(stop) == "item60") Press(form, Qt::Key_Down);  // from a choice too
      Abandon(form);
      EXPECT_FALSE(form->isVisible());
      // Abandoning adds no box, even where a part-end note came just before.
      EXPECT_EQ(boxes.size(), before);
    });
    Present();
    ExpectNothingSaved();
    EXPECT_EQ(modalsOpened, QStringList{"frmPresentQA"});
  }
}

// Each focus change first stops the device and then plays the recording of whatever took the
// focus.
TEST_F(PresentQATest, RecordingsFollowTheFocusEachAfterAStop) {
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(WaitForFocus(form, "txtInstructions"));
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"stop", "play Inst0.wav"}));
    Press(form, Qt::Key_Return);
    Press(form, Qt::Key_Return);
    Press(form, Qt::Key_Down);
    Press(form, Qt::Key_Down);
    EXPECT_EQ(sound->calls, (std::vector<std::string>{
                                "stop", "play Inst0.wav", "stop", "play Inst1.wav", "stop",
                                "play Q1.wav", "stop", "play A1_1.wav", "stop", "play A1_2.wav"}));
    // Item 1 has two answers: Tab from the second returns to the question and repeats it.
    sound->calls.clear();
    Press(form, Qt::Key_Tab);
    EXPECT_EQ(Focused(form), Child<QTextEdit>(form, "txtQuestion"));
    EXPECT_EQ(Help(form), kEnglishArrowHelp);
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"stop", "play Q1.wav"}));
    // Down past the last choice comes back to the question as well.
    Press(form, Qt::Key_Down);
    Press(form, Qt::Key_Down);
    sound->calls.clear();
    Press(form, Qt::Key_Down);
    EXPECT_EQ(Focused(form), Child<QTextEdit>(form, "txtQuestion"));
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"stop", "play Q1.wav"}));

    // Item 2 has no recordings on disk, item 7 no sound names at all: a stop, nothing played.
    sound->calls.clear();
    // From the question: two Downs play both answers, and Enter stops them. Item 2 has no
    // recording on disk, so nothing more is played.
    AnswerItem(form, 1, nullptr);
    EXPECT_EQ(sound->calls,
              (std::vector<std::string>{"stop", "play A1_1.wav", "stop", "play A1_2.wav", "stop"}));
    Walk(form, PresentationLanguage::English, nullptr, "item7");
    sound->calls.clear();
    Press(form, Qt::Key_Down);
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"stop"}));
    // Up puts the focus back on item 7's question, so the next Walk can answer it with its usual
    // first Down.
    Press(form, Qt::Key_Up);

    // A section end stops the item before its note and again before the instructions are heard.
    Walk(form, PresentationLanguage::English, nullptr, "item102");
    Press(form, Qt::Key_Down);
    sound->calls.clear();
    Press(form, Qt::Key_Return);
    // Enter on item 102's choice ends the part: the device is stopped three times before the
    // instructions for part 2 are played.
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"stop", "stop", "stop", "play Inst2.wav"}));
    sound->calls.clear();
    Press(form, Qt::Key_Return);
    EXPECT_EQ(sound->calls, (std::vector<std::string>{"stop", "play Q103.wav"}));
    Abandon(form);
  });
  Present();
  ExpectNothingSaved();
  // Closing the window stops the device.
  EXPECT_EQ(sound->calls.back(), "stop");
}

// With no usable output the test still runs to the end and is saved. The choice help then drops
// its sentence about hearing the question again.
TEST_F(PresentQATest, WithoutAnAudioOutputThePresentationIsSilent) {
  sound->usable = false;
  std::string responses;
  WhenModal("frmPresentQA", [&](QDialog* form) {
    Walk(form, PresentationLanguage::English, nullptr, "item1");
    Press(form, Qt::Key_Down);
    EXPECT_EQ(Help(form), "Press Enter to select this answer.");
    // Back to the question, because Walk's AnswerItem needs its first Down to reach choice 0.
    Press(form, Qt::Key_Up);
    Walk(form, PresentationLanguage::English, &responses);
  });
  Present();
  // Asked once whether there is an output; never told to play or stop afterwards.
  EXPECT_TRUE(sound->calls.empty());
  ExpectSaved(responses);
}

// Escape on the language window ends everything: no presentation, no box, nothing saved.
TEST_F(PresentQATest, CancellingTheLanguageWindowEndsBeforeThePresentation) {
  test::WriteQuestionDb(session.install.DatabaseFileName, {"English", "Spanish"});
  WhenModal("frmSelectLanguage", [&](QDialog* d) {
    ASSERT_TRUE(WaitForFocus(d, "cmdMenuChoice(0)"));
    Press(d, Qt::Key_Escape);
  });
  Present();
  EXPECT_EQ(modalsOpened, QStringList{"frmSelectLanguage"});
  EXPECT_TRUE(boxes.empty());
  ExpectNothingSaved();
}

TEST_F(PresentQATest, OpenedWithALanguageItAsksNone) {
  test::WriteQuestionDb(session.install.DatabaseFileName, {"English", "Spanish"});
  QString caption;
  WhenModal("frmPresentQA", [&](QDialog* form) {
    caption = form->windowTitle();
    ASSERT_TRUE(WaitForFocus(form, "txtInstructions"));
    Abandon(form);
  });
  // A language given by name skips the language window; the Spanish caption shows that the name
  // was used.
  outcome = test::PresentQA(services, session, draft, QStringLiteral("Spanish"));
  EXPECT_EQ(modalsOpened, QStringList{"frmPresentQA"});
  EXPECT_EQ(caption, QStringLiteral("Presentación de preguntas"));
  ExpectNothingSaved();
}

TEST_F(PresentQATest, AQuestionTableThatCannotBeReadStopsWithOneMessage) {
  const struct {
    const char* name;
    // Each case gets a fresh fixture. The database is deleted and then rewritten with only the
    // listed tables, or left missing.
    std::vector<std::string> tables;  // empty: no database file at all
  } cases[] = {{"no database", {}}, {"only a Spanish table", {"Spanish"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::filesystem::remove(session.install.DatabaseFileName);
    if (!c.tables.empty()) test::WriteQuestionDb(session.install.DatabaseFileName, c.tables);
    Present();
    // Either way no window opens, and a single critical box reports the problem.
    EXPECT_TRUE(modalsOpened.isEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
    ExpectNothingSaved();
  }
}

TEST_F(PresentQATest, AShortQuestionTableIsRefused) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(session.install.DatabaseFileName.c_str(), &db), SQLITE_OK);
    // Deleting one row leaves 152 items, which the presentation refuses; its message mentions the
    // required 153.
    sqlite3_exec(db, "DELETE FROM English WHERE ID = 77", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  Present();
  EXPECT_TRUE(modalsOpened.isEmpty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("153 items")) << boxes[0].text.toStdString();
  ExpectNothingSaved();
}

TEST_F(PresentQATest, ASaveThatFailsCanBeRetried) {
  std::string responses;
  const auto folder = session.install.DataFileName.parent_path();
  const auto away = dir.path() / "away";
  WhenModal("frmPresentQA", [&](QDialog* form) {
    // Walks up to the last item before the folder is moved, so the progress so far is unaffected
    // and only the final save fails.
    Walk(form, PresentationLanguage::English, &responses, "item153");
    // The data folder is gone when the test ends; the supervisor brings it back and retries.
    std::filesystem::rename(folder, away);
    // The replacement answers Ok to every box except the failed save's box. For that one it first
    // puts the folder back and then answers Retry, so the second save attempt succeeds.
    services.messageBox = [&](QWidget*, const ui::MessageBoxRequest& r) {
      boxes.push_back(r);
      if (r.buttons != ui::Buttons::RetryCancel) return ui::Answer::Ok;
      std::filesystem::rename(away, folder);
      return ui::Answer::Retry;
    };
    Walk(form, PresentationLanguage::English, &responses);
  });
  Present();
  // Two part-end notes, the final note, then one Retry/Cancel box for the failed save.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes.back().buttons, ui::Buttons::RetryCancel);
  EXPECT_EQ(boxes.back().icon, ui::Icon::Critical);
  ExpectSaved(responses);
}

TEST_F(PresentQATest, ASaveGivenUpDropsTheClient) {
  const auto folder = session.install.DataFileName.parent_path();
  WhenModal("frmPresentQA", [&](QDialog* form) {
    Walk(form, PresentationLanguage::English, nullptr, "item153");
    std::filesystem::remove_all(folder);
    // The final note is answered Ok and the failed save's box Cancel, so the new client is
    // dropped.
    AnswerBoxes({ui::Answer::Ok, ui::Answer::Cancel});
    Walk(form, PresentationLanguage::English, nullptr);
  });
  Present();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes.back().buttons, ui::Buttons::RetryCancel);
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(session.clients.ClientCount(), 1);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  // The data folder was removed and never recreated, so the client file is still absent.
  EXPECT_FALSE(std::filesystem::exists(session.install.DataFileName));
}

// Every text the sample installation can put on the screen fits its field without scrolling
// or cutting, in both languages, at the window's fixed size.
TEST_F(PresentQATest, EveryTextOfTheSampleItemBankFitsItsField) {
  // Uses the item bank of the sample installation that the build produces, not the small database
  // this fixture writes.
  const std::filesystem::path bank = std::filesystem::path(VLT_APP_DIR) / "VLT32.MDB";
  ASSERT_TRUE(std::filesystem::exists(bank)) << "build the sample installation first: " << bank;
  // The window alone, with no test in it: the texts are put into its fields below.
  PresentQAForm form(services, std::string(kItemCount, '0'), {}, QStringLiteral("English"), {},
                     nullptr);
  form.show();
  // These frames are hidden until the presentation needs them. Showing them gives their fields a
  // real size to measure against.
  for (const char* name : {"frQandA", "fraQuestions", "fraAnswer", "fraInstructions"})
    form.findChild<QWidget*>(name)->show();
  auto* question = form.findChild<QTextEdit*>("txtQuestion");
  auto* instructions = form.findChild<QTextEdit*>("txtInstructions");
  std::array<QLabel*, 5> answers{};
  for (int i = 0; i < 5; ++i) {
    answers[i] = form.findChild<QLabel*>(QStringLiteral("txtButtonText(%1)").arg(i));
    answers[i]->show();
  }
  QApplication::processEvents();

  // A text fits when the document's height is within the viewport and the vertical scroll bar has
  // no range left.
  auto fits = [](QTextEdit* field, const QString& text) {
    field->setPlainText(text);
    QApplication::processEvents();
    return field->document()->size().height() <= field->viewport()->height() &&
           field->verticalScrollBar()->maximum() == 0;
  };
  // A label fits when the height it needs at its current width is no more than its height.
  auto labelFits = [](QLabel* label, const QString& text) {
    label->setText(text);
    return label->heightForWidth(label->width()) <= label->height();
  };

  for (auto language : {PresentationLanguage::English, PresentationLanguage::Spanish})
    for (int section = 0; section <= 3; ++section)
      EXPECT_TRUE(fits(instructions, Shown(InstructionText(language, section))))
          << "instructions " << section
          << (language == PresentationLanguage::Spanish ? " (Spanish)" : "");

  QuestionStore store(bank);
  int rowsChecked = 0;
  QString longestQuestion, longestAnswer;
  for (const std::string table : {"English", "Spanish"}) {
    for (const auto& row : store.ReadTable(table)) {
      ++rowsChecked;
      const QString text =
          QString::number(row.ID) + ". " + QString::fromStdString(row.TestQuestion);
      EXPECT_TRUE(fits(question, text)) << table << " item " << row.ID;
      if (text.size() > longestQuestion.size()) longestQuestion = text;
      for (int n = 0; n < 5; ++n) {
        if (!HasAnswer(row, n + 1)) continue;
        const QString answer = QString::fromStdString(*row.Answers[n]);
        EXPECT_TRUE(labelFits(answers[n], answer))
            << table << " item " << row.ID << " answer " << n + 1;
        if (answer.size() > longestAnswer.size()) longestAnswer = answer;
      }
    }
  }
  // The sample bank has 153 rows in each of its two tables: 2 × 153 = 306. A smaller count means
  // some rows went unchecked.
  EXPECT_EQ(rowsChecked, 306);

  auto* help = form.findChild<QLabel*>("MsgPanel");
  for (const QString& line : {kEnglishArrowHelp, kSpanishArrowHelp})
    EXPECT_TRUE(labelFits(help, line)) << line.toStdString();

  // Room to spare: twice the longest item and the longest answer still fit.
  EXPECT_TRUE(fits(question, longestQuestion + " " + longestQuestion))
      << longestQuestion.toStdString();
  EXPECT_TRUE(labelFits(answers[4], longestAnswer + " " + longestAnswer))
      << longestAnswer.toStdString();
  // The checks are not blind: far too much text does not fit.
  EXPECT_FALSE(fits(question, longestQuestion.repeated(8)));
  EXPECT_FALSE(labelFits(answers[4], longestAnswer.repeated(4)));
  form.close();
}

// ---- The test in progress on the data disk ----

// The answer the walks above give to item `id`.
char WalkedAnswer(int id) {
  const int count = test::AnswerCountOf(id);
  return static_cast<char>('0' + (count == 5 ? 5 : 1 + id % count));
}

class TestInProgressTest : public PresentQATest {
 protected:
  void SetUp() override {
    PresentQATest::SetUp();
    // GiveSecretCode is applied to the session and the temporary folder before every progress
    // test. The resume path asks for a code in frmMyInputBox.
    GiveSecretCode(session, dir.path());
  }

  std::filesystem::path ProgressFile() const {
    return ProgressFileOf(session.install.DataFileName);
  }

  // The new client of the fixture, `answered` items answered as the walks answer them.
  TestProgress Answered(int answered, const std::string& language = "English") const {
    TestProgress p = ProgressOfNewClient(session.clients.Table(), draft, EntryMethod::OnScreen,
                                         "03/14/2026 10:00");
    p.language = language;
    for (int id = 1; id <= answered; ++id) p.record.Responses[id - 1] = WalkedAnswer(id);
    return p;
  }

  // The digits the walks give to items 1 through `upTo`; Walked(kItemCount) is the complete
  // responses string.
  std::string Walked(int upTo) const {
    std::string s;
    for (int id = 1; id <= upTo; ++id) s += WalkedAnswer(id);
    return s;
  }
};

TEST_F(TestInProgressTest, EachAnswerIsOnTheDataDiskBeforeTheNextItemShows) {
  ProgressKeeper keeper(session.install.DataFileName, Answered(0));
  // The progress file is written once before the window opens, so even item 1 finds a file to
  // compare with.
  ASSERT_TRUE(keeper.Keep(nullptr));
  int checked = 0;
  std::vector<std::string> wrong;
  std::string responses;
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(test::WaitFor([&] { return Focused(form) != nullptr; }));
    for (int step = 0; step < 1000 && form->isVisible(); ++step) {
      const std::string where = Where(form, PresentationLanguage::English);
      if (where.rfind("inst", 0) == 0) {
        Press(form, Qt::Key_Return);
        continue;
      }
      ASSERT_EQ(where.rfind("item", 0), 0u) << where;
      const int id = std::stoi(where.substr(4));
      // Whatever shows, every answer given before it is on the disk already.
      const ProgressOnDisk disk = ReadProgressFile(session.install.DataFileName);
      const std::string kept = disk.state == ProgressOnDisk::State::Found
                                   ? FieldText(disk.progress.record.Responses)
                                   : "";
      // At item `id`, the file must hold every earlier answer, then '0' for item `id` through 153.
      // At item 4 that is three digits followed by 153 − 4 + 1 = 150 zeros.
      if (kept != responses + std::string(static_cast<std::size_t>(kItemCount - id + 1), '0'))
        wrong.push_back(where);
      ++checked;
      AnswerItem(form, id, &responses);
    }
  });
  // The keeper is passed in, so each answer goes into the progress file as it is given.
  outcome = test::PresentQA(services, session, draft, QStringLiteral("English"), &keeper);
  EXPECT_EQ(checked, kItemCount);
  EXPECT_TRUE(wrong.empty()) << wrong.front();
  ExpectSaved(responses);
  // Committed: nothing is left to resume.
  EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
}

// Two ways to end the same partial test: Shift+Alt+F10 removes the kept answers, while closing the
// window keeps them for a later resume.
TEST_F(TestInProgressTest, AbandoningRemovesTheAnswersAClosedWindowKeepsThem) {
  const struct {
    const char* name;
    bool abandon;
  } ends[] = {{"Shift+Alt+F10", true}, {"the window closed", false}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    ProgressKeeper keeper(session.install.DataFileName, Answered(0));
    ASSERT_TRUE(keeper.Keep(nullptr));
    std::string responses;
    WhenModal("frmPresentQA", [&](QDialog* form) {
      Walk(form, PresentationLanguage::English, &responses, "item4");
      if (end.abandon)
        Abandon(form);
      else
        form->reject();
    });
    outcome = test::PresentQA(services, session, draft, QStringLiteral("English"), &keeper);
    ExpectNothingSaved();
    const ProgressOnDisk disk = ReadProgressFile(session.install.DataFileName);
    if (end.abandon) {
      EXPECT_EQ(disk.state, ProgressOnDisk::State::None);
    } else {
      ASSERT_EQ(disk.state, ProgressOnDisk::State::Found);
      // Walking to item 4 answered items 1 to 3, so the file holds those three digits followed by
      // 150 zeros.
      EXPECT_EQ(FieldText(disk.progress.record.Responses), Walked(3) + std::string(150, '0'));
    }
    // Removes any file left by this case, so the next case starts with none on disk.
    RemoveProgressFile(session.install.DataFileName);
  }
}

TEST_F(TestInProgressTest, AnAnswerThatCannotBeKeptIsSaidOnceInTheTestsLanguage) {
  test::WriteQuestionDb(session.install.DatabaseFileName, {"English", "Spanish"});
  // The client file's folder is gone: nothing can be kept (nor saved).
  ProgressKeeper keeper(dir.path() / "gone" / "DATA201.VLT", Answered(0, "Spanish"));
  WhenModal("frmPresentQA", [&](QDialog* form) {
    Walk(form, PresentationLanguage::Spanish, nullptr, "item4");
    Abandon(form);
  });
  // The first failure is answered Retry, which fails again, and the second Cancel. After that no
  // more boxes appear for the later answers.
  AnswerBoxes({ui::Answer::Retry, ui::Answer::Cancel});
  outcome = test::PresentQA(services, session, draft, QStringLiteral("Spanish"), &keeper);
  // Asked after the first answer, tried again, then given up: the next answers go on unasked.
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_EQ(box.title, QStringLiteral("Presentación de preguntas"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Su respuesta no se pudo guardar")))
        << box.text.toStdString();
    EXPECT_EQ(box.buttons, ui::Buttons::RetryCancel);
    // Both boxes use the test's language, from their title down to the button captions.
    EXPECT_EQ(box.captions, (QStringList{"Reintentar", "Cancelar"}));
  }
  EXPECT_FALSE(keeper.Kept());
}

// A progress file as a killed program leaves it, found when the main menu comes back.
TEST_F(TestInProgressTest, ResumedOnScreenTheTestGoesOnAtItsFirstUnansweredItem) {
  WriteProgressFile(session.install.DataFileName, Answered(110));
  std::vector<std::string> seen;
  // Starts at item 109, because the F10 below goes back to item 110, and Walk answers 110 again
  // and appends its digit.
  std::string responses = Walked(109);
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(WaitForFocus(form, "txtInstructions"));
    // The instructions of the section the test goes on in, one page that Enter passes.
    EXPECT_EQ(SectionOfItem(111), 2);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "inst2");
    Press(form, Qt::Key_Return);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item111");
    // The earlier answers are there to go back to.
    Press(form, Qt::Key_F10);
    EXPECT_EQ(Where(form, PresentationLanguage::English), "item110");
    seen = Walk(form, PresentationLanguage::English, &responses);
  });
  outcome = nav::OfferTestInProgress(services, nullptr, session);

  // The code is asked for once before the presentation and once after it.
  EXPECT_EQ(modalsOpened, (QStringList{"frmMyInputBox", "frmPresentQA", "frmMyInputBox"}));
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Test in Progress");
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
  EXPECT_EQ(boxes[0].captions, (QStringList{"Resume", "Discard"}));
  EXPECT_TRUE(boxes[0].text.contains("Client: NEW CLIENT")) << boxes[0].text.toStdString();
  // The offer shows the client, the count of answered items and how the test was being given.
  EXPECT_TRUE(boxes[0].text.contains("Answered: 110 of 153"));
  EXPECT_TRUE(boxes[0].text.contains("on screen, in English"));
  EXPECT_EQ(boxes[1].text, "The test will begin as soon as you press Enter.");
  ASSERT_FALSE(seen.empty());
  // Walk started on item 110, where the F10 above had gone back to.
  EXPECT_EQ(seen.front(), "item110");
  // The same record, in the same slot, as the test given without a stop.
  ExpectSaved(responses);
  EXPECT_EQ(responses, Walked(kItemCount));
  EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
}

TEST_F(TestInProgressTest, ATestStoppedWhileItsLastAnswerWasSavedIsSavedOnResume) {
  // Every answer is already in the file, so the resume saves straight away without opening the
  // presentation.
  const TestProgress whole = Answered(kItemCount);
  WriteProgressFile(session.install.DataFileName, whole);
  outcome = nav::OfferTestInProgress(services, nullptr, session);
  ExpectSaved(Walked(kItemCount));
  EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
  // Found again after its save, the file would only be removed, never offered.
  WriteProgressFile(session.install.DataFileName, whole);
  boxes.clear();
  modalsOpened.clear();
  // Cancelled, with no box and no window; the file is simply removed.
  EXPECT_EQ(nav::OfferTestInProgress(services, nullptr, session), Outcome::Cancelled);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(modalsOpened.empty());
  EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
}

TEST_F(TestInProgressTest, DiscardAsksOnceMoreThenRemovesTheFile) {
  WriteProgressFile(session.install.DataFileName, Answered(20));
  // Discard, then Keep on the question: offered again; Discard, Discard: gone.
  AnswerBoxes({ui::Answer::No, ui::Answer::No, ui::Answer::No, ui::Answer::Yes});
  outcome = nav::OfferTestInProgress(services, nullptr, session);
  ASSERT_EQ(boxes.size(), 4u);
  // The captions give the meaning of the answers: on the offer Yes is Resume and No is Discard; on
  // the confirmation Yes is Discard and No is Keep.
  EXPECT_EQ(boxes[0].captions, (QStringList{"Resume", "Discard"}));
  EXPECT_EQ(boxes[1].captions, (QStringList{"Discard", "Keep"}));
  EXPECT_EQ(boxes[2].captions, (QStringList{"Resume", "Discard"}));
  EXPECT_EQ(boxes[3].captions, (QStringList{"Discard", "Keep"}));
  // One input box in total, even though the offer was shown twice.
  EXPECT_EQ(modalsOpened, QStringList{"frmMyInputBox"});
  EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
  // Discarding the progress leaves the client file as it was in the snapshot.
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
}

TEST_F(TestInProgressTest, WithoutTheSecretCodeNothingIsShownOfTheTest) {
  WriteProgressFile(session.install.DataFileName, Answered(20));
  // Drops the fixture's other modal actions, so that only the rejecting callback below handles the
  // input box.
  ForgetModalActions();
  WhenModal("frmMyInputBox", [](QDialog* d) { d->reject(); });
  outcome = nav::OfferTestInProgress(services, nullptr, session);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(modalsOpened, QStringList{"frmMyInputBox"});
  EXPECT_TRUE(std::filesystem::exists(ProgressFile()));  // offered again next time
}

TEST_F(TestInProgressTest, AnUnusableFileIsSaidAndSetAsideUnused) {
  // The encoding of a valid progress record, which three of the cases below cut short or alter.
  const std::string whole = EncodeProgress(Answered(20));
  // Made on a disk whose one client was tested on another day.
  ClientTable other;
  other.Clients[1] = SampleClientRecord("05/05/2025");
  other.ClientCount = 1;
  TestProgress foreign = Answered(20);
  // The same answers, but marked with a disk whose single client was tested on another day.
  foreign.diskMark = DiskMark(other, 1);
  std::string changed = whole;
  // Flips the lowest bit of one byte, 60 places after the "record " marker, so the file stays
  // complete but no longer matches.
  changed[changed.find("record ") + 60] ^= 1;
  const struct {
    const char* name;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"cut short", whole.substr(0, whole.size() / 2), "it is incomplete"},
      {"changed", changed, "it is damaged"},
      {"not ours", "hello\n", "not a test in progress"},
      {"another data disk", EncodeProgress(foreign), "another data disk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    modalsOpened.clear();
    test::WriteFileBytes(ProgressFile(), c.bytes);
    outcome = nav::OfferTestInProgress(services, nullptr, session);
    EXPECT_EQ(outcome, Outcome::Cancelled);
    // Each bad file ends the offer before any code is asked for or any window opens.
    EXPECT_TRUE(modalsOpened.empty());  // no code asked, nothing presented
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Test in Progress");
    EXPECT_TRUE(boxes[0].text.contains(c.said)) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains("NEW CLIENT"));
    // The bad file is moved aside as PROGRESS.001 next to the progress file; the box names that
    // path and the old name is gone.
    const auto aside = ProgressFile().parent_path() / "PROGRESS.001";
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(aside.string())));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
    EXPECT_EQ(ReadFileBytes(aside), c.bytes);
    // The moved file is removed, so the next case can move its own bad file to the same name.
    std::filesystem::remove(aside);
    EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
  }
}

TEST_F(TestInProgressTest, ATestThatCannotGoOnIsSaidInItsLanguageAndTheCodeIsAsked) {
  // Its Spanish table is gone since the test began.
  WriteProgressFile(session.install.DataFileName, Answered(30, "Spanish"));
  outcome = nav::OfferTestInProgress(services, nullptr, session);
  EXPECT_EQ(outcome, Outcome::Cancelled);
  // The code is asked for before the attempt and again after the test cannot start.
  EXPECT_EQ(modalsOpened, (QStringList{"frmMyInputBox", "frmMyInputBox"}));
  ASSERT_EQ(boxes.size(), 3u);
  // The Spanish start note comes first, then the Spanish box saying the test cannot be presented,
  // with a single Spanish button.
  EXPECT_EQ(boxes[1].text.toStdString(), StartNote(PresentationLanguage::Spanish).text);
  EXPECT_EQ(boxes[2].title, QStringLiteral("Presentación de preguntas"));
  EXPECT_TRUE(boxes[2].text.startsWith(QStringLiteral("No se puede presentar la prueba")));
  EXPECT_EQ(boxes[2].captions, QStringList{"Aceptar"});
  // Nothing is lost: the answers wait for the table to come back.
  EXPECT_TRUE(std::filesystem::exists(ProgressFile()));
  // The client was neither added nor selected; only the progress file is kept.
  EXPECT_EQ(session.clients.ClientCount(), 1);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
}

}  // namespace
}  // namespace vlt
