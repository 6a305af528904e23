#pragma once
// What the main menu's buttons and menu items start. Each command opens the windows of one flow
// over `over` and returns how it ended; the main menu only shows the result.
#include "shell/windows/Outcome.h"

class QWidget;

namespace vlt {
class Workplace;
}

namespace vlt::ui {

struct Services;

class MainMenuCommands {
 public:
  MainMenuCommands() = default;
  MainMenuCommands(const MainMenuCommands&) = delete;
  MainMenuCommands& operator=(const MainMenuCommands&) = delete;
  virtual ~MainMenuCommands() = default;

  // Edit Current Client: the current client's information, then, when it was accepted, its
  // answers. Completed when the answers were saved.
  virtual Outcome EditCurrentClient(QWidget* over) = 0;
  // Add New Client: the entry method and everything after it. Completed once a client was added.
  virtual Outcome AddNewClient(QWidget* over) = 0;
  // Supervisor Options. Completed when an operation was executed.
  virtual Outcome SupervisorOptions(QWidget* over) = 0;
  // The sample client, dated today. Completed once it was added.
  virtual Outcome AddSampleClient(QWidget* over) = 0;
  // A test in progress left on the data disk, offered to resume. `codeJustGiven`: the
  // supervisor gave the code for the step that led here. Completed when a resumed client was saved.
  virtual Outcome OfferTestInProgress(QWidget* over, bool codeJustGiven) = 0;
  // The supervisor's secret code before a choice that needs it. Completed when given.
  virtual Outcome AskSecretCode(QWidget* over) = 0;
};

// The commands as the program runs them: the real windows, on the running program's data.
class WindowMainMenuCommands final : public MainMenuCommands {
 public:
  WindowMainMenuCommands(const Services& services, Workplace& workplace);

  Outcome EditCurrentClient(QWidget* over) override;
  Outcome AddNewClient(QWidget* over) override;
  Outcome SupervisorOptions(QWidget* over) override;
  Outcome AddSampleClient(QWidget* over) override;
  Outcome OfferTestInProgress(QWidget* over, bool codeJustGiven) override;
  Outcome AskSecretCode(QWidget* over) override;

 private:
  const Services& services_;
  Workplace& workplace_;
};

}  // namespace vlt::ui
