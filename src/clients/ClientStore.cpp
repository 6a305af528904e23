/*
 * Keeps the client table and the path of its data file together; Load must run first, since it
 * sets the path every save uses. Each change checks its slot through StoredSlot and saves an
 * altered copy of the table through SaveCurrentClient. Only after that save returns is the change
 * put into table_, so a throw leaves table_ as it was.
 */
#include "clients/ClientStore.h"

#include <stdexcept>
#include <string>

namespace vlt {

void ClientStore::Load(const std::filesystem::path& dataFileName, ClientFileAccess access,
                       ClientFileDamage* damage) {
  // Loading into a local means a throw from LoadClients leaves both table_ and dataFileName_
  // unchanged.
  ClientTable loaded;
  LoadClients(loaded, dataFileName, access, damage);
  table_ = loaded;
  dataFileName_ = dataFileName;
}

std::size_t ClientStore::StoredSlot(int slot, const char* doing) const {
  // Slot 0 is never stored; e.g. asking to read slot 5 of three clients throws "Cannot read client
  // 5: the table holds clients 1..3."
  if (!IsStored(slot))
    throw std::out_of_range(std::string("Cannot ") + doing + " client " + std::to_string(slot) +
                            ": the table holds clients 1.." + std::to_string(table_.ClientCount) +
                            ".");
  return static_cast<std::size_t>(slot);
}

const ClientRecord& ClientStore::Record(int slot) const {
  return table_.Clients[StoredSlot(slot, "read")];
}

void ClientStore::Select(int slot) {
  table_.CurrentClient = static_cast<std::int16_t>(StoredSlot(slot, "select"));
}

std::optional<NewClientDraft> ClientStore::DraftForNextSlot(const ClientRecord& record) const {
  return vlt::DraftForNextSlot(table_, record);
}

void ClientStore::CommitNewClient(const NewClientDraft& draft) {
  vlt::CommitNewClient(table_, dataFileName_, draft);
}

void ClientStore::DropNewClient() { vlt::DropNewClient(table_); }

void ClientStore::Write(std::size_t slot, const ClientRecord& record) {
  // The copy's CurrentClient points at the written slot, while table_ keeps its own selection, so
  // the caller's selection stays.
  ClientTable written = table_;
  written.Clients[slot] = record;
  // The file keeps being checked against the table, with this slot as the one that differs.
  written.CurrentClient = static_cast<std::int16_t>(slot);
  SaveCurrentClient(written, dataFileName_);
  table_.Clients[slot] = record;
}

void ClientStore::SaveResponses(int slot, std::string_view responses) {
  const std::size_t n = StoredSlot(slot, "save the answers of");
  ClientRecord record = table_.Clients[n];
  // SetField pads or cuts the answers to the 153-byte field.
  SetField(record.Responses, responses);
  Write(n, record);
}

void ClientStore::SaveInformation(int slot, const ClientRecord& edited) {
  const std::size_t n = StoredSlot(slot, "save the information of");
  ClientRecord record = table_.Clients[n];
  // Copying field by field leaves the stored TestDate, Responses and NameDeleted as they were.
  SetField(record.Name, FieldText(edited.Name));
  SetField(record.Age, FieldText(edited.Age));
  record.Gender[0] = edited.Gender[0];
  record.Race[0] = edited.Race[0];
  record.Education[0] = edited.Education[0];
  record.EditCount[0] = edited.EditCount[0];
  Write(n, record);
}

int ClientStore::DeleteNames(const RandomBytes& random) {
  const std::filesystem::path& file = dataFileName_;
  // Client 1 is current afterwards, or none on an empty disk, whatever happens.
  struct SelectFirst {
    ClientTable& table;
    // The destructor runs on both return and throw and has the last word over DeleteClientNames,
    // so an empty table ends with 0 current.
    ~SelectFirst() { table.CurrentClient = table.ClientCount > 0 ? 1 : 0; }
  } selectFirst{table_};
  // The lambda holds `file` by reference; it refers to dataFileName_, which outlives the call.
  return DeleteClientNames(
      table_, [&file](const ClientTable& table) { SaveCurrentClient(table, file); }, random);
}

}  // namespace vlt
