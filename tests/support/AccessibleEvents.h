#pragma once
// What a screen reader would meet, in-process: Qt's accessibility switched on as an assistive
// technology switches it on, every accessibility event recorded, and a control read as a reader
// reads it (name, role, description).
#include <QAccessible>
#include <QPointer>
#include <QString>
#include <optional>
#include <ostream>
#include <vector>

class QWidget;

// Failures print texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace vlt::test {

// Turns accessibility on (on the offscreen platform nothing else would), so events are sent.
void ActivateAccessibility();

// A control as heard.
struct Heard {
  QString name;
  QAccessible::Role role = QAccessible::NoRole;
  QString description;
  bool operator==(const Heard&) const = default;
};
Heard HeardAt(QWidget* w);
// The value a reader gives after the name (a list's choice, a field's text).
QString ValueAt(QWidget* w);
// The text of the label that labels `w` (its buddy), as a reader finds it by relation.
QString LabelledBy(QWidget* w);
// The names of what the accessible tree lists under `w`, in order.
QStringList AccessibleChildNames(QWidget* w);
// Every widget the tree reaches from `w` (hidden and decorative ones are not reached).
std::vector<QObject*> AccessibleDescendants(QWidget* w);

struct AccessibleEvent {
  QAccessible::Event type;
  QPointer<QObject> object;
  int child = -1;
  QString name;         // of the object, or of its child when the event names one
  QString description;  // likewise
  QString text;         // what a text change carries: the text inserted, removed or now held
};

// Records every accessibility event while it lives.
class AccessibleEventLog {
 public:
  AccessibleEventLog();
  ~AccessibleEventLog();
  const std::vector<AccessibleEvent>& Events() const { return events_; }
  void Clear() { events_.clear(); }
  // The names carried by the events of `type`, in order.
  QStringList NamesOf(QAccessible::Event type) const;
  std::optional<AccessibleEvent> Last(QAccessible::Event type) const;

 private:
  static void Record(QAccessibleEvent* e);
  std::vector<AccessibleEvent> events_;
};

}  // namespace vlt::test
