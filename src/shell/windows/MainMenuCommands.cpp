/*
 * Carries out the main menu's commands by handing each one to a navigation flow, together with the
 * program's services and the workplace's current client. The class holds only references, so both
 * the services and the workplace must outlive it. Every method returns its flow's Outcome
 * unchanged, except EditCurrentClient, which chains two flows.
 */
#include "shell/windows/MainMenuCommands.h"

#include "shell/Workplace.h"
#include "shell/windows/Navigation.h"

namespace vlt::ui {

WindowMainMenuCommands::WindowMainMenuCommands(const Services& services, Workplace& workplace)
    : services_(services), workplace_(workplace) {}

Outcome WindowMainMenuCommands::EditCurrentClient(QWidget* over) {
  // The answers window opens only after the information window completed. Any other outcome ends
  // the command as Cancelled, so a Cancelled result does not tell which of the two windows
  // stopped.
  if (nav::EditClientInfo(services_, over, workplace_.Current()) != Outcome::Completed)
    return Outcome::Cancelled;
  return nav::EditClientAnswers(services_, over, workplace_.Current());
}

Outcome WindowMainMenuCommands::AddNewClient(QWidget* over) {
  return nav::SelectEntryMethod(services_, over, workplace_.Current());
}

Outcome WindowMainMenuCommands::SupervisorOptions(QWidget* over) {
  return nav::SupervisorOptions(services_, over, workplace_.Current());
}

Outcome WindowMainMenuCommands::AddSampleClient(QWidget* over) {
  return nav::AddSampleClient(services_, over, workplace_.Current());
}

Outcome WindowMainMenuCommands::OfferTestInProgress(QWidget* over, bool codeJustGiven) {
  return nav::OfferTestInProgress(services_, over, workplace_.Current(), codeJustGiven);
}

Outcome WindowMainMenuCommands::AskSecretCode(QWidget* over) {
  return nav::AskSecretCode(services_, over, workplace_.Current());
}

}  // namespace vlt::ui
