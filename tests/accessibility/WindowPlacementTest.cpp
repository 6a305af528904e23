// Every window opens centred on the screen it belongs to and wholly inside that screen's free
// area: a small screen, a laptop's and a large one at 200 %, side by side.
#include <QtWidgets/private/qwidget_p.h>

#include <QScreen>

#include "accessibility/AccessibilityFixture.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/ScreenFit.h"
#include "testing/windows/NewEntryForm.h"

namespace vlt {
namespace {

TEST(WindowPlacementRuleTest, AFrameNotLaidOutYetCountsAsNoFrame) {
  const QRect client(100, 130, 640, 480);
  struct Case {
    const char* what;
    QRect frame;
    std::optional<QMargins> margins;
  };
  const Case cases[] = {
      {"a laid-out frame", {96, 100, 648, 514}, QMargins(4, 30, 4, 4)},
      {"no frame", client, std::nullopt},
      // The window manager's first frame: a 1x1 window the client was just put into.
      {"a 1x1 frame", {99, 109, 1, 1}, std::nullopt},
      {"a frame narrower than the window", {96, 100, 600, 514}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::SettledFrameMargins(c.frame, client), c.margins) << c.what;
}

TEST(WindowPlacementRuleTest, TheFrameIsCentredOnTheScreen) {
  struct Case {
    QRect area;
    QSize client;
    QMargins frame;
    QPoint at;
  };
  const Case cases[] = {
      {{0, 0, 1366, 768}, {640, 480}, {4, 30, 4, 4}, {683 - 324, 384 - 257}},
      {{0, 0, 1366, 768}, {640, 480}, {}, {683 - 320, 384 - 240}},
      {{800, 0, 1366, 768}, {640, 480}, {1, 20, 1, 1}, {800 + 683 - 321, 384 - 250}},
      {{0, 0, 800, 600}, {800, 560}, {4, 30, 4, 4}, {-4, 300 - 297}},  // as wide as the screen
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::CenteredFramePosition(c.area, c.client, c.frame), c.at)
        << c.area.width() << "x" << c.area.height();
}

class WindowPlacementTest : public test::AccessibilityTest {
 protected:
  void SetUp() override {
    AccessibilityTest::SetUp();
    ASSERT_EQ(QGuiApplication::screens().size(), 3);
  }

  // Opens the window with `open` from a window on `screen` and checks where it lies once it
  // is active (the grid centres itself then).
  void ExpectCentredOn(QScreen* screen, const char* form,
                       const std::function<void(QWidget*)>& open) {
    SCOPED_TRACE(form);
    SCOPED_TRACE(screen->name().toStdString());
    QWidget host;
    host.setScreen(screen);
    host.setGeometry(QRect(screen->geometry().topLeft() + QPoint(10, 10), QSize(100, 50)));
    host.show();
    bool seen = false;
    WhenModal(form, test::Active([&](QDialog* d) {
                seen = true;
                QApplication::processEvents();
                const QRect frame = d->frameGeometry();
                const QRect area = screen->availableGeometry();
                EXPECT_EQ(d->screen(), screen);
                EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " "
                                                  << frame.width() << "x" << frame.height();
                // Centred, to the pixel, unless the screen is too small to leave room.
                if (frame.width() < area.width()) {
                  EXPECT_LE(std::abs(frame.center().x() - screen->geometry().center().x()), 1);
                }
                if (frame.height() < area.height()) {
                  EXPECT_LE(std::abs(frame.center().y() - screen->geometry().center().y()), 1);
                }
                d->reject();
              }));
    open(&host);
    EXPECT_TRUE(seen);
  }
};

TEST_F(WindowPlacementTest, EveryWindowOpensCentredOnItsScreen) {
  for (QScreen* screen : QGuiApplication::screens()) {
    ExpectCentredOn(screen, "frmNewEntry",
                    [&](QWidget* parent) { nav::EditClientAnswers(services, parent, session); });
    ExpectCentredOn(screen, "frmClientInfo",
                    [&](QWidget* parent) { nav::EditClientInfo(services, parent, session); });
    ExpectCentredOn(screen, "frmSupervisorOptions",
                    [&](QWidget* parent) { nav::SupervisorOptions(services, parent, session); });
  }
}

// Read while the window manager is still framing a window, X11 reports the manager's first 1x1
// frame window, and Qt keeps frame margins that make the frame 1x1. Centring then must not put
// the window's top-left corner at the screen's centre.
TEST_F(WindowPlacementTest, AFrameStillBeingMadeDoesNotPutTheWindowOffCentre) {
  for (QScreen* screen : QGuiApplication::screens()) {
    SCOPED_TRACE(screen->name().toStdString());
    ui::Form form(services, nullptr, "frmSample", "Sample", 6000, 4500);  // 400 x 300
    form.setScreen(screen);
    form.setGeometry(QRect(screen->geometry().topLeft() + QPoint(5, 5), form.size()));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidgetPrivate* d = QWidgetPrivate::get(&form);
    d->topData()->frameStrut.setCoords(1, 21, -form.width(), -form.height() - 20);
    d->data.fstrut_dirty = false;
    ASSERT_EQ(form.frameGeometry().size(), QSize(1, 1));

    ui::CenterForm(&form);
    QApplication::processEvents();
    const QPoint off = form.geometry().center() - screen->geometry().center();
    EXPECT_LE(std::abs(off.x()), 1) << off.x() << "," << off.y();
    EXPECT_LE(std::abs(off.y()), 1) << off.x() << "," << off.y();
    EXPECT_TRUE(screen->availableGeometry().contains(form.geometry()));
  }
}

}  // namespace
}  // namespace vlt
