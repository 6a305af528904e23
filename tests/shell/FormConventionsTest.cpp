// The shared window procedures every form uses.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "shell/windows/FormConventions.h"
#include "support/GuiTestSupport.h"

namespace vlt::test {
namespace {

class FormConventionsTest : public GuiTest {};

TEST_F(FormConventionsTest, SelectAllTextSelectsFieldsAndLeavesButtonsAlone) {
  ui::Form form(nullptr, "frmSample", "Sample", 6000, 3000);
  auto* field = new QLineEdit("old text", &form);
  field->setObjectName("txtSample");
  auto* button = form.AddMenuChoice(0, "Information OK", 120, 900);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  field->setFocus();
  field->deselect();
  ui::SelectAllText();
  EXPECT_EQ(field->selectedText(), "old text");
  QTest::keyClicks(field, "new");
  EXPECT_EQ(field->text(), "new");  // typing replaces the old content
  button->setFocus();
  ui::SelectAllText();
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_TRUE(boxes.empty());
  form.close();
}

TEST_F(FormConventionsTest, CenterFormCentresOnTheScreenButLeavesAMaximisedWindow) {
  ui::Form form(nullptr, "frmSample", "Sample", 6000, 3000);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.move(0, 0);
  ui::CenterForm(&form);
  const QRect screen = form.screen()->geometry();
  EXPECT_LE(std::abs(form.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(form.frameGeometry().center().y() - screen.center().y()), 1);
  form.close();

  QWidget big;
  big.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
  const QPoint before = big.pos();
  ui::CenterForm(&big);
  EXPECT_EQ(big.pos(), before);
  big.close();
}

TEST_F(FormConventionsTest, WaitCursorComesAndGoes) {
  ui::WaitCursorOn();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui::WaitCursorOff();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vlt::test
