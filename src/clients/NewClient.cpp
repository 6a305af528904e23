/*
 * Adds a client in two steps. DraftForNextSlot proposes the next slot without changing the table,
 * and CommitNewClient saves the draft before counting it. DropNewClient only resets the selection.
 */
#include "clients/NewClient.h"

#include <stdexcept>
#include <string>

namespace vlt {

std::optional<NewClientDraft> DraftForNextSlot(const ClientTable& table,
                                               const ClientRecord& record) {
  // Example: with 4 clients the draft takes slot 5; a negative count or a full table gives
  // nothing.
  if (table.ClientCount < 0 || table.ClientCount >= ClientsCapacity) return std::nullopt;
  return NewClientDraft{record, static_cast<std::int16_t>(table.ClientCount + 1)};
}

void CommitNewClient(ClientTable& table, const std::filesystem::path& dataFileName,
                     const NewClientDraft& draft) {
  // Refuses a draft that no longer names the next free slot, e.g. one made before another client
  // was committed.
  if (draft.slot != table.ClientCount + 1 || draft.slot > ClientsCapacity)
    throw std::logic_error("a new client must take slot " + std::to_string(table.ClientCount + 1) +
                           ", not " + std::to_string(draft.slot));
  ClientTable committed = table;
  committed.Clients[draft.slot] = draft.record;
  committed.CurrentClient = draft.slot;
  // On a throw here `table` is still unchanged, because only the local copy was altered.
  SaveCurrentClient(committed, dataFileName);
  // Counted only once the record is on disk.
  committed.ClientCount = draft.slot;
  table = committed;
}

// Selects client 1, or none when the table is empty.
void DropNewClient(ClientTable& table) { table.CurrentClient = table.ClientCount > 0 ? 1 : 0; }

}  // namespace vlt
