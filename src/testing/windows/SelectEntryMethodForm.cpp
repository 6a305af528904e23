#include "testing/windows/SelectEntryMethodForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <algorithm>

#include "shell/Clock.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "testing/ProgressKeeper.h"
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
  // Each choice ends the window: Completed once a new client was committed.
  const std::function<bool()> actions[] = {
      [this] { return AddNewClient(kOnScreen); },
      [this] { return AddNewClient(kAnswerSheet); },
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

void SelectEntryMethodForm::CancelRequested() {
  if (!busy_) Finish(Outcome::Cancelled);
}

void SelectEntryMethodForm::ShowEmptyFrame() {
  methodFrame->hide();
  emptyFrame->show();
}

bool SelectEntryMethodForm::RoomForNewClient() {
  if (session_.clients.ClientCount() < ClientsCapacity) return true;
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
  if (!draft) {
    session_.clients.DropNewClient();
    return false;
  }
  const EntryMethod method =
      entryMethod == kOnScreen ? EntryMethod::OnScreen : EntryMethod::AnswerSheet;
  ProgressKeeper progress(
      session_.install.DataFileName,
      ProgressOfNewClient(session_.clients.Table(), *draft, method, FormatRecordTime(SystemNow())));
  progress.Keep([this](const std::string& why) {
    return Platform().MessageBox(this, ui::ApplicationTitle(),
                                 QStringLiteral("The new client's test cannot be kept on the data "
                                                "disk while it is answered.\n%1\n\nRetry to try "
                                                "again; Cancel goes on, with the answers only in "
                                                "memory until the test is saved.")
                                     .arg(QString::fromStdString(why)),
                                 ui::Icon::Warning, ui::Buttons::RetryCancel) == ui::Answer::Retry;
  });
  const bool added = method == EntryMethod::OnScreen
                         ? OnScreenPresentation(std::move(*draft), progress)
                         : AnswerSheet(std::move(*draft), progress);
  if (!added) session_.clients.DropNewClient();
  return added;
}

bool SelectEntryMethodForm::OnScreenPresentation(NewClientDraft draft, ProgressKeeper& progress) {
  const std::optional<QString> language = ChooseTestLanguage();
  if (!language) {
    progress.Remove();  // the test never began: nothing to resume
    return false;
  }
  progress.SetLanguage(language->toStdString());
  ShowEmptyFrame();
  const Outcome presented = nav::AdministerTest(Platform(), this, session_, std::move(draft),
                                                *language, &progress, [this](const QString& help) {
                                                  ShowEmptyFrame();
                                                  SetHelp(help);
                                                });
  return presented == Outcome::Completed;
}

std::optional<QString> SelectEntryMethodForm::ChooseTestLanguage() {
  std::vector<std::string> tables;
  if (!ReadLanguageTables(Platform(), this, session_, &tables)) return std::nullopt;
  // The language is asked here, once; the presentation takes the one chosen.
  std::optional<QString> language = QStringLiteral("English");
  if (tables.size() >= 2) {
    language = nav::SelectLanguage(Platform(), this, session_);
    if (!language) return std::nullopt;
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
    return std::nullopt;
  }

  // Without sound the questions are not read aloud: the supervisor decides before the client
  // sits down, and No drops the new client as Cancel would.
  if (!Platform().SoundOutputFound() &&
      Platform().MessageBox(
          this, QStringLiteral("On Screen Presentation"),
          QStringLiteral("No sound output was found, so the questions will not be read "
                         "aloud.\n\nPresent the test anyway?"),
          ui::Icon::Warning, ui::Buttons::YesNo) != ui::Answer::Yes)
    return std::nullopt;
  return language;
}

bool SelectEntryMethodForm::AnswerSheet(NewClientDraft draft, ProgressKeeper& progress) {
  return nav::EnterNewClientAnswers(Platform(), this, session_, std::move(draft), &progress) ==
         Outcome::Completed;
}

namespace nav {

Outcome SelectEntryMethod(const ui::Services& services, QWidget* parent, Session& session) {
  SelectEntryMethodForm form(services, session, parent);
  return services.ShowModalOutcome(&form);
}

}  // namespace nav
}  // namespace vlt
