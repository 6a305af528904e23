#pragma once
// What assistive technology (a screen reader through AT-SPI) is told about the windows: every
// control named, the help line as the focused control's description, decorative panels left
// out, and a visible cue for every refused key.
#include <QString>

class QAbstractItemView;
class QLabel;
class QListWidget;
class QModelIndex;
class QWidget;

namespace vlt::ui {

// Puts the program's rules in place for `form` (a ui::Form): its frames list only the controls
// a reader should meet, and its help line is a status bar.
void InstallAccessibility(QWidget* form);

// Leaves a decorative widget (a highlight panel, a logo) out of the accessible tree. Hidden
// widgets are left out too, while they are hidden.
void HideFromAccessibility(QWidget* w);
bool HiddenFromAccessibility(const QWidget* w);

// Marks the label that is the window's help line.
void MarkHelpLine(QLabel* line);

// Names `field` by its caption `label` ("Client Name:" names it "Client Name") and makes the
// label its buddy, so a reader also finds the label by the field.
void LabelField(QLabel* label, QWidget* field);

// Adds `line` to `list`; a reader hears it without the blanks that pad a fixed-width field.
void AddListLine(QListWidget* list, const QString& line);

// The control's place among its siblings ("1 of 2"), said before its help; 0 for none.
void SetAccessiblePosition(QWidget* w, int position, int count);

// The help line's text becomes the control's description; a change while the control has the
// focus is announced (a description change of the focused object).
void DescribeWithHelp(QWidget* w, const QString& help);

// Moves the accessible focus to `index` of the focused `view` and says it, also when it was
// already the current item (a key that selects the item the view already stood on).
void FocusItem(QAbstractItemView* view, const QModelIndex& index);
// Says the new name of `index`, e.g. after the answer it shows changed under the cursor.
void AnnounceItemName(QAbstractItemView* view, const QModelIndex& index);

// The visible side of a beep: the active window's help line flashes briefly.
void FlashHelpLine();
// Whether the window's help line is flashing now.
bool HelpLineFlashing(const QWidget* window);

}  // namespace vlt::ui
