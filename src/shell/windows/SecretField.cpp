/*
 * Masked, the line edit holds only "*" fillers while secret_ holds the real characters, kept in
 * step by keyPressEvent. Each printable key reaches QLineEdit as a filler key; textEdited sets
 * edited_, and the change in filler count and positions is replayed onto secret_. Paste, undo,
 * redo, cut and copy keys, middle-button paste and input-method text are swallowed while masked.
 */
#include "shell/windows/SecretField.h"

#include <QKeyEvent>

namespace vlt::ui {
namespace {

constexpr QChar kFiller = QLatin1Char('*');

bool Typing(const QKeyEvent* e) {
  const QString text = e->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool FillsFromElsewhere(const QKeyEvent* e) {
  return e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Undo) ||
         e->matches(QKeySequence::Redo) || e->matches(QKeySequence::Cut) ||
         e->matches(QKeySequence::Copy);
}

}  // namespace

SecretField::SecretField(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
}

void SecretField::SetMasked(bool on) {
  if (on == masked_) return;
  masked_ = on;
  // Switching either way clears both texts, so secret_ never holds letters the fillers do not
  // stand for.
  ClearTyped();
  setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
  setContextMenuPolicy(on ? Qt::NoContextMenu : Qt::DefaultContextMenu);
  setAcceptDrops(!on);
  setAttribute(Qt::WA_InputMethodEnabled, !on);
}

void SecretField::ClearTyped() {
  secret_.clear();
  clear();
}

void SecretField::keyPressEvent(QKeyEvent* e) {
  if (!masked_) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  if (FillsFromElsewhere(e)) {
    e->accept();
    return;
  }
  const int before = static_cast<int>(text().size());
  const int cursor = cursorPosition();
  const int selectionFrom = hasSelectedText() ? selectionStart() : -1;
  const int selected = static_cast<int>(selectedText().size());
  const QString typed = Typing(e) ? e->text() : QString();
  // Cleared before the event so only an edit this very key made counts; keys that only move the
  // cursor leave secret_ alone.
  edited_ = false;
  if (typed.isEmpty()) {
    QLineEdit::keyPressEvent(e);
  } else {
    // The line edit sees a filler for each letter; the letter stays here.
    QKeyEvent filler(e->type(), e->key(), e->modifiers(), QString(typed.size(), kFiller),
                     e->isAutoRepeat(), static_cast<quint16>(e->count()));
    QLineEdit::keyPressEvent(&filler);
    e->setAccepted(filler.isAccepted());
  }
  if (!edited_) return;
  // Every character of the line edit is the same filler, so its change is told by the lengths
  // and positions alone.
  const int after = static_cast<int>(text().size());
  // Example: secret "ABCD" with "BC" selected (from 1, 2 characters), typing "x": before 4, after
  // 3, so "BC" goes and typed.left(3 - 2) = "x" goes in at 1, giving "AxD". Backspace over a
  // selection inserts nothing, as typed is empty.
  if (selectionFrom >= 0) {
    secret_.remove(selectionFrom, selected);
    secret_.insert(selectionFrom, typed.left(after - (before - selected)));
  } else if (after > before) {
    secret_.insert(cursor, typed.left(after - before));
  } else if (after < before) {
    // Backspace moves the cursor left and Delete keeps it, so the smaller position is where the
    // removed characters began.
    secret_.remove(std::min(cursor, cursorPosition()), before - after);
  }
}

void SecretField::mouseReleaseEvent(QMouseEvent* e) {
  // The middle button pastes the X selection; a masked field takes only what is typed.
  if (masked_ && e->button() == Qt::MiddleButton) {
    e->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(e);
}

void SecretField::inputMethodEvent(QInputMethodEvent* e) {
  if (masked_) {
    e->accept();
    return;
  }
  QLineEdit::inputMethodEvent(e);
}

}  // namespace vlt::ui
