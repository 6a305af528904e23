/*
 * Adds the sample client. It drafts the demonstration record, dated today, for the next free slot.
 * If the table is full it reports no room and cancels; otherwise it commits the draft under the
 * retry rule.
 */
#include "clients/SampleClient.h"

#include <optional>

#include "clients/ClientRecord.h"

namespace vlt {

Outcome AddSampleClient(ClientStore& store, Screens& screens, CivilDate today) {
  const std::optional<NewClientDraft> draft =
      store.DraftForNextSlot(SampleClientRecord(FormatRecordDate(today)));
  if (!draft) {
    screens.SayNoRoomForSampleClient();
    return Outcome::Cancelled;
  }
  return SaveWithRetry(screens, SaveKind::SampleClient, [&] { store.CommitNewClient(*draft); })
             ? Outcome::Completed
             : Outcome::Cancelled;
}

}  // namespace vlt
