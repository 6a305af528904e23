#pragma once
// Message boxes as the windows ask for them: a title, a text, an icon and a set of buttons, and
// the button that answered. Windows show them through ui::Services, so a test can see and answer
// each one.
#include <QString>
#include <optional>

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
  // Enter presses the first button unless a box that confirms what cannot be undone makes the
  // safe answer the default.
  std::optional<Answer> defaultAnswer = std::nullopt;
};

// The title of boxes that have no title of their own.
QString ApplicationTitle();

// The real box: a QMessageBox over `parent`, modal, in the point size of the window it is shown
// over. Closing it without a button answers Cancel (Ok for a box that has only OK, No for Yes/No).
Answer ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);

}  // namespace vlt::ui
