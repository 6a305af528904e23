#include "shell/windows/NumLock.h"

#include <QGuiApplication>
#include <QString>

#ifdef VLT_HAVE_XKB
// After the Qt headers: Xlib defines macros that clash with Qt names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

namespace vlt::ui {

void SetNumLockOn() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
#ifdef VLT_HAVE_XKB
  // A connection of our own, opened once, keeps this apart from Qt's.
  static Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
  if (mask == 0) return;
  XkbLockModifiers(display, XkbUseCoreKbd, mask, mask);
  XFlush(display);
#endif
}

}  // namespace vlt::ui
