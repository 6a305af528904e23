// The shared window procedures every form uses.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "shell/windows/FormConventions.h"
#include "support/GuiTestSupport.h"

namespace vlt::test {
namespace {

class FormConventionsTest : public GuiTest {};

// A form with an OK and a Cancel button, as most windows have, that counts its Cancels.
class SampleForm : public ui::Form {
 public:
  // OK ends the window with Completed. Cancel is also set as the cancel choice, so the Cancel
  // button, Escape and the close box all reach CancelRequested, as the finishing test expects.
  explicit SampleForm(const ui::Services& services)
      : ui::Form(services, nullptr, "frmSample", "Sample", 6000, 3000) {
    AddMenuChoice(Choice::Ok, "OK", 120, 900, [this] { Finish(Outcome::Completed); });
    AddMenuChoice(Choice::Cancel, "Cancel", 120, 1500, [this] { CancelRequested(); });
    SetCancelChoice(Choice::Cancel);
  }
  using ui::Form::Finish;
  using ui::Form::Finishing;
  // Counts calls to CancelRequested. The finishing test expects 0 after OK and 1 after any kind of
  // cancel.
  int cancels = 0;
  // These values are the ids given to AddMenuChoice and looked up by MenuChoiceButton: 0 is OK, 1
  // is Cancel.
  enum class Choice { Ok = 0, Cancel = 1 };

 protected:
  // The count is bumped first, then the base runs, so the base still ends the window as Cancelled.
  void CancelRequested() override {
    ++cancels;
    ui::Form::CancelRequested();
  }
};

TEST_F(FormConventionsTest, SelectAllTextSelectsFieldsAndLeavesButtonsAlone) {
  ui::Form form(services, nullptr, "frmSample", "Sample", 6000, 3000);
  auto* field = new QLineEdit("old text", &form);
  field->setObjectName("txtSample");
  auto* button = form.AddMenuChoice(0, "Information OK", 120, 900);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  field->setFocus();
  field->deselect();
  // Takes no widget and acts on whichever one has focus, so the field must be focused before this
  // call.
  ui::SelectAllText();
  EXPECT_EQ(field->selectedText(), "old text");
  QTest::keyClicks(field, "new");
  EXPECT_EQ(field->text(), "new");  // typing replaces the old content
  button->setFocus();
  ui::SelectAllText();
  // On a button it neither moves focus nor raises a message box.
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_TRUE(boxes.empty());
  form.close();
}

TEST_F(FormConventionsTest, CenterFormCentresOnTheScreenButLeavesAMaximisedWindow) {
  ui::Form form(services, nullptr, "frmSample", "Sample", 6000, 3000);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.move(0, 0);
  ui::CenterForm(&form);
  const QRect screen = form.screen()->geometry();
  // A tolerance of 1 pixel allows for halving an odd difference between screen and frame sizes.
  EXPECT_LE(std::abs(form.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(form.frameGeometry().center().y() - screen.center().y()), 1);
  form.close();

  QWidget big;
  big.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&big));
  // A maximised window already fills the screen, so CenterForm must not move it.
  const QPoint before = big.pos();
  ui::CenterForm(&big);
  EXPECT_EQ(big.pos(), before);
  big.close();
}

TEST_F(FormConventionsTest, AWindowFinishesOnceWithItsResult) {
  const struct {
    const char* how;
    std::function<void(SampleForm&)> end;
    Outcome outcome;
    int cancels;
  } cases[] = {
      {"OK", [](SampleForm& f) { f.MenuChoiceButton(0)->click(); }, Outcome::Completed, 0},
      {"Cancel", [](SampleForm& f) { f.MenuChoiceButton(1)->click(); }, Outcome::Cancelled, 1},
      {"Escape", [](SampleForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, Outcome::Cancelled, 1},
      {"the close box", [](SampleForm& f) { f.close(); }, Outcome::Cancelled, 1},
      // A second ending changes nothing: the first result stands.
      {"OK, then the close box",
       [](SampleForm& f) {
         // OK has already finished the form, so the close and the Finish(Cancelled) after it must
         // leave Completed and a cancel count of 0.
         f.MenuChoiceButton(0)->click();
         f.close();
         f.Finish(Outcome::Cancelled);
       },
       Outcome::Completed, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    SampleForm form(services);
    // The ending runs once frmSample is up as a modal, and ShowModalOutcome returns after it
    // closes.
    WhenModal("frmSample", [&](QDialog*) { c.end(form); });
    EXPECT_EQ(services.ShowModalOutcome(&form), c.outcome);
    // Finishing stays true once the window has ended by any route.
    EXPECT_TRUE(form.Finishing());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.cancels, c.cancels);
  }
}

TEST_F(FormConventionsTest, AFailedWriteIsOfferedAgainUntilItWorksOrIsGivenUp) {
  SampleForm form(services);
  int tries = 0;
  int written = 0;
  // Tries 1 and 2 throw and try 3 writes, so two Retry answers give exactly two boxes and one
  // write.
  const auto write = [&] {
    if (++tries < 3) throw std::runtime_error("Cannot write /gone/DATA201.VLT");
    ++written;
  };
  AnswerBoxes({ui::Answer::Retry, ui::Answer::Retry});
  EXPECT_TRUE(ui::SaveWithRetry(services, &form, "Saving", "Not saved.\n%1", write));
  EXPECT_EQ(written, 1);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Saving");
  // The %1 in the message is replaced by the exception's text.
  EXPECT_EQ(boxes[0].text, "Not saved.\nCannot write /gone/DATA201.VLT");
  EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::RetryCancel);

  // Resetting tries makes the next write fail again, and the single Cancel gives up after one box.
  tries = 0;
  boxes.clear();
  AnswerBoxes({ui::Answer::Cancel});
  EXPECT_FALSE(ui::SaveWithRetry(services, &form, "Saving", "Not saved.\n%1", write));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(written, 1);
  EXPECT_FALSE(form.Finishing());  // giving up a write leaves the window to decide
}

TEST_F(FormConventionsTest, AFrameSitsCentredAcrossAndAboveTheMiddle) {
  ui::Form form(services, nullptr, "frmSample", "Sample", 6000, 3000);  // 400 x 200 pixels
  auto* frame = new QWidget(&form);
  frame->resize(200, 100);
  ui::CenterFrame(frame);
  // The form is 6000 by 3000 twips, which is 400 by 200 pixels. For the 200 by 100 frame, x is
  // (400 - 200) / 2 = 100 and y is 200 / 2 - 100 / 2 = 50, raised by Twips(500).
  EXPECT_EQ(frame->pos(), QPoint(100, 100 - ui::Twips(500) - 50));
  ui::CenterFrame(frame, 300);  // a window laid out for more than its client area
  // The second argument replaces the form's height: 300 / 2 - 50 = 100, less Twips(500).
  EXPECT_EQ(frame->pos(), QPoint(100, 150 - ui::Twips(500) - 50));
}

TEST_F(FormConventionsTest, WaitCursorComesAndGoes) {
  ui::WaitCursorOn();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // One Off after one On leaves no override cursor at all.
  ui::WaitCursorOff();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vlt::test
