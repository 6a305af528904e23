#include "shell/windows/FocusRing.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "shell/windows/Accessibility.h"
#include "shell/windows/FormConventions.h"

namespace vlt::ui {
namespace {

constexpr const char* kOwnFocus = "vltShowsOwnFocus";
constexpr const char* kRingName = "vltFocusRing";
// As wide as a menu button's highlight border (60 twips).
constexpr int kRingTwips = 60;

class Ring : public QWidget {
 public:
  explicit Ring(QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(kRingName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    HideFromAccessibility(this);
  }

  void Surround(QWidget* target) {
    target_ = target;
    const int width = Twips(kRingTwips);
    // On the window itself, above every frame, so no frame clips it.
    const QRect at(target->mapTo(window(), QPoint(0, 0)), target->size());
    setGeometry(at.adjusted(-width, -width, width, width));
    // A mask keeps the inside clear, so the control itself stays as it is drawn.
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(width, width, -width, -width))));
    show();
    raise();
  }
  QWidget* Target() const { return target_; }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kCyan); }

 private:
  QPointer<QWidget> target_;
};

bool WantsRing(const QWidget* w, const QWidget* form) {
  return w && w != form && w->window() == form && !w->property(kOwnFocus).toBool() &&
         w->parentWidget() != nullptr;
}

}  // namespace

void InstallFocusRing(QWidget* form) {
  auto* ring = new Ring(form);
  ring->hide();
  QObject::connect(qApp, &QApplication::focusChanged, ring, [form, ring](QWidget*, QWidget* now) {
    if (WantsRing(now, form)) {
      ring->Surround(now);
    } else if (!now || now->window() == form) {
      ring->hide();
    }
  });
}

void ShowsOwnFocus(QWidget* control) { control->setProperty(kOwnFocus, true); }

QWidget* FocusRingOf(const QWidget* form) {
  for (auto* ring : form->findChildren<Ring*>(QLatin1String(kRingName)))
    if (ring->isVisible()) return ring;
  return nullptr;
}

}  // namespace vlt::ui
