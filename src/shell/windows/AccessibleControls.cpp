/*
 * Gives Qt combo boxes and tab bars accessible interfaces that keep the widget's own accessible
 * name and report the value or current tab separately. A combo exposes its popup view and, only
 * while editable, its line edit as children, and its show-menu or press action opens or closes the
 * popup. A tab list makes one widget-less TabAccessible per tab the first time that tab is asked
 * for, registers it with QAccessible, caches its id by tab index and deletes every cached one when
 * the list's interface is destroyed. Tab descriptions live as a string list in a dynamic property
 * on the QTabBar, written by DescribeTab and read by TabAccessible::text.
 */
#include "shell/windows/AccessibleControls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <map>

namespace vlt::ui {
namespace {

// The bar itself carries the descriptions, so DescribeTab and every TabAccessible share them
// without holding each other.
constexpr const char* kTabDescriptions = "vltTabDescriptions";

class ComboBoxAccessible : public QAccessibleWidget {
 public:
  explicit ComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("activated(int)"));
  }

  // Child 0 is always the popup view; child 1 exists only while the combo is editable, so the
  // count follows any change of editability.
  int childCount() const override { return Combo()->isEditable() ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
    if (index == 1 && Combo()->isEditable())
      return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (child->object() == Combo()->view()) return 0;
    if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) return 1;
    return -1;
  }
  // The value is the typed text when editable, else the selected item's text; Name and the other
  // texts stay with QAccessibleWidget, so the given name is not replaced by the value.
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return Combo()->isEditable() ? Combo()->lineEdit()->text() : Combo()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    // Expanded follows whether the popup view is on screen; collapsed is always its opposite.
    s.expanded = Combo()->view() && Combo()->view()->isVisible();
    s.collapsed = !s.expanded;
    s.editable = Combo()->isEditable();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // Show-menu and press both toggle: a visible popup is hidden, a hidden one shown; any other
    // action goes to the base.
    if (action == showMenuAction() || action == pressAction()) {
      if (Combo()->view()->isVisible())
        Combo()->hidePopup();
      else
        Combo()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

class TabListAccessible;

// One tab of a tab list: no widget of its own, so it is registered by id while its list lives.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // The bar is held through QPointer with a fixed index; once the bar is gone or index_ is no
  // longer below count(), isValid turns false and text, rect and state come back empty or invalid.
  TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

  // Only the action interface is exposed; every other interface type gives null.
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
  }
  bool isValid() const override { return bar_ && index_ < bar_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Parent() ? Parent()->window() : nullptr; }
  QAccessibleInterface* parent() const override { return Parent(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) {
      const QString name = bar_->accessibleTabName(index_);
      // A name set on the bar wins; otherwise the tab caption loses its mnemonic, e.g. "&Clients"
      // is read as "Clients".
      return name.isEmpty() ? WithoutAmpersands(bar_->tabText(index_)) : name;
    }
    if (t == QAccessible::Description)
      return bar_->property(kTabDescriptions).toStringList().value(index_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = bar_->tabRect(index_);
    // tabRect is in bar coordinates while accessible rects are on screen, so the corner is mapped
    // to global and the size kept.
    return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    s.selected = index_ == bar_->currentIndex();
    // Focused only when this is the current tab and the bar itself has keyboard focus.
    s.focused = s.selected && bar_->hasFocus();
    s.disabled = !bar_->isTabEnabled(index_);
    s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (isValid() && action == pressAction()) bar_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // The parent is whatever interface Qt returns for the bar, looked up each time rather than
  // stored.
  QAccessibleInterface* Parent() const {
    return bar_ ? QAccessible::queryAccessibleInterface(bar_.data()) : nullptr;
  }
  QPointer<QTabBar> bar_;
  int index_;
};

class TabListAccessible : public QAccessibleWidget {
 public:
  explicit TabListAccessible(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  ~TabListAccessible() override {
    // The registry owns each registered tab; the list deletes exactly the ids it created, so none
    // outlives the list.
    for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return Bar()->count(); }
  // The cache is keyed by position: after tabs move, index 2 keeps its interface, which then reads
  // whatever tab now sits at 2.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= Bar()->count()) return nullptr;
    auto found = tabs_.find(index);
    if (found == tabs_.end())
      found =
          tabs_
              .emplace(index,
                       QAccessible::registerAccessibleInterface(new TabAccessible(Bar(), index)))
              .first;
    return QAccessible::accessibleInterface(found->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Only tabs already created can be found; an interface never handed out by child() gets -1.
    for (const auto& [index, id] : tabs_)
      if (QAccessible::accessibleInterface(id) == child) return index;
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    // With an empty bar currentIndex is -1, which child's range check turns into null.
    return Bar()->hasFocus() ? child(Bar()->currentIndex()) : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < Bar()->count(); ++i)
      if (QAccessibleInterface* tab = child(i); tab && tab->rect().contains(x, y)) return tab;
    return nullptr;
  }

 private:
  QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
  // Mutable because the const child() fills the cache.
  mutable std::map<int, QAccessible::Id> tabs_;
};

}  // namespace

// "Save && E&xit": the "&&" first becomes a placeholder character, so removing lone '&' cannot
// touch it, and the result is "Save & Exit".
QString WithoutAmpersands(QString text) {
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QAccessibleInterface* MakeComboBoxAccessible(QComboBox* combo) {
  return new ComboBoxAccessible(combo);
}

QAccessibleInterface* MakeTabListAccessible(QTabBar* bar) { return new TabListAccessible(bar); }

void DescribeTab(QTabBar* bar, int index, const QString& description) {
  // The property holds a copy, so the list is padded and written back: describing tab 3 on an
  // empty list stores four entries, the first three empty.
  QStringList descriptions = bar->property(kTabDescriptions).toStringList();
  while (descriptions.size() <= index) descriptions << QString();
  descriptions[index] = description;
  bar->setProperty(kTabDescriptions, descriptions);
}

}  // namespace vlt::ui
