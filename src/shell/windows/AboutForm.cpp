/*
 * Builds the About box and splash window in twip coordinates: a logo under six blue strips, text
 * panels with the branding, and an OK button. Load fills in the text for a distributor code and
 * starts the reveal timer, whose Tick shrinks every strip until all are gone. In splash mode,
 * Unload reuses the same timer as a clock and waits out seven ticks before closing, while
 * closeEvent refuses any close the program did not start. ShowAbout keeps at most one About box
 * open through a guarded pointer.
 */
#include "shell/windows/AboutForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "shell/windows/Accessibility.h"
#include "shell/windows/Logos.h"

namespace vlt::ui {
namespace {

// The one menu choice, reached by Enter and Escape; its button is cmdOK.
enum class AboutChoice { Ok = 0 };

// Design state of the window, in twips.
using ui::Place;
constexpr Place kLogo{120, 120, 2190, 3030};
constexpr int kStripLeft = 120;
constexpr std::array<int, 6> kStripTops = {120, 660, 1200, 1680, 2160, 2640};
constexpr int kStripWidth = 2200;
constexpr int kStripHeight = 560;
constexpr int kStripStep = 50;  // twips each reveal tick takes off every strip
// Strips start 560 twips high and lose 50 per tick, so after ten ticks strip 0 is 60, below this
// bound, and the reveal ends.
constexpr int kStripHiddenBelow = 61;
constexpr Place kTitlePanel{2460, 360, 3435, 615};  // SSPanel6
constexpr Place kLinePanels[] = {
    {2400, 1260, 3555, 255},  // SSPanel1 company
    {2400, 1500, 3555, 255},  // SSPanel2 notice
    {2400, 1740, 3555, 255},  // SSPanel3 telephone and fax
    {2400, 1980, 3555, 255},  // SSPanel5 e-mail
    {2400, 2220, 3555, 255},  // SSPanel4 web
};
constexpr Place kOK{3840, 2640, 735, 375};
constexpr Place kOKPanel{3780, 2580, 870, 495};
constexpr int kRevealMs = 10;
constexpr int kHoldMs = 1000;
// Seven holds of kHoldMs design time each make the splash's pause of about seven seconds.
constexpr int kHoldTicks = 7;

QLabel* MakePanel(QWidget* parent, const char* name, const Place& place) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setGeometry(TwipRect(place));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setAlignment(Qt::AlignCenter);
  SetBackground(panel, kBlue);
  SetTextColour(panel, kWhite);
  return panel;
}

QPointer<AboutForm>& OpenAbout() {
  // A guarded pointer: it becomes null once the box, deleted on close, is gone, so ShowAbout then
  // makes a new one.
  static QPointer<AboutForm> about;
  return about;
}

}  // namespace

AboutForm::AboutForm(const Services& services, QWidget* parent)
    : Form(services, parent, QStringLiteral("frmAbout"), QStringLiteral("About Veltrane"), 6030,
           3330) {
  logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imgQNRLogo"));
  logo->setGeometry(ui::TwipRect(kLogo));
  logo->hide();
  HideFromAccessibility(logo);

  for (int i = 0; i < 6; ++i) {
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture2(%1)").arg(i));
    SetBackground(strip, kBlue);
    HideFromAccessibility(strip);
    revealStrips[i] = strip;
    // Each strip starts at full height, covering its band of the logo.
    SetStripHeight(i, kStripHeight);
  }

  titleLine = MakePanel(this, "SSPanel6", kTitlePanel);
  titleLine->setText(QStringLiteral("Veltrane v3.01"));
  QFont title = titleLine->font();
  title.setPointSize(16);
  title.setBold(true);
  titleLine->setFont(title);
  companyLine = MakePanel(this, "SSPanel1", kLinePanels[0]);
  noticeLine = MakePanel(this, "SSPanel2", kLinePanels[1]);
  phoneLine = MakePanel(this, "SSPanel3", kLinePanels[2]);
  emailLine = MakePanel(this, "SSPanel5", kLinePanels[3]);
  webLine = MakePanel(this, "SSPanel4", kLinePanels[4]);

  okPanel = new QFrame(this);
  okPanel->setObjectName(QStringLiteral("sspMenuChoice"));
  okPanel->setGeometry(ui::TwipRect(kOKPanel));
  static_cast<QFrame*>(okPanel)->setFrameShape(QFrame::Panel);
  static_cast<QFrame*>(okPanel)->setFrameShadow(QFrame::Raised);
  SetBackground(okPanel, kBlue);
  HideFromAccessibility(okPanel);
  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("cmdOK"));
  okButton->setGeometry(ui::TwipRect(kOK));
  okButton->setAutoDefault(false);
  connect(okButton, &QPushButton::clicked, this, [this] { Unload(); });
  // Enter and Escape press OK, in the About box only.
  OnMenuChoice(AboutChoice::Ok, [this] {
    // Ignored in splash mode, where there is no OK button to press.
    if (!splash_) Unload();
  });

  revealTimer = new QTimer(this);
  revealTimer->setObjectName(QStringLiteral("Timer1"));
  connect(revealTimer, &QTimer::timeout, this, &AboutForm::Tick);
}

void AboutForm::SetStripHeight(int index, int heightTwips) {
  stripHeight_[index] = heightTwips;
  revealStrips[index]->setGeometry(
      TwipRect(kStripLeft, kStripTops[index], kStripWidth, heightTwips));
}

void AboutForm::StartTimer(int designMs) { revealTimer->start(Platform().aboutInterval(designMs)); }

void AboutForm::Load(char code) {
  fadeDone_ = false;
  const BrandLines lines = BrandingFor(code);
  logo->setPixmap(BrandLogo(code, logo->size()));
  companyLine->setText(lines.company);
  noticeLine->setText(lines.notice);
  phoneLine->setText(lines.phone);
  emailLine->setText(lines.email);
  webLine->setText(lines.web);
  if (splash_) {
    okButton->hide();
    okPanel->hide();
    setWindowTitle(QStringLiteral("Initializing..."));
    // Only the program closes the splash, so it offers no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // -1 leaves Enter and Escape with no choice while the splash shows.
    SetDefaultChoice(-1);
    SetCancelChoice(-1);
  } else {
    closing_ = false;
    SetDefaultChoice(AboutChoice::Ok);
    SetCancelChoice(AboutChoice::Ok);
  }
  SetBackground(okPanel, kCyan);
  show();
  logo->show();
  // Lowered beneath the strips, so they hide the logo until the reveal shrinks them.
  logo->lower();
  StartTimer(kRevealMs);
}

void AboutForm::Tick() {
  // While the splash is unloading, a tick only marks that one hold interval has passed; the strips
  // are left alone.
  if (closing_) {
    fadeDone_ = true;
    return;
  }
  for (int i = 0; i < 6; ++i) SetStripHeight(i, stripHeight_[i] - kStripStep);
  // Strip 0 stands for all six, since every strip shrinks by the same step.
  if (stripHeight_[0] < kStripHiddenBelow) {
    for (auto* strip : revealStrips) strip->hide();
    revealTimer->stop();
    fadeDone_ = true;
  }
}

void AboutForm::Unload() {
  // A second Unload during the hold returns at once.
  if (closing_) return;  // already holding
  if (splash_) {
    closing_ = true;
    // Each pass restarts the timer at the hold interval and runs the event loop until Tick reports
    // its timeout, so the window stays live and repaints while it waits.
    for (int i = 0; i < kHoldTicks; ++i) {
      StartTimer(kHoldMs);
      fadeDone_ = false;
      while (!fadeDone_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      QCoreApplication::processEvents();
    }
    revealTimer->stop();
  }
  CloseNow();
}

void AboutForm::CloseNow() {
  revealTimer->stop();
  // Lets closeEvent accept the close, even for the splash.
  mayClose_ = true;
  close();
}

void AboutForm::closeEvent(QCloseEvent* e) {
  // The splash goes only when the program takes it down; its close box does nothing.
  if (splash_ && !mayClose_) {
    e->ignore();
    return;
  }
  revealTimer->stop();
  Form::closeEvent(e);
}

void ShowAbout(const Services& services, QWidget* parent, char distributorCode) {
  auto& open = OpenAbout();
  // A box that is still open is brought forward instead of opening a second one.
  if (open && open->isVisible()) {
    open->raise();
    open->activateWindow();
    return;
  }
  auto* about = new AboutForm(services, parent);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->SetSplash(false);
  open = about;
  about->Load(distributorCode);
}

}  // namespace vlt::ui
