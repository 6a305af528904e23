#pragma once
// A test in progress found on the data disk when the program starts or the main menu comes back.
// An unusable one is said and set aside, never used silently and never lost; one whose client is
// stored already is removed without a word. A usable one is shown to the supervisor only (after
// the secret code) to resume or discard. Resumed, a stored client's corrections reopen the grid,
// and a new client goes on the way it was being added, committed the same way.
#include <functional>
#include <string>

#include "clients/ClientStore.h"
#include "shell/Screens.h"
#include "testing/TestProgress.h"

namespace vlt {

class ResumeFlow {
 public:
  // `now`: the time each kept answer is written at (the machine's clock when none is given).
  ResumeFlow(ClientStore& store, Screens& screens, std::function<std::string()> now = {});

  // Completed when a resumed client was saved; Cancelled for every other end. `codeJustGiven`:
  // the supervisor gave the secret code for the step that led here and is not asked again.
  Outcome Run(bool codeJustGiven);

 private:
  void SetAside(const std::string& problem);
  Outcome Resume(const TestProgress& found);

  ClientStore& store_;
  Screens& screens_;
  std::function<std::string()> now_;
};

}  // namespace vlt
