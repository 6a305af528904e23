// A refused key is never silent: every beep also flashes the active window's help line, and
// the help line comes back as it was.
#include <QLabel>
#include <QPalette>

#include "accessibility/AccessibilityFixture.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"

namespace vlt {
namespace {

using RefusalCueTest = test::AccessibilityTest;

QColor Background(QWidget* window) {
  return window->findChild<QLabel*>(QStringLiteral("MsgPanel"))->palette().color(QPalette::Window);
}

TEST_F(RefusalCueTest, EveryBeepFlashesTheHelpLineBriefly) {
  WhenModal("frmSelectEntryMethod", test::Active([&](QDialog* d) {
              const QColor steady = Background(d);
              const QString help = HelpLine(d);
              services.Beep();
              EXPECT_EQ(beeps, 1);
              EXPECT_TRUE(ui::HelpLineFlashing(d));
              EXPECT_NE(Background(d), steady);
              EXPECT_EQ(HelpLine(d), help);  // the text stays readable
              // A second refusal while it flashes keeps it flashing, and it then settles.
              services.Beep();
              EXPECT_EQ(beeps, 2);
              EXPECT_TRUE(test::WaitFor([&] { return !ui::HelpLineFlashing(d); }, 3000));
              EXPECT_EQ(Background(d), steady);
              d->reject();
            }));
  nav::SelectEntryMethod(services, nullptr, session);
}

TEST_F(RefusalCueTest, RefusedKeysOfTheClientFormAreSeen) {
  WhenModal("frmClientInfo", test::Active([&](QDialog* d) {
              ASSERT_EQ(QApplication::focusWidget()->objectName(), "txtName");
              test::Type("Smith\tx");  // a name, then a letter in the age
              EXPECT_EQ(beeps, 1);
              EXPECT_TRUE(ui::HelpLineFlashing(d));
              d->reject();
            }));
  nav::NewClientInfo(services, nullptr, session);
}

}  // namespace
}  // namespace vlt
