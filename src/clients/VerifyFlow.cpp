/*
 * Opens the verification window on a stored client's answers. The verified answers are saved back
 * to that slot under the retry rule, and an empty slot cancels.
 */
#include "clients/VerifyFlow.h"

namespace vlt {

Outcome VerifyFlow::Run(int slot) {
  if (!store_.IsStored(slot)) return Outcome::Cancelled;
  return screens_.Verify(FieldText(store_.Record(slot).Responses),
                         [this, slot](const std::string& responses) {
                           return SaveWithRetry(screens_, SaveKind::VerifiedAnswers,
                                                [&] { store_.SaveResponses(slot, responses); });
                         });
}

}  // namespace vlt
