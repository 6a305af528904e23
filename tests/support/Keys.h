#pragma once
// Keys as a person types them: each goes to whatever has the keyboard focus (the active window
// when nothing has), and the events it sets off are handled before the next key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace vlt::test {

// The widget a key would go to now: the focused one; else the focus `window` keeps for when it
// is active again, or the active window.
inline QWidget* KeyTarget(QWidget* window = nullptr) {
  if (QWidget* w = QApplication::focusWidget()) return w;
  if (window) return window->focusWidget() ? window->focusWidget() : window;
  return QApplication::activeWindow();
}

// One key, with modifiers, to the focused widget (of `window`, when given).
inline void Press(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = KeyTarget(window);
  ASSERT_NE(w, nullptr) << "nothing has the focus";
  QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
  QApplication::processEvents();
}
inline void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Press(nullptr, key, mods);
}

// Types `keys` into whatever has the focus, one key at a time: "\b" is Backspace, "\t" Tab,
// "\x01" Shift+Tab, "\r" Enter; any other character is typed as itself, letters and characters
// outside ASCII included, so the focus may move between keys as it would for a person.
inline void Type(const QString& keys) {
  for (QChar c : keys) {
    QWidget* w = KeyTarget();
    ASSERT_NE(w, nullptr) << "nothing has the focus";
    if (c == '\b') {
      QTest::keyClick(w, Qt::Key_Backspace);
    } else if (c == '\t') {
      QTest::keyClick(w, Qt::Key_Tab);
    } else if (c == '\x01') {
      QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (c == '\r') {
      QTest::keyClick(w, Qt::Key_Return);
    } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      QTest::keyClick(w, c.toLatin1());
    } else {
      // No key of a plain keyboard: the character comes as text, as an input method sends it.
      const int key = Qt::Key_unknown;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(w, &release);
    }
    QApplication::processEvents();
  }
}

// Waits until `w` has the keyboard focus, as a person waits for the cursor before typing.
inline bool FocusReaches(const QWidget* w, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (QApplication::focusWidget() != w && t.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return w && QApplication::focusWidget() == w;
}

// Tab until `w` has the focus, as a person would; fails when twenty Tabs do not reach it.
inline void TabTo(QWidget* w) {
  for (int i = 0; i < 20 && QApplication::focusWidget() != w; ++i) Press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w) << "cannot tab to " << w->objectName().toStdString();
}

}  // namespace vlt::test
