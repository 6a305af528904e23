#pragma once
// Menus stay open under a screen reader. Qt's accessibility bridge holds every key until the
// reader has seen it and then sends it again; the letter of Alt+O opens the menu at once (a
// shortcut), so the Alt pressed before it arrives only after the menu is open, and a menu
// closes on Alt.

class QMenu;

namespace vlt::ui {

// `menu` ignores an Alt press that is sent again late while the Alt held when it opened is
// still down. Alt pressed anew, Escape and the letters work as ever.
void KeepOpenThroughLateAlt(QMenu* menu);

}  // namespace vlt::ui
