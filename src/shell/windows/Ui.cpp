/*
 * Shows a MessageBoxRequest as a modal QMessageBox. The request's Buttons pick pairs of a Qt
 * standard button and an Answer; those pairs set the box's buttons and its default, and turn the
 * clicked button back into an Answer.
 */
#include "shell/windows/Ui.h"

#include <QMessageBox>
#include <QPushButton>

#include "shell/windows/FormConventions.h"

namespace vlt::ui {
namespace {

// Icon::None, and any value outside the enum, falls through to NoIcon.
QMessageBox::Icon ToQt(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Critical:
      return QMessageBox::Critical;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QString ApplicationTitle() { return QStringLiteral("Veltrane"); }

Answer ShowMessageBox(QWidget* parent, const MessageBoxRequest& request) {
  const Buttons buttons = request.buttons;
  // An empty title falls back to ApplicationTitle().
  QMessageBox box(ToQt(request.icon), request.title.isEmpty() ? ApplicationTitle() : request.title,
                  request.text, QMessageBox::NoButton, parent);
  struct Pair {
    QMessageBox::StandardButton button;
    Answer answer;
  };
  std::vector<Pair> pairs;
  switch (buttons) {
    case Buttons::Ok:
      pairs = {{QMessageBox::Ok, Answer::Ok}};
      break;
    case Buttons::OkCancel:
      pairs = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
      break;
    case Buttons::YesNo:
      pairs = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
      break;
    case Buttons::YesNoCancel:
      pairs = {{QMessageBox::Yes, Answer::Yes},
               {QMessageBox::No, Answer::No},
               {QMessageBox::Cancel, Answer::Cancel}};
      break;
    case Buttons::RetryCancel:
      pairs = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
      break;
  }
  // The point size follows the Form at the top of the parent's window, but only when that Form
  // gives a positive size; a parent of any other kind keeps Qt's font.
  if (const auto* form = parent ? qobject_cast<const Form*>(parent->window()) : nullptr;
      form && form->MessagePointSize() > 0) {
    QFont f = box.font();
    f.setPointSize(form->MessagePointSize());
    box.setFont(f);
  }
  for (const auto& p : pairs) box.addButton(p.button);
  // The first pair's button is the default unless defaultAnswer names one of the pairs. For
  // example, YesNo with defaultAnswer No makes No the default, while Retry there leaves Yes.
  QMessageBox::StandardButton defaultButton = pairs.front().button;
  for (const auto& p : pairs)
    if (request.defaultAnswer == p.answer) defaultButton = p.button;
  box.setDefaultButton(defaultButton);
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const auto& p : pairs)
    if (p.button == clicked) return p.answer;
  // Reached when the clicked button matches no pair, as when the box is closed without a button.
  // OkCancel, YesNoCancel and RetryCancel all answer Cancel.
  switch (buttons) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::YesNo:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

}  // namespace vlt::ui
