// Large displays: run on a 1920x1200 screen at 200 % (960x600 for the windows), every window
// lies inside the screen's free area with every control and its help line, and a window that
// fits keeps its design size.
#include <QGroupBox>
#include <QScreen>
#include <QTextEdit>
#include <cmath>

#include "accessibility/AccessibilityFixture.h"
#include "scoring/windows/ViewReportForm.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/ScreenFit.h"
#include "support/NewClientWindows.h"
#include "testing/windows/NewEntryForm.h"

namespace vlt {
namespace {

// The expected scale is the smaller of two ratios, free width over window width and free height
// over window height, where the free size is the area minus the frame margins, and it is never
// above 1. For 1000x720 with a 4,30,4,4 frame in 960x600, the height ratio is (600-34)/720 =
// 566/720 and the width ratio is 952/1000, so height wins. An empty area leaves the window
// unscaled.
TEST(FitScaleTest, AWindowShrinksByTheTighterOfItsTwoSides) {
  struct Case {
    QSize size;
    QMargins frame;
    QRect available;
    double scale;
  };
  const Case cases[] = {
      {{1000, 720}, {}, {0, 0, 1920, 1200}, 1.0},        // fits at 100 %
      {{1000, 720}, {}, {0, 0, 960, 600}, 600.0 / 720},  // the test screen at 200 %
      {{1000, 720}, {4, 30, 4, 4}, {0, 0, 960, 600}, 566.0 / 720},
      {{780, 600}, {}, {0, 0, 960, 600}, 1.0},  // exactly the height
      {{780, 600}, {4, 30, 4, 4}, {0, 0, 960, 600}, 566.0 / 600},
      {{1000, 300}, {}, {0, 0, 800, 600}, 0.8},  // too wide only
      {{1000, 720}, {}, {}, 1.0},                // a screen that tells nothing
  };
  // The window size is streamed into the failure message because the cases have no names.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ui::FitScale(c.size, c.frame, c.available), c.scale)
        << c.size.width() << "x" << c.size.height();
}

class ScreenFitTest : public test::AccessibilityTest {
 protected:
  // Every test in this fixture measures against one 960x600 free area at a pixel ratio of 2, so
  // SetUp stops at once if the environment offers any other screen.
  void SetUp() override {
    AccessibilityTest::SetUp();
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 960, 600));
  }

  // The window's frame is inside the screen's free area, and so is every control it shows.
  static void ExpectOnScreen(QWidget* window) {
    // The free area is taken from the window's own screen, so the check holds on whichever screen
    // the window opened.
    const QRect area = window->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, so those must fit as well as the client
    // area.
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << window->objectName().toStdString() << " at " << window->frameGeometry().x() << ","
        << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
        << window->frameGeometry().height();
    // Only visible, direct children are compared. Their geometry is in the window's coordinates,
    // which is why rect() is the bound. Nested controls and separate windows such as popups are
    // skipped here.
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->isWindow() || w->parentWidget() != window) continue;
      EXPECT_TRUE(window->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
  }
  // Reports the scale the window was shown at; 1.0 means design size.
  static double Scale(QDialog* d) { return ui::WindowScale(d); }
};

TEST_F(ScreenFitTest, TheTestScreenShrinksWithItsHelpLineInSight) {
  // Starting a presentation needs a client draft in a free slot. If none is free, the test stops
  // here.
  auto draft =
      session.clients.DraftForNextSlot(NewClientRecord("NEW", "34", '1', '2', '3', "03/14/2026"));
  ASSERT_TRUE(draft);
  // The action is registered before the presentation is opened, and it runs once the window is
  // active.
  WhenModal("frmPresentQA", test::Active([&](QDialog* d) {
              Press(Qt::Key_Return);
              Press(Qt::Key_Return);  // the first item
              EXPECT_LT(Scale(d), 1.0);
              // The width is checked with the same rounding, std::lround, applied to the design
              // width of 15000 twips times the scale.
              EXPECT_EQ(d->width(), std::lround(ui::Twips(15000) * Scale(d)));
              ExpectOnScreen(d);
              auto* help = d->findChild<QLabel*>("MsgPanel");
              // The help line's bottom edge must be the window's bottom edge, so shrinking has not
              // pushed it out of sight.
              EXPECT_EQ(help->geometry().bottom(), d->rect().bottom());
              EXPECT_TRUE(help->text().contains("F10"));
              // The fifth slot's place and the answers lie inside their frame, which lies
              // inside the window; the question is still in its large type, only smaller.
              auto* answers = d->findChild<QGroupBox*>("fraAnswer");
              auto* slot = d->findChild<QWidget*>("cmdMenuChoice(4)");
              // The slot's geometry is relative to the answer frame, so it is compared with the
              // frame's own rect.
              EXPECT_TRUE(answers->rect().contains(slot->geometry()));
              // The frame can be nested, so its origin is mapped into the window before it is
              // tested against the window's rect.
              EXPECT_TRUE(d->rect().contains(QRect(answers->mapTo(d, QPoint()), answers->size())));
              const double points = d->findChild<QTextEdit*>("txtQuestion")->font().pointSizeF();
              // The question's design size is 18 points. It must shrink by the same factor, to
              // within 0.01 point of rounding.
              EXPECT_NEAR(points, 18 * Scale(d), 0.01);
              // This key combination is pressed after the checks so that the test leaves the
              // presentation window.
              Press(Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
            }));
  test::PresentQA(services, session, *draft, QStringLiteral("English"));
}

TEST_F(ScreenFitTest, TheReportViewerShrinksToShowItsFoot) {
  WhenModal("frmViewReport", test::Active([&](QDialog* d) {
              EXPECT_LT(Scale(d), 1.0);
              ExpectOnScreen(d);
              auto* frame = d->findChild<QGroupBox*>("fraAll");
              // fraAll is compared by pos() without mapping, which treats it as a direct child of
              // the window.
              EXPECT_TRUE(d->rect().contains(QRect(frame->pos(), frame->size())));
              // The three buttons of the viewer's foot are mapped into window coordinates, because
              // they sit inside the frame.
              for (const char* b : {"cmdPrintReport", "cmdSavePdf", "cmdCancel"}) {
                auto* button = d->findChild<QWidget*>(b);
                EXPECT_TRUE(d->rect().contains(QRect(button->mapTo(d, QPoint()), button->size())))
                    << b;
              }
              d->reject();
            }));
  ShowViewReport(services, nullptr, session, false);
}

// Each row pairs a form with its design size in twips and the call that opens it. A window that
// already fits must show scale 1 and exactly that size.
TEST_F(ScreenFitTest, WindowsThatFitKeepTheirDesignSize) {
  struct Case {
    const char* form;
    int widthTwips, heightTwips;
    std::function<void()> open;
  };
  const std::vector<Case> cases = {
      {"frmSelectEntryMethod", 9600, 4800,
       [&] { nav::SelectEntryMethod(services, nullptr, session); }},
      {"frmClientInfo", 10800, 5400, [&] { nav::EditClientInfo(services, nullptr, session); }},
      {"frmNewEntry", 9600, 7200, [&] { nav::EditClientAnswers(services, nullptr, session); }},
      {"frmSupervisorOptions", 9135, 5790,
       [&] { nav::SupervisorOptions(services, nullptr, session); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // The flag proves the action ran. Without it, a window that never opened would pass with no
    // checks made.
    bool seen = false;
    WhenModal(c.form, test::Active([&](QDialog* d) {
                seen = true;
                EXPECT_DOUBLE_EQ(Scale(d), 1.0);
                EXPECT_EQ(d->size(), QSize(ui::Twips(c.widthTwips), ui::Twips(c.heightTwips)));
                ExpectOnScreen(d);
                d->reject();
              }));
    c.open();
    EXPECT_TRUE(seen);
    // Runs after each case, before the next form's action is registered.
    ForgetModalActions();
  }
}

}  // namespace
}  // namespace vlt
