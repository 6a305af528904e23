/*
 * Builds and drives the client information window: five fields in a frame, with each key checked
 * by its field's rule. Tab or Enter settles a field, and "Information OK" settles all of them
 * before the form finishes. For a new client, the accepted values wait in typed_ until the opener
 * takes them. For a stored client, leaving a field feeds counter_, which can lock the fields at
 * the edit limit, and an accepted change goes to the subject's saveEdit. The nav functions and
 * WindowScreens methods at the end open the form modally and turn its outcome into a draft or an
 * Outcome.
 */
#include "clients/windows/ClientInfoForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

#include "clients/EditClientFlow.h"
#include "shell/Clock.h"
#include "shell/Session.h"
#include "shell/Text1252.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"

namespace vlt {
namespace {

// Geometry in twips: the window, the frame (placed on activation), and what sits in the frame.
using ui::Place;
// This is the window size in twips, handed to ui::Form.
constexpr int kFormWidth = 10800;
constexpr int kFormHeight = 5400;
constexpr Place kFrame{0, 0, 9960, 3240};
// Row i sits at kRowTop + i * kRowStep. For example, the Race row (index 3) has its top at 360 + 3
// * 540 = 1980 twips.
constexpr int kLabelLeft = 240, kLabelWidth = 1680, kFieldLeft = 2040, kRowTop = 360,
              kRowStep = 540, kRowHeight = 360;
// Widths are listed by field index, and the narrow 600 belongs to the two-digit Age field.
constexpr std::array<int, kClientFieldCount> kFieldWidth = {3900, 600, 3900, 3900, 3900};
constexpr int kButtonLeft = 7200, kOkTop = 660, kCancelTop = 1380;

// These three tables are indexed by static_cast<int>(ClientField) in the order Name, Age, Gender,
// Race, Education, the same order Field and the constructor use.
const std::array<const char*, kClientFieldCount> kLabels = {
    "Client Name:", "Age:", "Sex:", "Ethnicity/Race:", "Education:"};
const std::array<const char*, kClientFieldCount> kInstructions = {
    "Type client's name (up to 25 characters) or N for not available, then press Enter.",
    "Type age in years or N for not available, then press Enter.",
    "Use up or down arrow keys to select gender or N/A for not available, then press Enter.",
    "Use up or down arrow keys to select ethnicity/race or N/A for not available, then press "
    "Enter.",
    "Use up or down arrow keys to select education or N/A for not available, then press Enter."};
// FinishField shows one of these in a Critical box when it refuses the field of the same index.
const std::array<const char*, kClientFieldCount> kRefusals = {
    "Enter client's name. Press Enter to continue.",
    "Enter age of client in number of years. Press Enter to continue.",
    "Press down arrow to select gender or N/A for not available. Press Enter to continue.",
    "Press down arrow to select ethnicity. Press Enter to continue.",
    "Press down arrow to select education or N/A for not available. Press Enter to continue."};

// The menu buttons, cmdMenuChoice(0) and (1).
enum class Choice { Ok = 0, Cancel = 1 };

// Any field other than Gender or Race maps to Education, Name and Age included. Callers reach this
// only with list fields.
DemographicList ListOf(ClientField f) {
  switch (f) {
    case ClientField::Gender:
      return DemographicList::Gender;
    case ClientField::Race:
      return DemographicList::Race;
    default:
      return DemographicList::Education;
  }
}
bool IsList(ClientField f) {
  return f == ClientField::Gender || f == ClientField::Race || f == ClientField::Education;
}

// Pasted or dropped text obeys the same rule as typed keys: nothing without a Windows-1252 form.
class Cp1252Validator : public QValidator {
 public:
  using QValidator::QValidator;
  // An Invalid result makes the line edit refuse the whole change. A paste with one character
  // lacking a Windows-1252 form therefore adds nothing.
  State validate(QString& input, int&) const override {
    return Utf8ToCp1252(input.toStdString()) ? Acceptable : Invalid;
  }
};

class AgeValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Every character is checked with the keystroke rule. An empty text passes, so the field can
  // still be cleared.
  State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (!AgeAcceptsKey(c.unicode())) return Invalid;
    return Acceptable;
  }
};

// The characters a key event types, or nothing for keys that only move or edit.
std::u32string TypedText(const QKeyEvent* k) {
  // Control characters come from keys such as Backspace, Enter, Tab and Escape, and count as
  // editing, not typing.
  const std::u32string text = k->text().toStdU32String();
  if (text.empty()) return {};
  for (char32_t c : text)
    if (c < 0x20 || c == 0x7F) return {};
  // Ctrl or Meta combinations are left to the field even when they carry text.
  if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return {};
  return text;
}

}  // namespace

// Builds the whole window at once. The fields stay empty until Load, and the opening focus is set
// only when the window is first shown.
ClientInfoForm::ClientInfoForm(const ui::Services& services, ClientInfoSubject subject,
                               QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmClientInfo"),
               QStringLiteral("Client Information"), kFormWidth, kFormHeight),
      subject_(std::move(subject)),
      editing_(subject_.mode == ClientMode::ExistingClient) {
  fieldsFrame = new QGroupBox(this);
  fieldsFrame->setObjectName(QStringLiteral("frClient"));
  fieldsFrame->setGeometry(ui::TwipRect(kFrame));
  ui::SetBackground(fieldsFrame, ui::kBlue);
  ui::SetTextColour(fieldsFrame, ui::kWhite);

  for (int i = 0; i < kClientFieldCount; ++i) {
    auto* label = new QLabel(QString::fromLatin1(kLabels[i]), fieldsFrame);
    label->setObjectName(QStringLiteral("lblInfo(%1)").arg(i));
    label->setGeometry(ui::TwipRect(kLabelLeft, kRowTop + i * kRowStep, kLabelWidth, kRowHeight));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::SetTextColour(label, ui::kWhite);
    fieldLabels[i] = label;
  }
  auto place = [](QWidget* w, int row) {
    w->setGeometry(
        ui::TwipRect(kFieldLeft, kRowTop + row * kRowStep, kFieldWidth[row], kRowHeight));
  };
  nameField = new QLineEdit(fieldsFrame);
  nameField->setObjectName(QStringLiteral("txtName"));
  // 25 is the limit the name instruction gives, and the validator then checks the characters.
  nameField->setMaxLength(25);
  nameField->setValidator(new Cp1252Validator(nameField));
  place(nameField, 0);
  ageField = new QLineEdit(fieldsFrame);
  ageField->setObjectName(QStringLiteral("txtAge"));
  // Two digits at most. AgeValidator refuses pasted text with any character the age keys would
  // refuse.
  ageField->setMaxLength(2);
  ageField->setValidator(new AgeValidator(ageField));
  place(ageField, 1);

  // Each pair holds the member to fill and an object name. The order must follow ClientField
  // Gender, Race, Education, because the loop maps i to field i + 2.
  const std::array<std::pair<QComboBox**, const char*>, 3> lists = {
      {{&genderList, "cmbGender"}, {&raceList, "cmbRace"}, {&educationList, "cmbEducation"}}};
  for (int i = 0; i < 3; ++i) {
    auto* combo = new QComboBox(fieldsFrame);
    combo->setObjectName(QString::fromLatin1(lists[i].second));
    // The combos are editable so an item can be typed. NoInsert and no completer stop typed text
    // from becoming a new item or being completed, which leaves choosing the item to MatchList.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(9);
    const auto list = ListOf(static_cast<ClientField>(i + 2));
    for (const auto& item : ListItems(list)) combo->addItem(QString::fromStdString(item));
    // No item is chosen at first: index -1 with an empty text, which FinishField refuses until an
    // item is picked.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    place(combo, i + 2);
    // Whatever changes the text (typing, Delete, a paste) picks the item the text names.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            [this, list] { MatchList(list, true); });
    *lists[i].first = combo;
  }

  AddMenuChoice(
      Choice::Ok, QStringLiteral("Information OK"), kButtonLeft, kOkTop,
      [this] { InformationOk(); }, QString(), fieldsFrame);
  // Only Cancel gets fixed help here; OK's help depends on the lock state and is set in
  // MenuChoiceFocused.
  AddMenuChoice(
      Choice::Cancel, QStringLiteral("Cancel Input"), kButtonLeft, kCancelTop,
      [this] { CancelInput(); },
      QStringLiteral("Cancel information input and return to Main Menu."), fieldsFrame);
  AddMsgPanel();

  // Every field's key and focus events pass through this form's eventFilter before the field sees
  // them.
  for (int i = 0; i < kClientFieldCount; ++i) {
    Field(static_cast<ClientField>(i))->installEventFilter(this);
    ui::LabelField(fieldLabels[i], Field(static_cast<ClientField>(i)));
  }
  // Tab order is the five fields in row order, then OK, then Cancel.
  setTabOrder(nameField, ageField);
  setTabOrder(ageField, genderList);
  setTabOrder(genderList, raceList);
  setTabOrder(raceList, educationList);
  setTabOrder(educationList, MenuChoiceButton(Choice::Ok));
  setTabOrder(MenuChoiceButton(Choice::Ok), MenuChoiceButton(Choice::Cancel));
}

// Education breaks out of the switch so that every path ends at the single return of
// educationList.
QWidget* ClientInfoForm::Field(ClientField f) const {
  switch (f) {
    case ClientField::Name:
      return nameField;
    case ClientField::Age:
      return ageField;
    case ClientField::Gender:
      return genderList;
    case ClientField::Race:
      return raceList;
    case ClientField::Education:
      break;
  }
  return educationList;
}

QComboBox* ClientInfoForm::List(DemographicList list) const {
  switch (list) {
    case DemographicList::Gender:
      return genderList;
    case DemographicList::Race:
      return raceList;
    case DemographicList::Education:
      break;
  }
  return educationList;
}

// Returns -1 for anything that is not one of the five fields, and eventFilter then passes that
// object's events on untouched.
int ClientInfoForm::FieldOf(QObject* o) const {
  for (int i = 0; i < kClientFieldCount; ++i)
    if (Field(static_cast<ClientField>(i)) == o) return i;
  return -1;
}

QString ClientInfoForm::FieldText(ClientField f) const {
  if (f == ClientField::Name) return nameField->text();
  if (f == ClientField::Age) return ageField->text();
  return List(ListOf(f))->currentText();
}

// Lists are reported by index, with -1 when no item is chosen, while name and age are taken as
// shown.
ClientInfoValues ClientInfoForm::ScreenValues() const {
  ClientInfoValues v;
  v.Name = nameField->text().toStdString();
  v.Age = ageField->text().toStdString();
  v.Gender = genderList->currentIndex();
  v.Race = raceList->currentIndex();
  v.Education = educationList->currentIndex();
  return v;
}

// Resets the counter to no changes and no baselines before anything is shown. For an existing
// client, RecordToScreen then sets the real count and baselines.
void ClientInfoForm::Load() {
  counter_.Start(0, {});
  storedCount_ = 0;
  nameDeleted_ = false;
  typed_.reset();
  if (editing_) RecordToScreen();
}

void ClientInfoForm::RecordToScreen() {
  const ClientRecord& record = subject_.record;
  const ClientInfoValues v = ValuesFromRecord(record);
  nameField->setText(QString::fromStdString(v.Name));
  ageField->setText(QString::fromStdString(v.Age));
  const std::array<std::pair<QComboBox*, int>, 3> lists = {
      {{genderList, v.Gender}, {raceList, v.Race}, {educationList, v.Education}}};
  for (const auto& [combo, position] : lists) {
    // Setting the edit text as well keeps the shown text on the chosen item. Position -1, nothing
    // stored, leaves no item and an empty text.
    combo->setCurrentIndex(position);
    combo->setEditText(position >= 0 ? combo->itemText(position) : QString());
  }
  nameDeleted_ = NameDeletedOf(record);
  const int count = EditCountOf(record);
  // A deleted name locks every field with its own help. A record already at kEditLimit shows the
  // limit box and is locked too.
  if (nameDeleted_) {
    SetFieldsEnabled(false);
    SetHelp(QStringLiteral(
        "Client name has been deleted. Editing is not permitted. Press Enter to continue."));
  } else if (count >= kEditLimit) {
    ShowEditedThreeTimes();
    SetFieldsEnabled(false);
  }
  // The baselines are read back from the widgets after filling, so a later FieldLeft compares
  // against exactly what was shown.
  const ClientInfoValues shown = ScreenValues();
  std::array<std::string, kClientFieldCount> baselines;
  for (int i = 0; i < kClientFieldCount; ++i)
    baselines[i] = FieldValue(shown, static_cast<ClientField>(i));
  // The counter resumes from the stored count, so the limit covers every change made to the
  // record, not only this session's.
  counter_.Start(count, baselines);
  // This is kept apart from counter_, which moves as fields change. InformationOk's lock test and
  // DecideEdit use the state at opening.
  storedCount_ = count;
}

void ClientInfoForm::SetFieldsEnabled(bool on) {
  for (int i = 0; i < kClientFieldCount; ++i) {
    Field(static_cast<ClientField>(i))->setEnabled(on);
    // A field disabled while it has the focus may never hear that it lost it.
    if (!on) ui::SetBold(fieldLabels[i], false);
  }
}

void ClientInfoForm::showEvent(QShowEvent* e) {
  ui::Form::showEvent(e);
  // Platforms that never activate the window still get the opening focus and boxes.
  QTimer::singleShot(0, this, [this] { OpenedOnce(); });
}

// The frame is re-centred on every activation, while OpenedOnce acts only on the first.
void ClientInfoForm::FormActivate() {
  ui::CenterFrame(fieldsFrame);
  OpenedOnce();
}

// Reached both from showEvent's zero-delay timer and from FormActivate. opened_ makes the later
// call do nothing, and a call while the window is hidden waits for the next one.
void ClientInfoForm::OpenedOnce() {
  if (opened_ || !isVisible()) return;
  opened_ = true;
  ui::CenterFrame(fieldsFrame);
  // An existing or locked client starts on "Information OK", so Enter accepts it unchanged; a new
  // client starts in the name field.
  if (editing_ || !nameField->isEnabled())
    MenuChoiceButton(Choice::Ok)->setFocus(Qt::OtherFocusReason);
  else
    nameField->setFocus(Qt::OtherFocusReason);
  // The reason for a lock is announced once, when the window first opens.
  if (nameDeleted_) {
    Platform().MessageBox(this, QStringLiteral("Name Deleted"),
                          QStringLiteral("This client's name has been deleted.\n"
                                         "Editing this information is no longer permitted."),
                          ui::Icon::Information);
  } else if (counter_.Count() >= kEditLimit) {
    Platform().MessageBox(
        this, QStringLiteral("Edit Limit Reached"),
        QStringLiteral("This client's information has been changed 3 times.\n"
                       "No further editing is permitted. Press Enter to continue."),
        ui::Icon::Information);
  }
}

// Chooses among three help texts: deleted name, still under the limit, or at or past the limit.
QString ClientInfoForm::OkHelp() const {
  if (nameDeleted_)
    return QStringLiteral(
        "Client name has been deleted.  Editing is not permitted.  Press Enter to continue.");
  if (counter_.Count() < kEditLimit)
    return QStringLiteral("If information is correct press Enter or press Tab to change an entry.");
  return QStringLiteral(
      "Exceeded limits of editing. No further editing is permitted. Press Enter to continue.");
}

void ClientInfoForm::MenuChoiceFocused(int index) {
  if (index == ChoiceIndex(Choice::Ok)) SetHelp(OkHelp());
}

bool ClientInfoForm::eventFilter(QObject* watched, QEvent* e) {
  const int index = FieldOf(watched);
  // Objects that are not fields go straight to the base filter.
  if (index < 0) return ui::Form::eventFilter(watched, e);
  const auto f = static_cast<ClientField>(index);
  switch (e->type()) {
    case QEvent::KeyPress:
      // Returning true stops the key; false lets the field handle it.
      return FieldKey(f, static_cast<QKeyEvent*>(e));
    case QEvent::FocusIn:
      FieldFocusIn(f);
      break;
    case QEvent::FocusOut: {
      // A message box or the drop-down list taking the keyboard is no leaving of the field.
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) FieldFocusOut(f);
      break;
    }
    default:
      break;
  }
  // Focus events always continue to the base filter and then to the field, after this form has
  // reacted to them.
  return ui::Form::eventFilter(watched, e);
}

// Tab, Return and Enter never reach the field. They settle it, and focus moves on only when it is
// accepted, so Tab cannot leave a refused field by the normal focus chain.
bool ClientInfoForm::FieldKey(ClientField f, QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FinishField(f, true);
      return true;
    default:
      break;
  }
  // For the name, a key with any refused character beeps and is swallowed, leaving the text
  // unchanged. Every other key, editing and moving included, goes to the field.
  if (f == ClientField::Name) {
    const std::u32string typed = TypedText(k);
    for (char32_t c : typed) {
      if (!NameAcceptsKey(c)) {
        Platform().Beep();
        return true;
      }
    }
    return false;
  }
  // For age and the lists, Backspace counts as refused. For example, with age "42" Backspace beeps
  // and empties the field instead of leaving "4".
  const bool backspace = k->key() == Qt::Key_Backspace;
  const std::u32string typed = TypedText(k);
  if (!backspace && typed.empty()) return false;  // arrows, Delete, F4: the field's own behaviour
  bool accepted = !backspace;
  for (char32_t c : typed) {
    // A key whose text has several characters is accepted only when every character passes the
    // field's rule.
    const bool ok = f == ClientField::Age ? AgeAcceptsKey(c) : ListAcceptsKey(ListOf(f), c);
    if (!ok) accepted = false;
  }
  if (accepted) return false;  // the field takes it; a list then matches its new text
  Platform().Beep();
  // A refused key empties the age or the list text. The emptied list is then matched, and it drops
  // down if the empty text names no item.
  if (f == ClientField::Age) {
    ageField->clear();
  } else {
    List(ListOf(f))->setEditText(QString());
    MatchList(ListOf(f), true);
  }
  return true;
}

// Checks one field and rewrites its text in the accepted form. On acceptance it moves focus to the
// next field in tab order when moveOn is set. On refusal it beeps, shows the field's refusal and
// puts the focus back.
bool ClientInfoForm::FinishField(ClientField f, bool moveOn) {
  QWidget* next = nullptr;
  bool ok = false;
  switch (f) {
    case ClientField::Name:
      if (const auto name = AcceptedName(nameField->text().toStdString())) {
        // The text is rewritten only when the accepted form differs from what is shown.
        if (nameField->text() != QString::fromStdString(*name))
          nameField->setText(QString::fromStdString(*name));
        ok = true;
      }
      next = ageField;
      break;
    case ClientField::Age:
      if (const auto age = AcceptedAge(ageField->text().toStdString())) {
        if (ageField->text() != QString::fromStdString(*age))
          ageField->setText(QString::fromStdString(*age));
        ok = true;
      } else {
        // A refused age is emptied, while a refused name is left as typed for correcting.
        ageField->clear();
      }
      next = genderList;
      break;
    case ClientField::Gender:
    case ClientField::Race:
    case ClientField::Education: {
      QComboBox* combo = List(ListOf(f));
      // A blank list text is refused without matching. Otherwise the text is matched first and
      // accepted only when it settled on an item with a non-empty text.
      if (!combo->currentText().trimmed().isEmpty()) {
        MatchList(ListOf(f), false);
        ok = combo->currentIndex() >= 0 && !combo->currentText().isEmpty();
      }
      // Education, the last field, hands the focus to the OK button.
      next = f == ClientField::Gender ? static_cast<QWidget*>(raceList)
             : f == ClientField::Race ? static_cast<QWidget*>(educationList)
                                      : static_cast<QWidget*>(MenuChoiceButton(Choice::Ok));
      break;
    }
  }
  if (ok) {
    if (moveOn) next->setFocus(Qt::TabFocusReason);
    return true;
  }
  Platform().Beep();
  Critical(QString::fromLatin1(kRefusals[static_cast<int>(f)]));
  // Focus goes back only to an enabled field, because a locked one cannot hold it.
  if (Field(f)->isEnabled()) Field(f)->setFocus(Qt::OtherFocusReason);
  return false;
}

// The bold label marks the field in use, and selecting everything lets the next key replace the
// content.
void ClientInfoForm::FieldFocusIn(ClientField f) {
  ui::SetBold(fieldLabels[static_cast<int>(f)], true);
  if (f == ClientField::Name)
    nameField->selectAll();
  else if (f == ClientField::Age)
    ageField->selectAll();
  else
    List(ListOf(f))->lineEdit()->selectAll();
  SetHelp(QString::fromLatin1(kInstructions[static_cast<int>(f)]));
}

void ClientInfoForm::FieldFocusOut(ClientField f) {
  // The label loses its bold even when the change is not counted.
  ui::SetBold(fieldLabels[static_cast<int>(f)], false);
  // Leaving a list settles its text on an item; the list is not dropped down for a field left.
  if (IsList(f)) MatchList(ListOf(f), false);
  // A new client has no baselines to count against. A finishing form must not count the focus
  // leaving as the window closes.
  if (!editing_ || Finishing()) return;
  // The field's screen value is compared with its baseline. LimitReached is acted on only while
  // the field is still enabled, so a form that is already locked is not locked again.
  const auto result = counter_.FieldLeft(f, FieldValue(ScreenValues(), f));
  if (result == ChangeCounter::Result::LimitReached && Field(f)->isEnabled()) {
    // After the focus change in progress has settled.
    QTimer::singleShot(0, this, [this] { LimitReachedWhileEditing(); });
  }
}

void ClientInfoForm::ShowEditedThreeTimes() {
  Platform().MessageBox(this, QStringLiteral("Edit Limit Reached"),
                        QStringLiteral("This client's information has been edited.\n"
                                       "3 times already. Further editing of this\n"
                                       "information is no longer permitted."),
                        ui::Icon::Information);
}

// This runs after a zero-delay timer, so by then the form may be finishing or already locked, and
// both cases are skipped.
void ClientInfoForm::LimitReachedWhileEditing() {
  if (Finishing() || !nameField->isEnabled()) return;
  ShowEditedThreeTimes();
  SetFieldsEnabled(false);
  // With the fields disabled, focus moves to OK so Enter can finish the form.
  MenuChoiceButton(Choice::Ok)->setFocus(Qt::OtherFocusReason);
  SetHelp(OkHelp());
}

// When the text names an item, both the combo's index and its text become that item. Otherwise
// only dropDown opens the list, and only for a visible, enabled combo.
void ClientInfoForm::MatchList(DemographicList list, bool dropDown) {
  QComboBox* combo = List(list);
  const auto position = MatchListText(list, combo->currentText().toStdString());
  if (position) {
    combo->setCurrentIndex(*position);
    const QString caption = combo->itemText(*position);
    if (combo->currentText() != caption) combo->setEditText(caption);
    // The next key typed replaces the item rather than adding to it.
    if (combo->hasFocus()) combo->lineEdit()->selectAll();
  } else if (dropDown && combo->isVisible() && combo->isEnabled()) {
    combo->showPopup();
  }
}

// Does nothing while the form is finishing. Otherwise it settles every field in the listed order,
// stopping at the first refusal, which has already shown its box and taken the focus.
void ClientInfoForm::InformationOk() {
  if (Finishing()) return;
  // A record locked when the form opened skips the field checks, since its fields were disabled
  // from the start.
  const bool lockedFromStart = editing_ && (nameDeleted_ || storedCount_ >= kEditLimit);
  if (!lockedFromStart) {
    for (ClientField f : {ClientField::Name, ClientField::Age, ClientField::Race,
                          ClientField::Gender, ClientField::Education}) {
      if (!FinishField(f, false)) return;
    }
  }
  const ClientInfoValues screen = ScreenValues();
  if (!editing_) {
    // A new client needs a free slot. When storedClients has reached ClientsCapacity, the box is
    // shown and the form cancels.
    if (subject_.storedClients >= ClientsCapacity) {
      Critical(QStringLiteral("The program holds at most %1 clients, and %1 are stored.\n"
                              "No new client can be added.")
                   .arg(ClientsCapacity));
      CancelInput();
      return;
    }
    // The values are applied to a blank record only to test that they fit a record. The record is
    // then thrown away, and only the values are kept in typed_.
    if (ClientRecord fits = BlankRecord(); !ApplyClientInfo(fits, screen)) {
      Critical(QStringLiteral("The client's information cannot be stored."));
      return;
    }
    typed_ = screen;
  } else {
    const ClientRecord& stored = subject_.record;
    // DecideEdit works from the stored record, the screen values, the count at opening and the
    // deleted flag. Only Write leads to a save; any other decision finishes without writing.
    if (DecideEdit(stored, screen, storedCount_, nameDeleted_) == EditDecision::Write) {
      ClientRecord edited = stored;
      // The edited copy takes counter_'s current count, and subject_'s record stays as stored.
      if (!ApplyEdit(edited, screen, counter_.Count())) {
        Critical(QStringLiteral("The client's information cannot be stored."));
        return;
      }
      // A missing saveEdit, or a save the person gave up on, keeps the form open with its values.
      if (!subject_.saveEdit || !subject_.saveEdit(this, edited)) return;
    }
  }
  Finish(Outcome::Completed);
}

void ClientInfoForm::Critical(const QString& text) {
  Platform().MessageBox(this, ui::ApplicationTitle(), text, ui::Icon::Critical, ui::Buttons::Ok);
}

// Clears any accepted values, so TakeNewClient gives nothing after a cancel.
void ClientInfoForm::CancelInput() {
  typed_.reset();
  Finish(Outcome::Cancelled);
}

namespace nav {

// Opens the form for a new client and turns its accepted values into a draft dated
// services.today(). It gives nothing when the form was cancelled or DraftNewClient gives nothing.
std::optional<NewClientDraft> NewClientInfo(const ui::Services& services, QWidget* parent,
                                            Session& session) {
  ui::WindowScreens screens(services, parent, session);
  const std::optional<ClientInfoValues> typed =
      screens.NewClientInfo(session.clients.ClientCount());
  if (!typed) return std::nullopt;
  return DraftNewClient(session.clients.Table(), *typed, services.today());
}

// Edits the session's current client through EditClientFlow.
Outcome EditClientInfo(const ui::Services& services, QWidget* parent, Session& session) {
  ui::WindowScreens screens(services, parent, session);
  return EditClientFlow(session.clients, screens).Run(session.clients.CurrentClient());
}

}  // namespace nav

// The form lives on the stack for the modal run, and its values are taken only after a Completed
// outcome.
std::optional<ClientInfoValues> ui::WindowScreens::NewClientInfo(int storedClients) {
  ClientInfoSubject subject;
  subject.storedClients = storedClients;
  ClientInfoForm form(services_, std::move(subject), Parent());
  form.Load();
  if (services_.ShowModalOutcome(&form) != Outcome::Completed) return std::nullopt;
  return form.TakeNewClient();
}

Outcome ui::WindowScreens::EditClientInfo(const ClientRecord& stored, int storedClients,
                                          const SaveRecord& save) {
  ClientInfoSubject subject;
  subject.mode = ClientMode::ExistingClient;
  subject.storedClients = storedClients;
  subject.record = stored;
  // save is captured by reference, so saveEdit is valid only while EditClientInfo runs. That holds
  // because the form is shown modally inside it.
  subject.saveEdit = [this, &save](QWidget* boxParent, const ClientRecord& edited) {
    // The lambda builds the box for a failed save: a fixed sentence, the reason decoded from the
    // local 8-bit encoding, and Retry and Cancel buttons, with the form as the box's parent.
    const Over form(*this, boxParent, [](const std::string& reason) {
      return MessageBoxRequest{ApplicationTitle(),
                               QStringLiteral("The client's information could not be saved.\n\n%1")
                                   .arg(QString::fromLocal8Bit(reason.c_str())),
                               Icon::Critical, Buttons::RetryCancel};
    });
    return save(edited);
  };
  ClientInfoForm form(services_, std::move(subject), Parent());
  form.Load();
  return services_.ShowModalOutcome(&form);
}
}  // namespace vlt
