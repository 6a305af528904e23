// The response grid heard through the accessibility events a screen reader receives: every
// move and every typed answer puts the accessible focus on the row's cell and says the item
// and its answer; the last item says how the answer sheet stands.
#include <QPushButton>
#include <QTableView>

#include "accessibility/AccessibilityFixture.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Navigation.h"
#include "support/NewClientWindows.h"
#include "testing/windows/NewEntryForm.h"

namespace vlt {
namespace {

class GridAccessibilityTest : public test::AccessibilityTest {
 protected:
  // Opens the grid for a client being added (no answers yet) and runs `drive` once grid 0 has
  // the focus.
  void RunForNewClient(const std::function<void(NewEntryForm*)>& drive) {
    auto draft =
        session.clients.DraftForNextSlot(NewClientRecord("NEW", "34", '1', '2', '3', "03/14/2026"));
    ASSERT_TRUE(draft);
    bool ran = false;
    WhenModal(
        "frmNewEntry", test::Active([&](QDialog* d) {
          auto* form = static_cast<NewEntryForm*>(d);
          ASSERT_TRUE(test::WaitFor([&] { return form->Built() && form->Grid(0)->hasFocus(); }));
          ran = true;
          drive(form);
          d->reject();
        }));
    test::EnterNewClientAnswers(services, session, *draft);
    EXPECT_TRUE(ran);
  }

  // The last focus event: which grid, which row (1-based), and what it said.
  struct FocusHeard {
    QObject* grid = nullptr;
    int row = 0;
    QString name;
  };
  FocusHeard LastFocus() const {
    const auto e = events->Last(QAccessible::Focus);
    if (!e) return {};
    FocusHeard heard{e->object, 0, e->name};
    auto* grid = qobject_cast<QTableView*>(e->object.data());
    QAccessibleInterface* table = grid ? QAccessible::queryAccessibleInterface(grid) : nullptr;
    if (table && e->child >= 0)
      if (QAccessibleInterface* cell = table->child(e->child); cell && cell->tableCellInterface())
        heard.row = cell->tableCellInterface()->rowIndex() + 1;
    return heard;
  }
  static void Type(char ch) { test::Type(QString(QChar(ch))); }
  // The names the grids said again at once (a typed answer), in order.
  QStringList RowsSaid() const {
    QStringList names;
    for (const auto& e : events->Events())
      if (e.type == QAccessible::NameChanged && qobject_cast<QTableView*>(e.object.data()))
        names << e.name;
    return names;
  }
  // Where in the event log the first notification with `text` appeared, and where the last
  // focus event is; -1 for none.
  std::pair<int, int> NoteAndFocusAt(const QString& text) const {
    int note = -1, focus = -1;
    const auto& all = events->Events();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
      const auto& e = all[static_cast<std::size_t>(i)];
      if (e.type == QAccessible::Focus) focus = i;
      if (note >= 0 || e.type != QAccessible::ObjectShow || e.name != text || !e.object) continue;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e.object.data());
      if (iface && iface->role() == QAccessible::Notification) note = i;
    }
    return {note, focus};
  }
};

TEST_F(GridAccessibilityTest, EveryMoveIsHeardOnTheRowsCell) {
  RunForNewClient([&](NewEntryForm* form) {
    QTableView* grid0 = form->Grid(0);
    EXPECT_EQ(LastFocus().name, "Item 1, no answer");
    struct Case {
      int key;
      int row;
      const char* heard;
    };
    const Case cases[] = {
        {Qt::Key_Down, 2, "Item 2, no answer"},     {Qt::Key_Down, 3, "Item 3, no answer"},
        {Qt::Key_Up, 2, "Item 2, no answer"},       {Qt::Key_End, 102, "Item 102, no answer"},
        {Qt::Key_PageUp, 85, "Item 85, no answer"}, {Qt::Key_Home, 1, "Item 1, no answer"},
    };
    for (const Case& c : cases) {
      Press(c.key);
      const FocusHeard heard = LastFocus();
      EXPECT_EQ(heard.grid, grid0) << c.heard;
      EXPECT_EQ(heard.row, c.row) << c.heard;
      EXPECT_EQ(heard.name, c.heard);
      // The cell the reader is on is the grid's current cell.
      EXPECT_EQ(grid0->currentIndex().row() + 1, c.row);
    }
  });
}

TEST_F(GridAccessibilityTest, ATypedAnswerIsSaidThenTheNextRow) {
  RunForNewClient([&](NewEntryForm* form) {
    Press(Qt::Key_Down);
    events->Clear();
    Type('1');
    // First the answer on the row it was typed on, then the row the cursor moved to.
    ASSERT_EQ(RowsSaid(), QStringList({"Item 2, True"}));
    EXPECT_EQ(LastFocus().name, "Item 3, no answer");
    std::size_t named = 0, focused = 0;
    for (std::size_t i = 0; i < events->Events().size(); ++i) {
      const auto& e = events->Events()[i];
      if (e.type == QAccessible::NameChanged && qobject_cast<QTableView*>(e.object.data()))
        named = i;
      if (e.type == QAccessible::Focus) focused = i;
    }
    EXPECT_LT(named, focused);
    // Up again: the row says its new answer; 0 takes it away again.
    Press(Qt::Key_Up);
    EXPECT_EQ(LastFocus().name, "Item 2, True");
    Type('0');
    EXPECT_EQ(RowsSaid().last(), "Item 2, no answer");
    EXPECT_EQ(form->Grid(0)->currentIndex().row() + 1, 3);
  });
}

TEST_F(GridAccessibilityTest, ARefusedDigitSaysNothingNewAndFlashesTheHelpLine) {
  RunForNewClient([&](NewEntryForm* form) {
    events->Clear();
    Type('3');  // the True/False grid takes 0 to 2
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(ui::HelpLineFlashing(form));
    EXPECT_FALSE(events->Last(QAccessible::Focus));
    EXPECT_TRUE(RowsSaid().isEmpty());
    EXPECT_EQ(form->Grid(0)->currentIndex().row(), 0);
  });
}

TEST_F(GridAccessibilityTest, MovingOnIntoTheNextGridIsHeardThere) {
  RunForNewClient([&](NewEntryForm* form) {
    Press(Qt::Key_End);
    events->Clear();
    Type('2');
    EXPECT_TRUE(form->Grid(1)->hasFocus());
    EXPECT_EQ(RowsSaid().value(0), "Item 102, False");
    const auto heard = LastFocus();
    EXPECT_EQ(heard.grid, form->Grid(1));
    EXPECT_EQ(heard.name, "Item 103, no answer");
    EXPECT_EQ(test::HeardAt(form->Grid(1)).description,
              "0=No answer, 1=Rare/Never, 2=Sometimes, 3=Often, 4=Very Often, Tab=Next grid");
  });
}

TEST_F(GridAccessibilityTest, TheLastItemWithAnAnswerSaysWhereTheAnswerSheetStands) {
  RunForNewClient([&](NewEntryForm* form) {
    // Every item but 17 and 45 answered, the last one last.
    for (int item = 1; item <= 153; ++item) Type(item == 17 || item == 45 ? '0' : '1');
    const QString missing = "Last item. 2 items have no answer: 17, 45. Press Tab to reach Save.";
    EXPECT_EQ(HelpLine(form), missing);
    EXPECT_EQ(RowsSaid().last(), "Item 153, 1. " + missing);
    EXPECT_EQ(test::HeardAt(form->Grid(2)).description, missing);
    EXPECT_EQ(events->Last(QAccessible::DescriptionChanged)->description, missing);

    // Answering 17 and 45 and coming back to the end: all answered.
    for (int i = 0; i < 3; ++i) Press(Qt::Key_Tab);  // Save, Cancel, round to grid 0
    ASSERT_TRUE(form->Grid(0)->hasFocus());
    Press(Qt::Key_Home);
    for (int i = 1; i < 17; ++i) Press(Qt::Key_Down);
    Type('2');
    for (int i = 18; i < 45; ++i) Press(Qt::Key_Down);
    Type('2');
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_End);
    const QString all = "All 153 items have an answer. Press Tab to reach Save.";
    EXPECT_EQ(HelpLine(form), all);
    EXPECT_EQ(LastFocus().name, "Item 153, 1. " + all);
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->MenuChoiceButton(0));

    // Taking the last answer away gives the grid its own help line back.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Type('0');
    EXPECT_EQ(RowsSaid().last(), "Item 153, no answer");
    EXPECT_EQ(HelpLine(form), "0=No answer, 1=1, 2=2,  3=3, 4=4, Tab=Next grid");
  });
}

// Readers skip a table cell's new name, so the typed answer is also said as a notification, in
// the words the grid and its help line show, before the row the cursor moved to.
TEST_F(GridAccessibilityTest, TheTypedAnswerIsSaidAloudBeforeTheNextRow) {
  RunForNewClient([&](NewEntryForm* form) {
    const struct {
      std::function<void()> reach;  // puts the cursor on the item
      char digit;
      QString said;
      QString next;  // the row heard after it; empty where the cursor stays
    } cases[] = {
        {[] { Press(Qt::Key_Down); }, '1', "Item 2, True", "Item 3, no answer"},
        {[] { Press(Qt::Key_End); }, '2', "Item 102, False", "Item 103, no answer"},
        {[] { Press(Qt::Key_Down); }, '4', "Item 104, Very Often", "Item 105, no answer"},
        {[] {
           Press(Qt::Key_Tab);
           Press(Qt::Key_End);
         },
         '3',
         "Item 153, 3. Last item. 149 items have no answer: 1, 3, 4, 5, 6, 7, 8, 9, 10, 11 "
         "and 139 more. Press Tab to reach Save.",
         ""},
    };
    for (const auto& c : cases) {
      c.reach();
      events->Clear();
      Type(c.digit);
      const auto [note, focus] = NoteAndFocusAt(c.said);
      ASSERT_GE(note, 0) << c.said.toStdString();
      if (c.next.isEmpty()) {
        EXPECT_EQ(focus, -1) << c.said.toStdString();
      } else {
        EXPECT_LT(note, focus) << c.said.toStdString();
        EXPECT_EQ(LastFocus().name, c.next);
      }
    }
    // The note is the help line's own words.
    EXPECT_TRUE(cases[3].said.endsWith(HelpLine(form)));
  });
}

}  // namespace
}  // namespace vlt
