#pragma once
// A client being added is a draft that only the windows adding it hold, until one function
// commits it to the data file and the client table. Dropping it means not committing it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "clients/ClientFile.h"

namespace vlt {

struct NewClientDraft {
  ClientRecord record;    // the record as it will be stored, answers included
  std::int16_t slot = 0;  // the slot it takes: ClientCount + 1 when the draft was made
  void SetResponses(std::string_view responses) { SetField(record.Responses, responses); }
};

// A draft of `record` for the next free slot of `table`; nothing when the table is full.
std::optional<NewClientDraft> DraftForNextSlot(const ClientTable& table,
                                               const ClientRecord& record);

// Writes the draft's record as record `slot` of the data file and only then counts it:
// ClientCount and CurrentClient become the slot. Throws ClientFileError when the write fails and
// std::logic_error when the slot is not the next free one; the table is then unchanged.
void CommitNewClient(ClientTable& table, const std::filesystem::path& dataFileName,
                     const NewClientDraft& draft);

// The end of adding a client that was not committed: client 1 is current again (no client when
// the table is empty). The table and the file hold nothing of the draft.
void DropNewClient(ClientTable& table);

}  // namespace vlt
