// What the accessible tree names: controls by their captions, not their values; tabs as the
// children of their list with the current one selected; lines without padding; and nothing that
// is no longer on the screen.
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QWindow>

#include "accessibility/AccessibilityFixture.h"
#include "scoring/windows/PrintSelectedForm.h"
#include "shell/windows/MainMenuForm.h"
#include "shell/windows/Navigation.h"

namespace vlt {
namespace {

using R = QAccessible::Role;

class TreeNamesTest : public test::AccessibilityTest {};

// Checks the tab bar three times, once with each tab current, moving on with Right after every
// round.
TEST_F(TreeNamesTest, SupervisorTabsAreChildrenOfTheirListWithTheCurrentOneSelected) {
  struct Tab {
    QString name;
    QString description;
  };
  // The expected rows are indexed like the tabs. The first tab has an empty description.
  const Tab tabs[] = {
      {"Reports", ""},
      {"Verify Data",
       "Click Execute to perform data verification. This option gives you the opportunity to "
       "re-enter the client's responses from the answer sheet.  After you enter the responses, "
       "any differences from what was just entered and what was previously stored will be "
       "reported.  This gives you the opportunity to correct any errors."},
      {"Delete Names",
       "Click Execute to perform delete names operation. This option will delete the client's "
       "name from the client database.  USE WITH CAUTION!  Once the name has been deleted on "
       "this data disk, it CANNOT be retrieved.  All other associated client data, demographics "
       "and responses will NOT be deleted.  Use this option to protect client confidentiality "
       "when you are done with the disk."},
  };
  bool ran = false;
  WhenModal("frmSupervisorOptions", test::Active([&](QDialog* d) {
              ran = true;
              auto* bar = d->findChild<QTabBar*>();
              ASSERT_NE(bar, nullptr);
              ASSERT_TRUE(test::FocusReaches(bar));
              // The tab bar's interface is the list, and its children are the tabs themselves.
              QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
              ASSERT_EQ(list->childCount(), 3);
              for (int current = 0; current < 3; ++current) {
                SCOPED_TRACE(current);
                EXPECT_EQ(list->text(QAccessible::Name), "Supervisor Options sections");
                for (int i = 0; i < 3; ++i) {
                  QAccessibleInterface* tab = list->child(i);
                  ASSERT_NE(tab, nullptr);
                  EXPECT_EQ(tab->role(), R::PageTab);
                  EXPECT_EQ(tab->text(QAccessible::Name), tabs[i].name);
                  EXPECT_EQ(tab->text(QAccessible::Description), tabs[i].description);
                  // Only the current tab may be both selected and focused. Every other tab must be
                  // neither.
                  EXPECT_EQ(tab->state().selected, i == current);
                  EXPECT_EQ(tab->state().focused, i == current);
                  EXPECT_EQ(tab->parent(), list);
                  EXPECT_EQ(list->indexOfChild(tab), i);
                }
                // The list's focus child must be the same interface as the current tab.
                EXPECT_EQ(list->focusChild(), list->child(current));
                // The move is told as a focus on the new tab.
                events->Clear();
                Press(Qt::Key_Right);
                // After the third tab there is no next tab, so that press is not checked.
                if (current < 2) {
                  const auto focus = events->Last(QAccessible::Focus);
                  ASSERT_TRUE(focus);
                  // The event carries the new tab's index within the list.
                  EXPECT_EQ(focus->child, current + 1);
                  EXPECT_EQ(focus->name, tabs[current + 1].name);
                }
              }
              d->reject();
            }));
  nav::SupervisorOptions(services, nullptr, session);
  EXPECT_TRUE(ran);
}

// The same rule is checked on two lists, Print Selected's and the main menu's. The spoken name is
// the shown line with its leading and trailing blanks trimmed.
TEST_F(TreeNamesTest, ListLinesAreHeardWithoutTheirPadding) {
  // The client list of Print Selected and of the main menu.
  QStringList printSelectedNames;
  WhenModal("frmPrintSelected", test::Active([&](QDialog* d) {
              auto* list = d->findChild<QListWidget*>("lbNameDisplay");
              QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
              for (int i = 0; i < list->count(); ++i) {
                EXPECT_EQ(iface->child(i)->text(QAccessible::Name),
                          list->item(i)->text().trimmed());
                printSelectedNames << iface->child(i)->text(QAccessible::Name);
              }
              d->reject();
            }));
  ShowPrintSelected(services, nullptr, session, false);
  // Empty names mean the action never ran or the list had no lines, and either would leave the
  // first half of the test proving nothing.
  EXPECT_FALSE(printSelectedNames.isEmpty());
  // Set before the main menu is built, as every test here that builds it does.
  services.aboutInterval = [](int) { return 1; };
  ui::MainMenuForm main(services, workplace, commands);
  ASSERT_TRUE(main.Load(dir.path()));
  auto* list = main.findChild<QListWidget*>("lbNameDisplay");
  ASSERT_GT(list->count(), 0);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
  for (int i = 0; i < list->count(); ++i) {
    SCOPED_TRACE(i);
    const QString shown = list->item(i)->text();
    const QString heard = iface->child(i)->text(QAccessible::Name);
    EXPECT_EQ(heard, shown.trimmed());
    // Checked separately so a trailing blank cannot hide behind an equality with the same padding.
    EXPECT_FALSE(heard.endsWith(QLatin1Char(' ')));
  }
  // The test only means something when a shown line is padded. If the first sample line stops
  // ending in a blank, trimmed and shown are equal and this guard fails instead.
  EXPECT_TRUE(list->item(0)->text().endsWith(QLatin1Char(' ')))
      << "the sample's first name no longer fills its field; the test shows nothing";
  main.close();
}

TEST_F(TreeNamesTest, TheMenuBarIsNamedAndTheSplashLeavesTheTree) {
  services.aboutInterval = [](int) { return 1; };
  ui::MainMenuForm main(services, workplace, commands);
  ASSERT_TRUE(main.Load(dir.path()));
  // Pending events are processed so that windows shown or hidden during Load have settled before
  // the tree is read.
  QApplication::processEvents();
  auto* bar = main.findChild<QMenuBar*>("menuBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(test::HeardAt(bar).name, "Main Menu menu bar");
  EXPECT_EQ(test::HeardAt(bar).role, R::MenuBar);
  // The application's children, as a reader lists them: only windows on the screen.
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  ASSERT_NE(app, nullptr);
  QStringList names;
  // Every child the application reports must be a visible widget. Null children are skipped rather
  // than failed.
  for (int i = 0; i < app->childCount(); ++i) {
    QAccessibleInterface* window = app->child(i);
    if (!window) continue;
    names << window->text(QAccessible::Name);
    auto* widget = qobject_cast<QWidget*>(window->object());
    EXPECT_TRUE(widget && widget->isVisible()) << window->text(QAccessible::Name).toStdString();
  }
  // That caption must be gone from the tree once the main menu is up.
  EXPECT_FALSE(names.contains("Initializing...")) << names.join(" | ").toStdString();
  EXPECT_TRUE(names.contains("Veltrane")) << names.join(" | ").toStdString();
  main.close();
}

}  // namespace
}  // namespace vlt
