/*
 * Runs the client form over a stored record and saves an accepted edit with the store's
 * SaveInformation inside SaveWithRetry.
 */
#include "clients/EditClientFlow.h"

namespace vlt {

Outcome EditClientFlow::Run(int slot) {
  if (!store_.IsStored(slot)) return Outcome::Cancelled;
  return screens_.EditClientInfo(
      store_.Record(slot), store_.ClientCount(), [this, slot](const ClientRecord& edited) {
        return SaveWithRetry(screens_, SaveKind::ClientInformation,
                             [&] { store_.SaveInformation(slot, edited); });
      });
}

}  // namespace vlt
