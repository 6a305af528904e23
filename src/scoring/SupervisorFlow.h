#pragma once
// The supervisor's operations: the Supervisor Options window, and what runs for the operation
// chosen in it — the client reports behind the secret code, verifying typed answers, and deleting
// every client name through the store with the one retry rule.
#include <filesystem>
#include <utility>

#include "clients/ClientStore.h"
#include "shell/Screens.h"

namespace vlt {

// What the supervisor's operations need of the installation.
struct SupervisorSetting {
  std::filesystem::path appFolder;     // where the last report and print-run copies are kept
  std::filesystem::path dataFileName;  // the client file; its folder holds the tests in progress
};

class SupervisorFlow {
 public:
  SupervisorFlow(ClientStore& store, Screens& screens, SupervisorSetting setting)
      : store_(store), screens_(screens), setting_(std::move(setting)) {}

  // The Supervisor Options window: Completed when an operation ran to its end.
  Outcome Run();

  // One operation as Execute Selection runs it: false when it was given up (for reports, the
  // secret code was not given). After Print Selected the last client printed is current, after
  // Print All client 1.
  bool Execute(SupervisorOperation operation, bool onePageSummary);

  // Delete Names: asked, then every name not yet deleted goes, the files beside the client file
  // that still carry names are cleared, and the closing box says so. Completed when all names
  // are deleted; Cancelled on No and when the person gave up on a failed write (the names written
  // before the failure stay deleted).
  Outcome DeleteNames();

 private:
  // The secret code: true when the reports may be shown.
  bool SecretCodeGiven();

  ClientStore& store_;
  Screens& screens_;
  SupervisorSetting setting_;
};

}  // namespace vlt
