// frmAbout as the splash and as the About box.
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShellFixtures.h"
#include "shell/windows/AboutForm.h"
#include "shell/windows/Logos.h"

namespace vlt::test {
namespace {

using ui::AboutForm;

// findChild gives null when the form has no child object of this name.
QTimer* Timer1(AboutForm* f) { return f->findChild<QTimer*>(QStringLiteral("Timer1")); }
// A strip is found by its object name, so i = 3 looks up "Picture2(3)"; the tests use indices 0 to
// 5.
QWidget* Strip(AboutForm* f, int i) {
  return f->findChild<QWidget*>(QStringLiteral("Picture2(%1)").arg(i));
}

class AboutTest : public ShellTest {
 protected:
  // Counts the timer's ticks and whether the reveal was done after each.
  void Watch(AboutForm* f) {
    // Passing f as the context object means Qt drops this connection when the form is destroyed,
    // so the lambda is never called with a deleted form.
    QObject::connect(Timer1(f), &QTimer::timeout, f,
                     [this, f] { doneAfterTick.push_back(f->FadeDone()); });
  }
  // One entry per timer tick; tests clear it before each phase they count.
  std::vector<bool> doneAfterTick;
};

TEST_F(AboutTest, SplashRevealsInTenTicksAndHoldsSevenMoreWhenClosed) {
  auto* splash = new AboutForm(services);
  // With WA_DeleteOnClose the splash deletes itself once it really closes, which is why it is
  // watched through a QPointer below.
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->SetSplash(true);
  Watch(splash);
  splash->Load('b');
  QPointer<AboutForm> alive(splash);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->windowTitle(), "Initializing...");
  EXPECT_FALSE(splash->findChild<QPushButton*>("cmdOK")->isVisible());
  EXPECT_FALSE(splash->findChild<QWidget*>("sspMenuChoice")->isVisible());
  EXPECT_TRUE(splash->findChild<QLabel*>("imgQNRLogo")->isVisible());
  EXPECT_TRUE(Strip(splash, 0)->isVisible());
  EXPECT_EQ(Strip(splash, 0)->height(), ui::Twips(560));

  ASSERT_TRUE(WaitFor([&] { return splash->FadeDone(); }));
  // Nine false entries and then one true mean the reveal ends on the tenth tick.
  EXPECT_EQ(doneAfterTick, (std::vector<bool>{false, false, false, false, false, false, false,
                                              false, false, true}));
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(Strip(splash, i)->isVisible()) << i;
  // The timer has stopped after the reveal, so no ticks come while the splash waits to be
  // unloaded.
  EXPECT_FALSE(Timer1(splash)->isActive());

  // Neither Enter, Escape nor the close box takes the splash down.
  QTest::keyClick(splash, Qt::Key_Return);
  QTest::keyClick(splash, Qt::Key_Escape);
  splash->close();
  // The key clicks and close() did not hide it, since close is refused while it is a splash.
  EXPECT_TRUE(splash->isVisible());

  doneAfterTick.clear();
  splash->Unload();
  // Unload runs at least seven more ticks before it returns, the hold after the reveal.
  EXPECT_GE(doneAfterTick.size(), 7u);
  // One 10 ms interval for the reveal, then seven 1000 ms intervals for the hold.
  EXPECT_EQ(intervalsAsked, (std::vector<int>{10, 1000, 1000, 1000, 1000, 1000, 1000, 1000}));
  // The form is either already deleted or at least hidden.
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(AboutTest, RealTimingIsTenMillisecondsThenOneSecond) {
  // Takes the interval from a default-built Services instead of the fixture's, so the timer shows
  // its real 10 ms.
  services.aboutInterval = ui::Services().aboutInterval;
  AboutForm about(services);
  about.SetSplash(false);
  about.Load('b');
  EXPECT_EQ(Timer1(&about)->interval(), 10);
  EXPECT_TRUE(Timer1(&about)->isActive());
  about.Unload();  // the About box closes at once, mid-reveal
  EXPECT_FALSE(about.isVisible());
  EXPECT_FALSE(Timer1(&about)->isActive());
}

TEST_F(AboutTest, AboutBoxFromTheMenuReplaysTheRevealAndClosesAtOnce) {
  const std::vector<ClientRecord> none;
  ShellInstallation inst(&none);
  ui::MainMenuForm main(services, workplace, commands);
  session.install = ReadInstallation(inst.dir.path());
  main.show();
  // Two rounds show that opening the box a second time replays the reveal from its start.
  for (int round = 0; round < 2; ++round) {
    main.aboutAction->trigger();
    AboutForm* about = nullptr;
    // The menu creates the box, so it is found among the top-level widgets by object name and
    // visibility.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmAbout" && w->isVisible()) about = qobject_cast<AboutForm*>(w);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About Veltrane");
    EXPECT_FALSE(about->FadeDone());
    EXPECT_TRUE(Strip(about, 5)->isVisible());
    doneAfterTick.clear();
    Watch(about);
    ASSERT_TRUE(WaitFor([&] { return about->FadeDone(); }));
    EXPECT_EQ(doneAfterTick.size(), 10u);
    auto* ok = about->findChild<QPushButton*>("cmdOK");
    EXPECT_TRUE(ok->isVisible());
    EXPECT_EQ(about->findChild<QWidget*>("sspMenuChoice")->palette().color(QPalette::Window),
              ui::kCyan);
    QPointer<AboutForm> alive(about);
    // Enter the first time, Escape the second: both close it without a hold.
    ok->setFocus();
    QTest::keyClick(ok, round == 0 ? Qt::Key_Return : Qt::Key_Escape);
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
    // Still ten ticks after closing: the About box runs no hold.
    EXPECT_EQ(doneAfterTick.size(), 10u);
    // Runs pending deferred deletions, so the closed box is gone before the next round searches
    // the top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  main.close();
}

TEST_F(AboutTest, BrandingFollowsTheDistributorCode) {
  for (char code : {'b', 'n'}) {
    AboutForm about(services);
    about.Load(code);
    const auto* logo = about.findChild<QLabel*>("imgQNRLogo");
    const auto lines = ui::BrandingFor(code);
    // QPixmap has no equality operator, so both logos are turned into QImage to compare them.
    EXPECT_EQ(logo->pixmap().toImage(), ui::BrandLogo(code, logo->size()).toImage());
    EXPECT_EQ(about.findChild<QLabel*>("SSPanel1")->text(), lines.company);
    EXPECT_EQ(about.findChild<QLabel*>("SSPanel5")->text(), lines.email);
    EXPECT_EQ(about.findChild<QLabel*>("SSPanel4")->text(), lines.web);
    EXPECT_EQ(about.findChild<QLabel*>("SSPanel6")->text(), "Veltrane v3.01");
    about.Unload();
  }
  // Codes 'b' and 'x' give different company lines.
  EXPECT_NE(ui::BrandingFor('b').company, ui::BrandingFor('x').company);
  EXPECT_NE(ui::MakerLogo({146, 202}).toImage(), ui::DistributorLogo({146, 202}).toImage());
}

}  // namespace
}  // namespace vlt::test
