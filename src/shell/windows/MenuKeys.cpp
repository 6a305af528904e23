#include "shell/windows/MenuKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace vlt::ui {
namespace {

class LateAltFilter : public QObject {
 public:
  explicit LateAltFilter(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Show:
        // Opened by a shortcut with Alt (Alt+O): that Alt is still down.
        openedWithAlt_ = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
        break;
      case QEvent::Hide:
        openedWithAlt_ = false;
        break;
      case QEvent::KeyRelease:
        if (IsAlt(e)) openedWithAlt_ = false;
        break;
      case QEvent::KeyPress:
        // A press of the Alt already down can only be that key sent again, late.
        if (openedWithAlt_ && IsAlt(e) && !e->spontaneous()) return true;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  static bool IsAlt(const QEvent* e) {
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Alt || key == Qt::Key_AltGr;
  }

  bool openedWithAlt_ = false;
};

}  // namespace

void KeepOpenThroughLateAlt(QMenu* menu) { menu->installEventFilter(new LateAltFilter(menu)); }

}  // namespace vlt::ui
