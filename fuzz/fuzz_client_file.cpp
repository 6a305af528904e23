// The client data file on any bytes: LoadClients either fills the table or throws
// ClientFileError; every loaded record can be scored and its report blocks written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "clients/ClientFile.h"
#include "scoring/ReportWriter.h"
#include "scoring/Scorer.h"

namespace {

vlt::ScoringTables Tables() {
  vlt::ScoringTables t;
  for (int s = 1; s <= 5; ++s) {
    t.ScaleItems[s].Count = 10;
    for (int i = 1; i <= 10; ++i)
      t.ScaleItems[s].Items[i] = static_cast<std::int16_t>(10 * (s - 1) + i);
  }
  t.AnswerKeys[1] = {std::string(50, '0'), std::string(50, '2'), std::string(50, '1'), "", ""};
  t.AnswerKeys[2] = {std::string(52, '0'), std::string(52, '1'), std::string(52, '0'), "", ""};
  for (int a = 0; a <= 4; ++a) t.AnswerKeys[3][a] = std::string(11, static_cast<char>('0' + a));
  for (int sex = 1; sex <= 2; ++sex)
    for (int s = 1; s <= 5; ++s) {
      t.PercentileTable[sex][s].N = 30;
      for (int r = 1; r <= 30; ++r)
        t.PercentileTable[sex][s].Values[r] = static_cast<std::int16_t>(3 * r);
    }
  for (int k = 1; k <= 47; ++k) t.StressThresholds[k] = static_cast<std::int16_t>(5 * k);
  for (int k = 1; k <= 46; ++k) t.StressPercentiles[k] = static_cast<std::int16_t>(2 * k);
  for (int i = 1; i <= 30; ++i) t.EscalationItems[i] = static_cast<std::int16_t>(i + 10);
  for (int i = 1; i <= 28; ++i) {
    t.SignificantItems[i] = static_cast<std::int16_t>(i + 5);
    t.SignificantItemTexts[i] = "Item " + std::to_string(i + 5);
  }
  for (int i = 1; i <= 44; ++i) t.InterviewTexts[i] = "Statement " + std::to_string(i);
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vlt::ScoringTables tables = Tables();
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vlt-fuzz-" + std::to_string(::getpid()) + ".VLT");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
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
