// The focus can be seen on every control: each control Tab reaches in these windows is drawn
// with cyan around it (the menu buttons in their own lit panel), on the window as a person sees
// it.
#include <QImage>
#include <QTabBar>

#include "accessibility/AccessibilityFixture.h"
#include "scoring/windows/ViewReportForm.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/Navigation.h"

namespace vlt {
namespace {

class FocusVisibleTest : public test::AccessibilityTest {
 protected:
  // Tabs once round the window; at each stop the window's own picture shows cyan on all four
  // sides of the focused control, just outside it. Returns the objectNames seen.
  static QStringList ExpectEveryStopLit(QDialog* d) {
    QStringList seen;
    QWidget* first = QApplication::focusWidget();
    do {
      QWidget* f = QApplication::focusWidget();
      if (!f) break;
      seen << f->objectName();
      QApplication::processEvents();
      const QImage shot = d->grab().toImage();
      const QRect r(f->mapTo(d, QPoint(0, 0)), f->size());
      const QPoint outside[] = {{r.left() - 2, r.center().y()},
                                {r.right() + 2, r.center().y()},
                                {r.center().x(), r.top() - 2},
                                {r.center().x(), r.bottom() + 2}};
      for (const QPoint& p : outside) {
        EXPECT_EQ(QColor(shot.pixel(p)), ui::kCyan)
            << f->objectName().toStdString() << " at " << p.x() << "," << p.y();
      }
      test::Press(Qt::Key_Tab);
    } while (QApplication::focusWidget() != first && seen.size() < 20);
    return seen;
  }
};

TEST_F(FocusVisibleTest, EveryControlShowsTheFocus) {
  const struct {
    const char* window;
    std::function<void()> open;
    QStringList stops;
  } cases[] = {
      {"frmViewReport",
       [&] { ShowViewReport(services, nullptr, session, false); },
       {"cmdPrintReport", "cmdSavePdf", "cmdCancel", "Text1"}},
      {"frmVerify",
       [&] { nav::Verify(services, nullptr, session); },
       {"txtCurQuestion", "cmdCancel"}},
      {"frmSupervisorOptions",
       [&] { nav::SupervisorOptions(services, nullptr, session); },
       {"qt_tabwidget_tabbar", "optPrintOption(0)", "chkPrintSummarypage", "cmdMenuChoice(0)",
        "cmdMenuChoice(1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    QStringList seen;
    WhenModal(c.window, test::Active([&](QDialog* d) {
                seen = ExpectEveryStopLit(d);
                d->reject();
              }));
    c.open();
    ForgetModalActions();
    EXPECT_EQ(seen, c.stops);
  }
}

}  // namespace
}  // namespace vlt
