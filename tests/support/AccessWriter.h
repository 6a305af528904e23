#pragma once
// Writes Access database files of our own (Jet 3, Jet 4, ACE) for the tests, the fuzz corpus
// and the benchmark: a catalog and tables of number, text and memo fields, laid out in pages as
// the Jet format stores them. Tests hold what it writes to mdbtools' own readers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/QuestionStore.h"

namespace vlt::test {

enum class AccessFormat { Jet3, Jet4, Ace12 };

// Jet's column type codes.
enum class AccessType : std::uint8_t {
  Byte = 0x02,
  Integer = 0x03,
  Long = 0x04,
  Double = 0x07,
  DateTime = 0x08,
  Text = 0x0a,
  Ole = 0x0b,
  Memo = 0x0c,
};

struct AccessColumn {
  std::string name;
  AccessType type;
};

// UTF-8 text, or a number written out in decimal; nothing is Null.
using AccessValue = std::optional<std::string>;

struct AccessTable {
  std::string name;
  std::vector<AccessColumn> columns;
  std::vector<std::vector<AccessValue>> rows;  // stored in this order
};

struct AccessWriteOptions {
  AccessFormat format = AccessFormat::Jet4;
  // Jet 4: text whose characters allow it is stored as "compressed" Unicode.
  bool compressText = true;
  // Memo values longer than this (stored bytes) go to long-value pages of their own: one row
  // when they fit in a page, a chain of rows when not.
  std::size_t inlineMemoBytes = 200;
  std::uint16_t codePage = 1252;  // of Jet 3 text
};

// Writes the file: a catalog listing the tables in the order given, then each table.
void WriteAccessFile(const std::filesystem::path& file, const std::vector<AccessTable>& tables,
                     const AccessWriteOptions& options = {});

// A question table: ID a long integer, the rest text, or memo where `memoFields` names them.
AccessTable QuestionTable(const std::string& name, const std::vector<QuestionRow>& rows,
                          const std::vector<std::string>& memoFields = {});

// The item bank's rows (data/items/<Language>.tsv): "#" comment lines, a header line naming
// the fields, then one tab-separated row per item, "\N" for Null.
std::vector<QuestionRow> ReadItemBank(const std::filesystem::path& tsv);

}  // namespace vlt::test
