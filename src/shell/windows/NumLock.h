#pragma once
// Switches Num Lock on through XKB when the program runs on X11; elsewhere it does nothing.
namespace vlt::ui {
void SetNumLockOn();
}  // namespace vlt::ui
