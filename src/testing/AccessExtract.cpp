#include "testing/AccessExtract.h"

#include <mdbtools.h>
#include <strings.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace vlt::access {
namespace {

constexpr unsigned kOffsetMask = 0x1fff;
constexpr unsigned kDeletedRow = 0x8000;   // the row was deleted
constexpr unsigned kOverflowRow = 0x4000;  // the slot only points at the row's new place
constexpr std::size_t kMemoHeader = 12;
constexpr std::size_t kMaxTableBytes = 32u << 20;

class Writer {
 public:
  void U8(unsigned v) { bytes_ += static_cast<char>(v & 0xff); }
  void U16(unsigned v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xffff);
    U16(v >> 16);
  }
  void Str(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes_.append(s);
  }
  void Raw(std::string_view s) { bytes_.append(s); }
  std::size_t size() const { return bytes_.size(); }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

unsigned Get16(const unsigned char* page, std::size_t at) {
  return static_cast<unsigned>(page[at]) | static_cast<unsigned>(page[at + 1]) << 8;
}

std::uint32_t Get32(const unsigned char* page, std::size_t at) {
  return Get16(page, at) | Get16(page, at + 2) << 16;
}

struct Extent {
  unsigned start = 0, size = 0, flags = 0;
};

// Where row `row` of a page lies, checked against the page: rows run from the end of the page
// down, each ending where the one before it starts.
std::optional<Extent> RowExtent(const unsigned char* page, const MdbFormatConstants& fmt,
                                unsigned row) {
  const unsigned pageSize = static_cast<unsigned>(fmt.pg_size);
  const unsigned rco = fmt.row_count_offset;
  const unsigned count = Get16(page, rco);
  const unsigned tableEnd = rco + 2 + 2 * count;
  if (row >= count || tableEnd > pageSize) return std::nullopt;
  const unsigned raw = Get16(page, rco + 2 + 2 * row);
  const unsigned start = raw & kOffsetMask;
  const unsigned end = row == 0 ? pageSize : Get16(page, rco + 2 * row) & kOffsetMask;
  if (start < tableEnd || start >= end || end > pageSize) return std::nullopt;
  return Extent{start, end - start, raw & ~kOffsetMask};
}

// A row on another page, read into the handle's spare page buffer.
std::optional<std::string_view> RowElsewhere(MdbHandle* mdb, std::uint32_t pageRow) {
  const unsigned long page = pageRow >> 8;
  if (page == 0 || mdb_read_alt_pg(mdb, page) != mdb->fmt->pg_size) return std::nullopt;
  const auto extent = RowExtent(mdb->alt_pg_buf, *mdb->fmt, pageRow & 0xff);
  if (!extent) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(mdb->alt_pg_buf) + extent->start,
                          extent->size);
}

// A memo's text: after its 12-byte header in the row, alone in a row of a long-value page, or
// in a chain of such rows, each starting with a pointer to the next.
std::optional<std::string> MemoBytes(MdbHandle* mdb, std::string_view field) {
  if (field.size() < kMemoHeader) return std::nullopt;
  const auto* head = reinterpret_cast<const unsigned char*>(field.data());
  const std::uint32_t word = Get32(head, 0);
  const std::uint32_t pointer = Get32(head, 4);
  if (word & 0x80000000u) return std::string(field.substr(kMemoHeader));
  if (word & 0x40000000u) {
    const auto row = RowElsewhere(mdb, pointer);
    if (!row) return std::nullopt;
    return std::string(*row);
  }
  if (word & 0xff000000u) return std::nullopt;
  const std::size_t length = word;
  std::string text;
  std::uint32_t next = pointer;
  while (next != 0 && text.size() < length) {
    const auto row = RowElsewhere(mdb, next);
    // Each link must carry text, so a chain that loops still ends.
    if (!row || row->size() <= 4) return std::nullopt;
    next = Get32(reinterpret_cast<const unsigned char*>(row->data()), 0);
    text.append(row->substr(4, std::min(row->size() - 4, length - text.size())));
  }
  if (text.size() != length) return std::nullopt;
  return text;
}

MdbColumn* Column(MdbTableDef* table, unsigned i) {
  return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
}

// Writes one language table; what stops it is said as the table's problem.
void ExtractTable(MdbCatalogEntry* entry, Writer& out) {
  MdbHandle* mdb = entry->mdb;
  auto fail = [&](std::string_view what) {
    out.U8(0);
    out.Str(what);
  };
  MdbTableDef* table = mdb_read_table(entry);
  if (!table) return fail("its table definition is damaged");
  if (!mdb_read_columns(table) || !table->columns || table->columns->len != table->num_cols)
    return fail("its list of fields is damaged");

  std::array<unsigned, kQuestionFields.size()> index{};
  for (std::size_t f = 0; f < kQuestionFields.size(); ++f) {
    unsigned i = 0;
    while (i < table->num_cols && ::strcasecmp(Column(table, i)->name, kQuestionFields[f]) != 0)
      ++i;
    if (i == table->num_cols) return fail(std::string("it has no field ") + kQuestionFields[f]);
    index[f] = i;
  }

  Writer rows;
  std::uint32_t rowCount = 0;
  std::vector<MdbField> fields(table->num_cols);
  const MdbFormatConstants& fmt = *mdb->fmt;
  mdb_rewind_table(table);
  while (mdb_read_next_dpg(table)) {
    const unsigned count = Get16(mdb->pg_buf, fmt.row_count_offset);
    for (unsigned r = 0; r < count; ++r) {
      const auto extent = RowExtent(mdb->pg_buf, fmt, r);
      if (!extent) return fail("a row of it is damaged");
      if (extent->flags & (kDeletedRow | kOverflowRow)) continue;
      if (mdb_crack_row(table, static_cast<int>(extent->start), extent->size, fields.data()) < 0)
        return fail("a row of it is damaged");
      if (++rowCount > kMaxRows)
        return fail("it holds more than " + std::to_string(kMaxRows) + " rows");
      for (unsigned i : index) {
        const MdbField& field = fields[i];
        const bool inRow =
            field.siz >= 0 && field.start >= static_cast<int>(extent->start) &&
            static_cast<unsigned>(field.start + field.siz) <= extent->start + extent->size;
        if (field.is_null) {
          rows.U8(0);
          continue;
        }
        if (!inRow) return fail("a row of it is damaged");
        const std::string_view stored(reinterpret_cast<const char*>(mdb->pg_buf) + field.start,
                                      static_cast<std::size_t>(field.siz));
        rows.U8(1);
        if (Column(table, i)->col_type == MDB_MEMO) {
          const auto memo = MemoBytes(mdb, stored);
          if (!memo) return fail("the long text of a row of it is damaged");
          rows.Str(*memo);
        } else {
          rows.Str(stored);
        }
      }
      if (rows.size() > kMaxTableBytes)
        return fail("its texts are longer than a question table holds");
    }
  }
  out.U8(1);
  for (unsigned i : index) out.U8(static_cast<unsigned>(Column(table, i)->col_type));
  out.U32(rowCount);
  out.Raw(rows.Take());
  // The table is left to the process's end, like everything else the child reads.
}

}  // namespace

std::string ExtractQuestionTables(const std::string& file) {
  Writer out;
  out.Raw(kExtractMagic);
  MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
  if (!mdb) {
    out.U8(static_cast<unsigned>(ExtractState::Refused));
  } else if (GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE); !catalog) {
    out.U8(static_cast<unsigned>(ExtractState::NoCatalog));
  } else {
    out.U8(static_cast<unsigned>(ExtractState::Opened));
    out.U8(mdb->f->jet_version);
    out.U16(mdb->f->code_page);
    std::vector<MdbCatalogEntry*> language;
    bool seen[2] = {false, false};
    for (unsigned i = 0; i < catalog->len; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
      const int which = std::strcmp(entry->object_name, "English") == 0   ? 0
                        : std::strcmp(entry->object_name, "Spanish") == 0 ? 1
                                                                          : -1;
      // A damaged catalog may name a table twice; the first one counts.
      if (which < 0 || seen[which]) continue;
      seen[which] = true;
      language.push_back(entry);
    }
    out.U32(static_cast<std::uint32_t>(language.size()));
    for (MdbCatalogEntry* entry : language) {
      out.Str(entry->object_name);
      ExtractTable(entry, out);
    }
  }
  // The handle is not closed: the process ends right after, and nothing it read is trusted
  // enough to be freed.
  out.Raw(kExtractEnd);
  return out.Take();
}

}  // namespace vlt::access
