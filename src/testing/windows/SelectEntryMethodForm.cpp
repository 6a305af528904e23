#include "testing/windows/SelectEntryMethodForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>

#include "shell/SecretCode.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "testing/windows/SelectLanguageForm.h"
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

SelectEntryMethodForm::SelectEntryMethodForm(const ui::Services& services, Session& session,
                                             QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmSelectEntryMethod"),
               QStringLiteral("Entry Method"), kFormWidth, kFormHeight),
      session_(session) {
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
  for (int i = 0; i < 4; ++i)
    AddMenuChoice(i, QString::fromLatin1(kChoices[i].caption), kButtonLeft,
                  kButtonTop + i * kButtonStep, QString::fromLatin1(kChoices[i].help), methodFrame,
                  kButtonWidth);
  SetCancelChoice(kCancel);
  AddMsgPanel();
}

void SelectEntryMethodForm::FormActivate() {
  ui::CenterFrame(methodFrame);
  ui::CenterFrame(emptyFrame);
}

void SelectEntryMethodForm::MenuChoiceClick(int index) {
  if (busy_) return;
  busy_ = true;
  bool added = false;
  switch (index) {
    case kOnScreen:
    case kAnswerSheet:
      added = AddNewClient(index);
      break;
    case kScan:
      ShowEmptyFrame();
      break;
    default:
      break;
  }
  Finish(added ? Outcome::Completed : Outcome::Cancelled);
}

void SelectEntryMethodForm::CancelRequested() {
  if (!busy_) Finish(Outcome::Cancelled);
}

void SelectEntryMethodForm::ShowEmptyFrame() {
  methodFrame->hide();
  emptyFrame->show();
}

bool SelectEntryMethodForm::RoomForNewClient() {
  if (session_.clients.ClientCount < ClientsCapacity) return true;
  Platform().MessageBox(this, ui::ApplicationTitle(),
                        QStringLiteral("The program holds at most %1 clients, and %1 are stored.\n"
                                       "No new client can be added.")
                            .arg(ClientsCapacity),
                        ui::Icon::Critical);
  return false;
}

bool SelectEntryMethodForm::AddNewClient(int entryMethod) {
  if (!RoomForNewClient()) return false;
  std::optional<NewClientDraft> draft = nav::NewClientInfo(Platform(), this, session_);
  const bool added = draft && (entryMethod == kOnScreen ? OnScreenPresentation(std::move(*draft))
                                                        : AnswerSheet(std::move(*draft)));
  if (!added) DropNewClient(session_.clients);
  return added;
}

bool SelectEntryMethodForm::OnScreenPresentation(NewClientDraft draft) {
  std::vector<std::string> tables;
  if (!ReadLanguageTables(Platform(), this, session_, &tables)) return false;
  // The language is asked here, once; the presentation takes the one chosen.
  std::optional<QString> language = QStringLiteral("English");
  if (tables.size() >= 2) {
    language = nav::SelectLanguage(Platform(), this, session_);
    if (!language) return false;
  } else if (std::find(tables.begin(), tables.end(), "English") == tables.end()) {
    // With fewer than two tables the test is presented from "English", which is missing here.
    Platform().MessageBox(
        this, ui::ApplicationTitle(),
        (tables.empty()
             ? QStringLiteral("The question database %1 holds no question table named "
                              "\"English\" or \"Spanish\", so the test cannot be presented on "
                              "the screen.\nThe new client was not added.")
             : QStringLiteral("The question database %1 holds no English question table, so the "
                              "test cannot be presented on the screen.\nThe new client was not "
                              "added."))
            .arg(QString::fromStdString(session_.install.DatabaseFileName.string())),
        ui::Icon::Critical);
    return false;
  }

  // Without sound the questions are not read aloud: the supervisor decides before the client
  // sits down, and No drops the new client as Cancel would.
  if (!Platform().SoundOutputFound() &&
      Platform().MessageBox(
          this, QStringLiteral("On Screen Presentation"),
          QStringLiteral("No sound output was found, so the questions will not be read "
                         "aloud.\n\nPresent the test anyway?"),
          ui::Icon::Warning, ui::Buttons::YesNo) != ui::Answer::Yes)
    return false;

  ShowEmptyFrame();
  SetHelp(QStringLiteral("When ready press Enter to continue."));
  Platform().MessageBox(this, QStringLiteral("On Screen Presentation"),
                        QStringLiteral("The test will begin as soon as you press Enter."),
                        ui::Icon::None, ui::Buttons::Ok);
  const Outcome presented = nav::PresentQA(Platform(), this, session_, std::move(draft), language);
  ShowEmptyFrame();
  QApplication::processEvents();
  if (presented != Outcome::Completed) return false;

  // A finished test is left only with the supervisor's code.
  SetHelp(QStringLiteral("Enter the secret code to continue."));
  while (nav::AskSecretCode(Platform(), this, session_) != Outcome::Completed) {
    // Without a stored code no entry can ever match, and the prompt has said so: asking
    // again would never end.
    if (!ReadSecretCodeHash(session_.install.IniFile)) break;
  }
  return true;
}

bool SelectEntryMethodForm::AnswerSheet(NewClientDraft draft) {
  return nav::EnterNewClientAnswers(Platform(), this, session_, std::move(draft)) ==
         Outcome::Completed;
}

namespace nav {

Outcome SelectEntryMethod(const ui::Services& services, QWidget* parent, Session& session) {
  SelectEntryMethodForm form(services, session, parent);
  return services.ShowModalOutcome(&form);
}

}  // namespace nav
}  // namespace vlt
