// The client data file on any bytes: LoadClients either fills the table or throws
// ClientFileError; what is wrong with the bytes is found and said for every record it names;
// every loaded record can be scored and its report blocks written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "clients/ClientFile.h"
#include "clients/ClientFileCheck.h"
#include "scoring/ReportWriter.h"
#include "scoring/Scorer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vlt::ScoringTables tables = vlt::fuzz::DemonstrationTables();
  static const std::filesystem::path file = vlt::fuzz::PrivateFolder() / "DATA201.VLT";
  vlt::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  vlt::ClientTable table;
  vlt::ClientFileDamage damage;
  try {
    vlt::LoadClients(table, file, vlt::ClientFileAccess::ReadWrite, &damage);
  } catch (const vlt::ClientFileError&) {
    return 0;
  }
  const std::string said = vlt::DescribeClientFileDamage(damage, file);
  if (damage.Any() == said.empty()) __builtin_trap();
  for (const vlt::DamagedRecord& r : damage.records)
    if (r.number < 1 || r.number > table.ClientCount || r.fields.empty()) __builtin_trap();
  for (int n = 1; n <= table.ClientCount; ++n) {
    try {
      vlt::ScoringState state =
          vlt::ScoreClient(table.Clients[n], static_cast<std::int16_t>(n), tables);
      vlt::ReportWriter writer(state, tables, vlt::ReportOptions{});
      writer.WriteReportHeader(false);
      writer.WriteProfile(1, 6);
      writer.WriteSignatureBlock();
      writer.WriteResponseGrid();
      writer.WriteSignificantItems();
      writer.WriteStructuredInterview();
      writer.StartNewPage();
    } catch (const vlt::ReportError&) {
      // A sex code above 2 cannot be scored; that is a clear error, not a fault.
    }
  }
  return 0;
}
