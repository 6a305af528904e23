/*
 * Drives the answer-entry window, three grids of answer marks for the 153 items, through the modal
 * dialog the navigation code opens. SetUp writes a question database and a two-client data file
 * into a temporary directory and keeps the file's bytes. Each test then opens the window for a
 * drafted new client or for the selected stored client, and a WhenModal callback types keys into
 * it while it is modal. Results are read from the grid models, the form's Logic, the fixture's
 * beep and message-box records, and the data file's bytes. A second fixture follows the progress
 * file that keeps typed answers until Save or Cancel.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "clients/ClientFile.h"
#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "support/ClientFileBytes.h"
#include "support/FileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/NewClientWindows.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "testing/ProgressKeeper.h"
#include "testing/TestLayout.h"
#include "testing/TestProgress.h"
#include "testing/windows/NewEntryForm.h"

namespace vlt {
namespace {

// Background colours as the assertions use them: cyan marks the highlighted row's answer cells,
// green a stored answer mark, and white an empty cell or the number cell.
const QColor kCyan(0, 255, 255), kGreen(0, 255, 0), kWhite(255, 255, 255);

// A cell (0-based row and column) of a grid as the view draws it: its text and its colour.
QString CellText(const QTableView* grid, int row, int column) {
  // Reads the model's display role, so it sees what the view draws: "17." in column 0 for item 17,
  // or "X" in an answer column that is marked.
  return grid->model()->index(row, column).data().toString();
}
QColor CellColour(const QTableView* grid, int row, int column) {
  // The colour is taken from the brush the model gives for the background role, which is how the
  // grid's marking and highlighting are checked.
  return grid->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
}
int Rows(const QTableView* grid) { return grid->model()->rowCount(); }
int Columns(const QTableView* grid) { return grid->model()->columnCount(); }

// An "English" table laid out like this test's: items 1-102 True/False, 103-142 frequency
// ratings, 143-153 interview statements.
void WriteQuestionDatabase(const std::filesystem::path& file) {
  // The whole script runs as one sqlite3_exec call, with every insert inside a single transaction.
  // Only ANSWER1 to ANSWER4 are filled, ANSWER5 is NULL and the choice audio columns are empty.
  // Items 1 to 102 therefore give two answers, and items 103 to 153 give four.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string sql =
      "CREATE TABLE English (ID INTEGER PRIMARY KEY, TestQuestion TEXT, QuestionAudio TEXT, "
      "ANSWER1 TEXT, ANSWER2 TEXT, ANSWER3 TEXT, ANSWER4 TEXT, ANSWER5 TEXT, ChoiceAudio1 TEXT, "
      "ChoiceAudio2 TEXT, ChoiceAudio3 TEXT, ChoiceAudio4 TEXT, ChoiceAudio5 TEXT); BEGIN;";
  // The range decides the answers. For example, i = 102 is the last True/False item, i = 103 is
  // the first frequency item, and i = 143 is the first statement item.
  for (int i = 1; i <= 153; ++i) {
    const char* answers = i <= 102   ? "'True','False',NULL,NULL"
                          : i <= 142 ? "'Rare or Never','Sometimes','Often','Very Often'"
                                     : "'Statement A','Statement B','Statement C','Statement D'";
    sql += "INSERT INTO English VALUES (" + std::to_string(i) + ",'Demonstration item " +
           std::to_string(i) + "','Q" + std::to_string(i) + "'," + answers +
           ",NULL,'','','','','');";
  }
  sql += "COMMIT;";
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_close(db);
}

using test::EveryDigitAnswerSheet;
using test::ReadFileBytes;
using test::RecordBytes;

// The fixture behind every test here. Beeps, message boxes, opened modals and the services the
// window reaches come from GuiTest. The session, temporary directory and snapshots are its own
// members.
class NewEntryFormTest : public test::GuiTest {
 protected:
  Session session = test::MakeSession();

  // After SetUp, slot 1 holds "Al First" with no answers and slot 2 holds "Bea Second" with
  // EveryDigitAnswerSheet. fileBefore is the file's bytes at that point, and tests compare against
  // it to prove the file was or was not rewritten.
  void SetUp() override {
    GuiTest::SetUp();
    WriteQuestionDatabase(dir.path() / "VLT32.MDB");
    Session& s = session;
    s.install.DatabaseFileName = dir.path() / "VLT32.MDB";
    s.install.DataFileName = dir.path() / "DATA201.VLT";
    // The store is replaced before Load so it holds only the two clients written here.
    s.clients = ClientStore{};
    // Two clients on file, the second with answers.
    ClientRecord second = NewClientRecord("Bea Second", "41", '2', '3', '4', "02/03/2026");
    SetField(second.Responses, EveryDigitAnswerSheet());
    test::WriteClientFile(s.install.DataFileName,
                          {NewClientRecord("Al First", "30", '1', '1', '1', "01/02/2026"), second});
    s.clients.Load(s.install.DataFileName);
    fileBefore = ReadFileBytes(s.install.DataFileName);
  }
  // The base teardown runs first, then the client store is reset to an empty one.
  void TearDown() override {
    GuiTest::TearDown();
    session.clients = ClientStore{};
  }

  // A client being added, as the client information form hands it over.
  void AddNewClient() {
    // The draft is for the next free slot, 3 here. The cancel tests show the store's count stays
    // at 2 and slot 3 stays blank until Save commits the draft.
    newClient = session.clients.DraftForNextSlot(
        NewClientRecord("Cy New", "25", '1', '2', '3', "03/14/2026"));
    ASSERT_TRUE(newClient);
  }

  // Opens the grid for the new client, or for CurrentClient without one; `drive` runs while it
  // is up and must close it. What the window returned lands in `outcome`.
  void Run(std::function<void(NewEntryForm*)> drive) {
    // The callback waits until the form is built and grid 0 has the focus before typing, because
    // every key goes to the focused widget. Closing a window that drive left open lets the modal
    // call below return. ran proves the window actually opened. With a draft, the new-client path
    // is used; otherwise the current stored client's answers are edited.
    bool ran = false;
    WhenModal("frmNewEntry", [&](QDialog* d) {
      auto* form = static_cast<NewEntryForm*>(d);
      ASSERT_TRUE(test::WaitFor(
          [&] { return form->Built() && form->Grid(0) && form->Grid(0)->hasFocus(); }));
      ran = true;
      drive(form);
      if (form->isVisible()) form->close();
    });
    outcome = newClient ? test::EnterNewClientAnswers(services, session, *newClient)
                        : nav::EditClientAnswers(services, nullptr, session);
    EXPECT_TRUE(ran);
  }

  // A key typed (a character) or pressed, to whatever has the focus.
  static void Key(char ch) { test::Type(QString(QChar(ch))); }
  static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    test::Press(key, mods);
  }
  static QPushButton* Button(QDialog* d, int i) {
    // Buttons are found by object name. The tests use index 0 as Save and 1 as Cancel, and expect
    // index 2 to be hidden.
    return d->findChild<QPushButton*>(QStringLiteral("cmdMenuChoice(%1)").arg(i));
  }
  // The MsgPanel label shows help for whichever grid or button has the focus.
  static QString Help(QDialog* d) { return d->findChild<QLabel*>("MsgPanel")->text(); }

  test::TempDir dir;
  std::string fileBefore;
  std::optional<NewClientDraft> newClient;
  // Cancelled is the default, so a test where the window never returns a value reads as cancelled.
  Outcome outcome = Outcome::Cancelled;
};

// Client 2 is edited and nothing is saved. Column counts are the "Num" column plus one column per
// answer: 3 for True/False, 5 for the four-answer formats. Row counts are 102, 40 and 11, for 153
// items in all. The last column's header is its own index.
TEST_F(NewEntryFormTest, ThreeGridsLaidOutByFormat) {
  session.clients.Select(2);
  Run([&](NewEntryForm* form) {
    EXPECT_EQ(form->windowTitle(), "Edit Client Responses");
    EXPECT_EQ(form->findChild<QLabel*>("lblClientName")->text(), "Bea Second");
    const struct {
      int rows, columns, widthPx;
      const char* first;
    } expected[] = {{102, 3, 75, "1."}, {40, 5, 103, "103."}, {11, 5, 103, "143."}};
    EXPECT_EQ(form->Grid(3), nullptr);
    for (int g = 0; g < 3; ++g) {
      QTableView* grid = form->Grid(g);
      ASSERT_NE(grid, nullptr);
      EXPECT_TRUE(grid->isVisible());
      EXPECT_EQ(grid->objectName(), QStringLiteral("grdResponses(%1)").arg(g));
      EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblSection(%1)").arg(g))->text(),
                QStringLiteral("Section %1").arg(g + 1));
      EXPECT_EQ(Rows(grid), expected[g].rows);
      EXPECT_EQ(Columns(grid), expected[g].columns);
      EXPECT_EQ(grid->width(), expected[g].widthPx);
      EXPECT_EQ(CellText(grid, 0, 0), expected[g].first);
      EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Num");
      EXPECT_EQ(grid->model()->headerData(Columns(grid) - 1, Qt::Horizontal).toString(),
                QString::number(Columns(grid) - 1));
      EXPECT_EQ(grid->columnWidth(0), 28);
      EXPECT_EQ(grid->columnWidth(1), 13);
      // Each grid after the first starts 13 px after the previous grid's right edge,
      // geometry().right() + 1 being that edge. A difference of 1 px is allowed.
      if (g > 0) {
        // 200 twips (13 px, give or take the rounding) right of the grid before.
        EXPECT_NEAR(grid->x(), form->Grid(g - 1)->geometry().right() + 1 + 13, 1);
      }
      {
        // Each section caption shares its grid's left edge and ends on the pixel just above the
        // grid.
        auto* caption = form->findChild<QLabel*>(QStringLiteral("lblSection(%1)").arg(g));
        EXPECT_EQ(caption->x(), grid->x());
        EXPECT_EQ(caption->geometry().bottom() + 1, grid->y());
      }
    }
    // The stored answers are marked: item 17 (17 % 3 = 2) in column 2, item 103 (103 % 5 = 3).
    EXPECT_EQ(CellText(form->Grid(0), 16, 0), "17.");
    // Stored answers are shown as "X" on green, and unmarked answer cells stay empty and white.
    EXPECT_EQ(CellText(form->Grid(0), 16, 2), "X");
    EXPECT_EQ(CellColour(form->Grid(0), 16, 2), kGreen);
    EXPECT_EQ(CellText(form->Grid(0), 16, 1), "");
    EXPECT_EQ(CellColour(form->Grid(0), 16, 1), kWhite);
    EXPECT_EQ(CellText(form->Grid(1), 0, 3), "X");
    // Item 1's row is the cyan one, its mark still showing; the label cell stays white.
    EXPECT_EQ(CellText(form->Grid(0), 0, 1), "X");
    EXPECT_EQ(CellColour(form->Grid(0), 0, 1), kCyan);
    EXPECT_EQ(CellColour(form->Grid(0), 0, 2), kCyan);
    EXPECT_EQ(CellColour(form->Grid(0), 0, 0), kWhite);
    // The help line depends on the focused grid's format. Each Tab below changes it, ending with
    // Save's and Cancel's own texts.
    EXPECT_EQ(Help(form), "0=No answer, 1=True, 2=False, Tab=Next grid");
    EXPECT_FALSE(Button(form, 2)->isVisible());
    // Tab order: the grids, Save, Cancel.
    Key(Qt::Key_Tab);
    EXPECT_TRUE(form->Grid(1)->hasFocus());
    EXPECT_EQ(Help(form),
              "0=No answer, 1=Rare/Never, 2=Sometimes, 3=Often, 4=Very Often, Tab=Next grid");
    // Grid 0 lost its highlight; grid 1 shows its current row.
    EXPECT_EQ(CellColour(form->Grid(0), 0, 2), kWhite);
    EXPECT_EQ(CellColour(form->Grid(1), 0, 1), kCyan);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Help(form), "0=No answer, 1=1, 2=2,  3=3, 4=4, Tab=Next grid");
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Button(form, 0)->hasFocus());
    EXPECT_EQ(Help(form), "SAVE data, close this window and return to Main Menu");
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Button(form, 1)->hasFocus());
    EXPECT_EQ(Help(form), "DISCARD data, close this window and return to Main Menu");
    // Return on the focused Cancel button ends the window, and the file bytes stay as they were.
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
}

// Each digit stores an answer and moves down one item, crossing into the next grid after a grid's
// last row. Only the digit on item 153 beeps, because no item follows it, and the focus stays on
// grid 2. One Tab then reaches Save. The new record is written as the third record while the first
// two keep their bytes.
TEST_F(NewEntryFormTest, WholeSheetTypedForANewClientAndSaved) {
  AddNewClient();
  const std::string sheet = EveryDigitAnswerSheet();
  Run([&](NewEntryForm* form) {
    // Nothing marked for a new client.
    for (int g = 0; g < 3; ++g)
      for (int r = 0; r < Rows(form->Grid(g)); ++r)
        for (int c = 1; c < Columns(form->Grid(g)); ++c)
          ASSERT_EQ(CellText(form->Grid(g), r, c), "");
    for (char ch : sheet) Key(ch);
    EXPECT_EQ(beeps, 1);  // the digit on item 153 only
    EXPECT_TRUE(form->Grid(2)->hasFocus());
    Key(Qt::Key_Tab);
    ASSERT_TRUE(Button(form, 0)->hasFocus());
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(session.clients.ClientCount(), 3);
  EXPECT_EQ(session.clients.CurrentClient(), 3);
  const std::string file = ReadFileBytes(session.install.DataFileName);
  // The file is exactly three fixed-size records long, the new client's being the last.
  ASSERT_EQ(file.size(), 3 * kRecordSize);
  EXPECT_EQ(file.substr(0, 2 * kRecordSize), fileBefore);
  ClientRecord expected = NewClientRecord("Cy New", "25", '1', '2', '3', "03/14/2026");
  SetField(expected.Responses, sheet);
  EXPECT_EQ(file.substr(2 * kRecordSize), RecordBytes(expected));
}

// Items 1 to 101 are answered with '2', "False". The '1' typed on item 102 then moves the cursor
// across to the first row of grid 1.
TEST_F(NewEntryFormTest, OneOnItem102LandsOnItem103InTheSecondGrid) {
  AddNewClient();
  Run([&](NewEntryForm* form) {
    for (int i = 1; i <= 17; ++i) Key('2');
    // Row 18 was out of sight: the row above it became the top row.
    EXPECT_EQ(form->Grid(0)->rowAt(0), 16);
    for (int i = 18; i <= 101; ++i) Key('2');
    EXPECT_TRUE(form->Grid(0)->hasFocus());
    // HighlightedRow counts from 1, unlike the model's rows, which count from 0. Item 102 is
    // highlighted row 102 and model row 101.
    EXPECT_EQ(form->Logic()->HighlightedRow(0), 102);
    // The highlighted row scrolled into view: the grid shows its last 17 rows.
    EXPECT_EQ(form->Grid(0)->rowAt(0), 102 - 17);
    Key('1');
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(form->Grid(1)->hasFocus());
    EXPECT_EQ(form->Logic()->HighlightedRow(1), 1);
    EXPECT_EQ(CellColour(form->Grid(1), 0, 1), kCyan);
    EXPECT_EQ(Help(form),
              "0=No answer, 1=Rare/Never, 2=Sometimes, 3=Often, 4=Very Often, Tab=Next grid");
    // Item 102 keeps its mark, no longer cyan.
    EXPECT_EQ(CellText(form->Grid(0), 101, 1), "X");
    EXPECT_EQ(CellColour(form->Grid(0), 101, 1), kGreen);
    EXPECT_EQ(CellColour(form->Grid(0), 101, 2), kWhite);
    // Up goes back to item 102 in the first grid.
    Key(Qt::Key_Up);
    EXPECT_TRUE(form->Grid(0)->hasFocus());
    EXPECT_EQ(form->Logic()->HighlightedRow(0), 102);
    EXPECT_EQ(CellColour(form->Grid(0), 101, 1), kCyan);
  });
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
}

// On a True/False item, '3', 'a' and Return each beep and store nothing. Left and Right move
// nothing and make no sound. Up on row 1 of grid 0 beeps because no earlier item exists. In grid
// 1, '3' is valid: it marks column 3 green and moves on. Coming back up makes the cell cyan, and
// '0' clears it, so Responses returns to 153 zeros.
TEST_F(NewEntryFormTest, DigitsByFormatAndZeroClears) {
  AddNewClient();
  Run([&](NewEntryForm* form) {
    Key('3');
    EXPECT_EQ(beeps, 1);
    Key('a');
    Key(Qt::Key_Return);
    EXPECT_EQ(beeps, 3);
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(form->Logic()->HighlightedRow(0), 1);
    EXPECT_EQ(form->Logic()->Responses(), std::string(153, '0'));
    Key(Qt::Key_Up);  // on the very first row
    EXPECT_EQ(beeps, 4);

    Key(Qt::Key_Tab);
    ASSERT_TRUE(form->Grid(1)->hasFocus());
    Key('3');
    EXPECT_EQ(beeps, 4);
    EXPECT_EQ(CellText(form->Grid(1), 0, 3), "X");
    EXPECT_EQ(CellColour(form->Grid(1), 0, 3), kGreen);
    EXPECT_EQ(form->Logic()->HighlightedRow(1), 2);
    Key(Qt::Key_Up);
    EXPECT_EQ(CellColour(form->Grid(1), 0, 3), kCyan);
    Key('0');
    EXPECT_EQ(CellText(form->Grid(1), 0, 3), "");
    EXPECT_EQ(CellColour(form->Grid(1), 0, 3), kWhite);
    EXPECT_EQ(form->Logic()->Responses(), std::string(153, '0'));
  });
}

// A click on model row 4 of grid 1 gives that grid the focus and highlights its 1-based row 5, and
// grid 0 then reports row 0. The digit typed next belongs to item 102 + 5 = 107, and the cursor
// moves on to row 6.
TEST_F(NewEntryFormTest, AClickMovesTheCursorToTheRowClicked) {
  AddNewClient();
  Run([&](NewEntryForm* form) {
    QTableView* grid = form->Grid(1);
    const QRect cell = grid->visualRect(grid->model()->index(4, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(form->Logic()->HighlightedRow(1), 5);
    EXPECT_EQ(form->Logic()->HighlightedRow(0), 0);
    EXPECT_EQ(CellColour(grid, 4, 1), kCyan);
    EXPECT_EQ(Help(form),
              "0=No answer, 1=Rare/Never, 2=Sometimes, 3=Often, 4=Very Often, Tab=Next grid");
    Key('4');
    EXPECT_EQ(form->Logic()->AnswerOf(107), '4');
    EXPECT_EQ(form->Logic()->HighlightedRow(1), 6);
  });
}

// Two Tabs reach grid 2, and ten Downs take the cursor from row 1 to row 11, item 153, with no
// beep. A digit there is stored and beeps, and the cell shows "X" on cyan because the row is still
// highlighted. Down past the last row beeps again.
TEST_F(NewEntryFormTest, DigitOnItem153StoresStaysAndBeeps) {
  AddNewClient();
  Run([&](NewEntryForm* form) {
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_TRUE(form->Grid(2)->hasFocus());
    for (int i = 0; i < 10; ++i) Key(Qt::Key_Down);
    EXPECT_EQ(form->Logic()->HighlightedRow(2), 11);
    EXPECT_EQ(beeps, 0);
    Key('4');
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(form->Grid(2)->hasFocus());
    EXPECT_EQ(form->Logic()->HighlightedRow(2), 11);
    EXPECT_EQ(form->Logic()->AnswerOf(153), '4');
    EXPECT_EQ(CellText(form->Grid(2), 10, 4), "X");
    EXPECT_EQ(CellColour(form->Grid(2), 10, 4), kCyan);
    Key(Qt::Key_Down);
    EXPECT_EQ(beeps, 2);
  });
}

// "1212" answers items 1 to 4. Four Tabs then pass grid 1, grid 2 and Save to reach Cancel. Slot 3
// stays a blank record and the count stays 2.
TEST_F(NewEntryFormTest, CancelForANewClientWritesNothing) {
  AddNewClient();
  Run([&](NewEntryForm* form) {
    for (char ch : std::string("1212")) Key(ch);
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Tab);
    ASSERT_TRUE(Button(form, 1)->hasFocus());
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(RecordBytes(session.clients.Table().Clients[3]), RecordBytes(BlankRecord()));
}

// Closing the window with answers typed ends it like Cancel: nothing is committed and nothing is
// written.
TEST_F(NewEntryFormTest, ClosingTheWindowIsCancel) {
  AddNewClient();
  Run([&](NewEntryForm* form) {
    Key('1');
    form->close();
  });
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(RecordBytes(session.clients.Table().Clients[3]), RecordBytes(BlankRecord()));
}

// Client 1's record is the first in the file. Three Tabs from grid 0 reach Save, and Space presses
// it. Only that record's bytes change, its first two answers becoming '2' and '1'. The bytes from
// kRecordSize on stay as they were.
TEST_F(NewEntryFormTest, SavingAnExistingClientRewritesOnlyItsRecord) {
  session.clients.Select(1);
  const ClientRecord before = session.clients.Table().Clients[1];
  Run([&](NewEntryForm* form) {
    Key('2');
    Key('1');
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Tab);
    ASSERT_TRUE(Button(form, 0)->hasFocus());
    Key(Qt::Key_Space);
  });
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  const std::string file = ReadFileBytes(session.install.DataFileName);
  ASSERT_EQ(file.size(), fileBefore.size());
  ClientRecord expected = before;
  expected.Responses[0] = '2';
  expected.Responses[1] = '1';
  EXPECT_EQ(file.substr(0, kRecordSize), RecordBytes(expected));
  EXPECT_EQ(file.substr(kRecordSize), fileBefore.substr(kRecordSize));
}

// '0' clears item 1 of client 2's stored answers. Closing then leaves both the store and the file
// as they were.
TEST_F(NewEntryFormTest, CancelForAnExistingClientKeepsItsAnswers) {
  session.clients.Select(2);
  const ClientRecord before = session.clients.Table().Clients[2];
  Run([&](NewEntryForm* form) {
    Key('0');
    form->close();
  });
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
  EXPECT_EQ(RecordBytes(session.clients.Table().Clients[2]), RecordBytes(before));
}

// An empty data disk has no client whose answers could be edited: no grid opens, nothing is
// written, and no test in progress is left to offer.
TEST_F(NewEntryFormTest, WithNoStoredClientCurrentNoGridOpens) {
  // CurrentClient 0 means no client is selected. The edit call returns Cancelled without opening a
  // modal or a message box. The empty file is not written and no progress file is created.
  const auto empty = dir.path() / "EMPTY" / "DATA201.VLT";
  std::filesystem::create_directories(empty.parent_path());
  test::WriteClientFile(empty, {});
  session.install.DataFileName = empty;
  session.clients.Load(empty);
  ASSERT_EQ(session.clients.CurrentClient(), 0);
  EXPECT_EQ(nav::EditClientAnswers(services, nullptr, session), Outcome::Cancelled);
  EXPECT_TRUE(modalsOpened.isEmpty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadFileBytes(empty), "");
  EXPECT_EQ(ReadProgressFile(empty).state, ProgressOnDisk::State::None);
}

// With the question database missing, exactly one critical message box appears and no window
// opens. The draft is not committed, so slot 3 stays blank and the file is unchanged.
TEST_F(NewEntryFormTest, AMissingQuestionDatabaseIsReportedAndCommitsNothing) {
  AddNewClient();
  session.install.DatabaseFileName = dir.path() / "missing.MDB";
  EXPECT_EQ(test::EnterNewClientAnswers(services, session, *newClient), Outcome::Cancelled);
  EXPECT_TRUE(modalsOpened.isEmpty());
  EXPECT_EQ(session.clients.ClientCount(), 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
  EXPECT_EQ(RecordBytes(session.clients.Table().Clients[3]), RecordBytes(BlankRecord()));
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
}

// The data file is renamed away between typing and Save, so the first save attempt fails and
// raises a Retry/Cancel box. Cancel leaves the window open with Save enabled and focused, and
// nothing committed. The second handler puts the file back before answering Retry, so that attempt
// writes the third record and the window completes.
TEST_F(NewEntryFormTest, AFailedSaveKeepsTheWindowAndTheAnswersUntilARetryWrites) {
  AddNewClient();
  const auto file = session.install.DataFileName;
  // The data disk taken out: the loaded file is not there any more.
  const auto away = dir.path() / "DATA201.OUT";
  Run([&](NewEntryForm* form) {
    Key('1');
    std::filesystem::rename(file, away);
    for (int i = 0; i < 3; ++i) Key(Qt::Key_Tab);
    // Given up: the window, the answers and the count stay as they were.
    AnswerBoxes({ui::Answer::Cancel});
    Key(Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
    EXPECT_EQ(boxes[0].buttons, ui::Buttons::RetryCancel);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Button(form, 0)->isEnabled());
    EXPECT_EQ(session.clients.ClientCount(), 2);
    EXPECT_EQ(ReadFileBytes(away), fileBefore);
    EXPECT_TRUE(Button(form, 0)->hasFocus());
    // Saved again: the disk comes back before Retry.
    services.messageBox = [&](QWidget*, const ui::MessageBoxRequest& r) {
      boxes.push_back(r);
      std::filesystem::rename(away, file);
      return ui::Answer::Retry;
    };
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(session.clients.ClientCount(), 3);
  // The third record exists only because the retried save appended it after the file came back.
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName).substr(2 * kRecordSize + 41, 2), "10");
}

// ---- The answers typed, kept on the data disk until Save ----

class GridInProgressTest : public NewEntryFormTest {
 protected:
  // The progress file's path is derived from the data file's path.
  std::filesystem::path ProgressFile() const {
    return ProgressFileOf(session.install.DataFileName);
  }
  // The answers on the disk, or "none".
  std::string KeptAnswers() const {
    const ProgressOnDisk disk = ReadProgressFile(session.install.DataFileName);
    return disk.state == ProgressOnDisk::State::Found ? FieldText(disk.progress.record.Responses)
                                                      : "none";
  }
};

// A ProgressKeeper built from the new client's starting progress is passed to the window. After
// every key, the kept answers are compared with what the form holds, and each item whose answers
// differ is collected in wrong. After the sheet is typed, one Tab reaches Save. Save removes the
// progress file.
TEST_F(GridInProgressTest, EachTypedAnswerIsOnTheDiskBeforeTheCursorMovesOn) {
  AddNewClient();
  ProgressKeeper keeper(session.install.DataFileName,
                        ProgressOfNewClient(session.clients.Table(), *newClient,
                                            EntryMethod::AnswerSheet, "03/14/2026 09:00"));
  const std::string sheet = EveryDigitAnswerSheet();
  std::vector<int> wrong;
  WhenModal("frmNewEntry", [&](QDialog* d) {
    auto* form = static_cast<NewEntryForm*>(d);
    ASSERT_TRUE(test::WaitFor([&] { return form->Built() && form->Grid(0)->hasFocus(); }));
    for (int i = 0; i < kItemCount; ++i) {
      Key(sheet[static_cast<std::size_t>(i)]);
      if (KeptAnswers() != form->Logic()->Responses()) wrong.push_back(i + 1);
    }
    EXPECT_EQ(KeptAnswers(), sheet);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);  // Save
  });
  outcome = test::EnterNewClientAnswers(services, session, *newClient, &keeper);
  EXPECT_TRUE(wrong.empty()) << "item " << wrong.front();
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(session.clients.ClientCount(), 3);
  EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
}

// Both ways of ending are checked in one test. Each pass first restores the data file from
// fileBefore and reloads it, so both start from the same two clients.
TEST_F(GridInProgressTest, AStoredClientsCorrectionsAreKeptUntilSaveOrCancel) {
  const struct {
    const char* name;
    int button;  // 0 Save, 1 Cancel
  } ends[] = {{"Save", 0}, {"Cancel", 1}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    test::WriteFileBytes(session.install.DataFileName, fileBefore);
    session.clients.Load(session.install.DataFileName);
    const std::string fileAtStart = ReadFileBytes(session.install.DataFileName);
    session.clients.Select(2);
    std::string keptWhileOpen, fileWhileOpen;
    bool keptAtOpening = true;
    Run([&](NewEntryForm* form) {
      // Opening the window alone does not create a progress file; the later checks show the first
      // typed answer does.
      keptAtOpening = std::filesystem::exists(ProgressFile());  // nothing changed yet
      Key('2');
      Key('1');
      keptWhileOpen = KeptAnswers();
      fileWhileOpen = ReadFileBytes(session.install.DataFileName);
      // Focus is put straight on the chosen button rather than reached by Tab, so both passes end
      // with the same Return.
      Button(form, end.button)->setFocus(Qt::TabFocusReason);
      Key(Qt::Key_Return);
    });
    std::string corrected = EveryDigitAnswerSheet();
    corrected[0] = '2';
    corrected[1] = '1';
    EXPECT_FALSE(keptAtOpening);
    EXPECT_EQ(keptWhileOpen, corrected);
    EXPECT_EQ(fileWhileOpen, fileAtStart);  // the client file waits for Save
    EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
    EXPECT_EQ(FieldText(session.clients.Table().Clients[2].Responses),
              end.button == 0 ? corrected : EveryDigitAnswerSheet());
  }
}

TEST_F(GridInProgressTest, ResumedTheGridReopensWithWhatWasTypedAndSavesTheSameRecord) {
  GiveSecretCode(session, dir.path());
  const std::string sheet = EveryDigitAnswerSheet();
  // A new client killed after 40 answers, and a stored client's two corrections.
  AddNewClient();
  TestProgress added = ProgressOfNewClient(session.clients.Table(), *newClient,
                                           EntryMethod::AnswerSheet, "03/14/2026 09:00");
  // The 40 answers are followed by 113 zeros, making 153.
  SetField(added.record.Responses, sheet.substr(0, 40) + std::string(113, '0'));
  added.cursorItem = 40;  // the grid goes on at item 41
  TestProgress corrected = ProgressOfStoredClient(session.clients.Table(), 2, "03/14/2026 09:00");
  // Item 6 is set to a digit other than the stored one: '2' if the sheet has '1', otherwise '1'.
  // The resumed answers therefore always differ from the file.
  corrected.record.Responses[5] = sheet[5] == '1' ? '2' : '1';

  const struct {
    const char* name;
    TestProgress progress;
    std::string shown;     // what the grid opens with
    std::string typed;     // then typed from the cursor
    int cursor;            // where the cursor is at the opening
    int slot;              // where the record lands
    // The new client resumes at item 41, types the rest of the sheet and lands in slot 3. The
    // stored client resumes at item 1 with nothing typed, so Save writes its corrected answers
    // into slot 2.
    std::string expected;  // its answers
  } cases[] = {
      {"new client", added, sheet.substr(0, 40) + std::string(113, '0'), sheet.substr(40), 41, 3,
       sheet},
      {"stored client", corrected, FieldText(corrected.record.Responses), "", 1, 2,
       FieldText(corrected.record.Responses)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The progress file is written before OfferTestInProgress, which reopens the grid from it. The
    // checks afterwards show that Save removes it again.
    WriteProgressFile(session.install.DataFileName, c.progress);
    std::string shown;
    int cursorAt = 0;
    WhenModal("frmNewEntry", [&](QDialog* d) {
      auto* form = static_cast<NewEntryForm*>(d);
      ASSERT_TRUE(test::WaitFor([&] { return form->Built() && form->Grid(0)->hasFocus(); }));
      shown = form->Logic()->Responses();
      // The opening cursor is the item number under the focused grid's highlighted row, so the new
      // client's case reads 41.
      cursorAt = form->Logic()->ItemAt(form->Logic()->FocusedGrid(),
                                       form->Logic()->HighlightedRow(form->Logic()->FocusedGrid()));
      for (char ch : c.typed) Key(ch);
      Button(form, 0)->setFocus(Qt::TabFocusReason);
      Key(Qt::Key_Return);
    });
    outcome = nav::OfferTestInProgress(services, nullptr, session);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(cursorAt, c.cursor);
    EXPECT_EQ(outcome, Outcome::Completed);
    EXPECT_FALSE(std::filesystem::exists(ProgressFile()));
    const std::string file = ReadFileBytes(session.install.DataFileName);
    // The file must reach the end of the expected slot before that record's bytes are compared.
    ASSERT_GE(file.size(), static_cast<std::size_t>(c.slot) * kRecordSize);
    ClientRecord expected = c.progress.record;
    SetField(expected.Responses, c.expected);
    EXPECT_EQ(file.substr(static_cast<std::size_t>(c.slot - 1) * kRecordSize, kRecordSize),
              RecordBytes(expected));
  }
}

}  // namespace
}  // namespace vlt
