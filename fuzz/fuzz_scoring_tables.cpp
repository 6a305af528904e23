// The scoring tables reader on any bytes: it must either give tables that scoring and the
// report blocks can use without reading outside any array, or throw ReportError. Scoring
// itself may refuse a client whose corrected score would leave 16 bits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "scoring/ReportWriter.h"
#include "scoring/Scorer.h"
#include "scoring/ScoringTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vlt::ScoringTables tables;
  try {
    tables = vlt::ParseScoringTables(text, "VLTB.TXT");
  } catch (const vlt::ReportError&) {
    return 0;
  }
  // Answers taken from the input's tail, so that scoring explores what the tables allow.
  vlt::ClientRecord record = vlt::NewClientRecord("Fuzz", "30", '1', '1', '1', "01/01/2026");
  for (std::size_t i = 0; i < sizeof record.Responses; ++i)
    record.Responses[i] = size > 0 ? static_cast<char>('0' + data[(size - 1 - i % size)] % 6) : '0';
  for (char sex : {'0', '2'}) {
    record.Gender[0] = sex;
    vlt::ScoringState state;
    try {
      state = vlt::ScoreClient(record, 1, tables);
    } catch (const vlt::ReportError&) {
      continue;  // a correction that takes a score outside 16 bits is refused, not wrapped
    }
    vlt::ReportWriter writer(state, tables, vlt::ReportOptions{});
    writer.WriteProfile(1, 6);
    writer.WriteSignificantItems();
    writer.WriteStructuredInterview();
    writer.WriteResponseGrid();
  }
  return 0;
}
