#pragma once
// A cyan ring around the control that has the focus, so it can be seen on every control: the
// menu buttons light their own panel, every other control gets the ring, in the same cyan on
// the same blue.
class QWidget;

namespace vlt::ui {

// Follows the focus inside `form` from now on.
void InstallFocusRing(QWidget* form);
// Marks a control that shows its focus itself (a menu button with its panel).
void ShowsOwnFocus(QWidget* control);
// The ring's frame in `form` while a control there has the focus; null otherwise.
QWidget* FocusRingOf(const QWidget* form);

}  // namespace vlt::ui
