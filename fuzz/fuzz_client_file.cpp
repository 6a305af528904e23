// The client data file on any bytes: LoadClients either fills the table or throws
// ClientFileError; every loaded record can be scored and its report blocks written.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzSupport.h"
#include "clients/ClientFile.h"
#include "scoring/ReportWriter.h"
#include "scoring/Scorer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vlt::ScoringTables tables = vlt::fuzz::DemonstrationTables();
  static const std::filesystem::path file = vlt::fuzz::PrivateFolder() / "DATA201.VLT";
  vlt::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  vlt::ClientTable table;
  try {
    vlt::LoadClients(table, file);
  } catch (const vlt::ClientFileError&) {
    return 0;
  }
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
