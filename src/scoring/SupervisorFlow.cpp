#include "scoring/SupervisorFlow.h"

#include <string>
#include <vector>

#include "clients/VerifyFlow.h"
#include "scoring/NameLeftovers.h"
#include "shell/Text1252.h"

namespace vlt {
namespace {

// The current client's name as the window shows it; empty when no stored client is current.
std::string CurrentClientName(const ClientStore& store) {
  const int current = store.CurrentClient();
  if (!store.IsStored(current)) return {};
  return Cp1252ToUtf8(FieldTrimmed(store.Record(current).Name));
}

}  // namespace

Outcome SupervisorFlow::Run() {
  return screens_.SupervisorOptions(store_.ClientCount(), CurrentClientName(store_),
                                    [this](SupervisorOperation operation, bool onePageSummary) {
                                      return Execute(operation, onePageSummary);
                                    });
}

bool SupervisorFlow::SecretCodeGiven() {
  // With no code stored the prompt says how to set one, and the reports stay closed.
  return screens_.AskSupervisorCode() == Screens::CodeAnswer::Given;
}

bool SupervisorFlow::Execute(SupervisorOperation operation, bool onePageSummary) {
  switch (operation) {
    case SupervisorOperation::DeleteNames:
      return DeleteNames() == Outcome::Completed;
    case SupervisorOperation::VerifyData:
      return VerifyFlow(store_, screens_).Run(store_.CurrentClient()) == Outcome::Completed;
    case SupervisorOperation::PrintCurrent:
      if (!SecretCodeGiven()) return false;
      screens_.ViewReport(store_.Table(), store_.CurrentClient(), onePageSummary);
      return true;
    case SupervisorOperation::PrintSelected: {
      if (!SecretCodeGiven()) return false;
      const int lastPrinted = screens_.PrintSelected(store_.Table(), onePageSummary);
      if (store_.IsStored(lastPrinted)) store_.Select(lastPrinted);
      return true;
    }
    case SupervisorOperation::PrintAll: {
      if (!SecretCodeGiven()) return false;
      std::vector<int> all;
      for (int slot = 1; slot <= store_.ClientCount(); ++slot) all.push_back(slot);
      screens_.PrintReports(store_.Table(), all, onePageSummary);
      // However the run ended, client 1 is current afterwards.
      if (store_.IsStored(1)) store_.Select(1);
      return true;
    }
  }
  return false;
}

Outcome SupervisorFlow::DeleteNames() {
  if (!screens_.ConfirmDeleteNames()) return Outcome::Cancelled;
  // A retry goes on with the names a failed run left; the closing box counts the whole run.
  const int toDelete = NamesNotDeleted(store_.Table());
  if (!SaveWithRetry(screens_, SaveKind::DeletedNames, [this] { store_.DeleteNames(); }))
    return Outcome::Cancelled;
  // Every name in the file is deleted; the reports and copies beside it still carry the names
  // until they go too.
  const NameLeftovers leftovers =
      ClearNameLeftovers(setting_.appFolder, setting_.dataFileName, store_.Table());
  screens_.TellNamesDeleted(toDelete, DescribeNameLeftovers(leftovers, setting_.appFolder),
                            leftovers.notCleared.empty());
  return Outcome::Completed;
}

}  // namespace vlt
