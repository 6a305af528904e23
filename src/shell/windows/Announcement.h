#pragma once
// Says a change a sighted person sees but a screen reader would not hear on its own: the screen
// reader we target speaks neither a changed name nor a changed description, but it does speak a
// notification as it appears.
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace vlt::ui {

// Says `text` once, as a notification of the window `inWindow` belongs to. Nothing is shown.
void Announce(QWidget* inWindow, const QString& text);

// The accessible side of the window's notification, for the accessibility factory; null for
// any other widget.
QAccessibleInterface* MakeAnnouncementAccessible(QWidget* w);

}  // namespace vlt::ui
