#include "shell/windows/ScreenFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vlt::ui {
namespace {

constexpr const char* kScale = "vltWindowScale";
constexpr const char* kScaled = "vltScaledToWindow";
constexpr const char* kFontScaled = "vltFontScaledToWindow";

int Scaled(int v, double s) { return static_cast<int>(std::lround(v * s)); }

QRect Scaled(const QRect& r, double s) {
  // Edges, not sizes, so neighbouring controls stay edge to edge.
  return QRect(QPoint(Scaled(r.left(), s), Scaled(r.top(), s)),
               QPoint(Scaled(r.right() + 1, s) - 1, Scaled(r.bottom() + 1, s) - 1));
}

QSize Scaled(const QSize& z, double s) {
  return QSize(z.width() >= QWIDGETSIZE_MAX ? z.width() : Scaled(z.width(), s),
               z.height() >= QWIDGETSIZE_MAX ? z.height() : Scaled(z.height(), s));
}

// The window draws a title bar and borders around its client area: those of a window already
// on the screen, else a typical title bar where a window manager draws one.
QMargins FrameMargins(const QWidget* window) {
  auto margins = [](const QWidget* w) {
    return SettledFrameMargins(w->frameGeometry(), w->geometry());
  };
  if (const auto m = margins(window)) return *m;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (const auto m = w != window && w->isVisible() ? margins(w) : std::nullopt) return *m;
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")))
    return QMargins(4, 30, 4, 4);
  return {};
}

QScreen* ScreenOf(const QWidget* window) {
  if (QScreen* s = window->screen()) return s;
  return QGuiApplication::primaryScreen();
}

void ScaleHeader(QHeaderView* header, double s) {
  header->setMinimumSectionSize(std::min(header->minimumSectionSize(), 1));
  header->setDefaultSectionSize(Scaled(header->defaultSectionSize(), s));
  for (int i = 0; i < header->count(); ++i)
    header->resizeSection(i, Scaled(header->sectionSize(i), s));
  if (header->minimumHeight() > 0 && header->minimumHeight() == header->maximumHeight())
    header->setFixedHeight(Scaled(header->minimumHeight(), s));
}

void ScaleControl(QWidget* w, double s) {
  w->setProperty(kScaled, true);
  if (w->minimumSize() != QSize(0, 0)) w->setMinimumSize(Scaled(w->minimumSize(), s));
  if (w->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
    w->setMaximumSize(Scaled(w->maximumSize(), s));
  w->setGeometry(Scaled(w->geometry(), s));
  if (auto* table = qobject_cast<QTableView*>(w)) {
    ScaleHeader(table->horizontalHeader(), s);
    ScaleHeader(table->verticalHeader(), s);
  }
  if (auto* label = qobject_cast<QLabel*>(w); label && !label->pixmap().isNull())
    label->setPixmap(label->pixmap().scaled(Scaled(label->pixmap().size(), s), Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation));
}

void ScaleControls(QWidget* container, double s) {
  for (QObject* o : container->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    if (!w->property(kScaled).toBool()) ScaleControl(w, s);
    if (PlacesItsChildren(w)) {
      ScaleControls(w, s);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) ScaleControls(tabs->widget(i), s);
    }
  }
}

void ScaleFont(QWidget* w, double s) {
  w->setProperty(kFontScaled, true);
  QFont f = w->font();
  if (f.pointSizeF() > 0)
    f.setPointSizeF(f.pointSizeF() * s);
  else if (f.pixelSize() > 0)
    f.setPixelSize(std::max(1, Scaled(f.pixelSize(), s)));
  w->setFont(f);
}

// Fonts scale once: the window's own, which its controls inherit, and every size a control
// set for itself.
void ScaleFonts(QWidget* window, double s) {
  if (!window->property(kFontScaled).toBool()) ScaleFont(window, s);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || w->property(kFontScaled).toBool()) continue;
    if (w->font().resolveMask() & QFont::SizeResolved)
      ScaleFont(w, s);
    else
      w->setProperty(kFontScaled, true);
  }
}

void Scale(QWidget* window, double s) {
  ScaleFonts(window, s);
  ScaleControls(window, s);
}

}  // namespace

bool PlacesItsChildren(const QWidget* w) {
  const QMetaObject* mo = w->metaObject();
  return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject ||
         mo == &QGroupBox::staticMetaObject;
}

std::optional<QMargins> SettledFrameMargins(QRect frame, QRect client) {
  const QMargins m(client.left() - frame.left(), client.top() - frame.top(),
                   frame.right() - client.right(), frame.bottom() - client.bottom());
  // Read while the window manager is still framing a window, the frame can be its first 1x1
  // window: a side below zero. That frame is not known yet.
  if (m.isNull() || m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
    return std::nullopt;
  return m;
}

double FitScale(QSize size, QMargins frame, QRect available) {
  if (size.isEmpty() || available.isEmpty()) return 1.0;
  const double across =
      double(available.width() - frame.left() - frame.right()) / double(size.width());
  const double down =
      double(available.height() - frame.top() - frame.bottom()) / double(size.height());
  return std::clamp(std::min(across, down), 0.1, 1.0);
}

void FitToScreen(QWidget* window) {
  if (window->property(kScale).isValid()) return;
  QScreen* screen = ScreenOf(window);
  const double s =
      screen ? FitScale(window->size(), FrameMargins(window), screen->availableGeometry()) : 1.0;
  window->setProperty(kScale, s);
  if (s >= 1.0) return;
  // Rounded as its controls' edges are, so the help line still ends at the window's edge; a
  // size at most the free area's rounds to at most it.
  const QSize size(Scaled(window->width(), s), Scaled(window->height(), s));
  Scale(window, s);
  if (window->minimumSize() == window->maximumSize())
    window->setFixedSize(size);
  else
    window->resize(size);
}

void FitAddedControls(QWidget* window) {
  const double s = WindowScale(window);
  if (s < 1.0) Scale(window, s);
}

double WindowScale(const QWidget* window) {
  const QVariant s = window->property(kScale);
  return s.isValid() ? s.toDouble() : 1.0;
}

QPoint CenteredFramePosition(QRect area, QSize client, QMargins frame) {
  const QSize outer = client.grownBy(frame);
  return {area.x() + area.width() / 2 - outer.width() / 2,
          area.y() + area.height() / 2 - outer.height() / 2};
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (!screen) return;
  // From the window's own size, known from the start, and its frame only once that is known; the
  // client area is placed, so a frame still being made (which once put the window's top-left
  // corner at the screen's centre) shifts nothing.
  const QMargins frame = FrameMargins(window);
  const QPoint corner = CenteredFramePosition(screen->geometry(), window->size(), frame);
  window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
  KeepOnScreen(window);
}

void KeepOnScreen(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // pos() is where the frame's corner goes, title bar included.
  const QSize frame = window->size().grownBy(FrameMargins(window));
  const int x = std::clamp(window->x(), area.left(),
                           std::max(area.left(), area.left() + area.width() - frame.width()));
  const int y = std::clamp(window->y(), area.top(),
                           std::max(area.top(), area.top() + area.height() - frame.height()));
  if (x != window->x() || y != window->y()) window->move(x, y);
}

}  // namespace vlt::ui
