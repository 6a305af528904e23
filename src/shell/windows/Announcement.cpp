#include "shell/windows/Announcement.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace vlt::ui {
namespace {

const char* const kAnnouncementName = "vltAnnouncement";

class AnnouncementAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncementAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->accessibleName();
    return QString();
  }
};

}  // namespace

void Announce(QWidget* inWindow, const QString& text) {
  QWidget* window = inWindow->window();
  auto* note =
      window->findChild<QWidget*>(QLatin1String(kAnnouncementName), Qt::FindDirectChildrenOnly);
  if (!note) {
    note = new QWidget(window);
    note->setObjectName(QLatin1String(kAnnouncementName));
    // Transparent and a pixel in size: heard, not seen, and never in the way of a click.
    note->setGeometry(0, 0, 1, 1);
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setFocusPolicy(Qt::NoFocus);
  }
  // The reader speaks a notification as it appears, so each text appears anew.
  note->hide();
  note->setAccessibleName(text);
  note->lower();
  note->show();
}

QAccessibleInterface* MakeAnnouncementAccessible(QWidget* w) {
  if (w->objectName() != QLatin1String(kAnnouncementName)) return nullptr;
  return new AnnouncementAccessible(w);
}

}  // namespace vlt::ui
