/*
 * Shows the entry-method menu and runs the chosen way of adding a new client while this window
 * stays open behind it. Four buttons share one action table. The two entry methods call the
 * AddClient function given to the constructor, Scan only swaps in the empty frame, and Cancel does
 * nothing. Choose runs one action once and ends the window Completed only when that action
 * returned true. nav::SelectEntryMethod starts AddClientFlow over WindowScreens, whose
 * SelectEntryMethod builds this form with an AddClient that installs the form's help line while
 * the flow's add runs.
 */
#include "testing/windows/SelectEntryMethodForm.h"

#include <QGroupBox>
#include <QPushButton>
#include <utility>

#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"
#include "testing/AddClientFlow.h"

namespace vlt {
namespace {

// Geometry in twips.
constexpr int kFormWidth = 9600;
constexpr int kFormHeight = 4800;
// Both frames share this size and are centred on activation, so the empty frame takes the menu's
// place exactly.
constexpr int kFrameWidth = 4320, kFrameHeight = 2760;
constexpr int kButtonLeft = 360, kButtonTop = 420, kButtonStep = 540, kButtonWidth = 3600;

// The values double as menu indexes, indexes into kChoices and actions, and button positions, so
// their order must stay matched.
enum Choice { kOnScreen = 0, kAnswerSheet = 1, kScan = 2, kCancel = 3 };

struct ChoiceText {
  const char* caption;
  const char* help;
};
constexpr ChoiceText kChoices[] = {
    {"Administer Test to Client",
     "Onscreen Presentation. Enter client information then present the test on the computer."},
    {"Enter Test Data from Answer Sheet",
     "Paper-Pencil Presentation. Manually enter test information from completed answer sheet."},
    {"Scan Answer Sheet", "Optical Scanner Presentation. Scan completed answer sheet."},
    {"Cancel New Client Entry", "Cancel. Do not enter a new client. Return to Main Menu."},
};

}  // namespace

SelectEntryMethodForm::SelectEntryMethodForm(const ui::Services& services, AddClient addClient,
                                             QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmSelectEntryMethod"),
               QStringLiteral("Entry Method"), kFormWidth, kFormHeight),
      addClient_(std::move(addClient)) {
  // Both frames are built alike, and the empty frame starts hidden until a choice hides the menu.
  for (auto** frame : {&emptyFrame, &methodFrame}) {
    *frame = new QGroupBox(this);
    (*frame)->setGeometry(ui::TwipRect(0, 0, kFrameWidth, kFrameHeight));
    ui::SetBackground(*frame, ui::kBlue);
    ui::SetTextColour(*frame, ui::kWhite);
  }
  emptyFrame->setObjectName(QStringLiteral("fraEmpty"));
  emptyFrame->hide();
  methodFrame->setObjectName(QStringLiteral("fraEntryMethod"));
  methodFrame->setTitle(QStringLiteral("Select Client Data Entry Method"));
  // Each choice ends the window: Completed once a new client was committed.
  const std::function<bool()> actions[] = {
      [this] { return AddClientBy(EntryMethod::OnScreen); },
      [this] { return AddClientBy(EntryMethod::AnswerSheet); },
      [this] {
        // Scan starts no flow here: it hides the menu and returns false, so the window ends
        // Cancelled.
        ShowEmptyFrame();
        return false;
      },
      [] { return false; },
  };
  // Each button sits kButtonStep below the one before, so Cancel's top is 420 + 3 * 540 = 2040
  // twips.
  for (const Choice choice : {kOnScreen, kAnswerSheet, kScan, kCancel})
    AddMenuChoice(
        choice, QString::fromLatin1(kChoices[choice].caption), kButtonLeft,
        kButtonTop + choice * kButtonStep, [this, action = actions[choice]] { Choose(action); },
        QString::fromLatin1(kChoices[choice].help), methodFrame, kButtonWidth);
  SetCancelChoice(kCancel);
  AddMsgPanel();
}

void SelectEntryMethodForm::FormActivate() {
  ui::CenterFrame(methodFrame);
  ui::CenterFrame(emptyFrame);
}

void SelectEntryMethodForm::Choose(const std::function<bool()>& action) {
  // Guards against a second click while an add runs in a nested window; it is never cleared,
  // because the first choice always finishes the window.
  if (busy_) return;
  busy_ = true;
  Finish(action() ? Outcome::Completed : Outcome::Cancelled);
}

bool SelectEntryMethodForm::AddClientBy(EntryMethod method) {
  // Without an add function the choice ends Cancelled. The help callback hides the menu and shows
  // the help text on this form while the add's windows are over it.
  return addClient_ && addClient_(method, this, [this](const QString& help) {
           ShowEmptyFrame();
           SetHelp(help);
         });
}

void SelectEntryMethodForm::CancelRequested() {
  // While a choice runs, a close request is ignored, and the choice's own Finish ends the window.
  if (!busy_) Finish(Outcome::Cancelled);
}

void SelectEntryMethodForm::ShowEmptyFrame() {
  methodFrame->hide();
  emptyFrame->show();
}

namespace nav {

Outcome SelectEntryMethod(const ui::Services& services, QWidget* parent, Session& session) {
  ui::WindowScreens screens(services, parent, session);
  return AddClientFlow(session.clients, screens, services.today()).Run();
}

}  // namespace nav

Outcome ui::WindowScreens::SelectEntryMethod(const std::function<bool(EntryMethod)>& add) {
  SelectEntryMethodForm form(
      services_,
      [this, &add](EntryMethod method, QWidget* behind,
                   const SelectEntryMethodForm::HelpLine& helpLine) {
        // For the length of the add, the Over guard and the swapped helpLine_ point the flow's
        // boxes and help text at this form. The previous help line is restored afterwards, so
        // later boxes do not write to a form that has closed.
        const Over window(*this, behind);
        const HelpLine before = std::exchange(helpLine_, helpLine);
        const bool added = add(method);
        helpLine_ = before;
        return added;
      },
      Parent());
  // Returns the outcome the form finished with: Completed only when an add committed a client.
  return services_.ShowModalOutcome(&form);
}

void ui::WindowScreens::SayNoRoomForNewClient() {
  services_.MessageBox(Parent(), ApplicationTitle(),
                       QStringLiteral("The program holds at most %1 clients, and %1 are stored.\n"
                                      "No new client can be added.")
                           .arg(ClientsCapacity),
                       Icon::Critical);
}

bool ui::WindowScreens::RetryKeepingProgress(const std::string& reason) {
  // Retry returns true; Cancel or any other answer returns false, and the flow goes on with the
  // answers only in memory, as the text tells the supervisor.
  return services_.MessageBox(Parent(), ApplicationTitle(),
                              QStringLiteral("The new client's test cannot be kept on the data "
                                             "disk while it is answered.\n%1\n\nRetry to try "
                                             "again; Cancel goes on, with the answers only in "
                                             "memory until the test is saved.")
                                  .arg(QString::fromStdString(reason)),
                              Icon::Warning, Buttons::RetryCancel) == Answer::Retry;
}

std::optional<std::string> ui::WindowScreens::OnScreenTestLanguage() {
  // The language is asked here, once; the presentation takes the one chosen.
  const std::optional<QString> language =
      nav::TestLanguage(services_, Parent(), session_, nav::WithoutEnglish::Refuse);
  // A cancelled choice, an unreadable database or a database refused for having no English table
  // ends here as Cancel does; each failure has already shown its own box.
  if (!language) return std::nullopt;
  // Without sound the questions are not read aloud: the supervisor decides before the client
  // sits down, and No drops the new client as Cancel would.
  if (!services_.SoundOutputFound() &&
      services_.MessageBox(Parent(), QStringLiteral("On Screen Presentation"),
                           QStringLiteral("No sound output was found, so the questions will not "
                                          "be read aloud.\n\nPresent the test anyway?"),
                           Icon::Warning, Buttons::YesNo) != Answer::Yes)
    return std::nullopt;
  // Reached only after a language was chosen and either sound was found or the supervisor agreed
  // to go on without it.
  return language->toStdString();
}
}  // namespace vlt
