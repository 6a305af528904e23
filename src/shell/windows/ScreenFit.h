#pragma once
// Windows larger than the free area of their screen (a large display at 200 %) are scaled down
// as a whole, so every control and the help line stay in sight. A window that fits is left
// exactly as designed.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace vlt::ui {

// The factor, at most 1, that makes a window of `size` inside `frame` margins fit `available`.
double FitScale(QSize size, QMargins frame, QRect available);

// Before a window is first shown: scales it down to fit the free area of its screen, if it
// must. Its controls, fonts, grids and fixed size shrink by one factor.
void FitToScreen(QWidget* window);
// Scales the controls a fitted window added after it was fitted (a no-op for a window at 100 %).
void FitAddedControls(QWidget* window);
// The factor the window was fitted with: 1 when it fits as designed.
double WindowScale(const QWidget* window);

// A plain container (a bare widget, frame or group box) whose children the windows place
// themselves, twip by twip.
bool PlacesItsChildren(const QWidget* w);

// The margins a window's frame rectangle shows around its client rectangle; none where there is
// no frame, or the frame is not laid out yet (smaller than the window it holds).
std::optional<QMargins> SettledFrameMargins(QRect frame, QRect client);

// Where the frame of a window of size `client` goes to be centred in `area`.
QPoint CenteredFramePosition(QRect area, QSize client, QMargins frame);
// Centres a window on its screen, frame included, and keeps it inside the screen's free area.
void CenterOnScreen(QWidget* window);

// Moves a window whose frame would reach past the free area of its screen back inside it.
void KeepOnScreen(QWidget* window);

}  // namespace vlt::ui
