#pragma once
// The seams between the windows and what a test cannot do for real: message boxes, modal
// showing and beeps. Every window goes through these, so a test can see and answer each one.
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace vlt::ui {

enum class Icon { None, Information, Question, Warning, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageBoxRequest {
  QString title;
  QString text;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
};

// The title of boxes that have no title of their own.
QString ApplicationTitle();

// Shows a message box and returns the button pressed. Closing the box without a button
// answers Cancel (or Ok for a box that has only OK, No for Yes/No).
Answer MessageBox(QWidget* parent, const QString& title, const QString& text,
                  Icon icon = Icon::None, Buttons buttons = Buttons::Ok);

// Tests answer boxes instead of a person. An empty handler restores real boxes.
using MessageBoxHandler = std::function<Answer(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// Shows a dialog modally and returns its exec() result. Before it runs, the modal hook (if set)
// sees the dialog; when the hook returns a value the dialog is not shown and that is the result.
int ShowModal(QDialog* dialog);
using ModalHook = std::function<std::optional<int>(QDialog*)>;
void SetModalHook(ModalHook hook);

// The system beep, with a brief flash of the active window's help line for desktops that
// ring no bell.
void Beep();
using BeepHandler = std::function<void()>;
void SetBeepHandler(BeepHandler handler);

}  // namespace vlt::ui
