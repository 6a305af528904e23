/*
 * Finds damage in client file bytes and puts it into words. CheckClientFileBytes counts records
 * with RecordCountForLength, as LoadClients does. It notes any bytes past the last whole record,
 * and whether rounding made them a counted partial record. It also lists, for each record, the
 * fields that hold a control byte. DescribeClientFileDamage turns that result into sentences, and
 * StrayBytesName gives the names tried for the file the stray bytes are copied to.
 */
#include "clients/ClientFileCheck.h"

#include <cstdio>

#include "clients/ClientFile.h"
#include "clients/ClientRecord.h"

namespace vlt {
namespace {

struct FieldSpan {
  const char* name;
  std::size_t offset, width;
};
// Fields lie end to end within a record, from Name at offset 0 to NameDeleted ending at byte 196.
constexpr FieldSpan kFields[] = {
    {"Name", 0, 25},        {"Age", 25, 3},        {"Gender", 28, 1},
    {"Race", 29, 1},        {"Education", 30, 1},  {"TestDate", 31, 10},
    {"Responses", 41, 153}, {"EditCount", 194, 1}, {"NameDeleted", 195, 1},
};

// Every field is text the program typed or padded: none ever holds a control character.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // {"a","b","c"} gives "a, b and c"; a single part comes back alone.
    if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
    out += parts[i];
  }
  return out;
}

}  // namespace

ClientFileDamage CheckClientFileBytes(std::string_view bytes) {
  ClientFileDamage d;
  d.fileSize = static_cast<std::int64_t>(bytes.size());
  d.strayBytes = bytes.size() % kRecordSize;
  const std::int64_t count = RecordCountForLength(d.fileSize);
  // True only when rounding counted one record more than the whole ones, so the stray bytes are
  // loaded as a partial client.
  d.strayIsARecord =
      d.strayBytes != 0 && count * static_cast<std::int64_t>(kRecordSize) > d.fileSize;
  for (std::int64_t n = 1; n <= count; ++n) {
    const std::size_t start = static_cast<std::size_t>(n - 1) * kRecordSize;
    DamagedRecord r{static_cast<int>(n), {}};
    for (const FieldSpan& f : kFields) {
      // Stops at the end of the bytes, so a partial record is checked only as far as it goes; the
      // break names each field once.
      for (std::size_t i = f.offset; i < f.offset + f.width && start + i < bytes.size(); ++i) {
        if (IsControl(static_cast<unsigned char>(bytes[start + i]))) {
          r.fields.push_back(f.name);
          break;
        }
      }
    }
    if (!r.fields.empty()) d.records.push_back(std::move(r));
  }
  return d;
}

std::string DescribeClientFileDamage(const ClientFileDamage& d, const std::filesystem::path& file) {
  if (!d.Any()) return {};
  std::string text = "The client data file " + file.string() + " is damaged.";
  if (d.strayBytes != 0) {
    // The floor quotient: the partial record, when counted, is client whole + 1.
    const std::int64_t whole = d.fileSize / static_cast<std::int64_t>(kRecordSize);
    text += " It holds " + std::to_string(d.fileSize) + " bytes, not a whole number of " +
            std::to_string(kRecordSize) + "-byte records: the last " +
            std::to_string(d.strayBytes) + " bytes";
    text += d.strayIsARecord
                ? " are read as client " + std::to_string(whole + 1) + ", a partial record."
                : " after client " + std::to_string(whole) + " are not read as a client.";
    text += std::string(" Before a save rewrites the file they are copied to ") + kStrayBytesName +
            " beside it (DATA201.B01 and on when that name is taken).";
  }
  if (!d.records.empty()) {
    std::vector<std::string> parts;
    for (const DamagedRecord& r : d.records)
      parts.push_back(std::to_string(r.number) + " (" + Join(r.fields) + ")");
    text += (d.records.size() == 1 ? " Client " : " Clients ") + Join(parts) +
            (d.records.size() == 1 ? " holds" : " hold") +
            " control characters that no client record holds; " +
            (d.records.size() == 1 ? "its" : "their") + " reports may be wrong.";
  }
  return text;
}

std::string StrayBytesName(int attempt) {
  // Any attempt up to 0 gives the .BAD name; 7 gives DATA201.B07, and 100 wraps to B00.
  if (attempt <= 0) return kStrayBytesName;
  char name[16];
  std::snprintf(name, sizeof name, "DATA201.B%02d", attempt % 100);
  return name;
}

}  // namespace vlt
