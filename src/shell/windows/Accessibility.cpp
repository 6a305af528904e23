/*
 * Installs a Qt accessibility factory for widgets in Form windows. It gives screen readers
 * filtered frame children, a status-bar help line, and the combo box, tab bar and announcement
 * interfaces, and leaves other widgets to Qt's defaults. Each widget's state lives in dynamic
 * properties: the hidden flag, the help-line mark, the position text and the help text. The last
 * two are merged into the accessible description whenever either changes. Each form's focus hook
 * copies its help line's text to the newly focused control. A single-shot timer, kept as a child
 * of the help line, drives the flash that stands in for a beep.
 */
#include "shell/windows/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QTabBar>
#include <QTimer>

#include "shell/windows/AccessibleControls.h"
#include "shell/windows/Announcement.h"
#include "shell/windows/FormConventions.h"
#include "shell/windows/ScreenFit.h"

namespace vlt::ui {
namespace {

constexpr const char* kHidden = "vltAccessibleHidden";
constexpr const char* kHelpLine = "vltHelpLine";
constexpr const char* kPosition = "vltAccessiblePosition";
constexpr const char* kHelp = "vltAccessibleHelp";
constexpr const char* kFlashTimer = "vltHelpLineFlash";
constexpr int kFlashMs = 300;

// Frames, panels and the windows themselves: they list only the children a reader should
// meet, leaving out what is decorative or hidden.
class FrameAccessible : public QAccessibleWidget {
 public:
  FrameAccessible(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  // The children are listed afresh on every call, so childCount, child and indexOfChild agree on
  // the same filtered order.
  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> children = Children();
    return index >= 0 && index < children.size()
               ? QAccessible::queryAccessibleInterface(children[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }
  QString text(QAccessible::Text t) const override {
    // A group box with no name set is named by its caption, without the mnemonic ampersands.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      if (const auto* box = qobject_cast<const QGroupBox*>(widget()))
        return WithoutAmpersands(box->title());
    return QAccessibleWidget::text(t);
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> out;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      // Separate windows, hidden widgets and widgets marked as decorative are left out.
      if (w && !w->isWindow() && !w->isHidden() && !HiddenFromAccessibility(w)) out << w;
    }
    return out;
  }
};

// The help line: a status bar whose name is the help it shows.
class HelpLineAccessible : public QAccessibleWidget {
 public:
  explicit HelpLineAccessible(QLabel* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

bool InsideForm(const QWidget* w) { return qobject_cast<const Form*>(w->window()) != nullptr; }

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  // A null answer leaves the widget to Qt's own interfaces, so widgets outside a Form are left as
  // Qt makes them.
  if (!w || !InsideForm(w)) return nullptr;
  if (auto* note = MakeAnnouncementAccessible(w)) return note;
  if (w->property(kHelpLine).toBool())
    if (auto* line = qobject_cast<QLabel*>(w)) return new HelpLineAccessible(line);
  if (qobject_cast<Form*>(w)) return new FrameAccessible(w, QAccessible::Dialog);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return MakeComboBoxAccessible(combo);
  if (auto* bar = qobject_cast<QTabBar*>(w)) return MakeTabListAccessible(bar);
  // Any other widget that does not place its own children keeps Qt's own interface.
  if (!PlacesItsChildren(w)) return nullptr;
  // A frame with a caption groups its controls; one without is only layout, as a panel is.
  const auto* box = qobject_cast<QGroupBox*>(w);
  const bool grouping = box && !box->title().isEmpty();
  return new FrameAccessible(w, grouping ? QAccessible::Grouping : QAccessible::Client);
}

void UpdateDescription(QWidget* w) {
  const QString position = w->property(kPosition).toString();
  const QString help = w->property(kHelp).toString();
  // Position comes first, then help: "1 of 2" and "Type the name" give "1 of 2. Type the name".
  // Either one alone stands by itself.
  const QString description = position.isEmpty() ? help
                              : help.isEmpty()   ? position
                                                 : position + QStringLiteral(". ") + help;
  // Set only on a change, so no description change is reported that did not happen.
  if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
}

int ChildIndexOf(QAbstractItemView* view, const QModelIndex& index) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
  // -1 when the view has no table interface, the index is invalid, or no cell stands there.
  if (!table || !table->tableInterface() || !index.isValid()) return -1;
  QAccessibleInterface* cell = table->tableInterface()->cellAt(index.row(), index.column());
  return cell ? table->indexOfChild(cell) : -1;
}

void Notify(QAbstractItemView* view, const QModelIndex& index, QAccessible::Event type) {
  // Nothing is built or sent while no assistive technology is listening.
  if (!QAccessible::isActive()) return;
  const int child = ChildIndexOf(view, index);
  if (child < 0) return;
  QAccessibleEvent event(view, type);
  event.setChild(child);
  QAccessible::updateAccessibility(&event);
}

QLabel* HelpLineOf(QWidget* window) {
  // Walks up from the given widget until one belongs to a Form window, and takes that form's help
  // line.
  for (QWidget* w = window; w; w = w->parentWidget())
    if (auto* form = qobject_cast<Form*>(w->window())) return form->MsgPanel();
  return nullptr;
}

// An interface made before the widget was known for what it is (while it was being built) is
// made again by the factory.
template <typename Ours>
void Readopt(QWidget* w) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
  // With no interface yet, the factory will be asked when one is first needed; an interface
  // already of our type is kept.
  if (!iface || dynamic_cast<Ours*>(iface)) return;
  QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
  QAccessible::queryAccessibleInterface(w);
}

}  // namespace

void InstallAccessibility(QWidget* form) {
  QAccessible::installFactory(Factory);
  Readopt<FrameAccessible>(form);
  // A control that gets the focus without a help text of its own is described by what the help
  // line still shows (after its own focus handling has run).
  QObject::connect(qApp, &QApplication::focusChanged, form, [form](QWidget*, QWidget* now) {
    // A form being destroyed is no Form any more while its children give up the focus.
    const auto* f = qobject_cast<const Form*>(form);
    const QLabel* line = f ? f->MsgPanel() : nullptr;
    // The connection ends with `form`, its context object, and focus that moves into other windows
    // is ignored.
    if (line && now && now->window() == form) DescribeWithHelp(now, line->text());
  });
}

void HideFromAccessibility(QWidget* w) { w->setProperty(kHidden, true); }

bool HiddenFromAccessibility(const QWidget* w) { return w->property(kHidden).toBool(); }

void MarkHelpLine(QLabel* line) {
  line->setProperty(kHelpLine, true);
  // The label may already have a plain interface; it is rebuilt here as a status bar.
  Readopt<HelpLineAccessible>(line);
}

void LabelField(QLabel* label, QWidget* field) {
  label->setBuddy(field);
  QString name = WithoutAmpersands(label->text()).trimmed();
  // "&Client Name:" becomes "Client Name": ampersands are removed, blanks are trimmed, then one
  // trailing colon is dropped.
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  field->setAccessibleName(name);
}

void AddListLine(QListWidget* list, const QString& line) {
  auto* item = new QListWidgetItem(line, list);
  qsizetype end = line.size();
  while (end > 0 && line.at(end - 1).isSpace()) --end;
  // "Smith   " is read as "Smith"; a line without trailing blanks keeps its shown text as its
  // accessible text.
  if (end != line.size()) item->setData(Qt::AccessibleTextRole, line.left(end));
}

void SetAccessiblePosition(QWidget* w, int position, int count) {
  w->setProperty(kPosition,
                 position > 0 ? QStringLiteral("%1 of %2").arg(position).arg(count) : QString());
  UpdateDescription(w);
}

void DescribeWithHelp(QWidget* w, const QString& help) {
  w->setProperty(kHelp, help);
  UpdateDescription(w);
}

void FocusItem(QAbstractItemView* view, const QModelIndex& index) {
  if (!index.isValid() || !view->selectionModel()) return;
  if (view->currentIndex() != index) {
    // The view says the new current item itself.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return;
  }
  // The item is already current, so no change would be signalled; the focus event is sent here
  // instead.
  Notify(view, index, QAccessible::Focus);
}

void AnnounceItemName(QAbstractItemView* view, const QModelIndex& index) {
  Notify(view, index, QAccessible::NameChanged);
}

void FlashHelpLine() {
  QWidget* window = QApplication::activeModalWidget();
  if (!window) window = QApplication::activeWindow();
  // A modal window is taken first, then the active one, then the window of whatever has the focus.
  if (!window && QApplication::focusWidget()) window = QApplication::focusWidget()->window();
  QLabel* line = window ? HelpLineOf(window) : nullptr;
  if (!line) return;
  auto* timer = line->findChild<QTimer*>(QLatin1String(kFlashTimer), Qt::FindDirectChildrenOnly);
  if (!timer) {
    timer = new QTimer(line);
    timer->setObjectName(QLatin1String(kFlashTimer));
    timer->setSingleShot(true);
    const QPalette steady = line->palette();
    // The steady palette is the one the line had when its timer was first made, and every later
    // flash restores to it.
    QObject::connect(timer, &QTimer::timeout, line, [line, steady] { line->setPalette(steady); });
  }
  // A flash already showing is not coloured again; only its timer restarts, so the flash lasts 300
  // ms past the latest call.
  if (!timer->isActive()) {
    // The help line turns white with black text for a moment, then back.
    QPalette flash = line->palette();
    flash.setColor(QPalette::Window, kWhite);
    flash.setColor(QPalette::WindowText, kBlack);
    line->setPalette(flash);
  }
  timer->start(kFlashMs);
}

bool HelpLineFlashing(const QWidget* window) {
  const auto* form = qobject_cast<const Form*>(window);
  const QLabel* line = form ? form->MsgPanel() : nullptr;
  const auto* timer =
      line ? line->findChild<QTimer*>(QLatin1String(kFlashTimer), Qt::FindDirectChildrenOnly)
           : nullptr;
  // True until the timer runs out, 300 ms after the last flash.
  return timer && timer->isActive();
}

}  // namespace vlt::ui
