#pragma once
// The client table and the data file it mirrors, with the one set of operations that change
// them. Nothing else writes the client data file. Every operation names its slot, checks it once
// and is all or nothing: when the file cannot be written, the table and the file stay as they
// were and the ClientFileError says why.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "clients/ClientFile.h"
#include "clients/NameScrambler.h"
#include "clients/NewClient.h"

namespace vlt {

struct ClientFileDamage;

class ClientStore {
 public:
  ClientStore() = default;

  // Reads `dataFileName` into the table (LoadClients' rules); from then on every save goes to
  // that file. Client 1 is current afterwards (none for an empty file). On a throw the store is
  // unchanged, the file it saves to included.
  void Load(const std::filesystem::path& dataFileName,
            ClientFileAccess access = ClientFileAccess::ReadWrite,
            ClientFileDamage* damage = nullptr);

  const std::filesystem::path& DataFileName() const { return dataFileName_; }
  const ClientTable& Table() const { return table_; }
  int ClientCount() const { return table_.ClientCount; }
  // The current selection: a stored slot, or 0 when there is no client.
  int CurrentClient() const { return table_.CurrentClient; }

  // Whether `slot` holds a stored client (1..ClientCount).
  bool IsStored(int slot) const { return slot >= 1 && slot <= table_.ClientCount; }
  // The stored record in `slot`. Throws std::out_of_range for a slot that holds no client.
  const ClientRecord& Record(int slot) const;
  // Makes a stored slot current. Throws std::out_of_range for a slot that holds no client.
  void Select(int slot);

  // A draft of `record` for the next free slot; nothing when the table is full.
  std::optional<NewClientDraft> DraftForNextSlot(const ClientRecord& record) const;
  // Writes the draft's record, then counts it and makes it current. Throws std::logic_error
  // when the draft is not for the next free slot, ClientFileError when the write fails.
  void CommitNewClient(const NewClientDraft& draft);
  // Adding a client ended without a commit: client 1 is current again (none when empty).
  void DropNewClient();

  // Writes `responses` as the answers of the stored client in `slot`; the selection stays.
  void SaveResponses(int slot, std::string_view responses);
  // Writes the information of an edited client: the name, age, gender, race, education and
  // change count of `edited` go into the stored record in `slot`; its test date, answers and
  // deleted-name mark stay as stored. The selection stays.
  void SaveInformation(int slot, const ClientRecord& edited);

  // Scrambles every name not yet deleted, writing each record before the next (see
  // DeleteClientNames). Returns how many were scrambled; client 1 is current afterwards. A
  // failed write leaves that record as stored and rethrows; the ones written before stay done.
  int DeleteNames(const RandomBytes& random = SecureRandomBytes);

 private:
  // The stored slot `slot`, or std::out_of_range naming what was asked.
  std::size_t StoredSlot(int slot, const char* doing) const;
  // Writes `record` as record `slot`, then puts it in the table; nothing changes on a throw.
  void Write(std::size_t slot, const ClientRecord& record);

  ClientTable table_;
  std::filesystem::path dataFileName_;
};

}  // namespace vlt
