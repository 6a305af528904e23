/*
 * Switches Qt's accessibility on through the platform integration and reads widgets through their
 * accessible interfaces, as a screen reader would. AccessibleEventLog installs one static update
 * handler. That handler finds the live log through a file-local pointer, so a log sees only the
 * events sent after it is constructed. Each recorded event copies its type, object and child. When
 * the event has an interface, it also copies the name and description. Text and value changes also
 * keep their text.
 */
#include "support/AccessibleEvents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QWidget>

namespace vlt::test {
namespace {

// The one log that Record writes to. A constructor sets it and a destructor clears it. So a second
// live log takes over from the first, and destroying either log stops recording for both.
AccessibleEventLog*& CurrentLog() {
  static AccessibleEventLog* log = nullptr;
  return log;
}

// Walks depth first, listing each widget child before its own children. A child with no object, or
// whose object is not a widget, is skipped together with everything under it.
void Walk(QAccessibleInterface* iface, std::vector<QObject*>& out) {
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    if (!child || !child->object() || !child->object()->isWidgetType()) continue;
    out.push_back(child->object());
    Walk(child, out);
  }
}

}  // namespace

void ActivateAccessibility() {
  // What the platform's bridge does when a screen reader asks for the tree.
  if (QPlatformAccessibility* a = QGuiApplicationPrivate::platformIntegration()->accessibility())
    a->setActive(true);
}

// A widget without an accessible interface gives the default Heard: empty name and description,
// and NoRole.
Heard HeardAt(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  if (!iface) return {};
  return {iface->text(QAccessible::Name), iface->role(), iface->text(QAccessible::Description)};
}

QString ValueAt(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  return iface ? iface->text(QAccessible::Value) : QString();
}

// Only the first Label relation that has an interface counts. No such relation gives an empty
// string.
QString LabelledBy(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  if (!iface) return {};
  for (const auto& [other, relation] : iface->relations(QAccessible::Label))
    if (other) return other->text(QAccessible::Name);
  return {};
}

QStringList AccessibleChildNames(QWidget* w) {
  QStringList names;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  // Null children are skipped, so the list can be shorter than childCount.
  for (int i = 0; iface && i < iface->childCount(); ++i)
    if (QAccessibleInterface* child = iface->child(i)) names << child->text(QAccessible::Name);
  return names;
}

std::vector<QObject*> AccessibleDescendants(QWidget* w) {
  std::vector<QObject*> out;
  if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w)) Walk(iface, out);
  return out;
}

AccessibleEventLog::AccessibleEventLog() {
  ActivateAccessibility();
  CurrentLog() = this;
  QAccessible::installUpdateHandler(&AccessibleEventLog::Record);
}

AccessibleEventLog::~AccessibleEventLog() {
  // The handler is removed before the pointer is cleared. Record also checks for null, so an event
  // arriving between the two steps is dropped.
  QAccessible::installUpdateHandler(nullptr);
  CurrentLog() = nullptr;
}

void AccessibleEventLog::Record(QAccessibleEvent* e) {
  AccessibleEventLog* log = CurrentLog();
  if (!log) return;
  // The text stays empty for events that are neither text nor value changes. A text update records
  // removed|inserted, so replacing "ab" with "abc" in one update gives "ab|abc".
  AccessibleEvent r{e->type(), e->object(), e->child(), {}, {}, {}};
  // Whatever the type says, only the event's own class is read.
  if (auto* inserted = dynamic_cast<QAccessibleTextInsertEvent*>(e))
    r.text = inserted->textInserted();
  else if (auto* removed = dynamic_cast<QAccessibleTextRemoveEvent*>(e))
    r.text = removed->textRemoved();
  else if (auto* updated = dynamic_cast<QAccessibleTextUpdateEvent*>(e))
    r.text = updated->textRemoved() + QLatin1Char('|') + updated->textInserted();
  else if (auto* value = dynamic_cast<QAccessibleValueChangeEvent*>(e))
    r.text = value->value().toString();
  // When an event has no interface, its name and description stay empty.
  if (QAccessibleInterface* iface = e->accessibleInterface()) {
    r.name = iface->text(QAccessible::Name);
    r.description = iface->text(QAccessible::Description);
  }
  log->events_.push_back(r);
}

QStringList AccessibleEventLog::NamesOf(QAccessible::Event type) const {
  QStringList names;
  for (const auto& e : events_)
    if (e.type == type) names << e.name;
  return names;
}

// Searches from the newest event backwards and returns a copy of the most recent event of `type`.
// If there is none, it returns nullopt.
std::optional<AccessibleEvent> AccessibleEventLog::Last(QAccessible::Event type) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->type == type) return *it;
  return std::nullopt;
}

}  // namespace vlt::test
