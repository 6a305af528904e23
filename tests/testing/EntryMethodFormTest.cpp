// The entry-method and language windows and the ways through them, with real keys, offscreen,
// on a temporary installation with a small question database.
#include <sqlite3.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "clients/ClientFile.h"
#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/windows/Navigation.h"
#include "support/AccessWriter.h"
#include "support/ClientFileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/TestSession.h"
#include "testing/FakeSoundDevice.h"
#include "testing/InstructionTexts.h"
#include "testing/TestProgress.h"

namespace vlt {
namespace {

using test::GuiTest;
using test::WaitFor;

using test::Choice;
using test::Press;
using test::ReadFileBytes;
using test::Type;

// A question database holding the given tables in this order, 153 True/False items each; each
// item's text names its table.
void WriteQuestionDb(const std::filesystem::path& file, const std::vector<std::string>& tables) {
  // Each language table gets 13 columns but only ID, TestQuestion, ANSWER1 and ANSWER2 are filled;
  // the other columns stay NULL.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // All tables and rows go into one transaction, so the file is written in a single exec.
  std::string sql = "BEGIN;";
  for (const auto& t : tables) {
    // Table names are quoted, so any name given by a test is taken as written.
    sql += "CREATE TABLE \"" + t +
           "\" (ID INTEGER PRIMARY KEY, TestQuestion TEXT, QuestionAudio TEXT, ANSWER1 TEXT, "
           "ANSWER2 TEXT, "
           "ANSWER3 TEXT, ANSWER4 TEXT, ANSWER5 TEXT, ChoiceAudio1 TEXT, ChoiceAudio2 TEXT, "
           "ChoiceAudio3 TEXT, "
           "ChoiceAudio4 TEXT, ChoiceAudio5 TEXT);";
    for (int id = 1; id <= 153; ++id)
      sql += "INSERT INTO \"" + t + "\" (ID, TestQuestion, ANSWER1, ANSWER2) VALUES (" +
             std::to_string(id) + ", '" + t + " statement " + std::to_string(id) +
             ".', 'True', 'False');";
  }
  // A table of another name is no language table.
  sql += "CREATE TABLE Notes (ID INTEGER);COMMIT;";
  char* err = nullptr;
  // On failure the message sqlite filled in is printed. sqlite3_free does nothing with a null
  // pointer, so it is called either way.
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// The widget holding keyboard focus; the tests wait on it before pressing keys.
QWidget* Focused() { return QApplication::focusWidget(); }

// The text of the dialog's MsgPanel label. The dialog must have one, or this dereferences null.
QString Help(QDialog* d) { return d->findChild<QLabel*>("MsgPanel")->text(); }

class EntryMethodTest : public GuiTest {
 protected:
  Session session = test::MakeSession();

  void SetUp() override {
    GuiTest::SetUp();
    // The ini names the temporary installation as the file path, so ReadInstallation resolves
    // every file inside it.
    test::WriteFileBytes(install.path() / "VLT.ini",
                         "[Path]\nFilePath=" + install.path().string() + "\n");
    // The stored code is "K". The completed-test case later has "k" accepted at the prompt.
    ASSERT_TRUE(StoreSecretCode(install.path() / "VLT.ini", "K"));
    // The session is rebuilt after the ini exists, then given the installation read from it.
    session = test::MakeSession();
    session.install = ReadInstallation(install.path());
    // Two clients, so slot 3 is the first free slot. `before` is the file's bytes, and slot3 is
    // slot 3 as loaded, to compare against after each way.
    WriteClients(2);
    before = ReadFileBytes(session.install.DataFileName);
    slot3 = session.clients.Table().Clients[3];
    // Registered here for every test, so each Choose that reaches the client form fills it.
    FillClientForm();
    AnswerSecretCodePrompts();  // every end of a presentation asks for it
  }

  bool ProgressLeft() const {
    // The progress file that belongs to the data file; the dropped-client ways expect one only
    // where answers were kept to resume.
    return std::filesystem::exists(ProgressFileOf(session.install.DataFileName));
  }

  // The client information of every new client in these tests.
  void FillClientForm() {
    WhenModal("frmClientInfo", [](QDialog* d) {
      // Typing waits until the name box has focus; keys pressed earlier would go to another
      // widget.
      ASSERT_TRUE(WaitFor([&] { return Focused() && Focused()->objectName() == "txtName"; }));
      Type("Dee");
      Press(Qt::Key_Return);
      // Each Return moves to the next field: name, age, then three one-character codes.
      Type("30");
      Press(Qt::Key_Return);
      for (const char* code : {"2", "3", "4"}) {
        Type(code);
        Press(Qt::Key_Return);
      }
      // One more Return, on the OK button, closes the form.
      Press(Qt::Key_Return);  // Information OK
      EXPECT_FALSE(d->isVisible());
    });
  }
  void TearDown() override {
    GuiTest::TearDown();
    // Reset after the GUI teardown, so the next test starts from a fresh session.
    session = test::MakeSession();
  }

  void WriteClients(int count) {
    // `count` copies of one old record are written, then loaded, so the table matches the file.
    ClientRecord r = NewClientRecord("Old Client", "50", '1', '1', '1', "01/01/2025");
    test::WriteClientFile(session.install.DataFileName, std::vector<ClientRecord>(count, r));
    session.clients.Load(session.install.DataFileName);
  }
  void Database(const std::vector<std::string>& tables) {
    WriteQuestionDb(session.install.DatabaseFileName, tables);
  }

  // Opens the entry-method window as Add New Client does and presses choice `index` with Enter.
  // What it returned lands in `outcome`.
  void Choose(int index) {
    WhenModal("frmSelectEntryMethod", [index](QDialog* d) {
      // The choice is focused only once the window has put focus on choice 0, so the Return goes
      // to the button that was set.
      ASSERT_TRUE(WaitFor([&] { return Focused() == Choice(d, 0); }));
      Choice(d, index)->setFocus(Qt::TabFocusReason);
      Press(Qt::Key_Return);
      EXPECT_FALSE(d->isVisible());
    });
    // The result of the whole Add New Client path, checked by ExpectNoNewClient and by the
    // completed-test case.
    outcome = nav::SelectEntryMethod(services, nullptr, session);
  }

  // No new client: its slot as it was (blank), client 1 current, nothing written.
  void ExpectNoNewClient() {
    EXPECT_EQ(outcome, Outcome::Cancelled);
    // slot3 must be blank, so the fixture really had a free slot 3 to begin with.
    EXPECT_EQ(test::RecordBytes(slot3), test::RecordBytes(BlankRecord()));
    const ClientRecord& expected = slot3;
    EXPECT_EQ(session.clients.ClientCount(), 2);
    // Client 1 is expected to be selected, even in the ways that select client 2 before Add New
    // Client.
    EXPECT_EQ(session.clients.CurrentClient(), 1);
    // A raw byte comparison of slot 3 in the table against the copy taken at setup, so any changed
    // byte fails.
    EXPECT_EQ(std::memcmp(&session.clients.Table().Clients[3], &expected, sizeof expected), 0);
    // Nothing was written to the data file.
    EXPECT_EQ(ReadFileBytes(session.install.DataFileName), before);
  }

  // How many times the named window opened, counted from the recorded list.
  int Opened(const QString& name) const { return static_cast<int>(modalsOpened.count(name)); }

  test::TempInstallation install;
  // Whether the machine has sound is the test's choice here, not the machine's.
  test::FakeSound sound{services};
  // The data file's bytes at setup, or after WriteClients where a test refreshes it.
  std::string before;
  ClientRecord slot3{};
  // Starts as Completed, so ExpectNoNewClient passes only after a Choose that returned Cancelled.
  Outcome outcome = Outcome::Completed;
};

TEST_F(EntryMethodTest, FourChoicesWithTheirHelpLines) {
  const QStringList captions = {"Administer Test to Client", "Enter Test Data from Answer Sheet",
                                "Scan Answer Sheet", "Cancel New Client Entry"};
  const QStringList helps = {
      "Onscreen Presentation. Enter client information then present the test on the computer.",
      "Paper-Pencil Presentation. Manually enter test information from completed answer sheet.",
      "Optical Scanner Presentation. Scan completed answer sheet.",
      "Cancel. Do not enter a new client. Return to Main Menu."};
  WhenModal("frmSelectEntryMethod", [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Entry Method");
    EXPECT_EQ(d->findChild<QGroupBox*>("fraEntryMethod")->title(),
              "Select Client Data Entry Method");
    ASSERT_TRUE(WaitFor([&] { return Focused() == Choice(d, 0); }));
    // Tab moves focus through the four choices in order, and the help line follows the focused
    // one.
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Focused(), Choice(d, i));
      EXPECT_TRUE(Choice(d, i)->isVisible());
      EXPECT_EQ(Choice(d, i)->text(), captions[i]);
      EXPECT_EQ(Help(d), helps[i]);
      EXPECT_TRUE(Choice(d, i)->font().bold());
      Press('X');  // letters on a button do nothing
      Press(Qt::Key_Tab);
    }
    // Rejected, so the result is not checked here; only the window list is.
    d->reject();
  });
  nav::SelectEntryMethod(services, nullptr, session);
  // No other window opened after the entry-method window.
  EXPECT_EQ(modalsOpened, QStringList{"frmSelectEntryMethod"});
}

TEST_F(EntryMethodTest, ScanAndCancelReturnWithNoClient) {
  // Choices 2 and 3 are Scan and Cancel; neither opens a window or a box.
  for (int index : {2, 3}) {
    SCOPED_TRACE(index);
    modalsOpened.clear();
    Choose(index);
    EXPECT_EQ(modalsOpened, QStringList{"frmSelectEntryMethod"});
    EXPECT_TRUE(boxes.empty());
    ExpectNoNewClient();
  }
  // Escape is the Cancel choice.
  modalsOpened.clear();
  // Escape on the first choice closes the window with no client.
  WhenModal("frmSelectEntryMethod", [](QDialog* d) {
    ASSERT_TRUE(WaitFor([&] { return Focused() == Choice(d, 0); }));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  nav::SelectEntryMethod(services, nullptr, session);
  EXPECT_EQ(modalsOpened, QStringList{"frmSelectEntryMethod"});
  ExpectNoNewClient();
}

TEST_F(EntryMethodTest, WithOneLanguageTableNoLanguageIsAsked) {
  Database({"English"});
  QString presented;
  // Inside the presentation the count is still 2: a client is counted only once its test is saved.
  WhenModal("frmPresentQA", [&](QDialog* d) {
    presented = d->windowTitle();
    EXPECT_EQ(session.clients.ClientCount(), 2);  // nothing counted before the test is saved
    d->reject();                                  // abandoned
  });
  Choose(0);
  // With one table, no language window appears. The input box after the presentation is the
  // secret-code prompt.
  EXPECT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo", "frmPresentQA",
                                       "frmMyInputBox"}));
  EXPECT_EQ(presented, "Question Presentation");
  // The only box is the start box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "On Screen Presentation");
  EXPECT_EQ(boxes[0].text, "The test will begin as soon as you press Enter.");
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
  // Abandoned: the secret code all the same, no client.
  ExpectNoNewClient();
}

TEST_F(EntryMethodTest, WithoutSoundOutputTheSupervisorIsAskedAndYesPresentsSilently) {
  Database({"English"});
  // The fake sound device reports no usable output, which brings up the warning box before the
  // start box.
  sound.log->usable = false;
  WhenModal("frmPresentQA", [&](QDialog* d) {
    ASSERT_TRUE(WaitFor([&] { return Focused() != nullptr; }));
    Press(Qt::Key_Return);
    // Shift+Alt+F10 closes the presentation; the abandoned-presentation way below uses the same
    // keys.
    Press(Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_FALSE(d->isVisible());
  });
  // Yes on the warning presents the test all the same.
  AnswerBoxes({ui::Answer::Yes});
  Choose(0);
  EXPECT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo", "frmPresentQA",
                                       "frmMyInputBox"}));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "On Screen Presentation");
  EXPECT_EQ(boxes[0].text,
            "No sound output was found, so the questions will not be read aloud.\n\nPresent the "
            "test anyway?");
  EXPECT_EQ(boxes[0].icon, ui::Icon::Warning);
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
  // Then the client's own start box, and a silent presentation.
  EXPECT_EQ(boxes[1].text, "The test will begin as soon as you press Enter.");
  // No call to the fake device starting with "play" was made, so the presentation was silent.
  EXPECT_TRUE(std::none_of(sound.log->calls.begin(), sound.log->calls.end(),
                           [](const std::string& c) { return c.rfind("play", 0) == 0; }));
}

TEST_F(EntryMethodTest, WithTwoTablesBothAreOfferedInDatabaseOrder) {
  // The tables are written Spanish first, so the window's order must follow the database, not the
  // alphabet.
  Database({"Spanish", "English"});
  WhenModal("frmSelectLanguage", [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Select Presentation Language");
    EXPECT_EQ(d->findChild<QGroupBox*>("fraLanguage")->title(), "Select Language to Present");
    ASSERT_TRUE(WaitFor([&] { return Focused() == Choice(d, 0); }));
    EXPECT_EQ(Choice(d, 0)->text(), "Spanish");
    EXPECT_EQ(Choice(d, 1)->text(), "English");
    EXPECT_TRUE(Choice(d, 0)->isVisible());
    EXPECT_TRUE(Choice(d, 1)->isVisible());
    // With two tables the third choice is hidden. The two Tabs below therefore go from English
    // straight to Cancel.
    EXPECT_FALSE(Choice(d, 2)->isVisible());
    EXPECT_EQ(Choice(d, 3)->text(), "Cancel Presentation");
    EXPECT_EQ(Help(d), "Present in Spanish");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Help(d), "Present in English");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), Choice(d, 3));
    EXPECT_EQ(Help(d), "Cancel presentation");
    d->reject();
  });
  Choose(0);
  EXPECT_EQ(modalsOpened,
            (QStringList{"frmSelectEntryMethod", "frmClientInfo", "frmSelectLanguage"}));
}

TEST_F(EntryMethodTest, TheLanguageIsAskedOnceAndTheOneChosenIsPresented) {
  Database({"Spanish", "English"});
  const struct {
    int button;
    QString caption;
  } choices[] = {{0, QString::fromUtf8("Presentación de preguntas")},
                 {1, QStringLiteral("Question Presentation")}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.button);
    modalsOpened.clear();
    boxes.clear();
    WhenModal("frmSelectLanguage", [&](QDialog* d) {
      ASSERT_TRUE(WaitFor([&] { return Focused() == Choice(d, 0); }));
      // The number of Tabs picks the button: none for Spanish, one for English.
      for (int i = 0; i < c.button; ++i) Press(Qt::Key_Tab);
      Press(Qt::Key_Return);
      EXPECT_FALSE(d->isVisible());
    });
    QString presented;
    QString firstQuestion;
    WhenModal("frmPresentQA", [&](QDialog* d) {
      presented = d->windowTitle();
      ASSERT_TRUE(WaitFor([&] { return Focused() != nullptr; }));
      Press(Qt::Key_Return);
      // Two Returns move into the test, so the question box shows item 1, numbered, with the text
      // WriteQuestionDb gave it.
      Press(Qt::Key_Return);
      firstQuestion = d->findChild<QTextEdit*>("txtQuestion")->toPlainText();
      d->reject();
    });
    Choose(0);
    EXPECT_EQ(Opened("frmSelectLanguage"), 1);
    EXPECT_EQ(Opened("frmPresentQA"), 1);
    // The language window opens third, after the entry-method window and the client form.
    EXPECT_EQ(modalsOpened.indexOf("frmSelectLanguage"), 2);
    EXPECT_EQ(presented, c.caption);
    EXPECT_EQ(firstQuestion, c.button == 0 ? "1. Spanish statement 1." : "1. English statement 1.");
    // The client's start box speaks the test's language, its button too; the window closed
    // is not the client's to leave: the secret code follows.
    const auto language =
        c.button == 0 ? PresentationLanguage::Spanish : PresentationLanguage::English;
    // boxes[0] is the start box, with its title, text and single button in the chosen language.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].title.toStdString(), StartNote(language).title);
    EXPECT_EQ(boxes[0].text.toStdString(), StartNote(language).text);
    EXPECT_EQ(boxes[0].captions, QStringList{QString::fromStdString(OkButton(language))});
    if (c.button == 0) {
      EXPECT_EQ(boxes[0].text,
                QString::fromUtf8("La prueba comenzará en cuanto usted oprima la tecla «Enter»."));
    }
    // The secret-code prompt comes once, after the closed presentation.
    EXPECT_EQ(Opened("frmMyInputBox"), 1);
    ExpectNoNewClient();
  }
}

TEST_F(EntryMethodTest, CancelOnTheLanguageWindowDropsTheNewClient) {
  Database({"English", "Spanish"});
  WhenModal("frmSelectLanguage", [](QDialog* d) {
    ASSERT_TRUE(WaitFor([&] { return Focused() == Choice(d, 0); }));
    // Choice 3 is Cancel Presentation.
    Choice(d, 3)->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
  });
  Choose(0);
  EXPECT_EQ(modalsOpened,
            (QStringList{"frmSelectEntryMethod", "frmClientInfo", "frmSelectLanguage"}));
  // No box at all: the start box never came.
  EXPECT_TRUE(boxes.empty());
  ExpectNoNewClient();
}

TEST_F(EntryMethodTest, NoEnglishTableOrNoDatabaseMeansNoPresentation) {
  struct Case {
    std::vector<std::string> tables;
    bool database;
    QString says;
  };
  // Rows: a database with only Spanish, a database with no language table, and no database file at
  // all.
  const Case cases[] = {
      {{"Spanish"}, true, "holds no English question table"},
      {{}, true, "holds no question table"},
      {{}, false, "The question database cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says.toStdString());
    // The file is removed on every row and written only where the row has a database, so the last
    // row meets no file.
    std::filesystem::remove(session.install.DatabaseFileName);
    if (c.database) Database(c.tables);
    session.clients.Load(session.install.DataFileName);
    modalsOpened.clear();
    boxes.clear();
    Choose(0);
    // No window opens past the client form; the failure is said in one box instead.
    EXPECT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(c.says)) << boxes[0].text.toStdString();
    // The supervisor is told which file to look at.
    EXPECT_TRUE(
        boxes[0].text.contains(QString::fromStdString(session.install.DatabaseFileName.string())))
        << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
    EXPECT_EQ(boxes[0].title, ui::ApplicationTitle());
    ExpectNoNewClient();
  }
}

// A damaged Access question database, whichever way it is damaged, is said in one box within
// 5 seconds, for the presentation and for the grid alike, and the program goes on: with the
// file mended the same steps reach the grid.
TEST_F(EntryMethodTest, ADamagedAccessDatabaseIsSaidInTimeAndTheProgramGoesOn) {
  // A real Access file holding an English table built from the item bank in the source tree.
  const auto file = session.install.DatabaseFileName;
  test::WriteAccessFile(
      file,
      {test::QuestionTable("English", test::ReadItemBank(std::filesystem::path(VLT_SOURCE_DIR) /
                                                         "data/items/English.tsv"))});
  const std::string good = ReadFileBytes(file);
  // Every damaged copy keeps the first 4096 bytes as they were and damages only what follows.
  const std::size_t page = 4096;
  // A fixed seed, so the random case has the same bytes on every run.
  std::mt19937 random(5);
  std::string noise(good.size() - page, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, page + (good.size() - page) / 3)},
      {"zero-filled", good.substr(0, page) + std::string(good.size() - page, '\0')},
      {"random", good.substr(0, page) + noise},
  };
  for (const auto& c : cases) {
    // Both on-screen (0) and answer sheet (1) are tried with each damaged file.
    for (int choice : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (choice == 0 ? ", on screen" : ", answer sheet"));
      test::WriteFileBytes(file, c.bytes);
      session.clients.Load(session.install.DataFileName);
      modalsOpened.clear();
      boxes.clear();
      const auto start = std::chrono::steady_clock::now();
      Choose(choice);
      // The whole path, from the entry window to the box, must finish within 5 seconds.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
      EXPECT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo"}));
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
      EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(file.string())))
          << boxes[0].text.toStdString();
      ExpectNoNewClient();
    }
  }
  // With the good bytes back, the answer-sheet choice reaches the grid with no box, so the earlier
  // failures left nothing behind.
  test::WriteFileBytes(file, good);
  session.clients.Load(session.install.DataFileName);
  modalsOpened.clear();
  boxes.clear();
  WhenModal("frmNewEntry", [](QDialog* d) { d->reject(); });
  Choose(1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo", "frmNewEntry"}));
}

TEST_F(EntryMethodTest, AfterACompletedTestTheSecretCodeIsAskedUntilGiven) {
  Database({"English"});
  WhenModal("frmPresentQA", [](QDialog* d) {
    // Enter through the instructions, the first answer of every item.
    for (int step = 0; step < 1000 && d->isVisible(); ++step) {
      ASSERT_TRUE(WaitFor([&] { return Focused() != nullptr || !d->isVisible(); }));
      if (!d->isVisible()) break;
      if (d->findChild<QGroupBox*>("fraQuestions")->isVisible()) Press(Qt::Key_Down);
      Press(Qt::Key_Return);
    }
    EXPECT_FALSE(d->isVisible());
  });
  int prompts = 0;
  QString helpDuringPrompt;
  WhenModal("frmMyInputBox", [&](QDialog* d) {
    ++prompts;
    // The help line of the window behind the prompt, read while the prompt is open.
    helpDuringPrompt = Help(static_cast<QDialog*>(d->parentWidget()));
    auto* input = d->findChild<QLineEdit*>("txtInput");
    ASSERT_TRUE(WaitFor([&] { return Focused() == input; }));
    // First prompt: Escape, and the code is asked again. Second: "x", which is refused. Third:
    // "k", which is accepted.
    if (prompts == 1) {
      Press(Qt::Key_Escape);  // Cancel: asked again
    } else {
      Type(prompts == 2 ? "x" : "k");
      Press(Qt::Key_Return);
    }
  });
  Choose(0);
  // Exactly three prompts, so the accepted code ends the asking.
  EXPECT_EQ(prompts, 3);
  EXPECT_EQ(helpDuringPrompt, "Enter the secret code to continue.");
  bool wrongSaid = false;
  // The refusal message appears somewhere among the boxes.
  for (const auto& b : boxes) wrongSaid |= b.text == "Incorrect Secret Code.  Please try again.";
  EXPECT_TRUE(wrongSaid);
  // The test was stored as client 3.
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(session.clients.ClientCount(), 3);
  EXPECT_EQ(session.clients.CurrentClient(), 3);
  const std::string bytes = ReadFileBytes(session.install.DataFileName);
  // The file grew by exactly one record.
  ASSERT_EQ(bytes.size(), 3 * kRecordSize);
  EXPECT_EQ(bytes.substr(0, 2 * kRecordSize), before);
  // The first 41 bytes of the new record: "Dee" padded with 22 spaces to 25, "30 " as three
  // characters, the codes "234", then the 10-character test date.
  EXPECT_EQ(bytes.substr(2 * kRecordSize, 41),
            "Dee" + std::string(22, ' ') + "30 " + "234" + "03/14/2026");
  // The 153 answers follow, all '1', because every item was answered with its first choice.
  EXPECT_EQ(bytes.substr(2 * kRecordSize + 41, 153), std::string(153, '1'));
}

TEST_F(EntryMethodTest, AnswerSheetGoesFromTheClientFormToTheGrid) {
  Database({"English"});
  QString nameAtGrid;
  int countAtGrid = 0;
  WhenModal("frmNewEntry", [&](QDialog* d) {
    nameAtGrid = d->findChild<QLabel*>("lblClientName")->text();
    // Read inside the grid, before anything is saved.
    countAtGrid = session.clients.ClientCount();
    d->reject();
  });
  Choose(1);
  EXPECT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo", "frmNewEntry"}));
  // The grid has the client the form handed over, not yet counted.
  EXPECT_EQ(nameAtGrid, "Dee");
  EXPECT_EQ(countAtGrid, 2);

  // Cancelled client information: no grid.
  modalsOpened.clear();
  // Cancelling the client form ends the path there.
  WhenModal("frmClientInfo", [](QDialog* d) { d->reject(); });
  Choose(1);
  EXPECT_EQ(modalsOpened, (QStringList{"frmSelectEntryMethod", "frmClientInfo"}));
}

// Answers every item with its first choice, through the instructions and the notes.
void AnswerEveryItem(QDialog* presentation) {
  // The same loop as the completed-test case: capped at 1000 steps, Down only while the question
  // group shows, Return each step.
  for (int step = 0; step < 1000 && presentation->isVisible(); ++step) {
    ASSERT_TRUE(WaitFor([&] { return Focused() != nullptr || !presentation->isVisible(); }));
    if (!presentation->isVisible()) break;
    if (presentation->findChild<QGroupBox*>("fraQuestions")->isVisible()) Press(Qt::Key_Down);
    Press(Qt::Key_Return);
  }
}

TEST_F(EntryMethodTest, EveryWayOfDroppingANewClientLeavesNoTrace) {
  enum Method { kOnScreen = 0, kAnswerSheet = 1 };
  // Builds a window action that waits for focus and for the window to be active, focuses choice
  // `index`, and presses Return.
  const auto cancelButton = [](int index) {
    return [index](QDialog* d) {
      ASSERT_TRUE(WaitFor([&] { return Focused() != nullptr && d->isActiveWindow(); }));
      Choice(d, index)->setFocus(Qt::TabFocusReason);
      Press(Qt::Key_Return);
      EXPECT_FALSE(d->isVisible());
    };
  };
  // Kept, because the refused-save way renames the data file away and the loop restores it.
  const auto dataFile = session.install.DataFileName;
  const struct Way {
    const char* name;
    Method method;
    std::vector<std::string> tables;
    // Run before Choose, to register the window actions for this way.
    std::function<void()> arrange;  // what the person does in the windows
    // Compared with the last entry in the list of windows opened.
    QString last;                   // the last window that opened
    bool kept = false;              // the answers stay on the data disk to resume
  } ways[] = {
      {"Cancel Input on the client form",
       kAnswerSheet,
       {"English"},
       [&] { WhenModal("frmClientInfo", cancelButton(1)); },
       "frmClientInfo"},
      {"Cancel Input on the client form before a presentation",
       kOnScreen,
       {"English"},
       [&] { WhenModal("frmClientInfo", cancelButton(1)); },
       "frmClientInfo"},
      {"Cancel in the grid after typing answers",
       kAnswerSheet,
       {"English"},
       [&] {
         WhenModal("frmNewEntry", [](QDialog* d) {
           ASSERT_TRUE(
               WaitFor([&] { return Focused() && Focused()->objectName() == "grdResponses(0)"; }));
           // Answers are typed into the grid's first cell before choice 1 is pressed, so typed
           // answers are dropped too.
           Type("1212");
           Choice(d, 1)->setFocus(Qt::TabFocusReason);
           Press(Qt::Key_Return);
           EXPECT_FALSE(d->isVisible());
         });
       },
       "frmNewEntry"},
      {"the grid's close box",
       kAnswerSheet,
       {"English"},
       [&] { WhenModal("frmNewEntry", [](QDialog* d) { d->close(); }); },
       "frmNewEntry"},
      {"a grid without a question database", kAnswerSheet, {}, [] {}, "frmClientInfo"},
      {"Cancel Presentation on the language window",
       kOnScreen,
       {"English", "Spanish"},
       [&] { WhenModal("frmSelectLanguage", cancelButton(3)); },
       "frmSelectLanguage"},
      {"no English table to present", kOnScreen, {"Spanish"}, [] {}, "frmClientInfo"},
      {"No on the box that says there is no sound output",
       kOnScreen,
       {"English"},
       [&] {
         // The device is set unusable again on this way only; the loop resets it to usable on
         // every way.
         sound.log->usable = false;
         AnswerBoxes({ui::Answer::No});
       },
       "frmClientInfo"},
      {"an abandoned presentation",
       kOnScreen,
       {"English"},
       [&] {
         WhenModal("frmPresentQA", [](QDialog* d) {
           ASSERT_TRUE(WaitFor([&] { return Focused() != nullptr; }));
           Press(Qt::Key_Return);
           Press(Qt::Key_Return);
           // Two Returns into the test, then Shift+Alt+F10 closes it.
           Press(Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
           EXPECT_FALSE(d->isVisible());
         });
       },
       "frmMyInputBox"},
      {"a refused final save",
       kOnScreen,
       {"English"},
       [&] {
         // Every item is answered, so the presentation ends normally and the final save is tried.
         WhenModal("frmPresentQA", [&](QDialog* d) { AnswerEveryItem(d); });
         // The data disk taken out while the final note shows, every answer kept: the loaded
         // file is not there any more when the client is saved.
         services.messageBox = [&, shown = services.messageBox](QWidget* w,
                                                                const ui::MessageBoxRequest& r) {
           // Once three boxes have been recorded, the data file is renamed away, so the save finds
           // no file. Then the request goes on to the handler that was there before.
           if (boxes.size() == 3) std::filesystem::rename(dataFile, install.path() / "DATA201.OUT");
           return shown(w, r);
         };
         // The start box, two section notes, the final note; then Cancel on Retry/Cancel.
         AnswerBoxes(
             {ui::Answer::Ok, ui::Answer::Ok, ui::Answer::Ok, ui::Answer::Ok, ui::Answer::Cancel});
       },
       "frmMyInputBox",
       true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // The previous way's window actions are forgotten, so the form and the code prompt are
    // registered again below.
    ForgetModalActions();
    FillClientForm();
    AnswerSecretCodePrompts();
    boxes.clear();
    modalsOpened.clear();
    // The database is removed on every way and written only where the way has tables; an empty
    // list means no file.
    std::filesystem::remove(session.install.DatabaseFileName);
    if (!way.tables.empty()) Database(way.tables);
    // The path is restored, along with the selection and the sound, before each way.
    session.install.DataFileName = dataFile;
    session.clients.Load(dataFile);
    session.clients.Select(2);  // the list's choice before Add New Client
    sound.log->usable = true;
    way.arrange();
    Choose(way.method);
    // The refused-save way's renamed file is put back, so the checks below and the next way read
    // the real data file.
    if (std::filesystem::exists(install.path() / "DATA201.OUT"))
      std::filesystem::rename(install.path() / "DATA201.OUT", dataFile);
    EXPECT_TRUE(modalsOpened.contains("frmClientInfo"));
    EXPECT_EQ(modalsOpened.back(), way.last);
    ExpectNoNewClient();
    // A progress file is left only on the way marked kept. It is removed after every way, so the
    // next way starts without one.
    EXPECT_EQ(ProgressLeft(), way.kept);
    RemoveProgressFile(dataFile);
  }
  // The refused save was offered again first.
  ASSERT_FALSE(boxes.empty());
  // The last box of the last way, the refused save, offered Retry and Cancel.
  EXPECT_EQ(boxes.back().buttons, ui::Buttons::RetryCancel);
}

TEST_F(EntryMethodTest, AFullTableTakesNoNewClient) {
  // The table is filled to capacity, and `before` is taken again from that file.
  WriteClients(ClientsCapacity);
  before = ReadFileBytes(session.install.DataFileName);
  for (int index : {0, 1}) {
    modalsOpened.clear();
    boxes.clear();
    Choose(index);
    // Both choices stop at the entry-method window: the client form never opens.
    EXPECT_EQ(modalsOpened, QStringList{"frmSelectEntryMethod"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("No new client can be added."))
        << boxes[0].text.toStdString();
    EXPECT_EQ(session.clients.ClientCount(), ClientsCapacity);
    EXPECT_EQ(ReadFileBytes(session.install.DataFileName), before);
  }
}

}  // namespace
}  // namespace vlt
