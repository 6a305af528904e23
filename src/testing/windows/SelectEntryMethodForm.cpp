#include "testing/windows/SelectEntryMethodForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

#include "shell/Clock.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "testing/ProgressKeeper.h"
#include "testing/windows/SoundPlayer.h"

namespace vlt {
namespace {

// Geometry in twips.
constexpr int kFormWidth = 9600;
constexpr int kFormHeight = 4800;
constexpr int kFrameWidth = 4320, kFrameHeight = 2760;
constexpr int kButtonLeft = 360, kButtonTop = 420, kButtonStep = 540, kButtonWidth = 3600;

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
        ShowEmptyFrame();
        return false;
      },
      [] { return false; },
  };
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
  if (busy_) return;
  busy_ = true;
  Finish(action() ? Outcome::Completed : Outcome::Cancelled);
}

bool SelectEntryMethodForm::AddClientBy(EntryMethod method) {
  return addClient_ && addClient_(method, this, [this](const QString& help) {
           ShowEmptyFrame();
           SetHelp(help);
         });
}

void SelectEntryMethodForm::CancelRequested() {
  if (!busy_) Finish(Outcome::Cancelled);
}

void SelectEntryMethodForm::ShowEmptyFrame() {
  methodFrame->hide();
  emptyFrame->show();
}

namespace nav {
namespace {

bool RoomForNewClient(const ui::Services& services, QWidget* parent, const Session& session) {
  if (session.clients.ClientCount() < ClientsCapacity) return true;
  services.MessageBox(parent, ui::ApplicationTitle(),
                      QStringLiteral("The program holds at most %1 clients, and %1 are stored.\n"
                                     "No new client can be added.")
                          .arg(ClientsCapacity),
                      ui::Icon::Critical);
  return false;
}

// The language of an on-screen test, once the supervisor has agreed to go on without sound
// where there is none; nothing when the test must not begin (said in a box).
std::optional<QString> ChooseTestLanguage(const ui::Services& services, QWidget* parent,
                                          const Session& session) {
  // The language is asked here, once; the presentation takes the one chosen.
  std::optional<QString> language = TestLanguage(services, parent, session, WithoutEnglish::Refuse);
  if (!language) return std::nullopt;
  // Without sound the questions are not read aloud: the supervisor decides before the client
  // sits down, and No drops the new client as Cancel would.
  if (!services.SoundOutputFound() &&
      services.MessageBox(parent, QStringLiteral("On Screen Presentation"),
                          QStringLiteral("No sound output was found, so the questions will not be "
                                         "read aloud.\n\nPresent the test anyway?"),
                          ui::Icon::Warning, ui::Buttons::YesNo) != ui::Answer::Yes)
    return std::nullopt;
  return language;
}

bool OnScreenPresentation(const ui::Services& services, QWidget* parent, Session& session,
                          NewClientDraft draft, ProgressKeeper& progress,
                          const SelectEntryMethodForm::HelpLine& helpLine) {
  const std::optional<QString> language = ChooseTestLanguage(services, parent, session);
  if (!language) {
    progress.Remove();  // the test never began: nothing to resume
    return false;
  }
  progress.SetLanguage(language->toStdString());
  return AdministerTest(services, parent, session, std::move(draft), *language, &progress,
                        helpLine) == Outcome::Completed;
}

// The client form, then the answers; every end that commits nothing drops the new client.
// From the accepted client form on, the test is kept on the data disk as a test in progress.
bool AddNewClient(const ui::Services& services, QWidget* parent, Session& session,
                  EntryMethod method, const SelectEntryMethodForm::HelpLine& helpLine) {
  if (!RoomForNewClient(services, parent, session)) return false;
  std::optional<NewClientDraft> draft = NewClientInfo(services, parent, session);
  if (!draft) {
    session.clients.DropNewClient();
    return false;
  }
  ProgressKeeper progress(
      session.install.DataFileName,
      ProgressOfNewClient(session.clients.Table(), *draft, method, FormatRecordTime(SystemNow())));
  progress.Keep([&services, parent](const std::string& why) {
    return services.MessageBox(parent, ui::ApplicationTitle(),
                               QStringLiteral("The new client's test cannot be kept on the data "
                                              "disk while it is answered.\n%1\n\nRetry to try "
                                              "again; Cancel goes on, with the answers only in "
                                              "memory until the test is saved.")
                                   .arg(QString::fromStdString(why)),
                               ui::Icon::Warning, ui::Buttons::RetryCancel) == ui::Answer::Retry;
  });
  const bool added =
      method == EntryMethod::OnScreen
          ? OnScreenPresentation(services, parent, session, std::move(*draft), progress, helpLine)
          : EnterNewClientAnswers(services, parent, session, std::move(*draft), &progress) ==
                Outcome::Completed;
  if (!added) session.clients.DropNewClient();
  return added;
}

}  // namespace

Outcome SelectEntryMethod(const ui::Services& services, QWidget* parent, Session& session) {
  SelectEntryMethodForm form(
      services,
      [&services, &session](EntryMethod method, QWidget* behind,
                            const SelectEntryMethodForm::HelpLine& helpLine) {
        return AddNewClient(services, behind, session, method, helpLine);
      },
      parent);
  return services.ShowModalOutcome(&form);
}

}  // namespace nav
}  // namespace vlt
