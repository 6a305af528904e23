#pragma once
// Accessible interfaces for Qt controls whose own ones name them by their value: on Linux a
// combo box is named by its current text and a tab bar by its current tab, whatever name they
// were given. Ours keep the given name and tell the value or the current tab as such.
#include <QString>

class QAccessibleInterface;
class QComboBox;
class QTabBar;

namespace vlt::ui {

// A caption as a reader says it: "&&" is "&", a lone "&" (a mnemonic) goes.
QString WithoutAmpersands(QString text);

// Named by its caption; its text is its value; its list (and, when editable, its line edit)
// are its children.
QAccessibleInterface* MakeComboBoxAccessible(QComboBox* combo);
// A page tab list named for what it is, described by its help; each tab a child, the current
// one selected.
QAccessibleInterface* MakeTabListAccessible(QTabBar* bar);
// What a reader hears after the name of tab `index`.
void DescribeTab(QTabBar* bar, int index, const QString& description);

}  // namespace vlt::ui
