// Every window read as a screen reader reads it: one table per window of the controls Tab
// reaches, each with the name, role and description a reader says, the description always
// being what the help line shows; and what the tree leaves out.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include "accessibility/AccessibilityFixture.h"
#include "clients/windows/ClientInfoForm.h"
#include "scoring/windows/PrintSelectedForm.h"
#include "scoring/windows/ViewReportForm.h"
#include "shell/windows/AboutForm.h"
#include "shell/windows/MainMenuForm.h"
#include "shell/windows/Navigation.h"
#include "support/NewClientWindows.h"
#include "testing/windows/NewEntryForm.h"
#include "testing/windows/PresentQAForm.h"

namespace vlt {
namespace {

using test::HeardAt;
using R = QAccessible::Role;

// One row of a window's table: a control Tab reaches and what a reader says there.
struct Stop {
  const char* object;  // objectName of the control Tab reaches
  // The accessible name, which is the caption rather than the control's value.
  QString name;
  R role;
  // Compared whole. It is empty where the window has no help text for the control.
  QString description;
};

// Shared helpers for checking a window's Tab order and its accessible tree. The presentation tests
// below build on this fixture.
class WindowsAccessibilityTest : public test::AccessibilityTest {
 protected:
  // From the control that has the focus, Tab reaches the stops in order and then comes back to
  // the first. At each stop the reader hears the name, role and description in the table, and
  // the description is what the help line shows.
  void ExpectTabStops(QWidget* window, const std::vector<Stop>& stops) {
    for (const Stop& stop : stops) {
      // The focus is read afresh at each stop, because the Tab press at the end of the previous
      // stop moved it.
      QWidget* f = QApplication::focusWidget();
      // In this void helper, ASSERT returns from the helper, so the stops after a missing focus
      // are not checked.
      ASSERT_NE(f, nullptr);
      SCOPED_TRACE(stop.object);
      EXPECT_EQ(f->objectName(), stop.object);
      const test::Heard heard = HeardAt(f);
      EXPECT_EQ(heard.name, stop.name);
      EXPECT_EQ(heard.role, stop.role);
      EXPECT_EQ(heard.description, stop.description);
      // Only windows with a help line are held to this rule. endsWith lets the description carry
      // text before the help line's own.
      if (window->findChild<QLabel*>(QStringLiteral("MsgPanel"))) {
        EXPECT_TRUE(heard.description.endsWith(HelpLine(window)))
            << heard.description.toStdString() << " / " << HelpLine(window).toStdString();
      }
      Press(Qt::Key_Tab);
    }
    // One more Tab must wrap to the first stop, so the Tab cycle holds exactly the listed stops.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), stops.front().object);
  }

  // No decorative panel, answer text or hidden control of the window's own is in its tree.
  static void ExpectNoDecorationInTree(QWidget* window) {
    for (QObject* o : test::AccessibleDescendants(window)) {
      const QString name = o->objectName();
      // No part of these names is allowed anywhere in the tree, whether shown or hidden.
      EXPECT_FALSE(name.startsWith(QLatin1String("sspMenuChoice"))) << name.toStdString();
      EXPECT_FALSE(name.startsWith(QLatin1String("txtButtonText"))) << name.toStdString();
      // Hidden controls of the window's own frames are left out; Qt's own controls inside a
      // list or a tab bar keep theirs.
      auto* w = static_cast<QWidget*>(o);
      const QMetaObject* parent = w->parentWidget()->metaObject();
      // A control counts as the window's own when its parent is the form, a plain QWidget or a
      // plain QGroupBox. Exact meta-objects are compared, so subclasses such as lists and tab
      // bars, with their internal children, do not count.
      const bool ours = qobject_cast<ui::Form*>(w->parentWidget()) ||
                        parent == &QWidget::staticMetaObject ||
                        parent == &QGroupBox::staticMetaObject;
      if (ours) {
        // Only the window's own controls must be visible to stay in the tree.
        EXPECT_FALSE(w->isHidden()) << name.toStdString();
      }
    }
  }
};

TEST_F(WindowsAccessibilityTest, MainMenu) {
  services.aboutInterval = [](int) { return 1; };
  ui::MainMenuForm main(services, workplace, commands);
  ASSERT_TRUE(main.Load(dir.path()));
  // The window is activated and the test waits for it, so the focus starts at the menu's first
  // choice before the stops are walked.
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  ExpectTabStops(
      &main, {
                 {"cmdMenuChoice(1)", "Add New Client", R::Button,
                  "Enter a new client. Test client on computer or enter data from answer sheet."},
                 {"cmdMenuChoice(2)", "Supervisor Options", R::Button,
                  "Print client report, verify data entry or delete client names."},
                 {"cmdMenuChoice(3)", "Exit Application", R::Button, "Quit the program."},
                 {"lbNameDisplay", "Client List", R::List,
                  "Use up or down arrow keys or mouse to select client."},
             });
  ExpectNoDecorationInTree(&main);
  main.close();
}

TEST_F(WindowsAccessibilityTest, AboutBox) {
  services.aboutInterval = [](int) { return 1; };
  // Shows the about box. The call returns, and the box is then found among the top-level windows.
  ui::ShowAbout(services, nullptr, 'b');
  ui::AboutForm* about = nullptr;
  // The last visible about box in the list is the one checked.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* a = qobject_cast<ui::AboutForm*>(w); a && a->isVisible()) about = a;
  ASSERT_NE(about, nullptr);
  // The focus and tree checks wait until the fade has finished.
  ASSERT_TRUE(test::WaitFor([&] { return about->FadeDone(); }));
  about->findChild<QWidget*>("cmdOK")->setFocus();
  // The button has no description, so an empty string is expected.
  EXPECT_EQ(HeardAt(QApplication::focusWidget()), (test::Heard{"OK", R::Button, ""}));
  // The text lines are read; the logo, the reveal strips and the button's panel are not.
  const QStringList names = test::AccessibleChildNames(about);
  EXPECT_TRUE(names.contains("Veltrane v3.01")) << names.join(" | ").toStdString();
  // The logo, the reveal strips and the button panel must not appear at any depth.
  for (QObject* o : test::AccessibleDescendants(about)) {
    const QString name = o->objectName();
    EXPECT_FALSE(name.startsWith("Picture2") || name == "imgQNRLogo" || name == "sspMenuChoice")
        << name.toStdString();
  }
  about->close();
  // The test waits until the box is hidden, so it ends with no about box still on screen.
  EXPECT_TRUE(test::WaitFor([&] { return !about->isVisible(); }));
}

TEST_F(WindowsAccessibilityTest, MainMenuClientListSaysItsFirstLineOnTheFirstDown) {
  services.aboutInterval = [](int) { return 1; };
  ui::MainMenuForm main(services, workplace, commands);
  ASSERT_TRUE(main.Load(dir.path()));
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  // The focus is given with a Tab reason, the same way a user reaching the list by Tab would give
  // it.
  main.clientList->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(main.clientList->hasFocus());
  events->Clear();
  Press(Qt::Key_Down);
  const auto focus = events->Last(QAccessible::Focus);
  ASSERT_TRUE(focus);
  // The focus event belongs to the list widget itself, and its name is the current line.
  EXPECT_EQ(focus->object, main.clientList);
  // Heard without the blanks that pad the name field.
  EXPECT_EQ(focus->name, main.clientList->item(0)->text().trimmed());
  Press(Qt::Key_Down);
  // The second Down must announce the second line, so the first announcement was not a one-off.
  EXPECT_EQ(events->Last(QAccessible::Focus)->name, main.clientList->item(1)->text().trimmed());
  main.close();
}

TEST_F(WindowsAccessibilityTest, ClientInformation) {
  WhenModal("frmClientInfo", test::Active([&](QDialog* d) {
              // An existing client opens on "Information OK".
              ExpectTabStops(
                  d, {
                         {"cmdMenuChoice(0)", "Information OK", R::Button,
                          "If information is correct press Enter or press Tab to change an "
                          "entry."},
                         {"cmdMenuChoice(1)", "Cancel Input", R::Button,
                          "Cancel information input and return to Main Menu."},
                         {"txtName", "Client Name", R::EditableText,
                          "Type client's name (up to 25 characters) or N for not available, then "
                          "press Enter."},
                         {"txtAge", "Age", R::EditableText,
                          "Type age in years or N for not available, then press Enter."},
                         // A list is named by its caption; its choice is its value.
                         {"cmbGender", "Sex", R::ComboBox,
                          "Use up or down arrow keys to select gender or N/A for not available, "
                          "then press Enter."},
                         {"cmbRace", "Ethnicity/Race", R::ComboBox,
                          "Use up or down arrow keys to select ethnicity/race or N/A for not "
                          "available, then press Enter."},
                         {"cmbEducation", "Education", R::ComboBox,
                          "Use up or down arrow keys to select education or N/A for not "
                          "available, then press Enter."},
                     });
              // The labels keep their colons, while the stops above expect the names without them.
              const std::pair<const char*, const char*> captions[] = {
                  {"txtName", "Client Name:"},
                  {"txtAge", "Age:"},
                  {"cmbGender", "Sex:"},
                  {"cmbRace", "Ethnicity/Race:"},
                  {"cmbEducation", "Education:"}};
              for (const auto& [field, caption] : captions)
                EXPECT_EQ(test::LabelledBy(d->findChild<QWidget*>(field)), caption) << field;
              // The existing client's choices are read as values, apart from the names.
              const std::pair<const char*, const char*> values[] = {
                  {"cmbGender", "Male"},
                  {"cmbRace", "Caucasian"},
                  {"cmbEducation", "High School Graduate"}};
              for (const auto& [list, value] : values)
                EXPECT_EQ(test::ValueAt(d->findChild<QWidget*>(list)), value) << list;
              ExpectNoDecorationInTree(d);
              d->reject();
            }));
  nav::EditClientInfo(services, nullptr, session);
}

// A new client's lists start with an empty value. Down picks one, and the name stays the caption
// before and after.
TEST_F(WindowsAccessibilityTest, NewClientListsAreNamedBeforeAValueIsChosen) {
  WhenModal("frmClientInfo", test::Active([&](QDialog* d) {
              // A list is named by its caption before and after a value is chosen.
              const std::pair<const char*, const char*> lists[] = {{"cmbGender", "Sex"},
                                                                   {"cmbRace", "Ethnicity/Race"},
                                                                   {"cmbEducation", "Education"}};
              for (const auto& [list, caption] : lists) {
                auto* combo = d->findChild<QWidget*>(list);
                EXPECT_EQ(HeardAt(combo).name, caption) << list;
                EXPECT_EQ(test::ValueAt(combo), "") << list;
                // The focus moves to each list so that Down acts on that list.
                combo->setFocus();
                Press(Qt::Key_Down);
                EXPECT_EQ(HeardAt(combo).name, caption) << list;
                EXPECT_FALSE(test::ValueAt(combo).isEmpty()) << list;
              }
              EXPECT_EQ(HeardAt(d->findChild<QWidget*>("txtName")).name, "Client Name");
              d->reject();
            }));
  nav::NewClientInfo(services, nullptr, session);
}

TEST_F(WindowsAccessibilityTest, EntryMethod) {
  WhenModal("frmSelectEntryMethod", test::Active([&](QDialog* d) {
              // The focus is set on the first choice explicitly, so the Tab walk starts there.
              d->findChild<QWidget*>("cmdMenuChoice(0)")->setFocus();
              ExpectTabStops(
                  d, {
                         {"cmdMenuChoice(0)", "Administer Test to Client", R::Button,
                          "Onscreen Presentation. Enter client information then present the "
                          "test on the computer."},
                         {"cmdMenuChoice(1)", "Enter Test Data from Answer Sheet", R::Button,
                          "Paper-Pencil Presentation. Manually enter test information from "
                          "completed answer sheet."},
                         {"cmdMenuChoice(2)", "Scan Answer Sheet", R::Button,
                          "Optical Scanner Presentation. Scan completed answer sheet."},
                         {"cmdMenuChoice(3)", "Cancel New Client Entry", R::Button,
                          "Cancel. Do not enter a new client. Return to Main Menu."},
                     });
              ExpectNoDecorationInTree(d);
              d->reject();
            }));
  nav::SelectEntryMethod(services, nullptr, session);
}

TEST_F(WindowsAccessibilityTest, Language) {
  WhenModal("frmSelectLanguage", test::Active([&](QDialog* d) {
              // The stops go from slot 1 to slot 3, so slot 2 is not a Tab stop in this window.
              ExpectTabStops(
                  d,
                  {
                      {"cmdMenuChoice(0)", "English", R::Button, "Present in English"},
                      {"cmdMenuChoice(1)", "Spanish", R::Button, "Present in Spanish"},
                      {"cmdMenuChoice(3)", "Cancel Presentation", R::Button, "Cancel presentation"},
                  });
              ExpectNoDecorationInTree(d);
              d->reject();
            }));
  nav::SelectLanguage(services, nullptr, session);
}

// The presentation, from its first screen, through `enters` presses of Enter.
class PresentationAccessibilityTest : public WindowsAccessibilityTest {
 protected:
  // Builds a client draft, runs the presentation, presses Enter `enters` times, runs `check`, then
  // leaves with Shift+Alt+F10.
  void Present(int enters, const std::function<void(QDialog*)>& check) {
    auto draft =
        session.clients.DraftForNextSlot(NewClientRecord("NEW", "34", '1', '2', '3', "03/14/2026"));
    ASSERT_TRUE(draft);
    WhenModal("frmPresentQA", test::Active([&](QDialog* d) {
                for (int i = 0; i < enters; ++i) Press(Qt::Key_Return);
                check(d);
                Press(Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
              }));
    test::PresentQA(services, session, *draft, QStringLiteral("English"));
  }
};

TEST_F(PresentationAccessibilityTest, ChoicesAreNamedByTheirAnswersAndPlaces) {
  // Two presses of Enter reach the first item, a true/false question.
  Present(2, [&](QDialog* d) {
    const QString arrows =
        "Use Up or Down arrow keys to highlight answer, then press Enter. Press F10 to go back to "
        "previous question.";
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "txtQuestion");
    ExpectTabStops(
        d,
        {
            {"txtQuestion", "Question", R::EditableText, arrows},
            {"cmdMenuChoice(0)", "True", R::Button, "1 of 2. Press Enter to select this answer."},
            {"cmdMenuChoice(1)", "False", R::Button, "2 of 2. Press Enter to select this answer."},
        });
    // Only the two choices are in the answer frame: no empty slot, no separate answer text.
    EXPECT_EQ(test::AccessibleChildNames(d->findChild<QGroupBox*>("fraAnswer")),
              QStringList({"True", "False"}));
    // Slots 2 to 4 have no answer and must not be drawn.
    for (int i = 2; i < 5; ++i)
      EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("sspMenuChoice(%1)").arg(i))->isVisible())
          << "empty slot " << i << " is drawn";
    ExpectNoDecorationInTree(d);
  });
}

TEST_F(PresentationAccessibilityTest, TabPastTheLastChoiceIsHeardAsTheQuestion) {
  Present(2, [&](QDialog*) {
    // Two Downs move from the question to the second choice.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "cmdMenuChoice(1)");
    events->Clear();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtQuestion");
    // Every focus event names the question; none names an answer.
    EXPECT_EQ(events->NamesOf(QAccessible::Focus), QStringList({"Question"}));
  });
}

TEST_F(PresentationAccessibilityTest, FourChoicesOfTheSecondSection) {
  Present(2, [&](QDialog* d) {
    // 102 answers, the section-end note, then the section 2 instructions.
    for (int item = 1; item <= 102; ++item) {
      Press(Qt::Key_Down);
      Press(Qt::Key_Return);
    }
    Press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "txtQuestion");
    // Down from the question moves to the first of the four choices.
    Press(Qt::Key_Down);
    std::vector<QString> heard;
    for (int i = 0; i < 4; ++i) {
      const test::Heard h = HeardAt(QApplication::focusWidget());
      EXPECT_EQ(h.role, R::Button);
      // Each choice's description begins with its place, for example "3 of 4" for the third
      // choice.
      EXPECT_EQ(h.description,
                QStringLiteral("%1 of 4. Press Enter to select this answer.").arg(i + 1));
      heard.push_back(h.name);
      Press(Qt::Key_Down);
    }
    const QStringList names = test::AccessibleChildNames(d->findChild<QGroupBox*>("fraAnswer"));
    EXPECT_EQ(names.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(heard[i].isEmpty());
      // The heard order must match the frame's child order. value(i) yields an empty string if the
      // frame has fewer than four children.
      EXPECT_EQ(heard[i], names.value(i));
      // No choice may be heard by that generic name instead of its answer.
      EXPECT_NE(heard[i], "Choose Answer");
    }
  });
}

TEST_F(WindowsAccessibilityTest, ResponseGrid) {
  WhenModal(
      "frmNewEntry", test::Active([&](QDialog* d) {
        // The cast holds because the action is registered for frmNewEntry.
        auto* form = static_cast<NewEntryForm*>(d);
        // The Tab walk waits until the grids are built and the first grid has the focus.
        ASSERT_TRUE(test::WaitFor([&] { return form->Built() && form->Grid(0)->hasFocus(); }));
        ExpectTabStops(d, {
                              {"grdResponses(0)", "Section 1", R::Table,
                               "0=No answer, 1=True, 2=False, Tab=Next grid"},
                              {"grdResponses(1)", "Section 2", R::Table,
                               "0=No answer, 1=Rare/Never, 2=Sometimes, 3=Often, 4=Very Often, "
                               "Tab=Next grid"},
                              {"grdResponses(2)", "Section 3", R::Table,
                               "0=No answer, 1=1, 2=2,  3=3, 4=4, Tab=Next grid"},
                              {"cmdMenuChoice(0)", "Save", R::Button,
                               "SAVE data, close this window and return to Main Menu"},
                              {"cmdMenuChoice(1)", "Cancel", R::Button,
                               "DISCARD data, close this window and return to Main Menu"},
                          });
        ExpectNoDecorationInTree(d);
        d->reject();
      }));
  nav::EditClientAnswers(services, nullptr, session);
}

TEST_F(WindowsAccessibilityTest, Verification) {
  WhenModal("frmVerify", test::Active([&](QDialog* d) {
              const QString enter =
                  "Enter response data from answer sheet. Press Backspace for previous question.";
              ExpectTabStops(d, {
                                    {"txtCurQuestion", "Question #1", R::EditableText, enter},
                                    {"cmdCancel", "Cancel", R::Button,
                                     "Press Enter to Cancel Data Verification and return to Main "
                                     "Menu"},
                                });
              // Each answer brings the next question, heard by its name.
              events->Clear();
              // Typing 1 answers the first question. The focus stays on the same field, whose name
              // changes to the next question.
              test::Type("1");
              EXPECT_EQ(HeardAt(QApplication::focusWidget()).name, "Question #2");
              // The name change must also be announced as an event, not only readable from the
              // tree.
              EXPECT_TRUE(events->NamesOf(QAccessible::NameChanged).contains("Question #2"));
              ExpectNoDecorationInTree(d);
              d->reject();
            }));
  nav::Verify(services, nullptr, session);
}

TEST_F(WindowsAccessibilityTest, SecretCode) {
  WhenModal("frmMyInputBox", test::Active([&](QDialog* d) {
              ExpectTabStops(d, {
                                    {"txtInput", "Secret Code", R::EditableText,
                                     "Enter the Secret Code to continue.  For security, "
                                     "asterisks (*) will show as you type."},
                                    {"cmdMenuChoice(0)", "Information OK", R::Button, ""},
                                    {"cmdMenuChoice(1)", "Cancel Input", R::Button, ""},
                                });
              d->reject();
            }));
  nav::AskSecretCode(services, nullptr, session);
}

TEST_F(WindowsAccessibilityTest, SupervisorOptions) {
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) {
              const QString options = "Use the arrow keys or mouse to choose print operation.";
              ExpectTabStops(
                  d, {
                         {"qt_tabwidget_tabbar", "Supervisor Options sections", R::PageTabList, ""},
                         {"optPrintOption(0)", "Print above current client's report",
                          R::RadioButton, options},
                         {"chkPrintSummarypage", "One-page summary report", R::CheckBox, options},
                         {"cmdMenuChoice(0)", "Execute Selection", R::Button,
                          "Perform the selected operation."},
                         {"cmdMenuChoice(1)", "Go to Main Menu", R::Button,
                          "Close the Utilities window returning to the Main Menu."},
                     });
              ExpectNoDecorationInTree(d);
              d->reject();
            }));
  nav::SupervisorOptions(services, nullptr, session);
}

TEST_F(WindowsAccessibilityTest, PrintSelection) {
  WhenModal("frmPrintSelected", test::Active([&](QDialog* d) {
              // In this window the list is the first stop, ahead of the buttons.
              ExpectTabStops(d, {
                                    {"lbNameDisplay", "Client List", R::List,
                                     "Use up or down arrow keys or mouse to select client."},
                                    {"cmdMenuChoice(0)", "Print Selected", R::Button,
                                     "Print selected client reports"},
                                    {"cmdMenuChoice(1)", "Select All", R::Button,
                                     "Select all client reports for printing"},
                                    {"cmdMenuChoice(2)", "Return to Main Menu", R::Button,
                                     "Cancel selections and printing."},
                                });
              ExpectNoDecorationInTree(d);
              d->reject();
            }));
  ShowPrintSelected(services, nullptr, session, false);
}

TEST_F(WindowsAccessibilityTest, ReportViewer) {
  WhenModal("frmViewReport", test::Active([&](QDialog* d) {
              // The report text is the last stop, after the three buttons.
              ExpectTabStops(d, {
                                    {"cmdPrintReport", "Print Report", R::Button, ""},
                                    {"cmdSavePdf", "Save as PDF…", R::Button, ""},
                                    {"cmdCancel", "Close", R::Button, ""},
                                    {"Text1", "Client Report", R::EditableText, ""},
                                });
              ExpectNoDecorationInTree(d);
              d->reject();
            }));
  ShowViewReport(services, nullptr, session, false);
}

}  // namespace
}  // namespace vlt
