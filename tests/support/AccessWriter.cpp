/*
 * Builds Jet-format database files byte by byte for the tests. WriteAccessFile allocates pages in
 * a fixed order: the header as page 0, the usage maps as page 1, the catalog definition as page 2,
 * and one definition page per table. Data and long-value pages are then appended as WriteRows
 * fills them. Each value goes through StoredValue into RowBytes and onto a RowPage, while memo and
 * OLE bytes are moved to long-value pages by MemoField. After all rows are written, the usage
 * maps, the definitions (which need row counts and map pointers) and finally the scrambled header
 * page are filled in, and File::Save writes every page in order.
 */
#include "support/AccessWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "shell/Text1252.h"

namespace vlt::test {
namespace {

// The layout constants of the two page formats.
struct Layout {
  bool jet3;
  std::size_t pageSize;    // 2048 / 4096
  std::size_t rowCountAt;  // where a data page counts its rows; the row offsets follow
  std::size_t entrySize;   // a column's entry in a table definition
  std::size_t columnsAt;   // where a table definition lists its columns
  std::size_t mapBytes;    // the usual size of a table's page usage map
  std::size_t textBytes;   // stored size of a text column of 255 characters
};

// Jet 4 and ACE share one layout; they differ only in the header's signature and version byte,
// which WriteAccessFile sets.
Layout LayoutOf(AccessFormat format) {
  if (format == AccessFormat::Jet3) return {true, 2048, 8, 18, 43, 128, 255};
  return {false, 4096, 12, 25, 63, 64, 510};
}

// Overwrites two bytes in place, low byte first, so 0x1234 becomes 34 12; `at + 1` must already
// lie inside the buffer.
void Put16(std::string& b, std::size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xff);
  b[at + 1] = static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xffff);
  Put16(b, at + 2, v >> 16);
}
// The Add helpers append instead, for buffers that grow as they are built, with the same
// low-byte-first order.
void Add8(std::string& b, unsigned v) { b += static_cast<char>(v & 0xff); }
void Add16(std::string& b, unsigned v) {
  Add8(b, v);
  Add8(b, v >> 8);
}
void Add32(std::string& b, std::uint32_t v) {
  Add16(b, v & 0xffff);
  Add16(b, v >> 16);
}

// The page-0 fields past 0x18 are scrambled with RC4 under a fixed key.
void Rc4(std::string& b, std::size_t from, std::size_t n) {
  const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
  unsigned char s[256];
  // Standard RC4 key schedule and keystream, XORed over the range in place; running it again over
  // the same bytes restores them.
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % 4]) & 0xff;
    std::swap(s[i], s[j]);
  }
  for (std::size_t k = 0, i = 0, j = 0; k < n; ++k) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    std::swap(s[i], s[j]);
    b[from + k] =
        static_cast<char>(static_cast<unsigned char>(b[from + k]) ^ s[(s[i] + s[j]) & 0xff]);
  }
}

std::u32string CodePoints(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone sets the count of continuation bytes, and nothing is validated. For
    // example, C3 A9 gives extra 1, cp = 0xC3 & 0x1f = 3, then (3 << 6) | 0x29 = U+00E9.
    const int extra = c < 0x80 ? 0 : c < 0xe0 ? 1 : c < 0xf0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    // A sequence cut off at the end of the string keeps the bits read so far; `i` then steps past
    // the end and the loop stops.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    out += cp;
    i += 1 + extra;
  }
  return out;
}

std::string Cp1252(const std::string& utf8) {
  const auto bytes = Utf8ToCp1252(utf8);
  // Throws rather than substituting, so a test never writes silently altered Jet 3 text.
  if (!bytes) throw std::runtime_error("no Windows-1252 form: " + utf8);
  return *bytes;
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (char32_t cp : CodePoints(utf8)) {
    // Characters above the BMP become surrogate pairs. U+1F600 minus 0x10000 is 0xF600, which
    // gives D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xd800 + (cp >> 10));
      out += static_cast<char16_t>(0xdc00 + (cp & 0x3ff));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// Text as a Jet file stores it: Jet 3 in the code page; Jet 4 in UTF-16LE, "compressed" (FF FE,
// one byte per character, a 0 byte switching to two-byte characters and back) when no
// character has a 0 low byte.
std::string StoredText(const std::string& utf8, const Layout& layout,
                       const AccessWriteOptions& options) {
  // Jet 3 stores plain code-page bytes with no compression marker.
  if (layout.jet3) return Cp1252(utf8);
  const std::u16string units = Utf16(utf8);
  std::string out;
  // A zero low byte is excluded because in the compressed form a 0 byte is read as the mode
  // switch. Empty text is never compressed, so it stores as zero bytes.
  const bool compressible =
      options.compressText && !units.empty() &&
      std::none_of(units.begin(), units.end(), [](char16_t u) { return (u & 0xff) == 0; });
  if (!compressible) {
    for (char16_t u : units) Add16(out, u);
    return out;
  }
  out = "\xff\xfe";
  // The stream starts in one-byte mode. For example, "aΩ" becomes FF FE 61, then a 0 switch, then
  // A9 03.
  bool compressed = true;
  for (char16_t u : units) {
    const bool narrow = u <= 0xff;
    if (narrow != compressed) {
      out += '\0';
      compressed = narrow;
    }
    if (narrow)
      Add8(out, u);
    else
      Add16(out, u);
  }
  return out;
}

// Numbers are stored little-endian. Negative text wraps through the unsigned casts, so "-1" as
// Integer gives FF FF. Out-of-range values keep only their low bytes, so "300" as Byte stores
// 0x2C. std::stoi and std::stod throw on text that is not a number.
std::string StoredNumber(AccessType type, const std::string& text) {
  std::string out;
  switch (type) {
    case AccessType::Byte:
      Add8(out, static_cast<unsigned>(std::stoi(text)));
      break;
    case AccessType::Integer:
      Add16(out, static_cast<unsigned>(std::stoi(text)));
      break;
    case AccessType::Long:
      Add32(out, static_cast<std::uint32_t>(std::stoll(text)));
      break;
    // Double, DateTime and any other type take this branch and are stored as the 8 bytes of a host
    // double, low 32 bits first.
    default: {
      const double d = std::stod(text);
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      Add32(out, static_cast<std::uint32_t>(bits));
      Add32(out, static_cast<std::uint32_t>(bits >> 32));
    }
  }
  return out;
}

// Text, Memo and OLE are variable-length; every other type sits at a fixed offset in the row.
bool IsFixed(AccessType t) {
  return t != AccessType::Text && t != AccessType::Memo && t != AccessType::Ole;
}

std::size_t FixedSize(AccessType t) {
  switch (t) {
    case AccessType::Byte:
      return 1;
    case AccessType::Integer:
      return 2;
    case AccessType::Long:
      return 4;
    default:
      return 8;
  }
}

// A page of rows being filled: a table's data, or long values.
struct RowPage {
  // Index into File's page list; the page is reserved when the RowPage is opened and filled only
  // by File::Write.
  std::size_t page = 0;
  std::uint32_t owner = 0;  // the table definition's page; long-value pages say "LVAL"
  std::vector<std::string> rows;
  // The sum of the rows' byte sizes, not counting their 2-byte offset entries.
  std::size_t used = 0;
};

// Keeps every page in memory, indexed by page number. It also keeps at most one open long-value
// page (`lval_`), which is shared by all memo fields until it fills or FinishLongValues closes it.
class File {
 public:
  explicit File(const Layout& layout) : layout_(layout) {}
  const Layout& layout() const { return layout_; }

  // Pages are only ever appended, so a number handed out stays valid and equals the page's
  // position in the saved file.
  std::size_t NewPage() {
    pages_.emplace_back(layout_.pageSize, '\0');
    return pages_.size() - 1;
  }
  std::string& Page(std::size_t n) { return pages_[n]; }
  std::size_t PageCount() const { return pages_.size(); }

  // The header is the fields up to and including the 2-byte row count, for example 14 bytes on Jet
  // 4.
  std::size_t HeaderSize() const { return layout_.rowCountAt + 2; }
  // Every row costs its bytes plus a 2-byte offset entry. On Jet 4, two rows using 1000 bytes plus
  // a new 500-byte row need 14 + 6 + 1000 + 500 = 1520, which is at most 4096, so it fits.
  bool Fits(const RowPage& p, std::size_t rowSize) const {
    return HeaderSize() + 2 * (p.rows.size() + 1) + p.used + rowSize <= layout_.pageSize;
  }
  // This is the only row on an empty page: 4096 - 14 - 2 = 4080 on Jet 4, and 2036 on Jet 3.
  std::size_t LargestRow() const { return layout_.pageSize - HeaderSize() - 2; }

  // Rows run from the end of the page down, each ending where the one before it starts.
  void Write(const RowPage& p) {
    std::string& b = pages_[p.page];
    b[0] = 0x01;
    b[1] = 0x01;
    // Free space is what remains after the header, all offset entries and all row bytes.
    Put16(b, 2,
          static_cast<unsigned>(layout_.pageSize - HeaderSize() - 2 * p.rows.size() - p.used));
    Put32(b, 4, p.owner);
    Put16(b, layout_.rowCountAt, static_cast<unsigned>(p.rows.size()));
    // The first row ends at the page's last byte, and each offset entry records where its row
    // starts.
    std::size_t end = layout_.pageSize;
    for (std::size_t i = 0; i < p.rows.size(); ++i) {
      end -= p.rows[i].size();
      std::copy(p.rows[i].begin(), p.rows[i].end(), b.begin() + static_cast<long>(end));
      Put16(b, layout_.rowCountAt + 2 + 2 * i, static_cast<unsigned>(end));
    }
  }

  // Stores a long value on long-value pages; returns the page-and-row pointer of its first row.
  std::uint32_t LongValueRow(const std::string& row) {
    // Opens a new page when none is open or the row would not fit, writing the full page out
    // first.
    if (!lval_ || !Fits(*lval_, row.size())) {
      if (lval_) Write(*lval_);
      lval_ = RowPage{NewPage(), 0x4c41564c /* "LVAL" */, {}, 0};
    }
    lval_->rows.push_back(row);
    lval_->used += row.size();
    // The page number goes in the upper bits and the row index in the low byte; page 7, row 2
    // gives 0x702.
    return static_cast<std::uint32_t>(lval_->page << 8 | (lval_->rows.size() - 1));
  }
  // This must run before Save; otherwise the open long-value page stays all zeros in the file.
  void FinishLongValues() {
    if (lval_) Write(*lval_);
    lval_.reset();
  }

  void Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& p : pages_) out.write(p.data(), static_cast<std::streamsize>(p.size()));
    // The stream state is checked only after all writes, so a file that could not be opened is
    // reported here too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }

 private:
  Layout layout_;
  std::vector<std::string> pages_;
  std::optional<RowPage> lval_;
};

// A memo field in its row: a 12-byte header (length and where the text is), followed by the
// text itself when it is short.
std::string MemoField(File& file, const std::string& text, const AccessWriteOptions& options) {
  std::string field;
  const auto length = static_cast<std::uint32_t>(text.size());
  // With the default limit of 200, a 150-byte value stays in the row after its 12-byte header, and
  // the top flag bit marks it inline.
  if (text.size() <= options.inlineMemoBytes) {
    Add32(field, 0x80000000u | length);
    Add32(field, 0);
    Add32(field, 0);
    return field + text;
  }
  // The next flag bit marks a value held whole in one long-value row.
  if (text.size() <= file.LargestRow()) {
    Add32(field, 0x40000000u | length);
    Add32(field, file.LongValueRow(text));
    Add32(field, 0);
    return field;
  }
  // A chain, each row a page of its own, starting with the pointer to the next; made from the
  // end back.
  const std::size_t chunk = file.LargestRow() - 4;
  // The last piece is built first with a next pointer of 0, which ends the chain.
  std::uint32_t next = 0;
  for (std::size_t end = text.size(); end > 0;) {
    // Pieces are aligned to multiples of `chunk`. On Jet 4, chunk is 4076, so 9000 bytes split at
    // 8152 and 4076: the last piece holds 848 bytes, and the loop walks back to 0.
    const std::size_t start = (end - 1) / chunk * chunk;
    // Closing the open page first gives each chain row a page of its own, even the short last
    // piece.
    file.FinishLongValues();
    std::string row;
    Add32(row, next);
    next = file.LongValueRow(row + text.substr(start, end - start));
    end = start;
  }
  // This closes the chain's last page so that later memo values do not share it.
  file.FinishLongValues();
  // No flag bits are set here, and the pointer is the chain's first row, which `next` holds after
  // the loop.
  Add32(field, length);
  Add32(field, next);
  Add32(field, 0);
  return field;
}

struct ColumnPlace {
  AccessType type;
  bool fixed;
  std::size_t size;         // stored size of a fixed column; text columns give their maximum
  std::size_t fixedOffset;  // fixed columns
  unsigned varIndex;        // variable columns
};

std::vector<ColumnPlace> Places(const AccessTable& table, const Layout& layout) {
  std::vector<ColumnPlace> places;
  std::size_t fixedOffset = 0;
  unsigned varIndex = 0;
  for (const AccessColumn& c : table.columns) {
    // Fixed columns are packed in declaration order. For Long, Text, Integer, the Long is at
    // offset 0, the Integer at offset 4, and the Text is variable index 0.
    ColumnPlace p{c.type, IsFixed(c.type), 0, 0, 0};
    if (p.fixed) {
      p.size = FixedSize(c.type);
      p.fixedOffset = fixedOffset;
      fixedOffset += p.size;
    } else {
      p.size = c.type == AccessType::Text ? layout.textBytes : 0;
      p.varIndex = varIndex++;
    }
    places.push_back(p);
  }
  return places;
}

// One row as a data page stores it: the column count, the fixed columns, the variable ones, then
// from the end backwards the null mask, the variable-column count and their offsets (Jet 3:
// one byte each, with a jump table for every 256 bytes of row).
std::string RowBytes(const std::vector<ColumnPlace>& places,
                     const std::vector<std::optional<std::string>>& stored, const Layout& layout) {
  const std::size_t columns = places.size();
  const std::size_t countSize = layout.jet3 ? 1 : 2;
  std::size_t fixedSize = 0;
  unsigned variables = 0;
  for (const ColumnPlace& p : places) {
    // The fixed area ends where the last fixed column ends.
    if (p.fixed) fixedSize = std::max(fixedSize, p.fixedOffset + p.size);
    if (!p.fixed) ++variables;
  }
  std::string row;
  if (layout.jet3)
    Add8(row, static_cast<unsigned>(columns));
  else
    Add16(row, static_cast<unsigned>(columns));
  // Zero-filled, so a null fixed column leaves zero bytes in its slot.
  row.append(fixedSize, '\0');
  // One slot more than the variable columns, for the end-of-data offset.
  std::vector<std::size_t> offsets(variables + 1);
  for (std::size_t c = 0; c < columns; ++c)
    if (places[c].fixed && stored[c])
      std::copy(stored[c]->begin(), stored[c]->end(),
                row.begin() + static_cast<long>(countSize + places[c].fixedOffset));
  for (std::size_t c = 0; c < columns; ++c) {
    if (places[c].fixed) continue;
    // A null variable column gets the same offset as the next one, so its stored length is zero.
    offsets[places[c].varIndex] = row.size();
    if (stored[c]) row += *stored[c];
  }
  const std::size_t eod = row.size();
  offsets[variables] = eod;
  // One null bit per column, so 9 columns take 2 bytes.
  const std::size_t maskSize = (columns + 7) / 8;
  if (layout.jet3) {
    std::size_t jumps = 0;
    while ((eod + 1 + variables + jumps + 1 + maskSize - 1) / 256 != jumps) ++jumps;
    const std::size_t real = eod / 256;
    // Only the low byte of each offset is kept; the jump table supplies which 256-byte block it
    // lies in.
    Add8(row, static_cast<unsigned>(eod));
    // Offsets go in last-to-first order because this trailer is read from the row's end backwards.
    for (std::size_t v = variables; v-- > 0;) Add8(row, static_cast<unsigned>(offsets[v]));
    // When only the trailer crosses an extra boundary, 0xff fills that jump slot.
    if (jumps > real) Add8(row, 0xff);
    for (std::size_t k = real; k-- > 0;) {
      std::size_t first = 0;
      while (offsets[first] < 256 * (k + 1)) ++first;
      Add8(row, static_cast<unsigned>(first));
    }
    Add8(row, variables);
  } else {
    Add16(row, static_cast<unsigned>(eod));
    for (std::size_t v = variables; v-- > 0;) Add16(row, static_cast<unsigned>(offsets[v]));
    Add16(row, variables);
  }
  std::string mask(maskSize, '\0');
  // A set bit means a value is present: bit c % 8 of byte c / 8.
  for (std::size_t c = 0; c < columns; ++c)
    if (stored[c]) mask[c / 8] = static_cast<char>(mask[c / 8] | (1 << (c % 8)));
  return row + mask;
}

// A table definition page listing the columns, without indexes.
void WriteDefinition(File& file, std::size_t page, const AccessTable& table, bool system,
                     std::size_t rowCount, std::uint32_t usedMap, std::uint32_t freeMap,
                     const AccessWriteOptions& options) {
  const Layout& layout = file.layout();
  const auto places = Places(table, layout);
  const auto columns = static_cast<unsigned>(places.size());
  const auto variables = static_cast<unsigned>(
      std::count_if(places.begin(), places.end(), [](const ColumnPlace& p) { return !p.fixed; }));
  // The fixed header is zeroed; fields that are not set here stay 0.
  std::string b(layout.columnsAt, '\0');
  b[0] = 0x02;
  b[1] = 0x01;
  if (layout.jet3) {
    b[2] = 'V';
    b[3] = 'C';
    Put32(b, 12, static_cast<std::uint32_t>(rowCount));
    // This byte tells the catalog, written with `system` true, apart from user tables.
    b[20] = system ? 0x53 : 0x4e;
    Put16(b, 21, columns);
    Put16(b, 23, variables);
    Put16(b, 25, columns);
    Put32(b, 35, usedMap);
    Put32(b, 39, freeMap);
  } else {
    Put32(b, 16, static_cast<std::uint32_t>(rowCount));
    b[40] = system ? 0x53 : 0x4e;
    Put16(b, 41, columns);
    Put16(b, 43, variables);
    Put16(b, 45, columns);
    Put32(b, 55, usedMap);
    Put32(b, 59, freeMap);
  }
  // One entry per column, in the same order as Places, so a column's number, variable index and
  // fixed offset match how RowBytes laid out the rows.
  for (unsigned c = 0; c < columns; ++c) {
    const ColumnPlace& p = places[c];
    const bool text = p.type == AccessType::Text || p.type == AccessType::Memo;
    std::string e(layout.entrySize, '\0');
    e[0] = static_cast<char>(p.type);
    if (layout.jet3) {
      Put16(e, 1, c);
      Put16(e, 3, p.varIndex);
      Put16(e, 5, c);
      if (text) {
        Put16(e, 7, 0x409);
        Put16(e, 9, options.codePage);
      }
      e[13] = static_cast<char>(p.fixed ? 0x03 : 0x02);
      Put16(e, 14, static_cast<unsigned>(p.fixedOffset));
      Put16(e, 16, static_cast<unsigned>(p.size));
    } else {
      Put16(e, 5, c);
      Put16(e, 7, p.varIndex);
      Put16(e, 9, c);
      if (text) Put16(e, 11, 0x409);
      e[15] = static_cast<char>(p.fixed ? 0x03 : 0x02);
      // The compression flag is set only on Jet 4 text and memo columns, and only when StoredText
      // may have compressed them.
      e[16] = static_cast<char>(text && options.compressText ? 0x01 : 0x00);
      Put16(e, 21, static_cast<unsigned>(p.fixedOffset));
      Put16(e, 23, static_cast<unsigned>(p.size));
    }
    b += e;
  }
  // Names follow all the entries in column order: Jet 3 uses a byte length and code-page bytes,
  // and Jet 4 uses a byte length and UTF-16LE.
  for (const AccessColumn& c : table.columns) {
    if (layout.jet3) {
      const std::string name = Cp1252(c.name);
      Add8(b, static_cast<unsigned>(name.size()));
      b += name;
    } else {
      const std::u16string name = Utf16(c.name);
      Add16(b, static_cast<unsigned>(2 * name.size()));
      for (char16_t u : name) Add16(b, u);
    }
  }
  Add16(b, 0xffff);
  // Checked before the copy, which would otherwise run past the end of the page.
  if (b.size() > layout.pageSize) throw std::runtime_error("too many columns for one page");
  // The definition's length is known only now that the names have been appended.
  Put32(b, 8, static_cast<std::uint32_t>(b.size()));
  if (!layout.jet3) Put16(b, 2, static_cast<unsigned>(layout.pageSize - b.size()));
  std::copy(b.begin(), b.end(), file.Page(page).begin());
}

std::optional<std::string> StoredValue(File& file, AccessType type, const AccessValue& value,
                                       const AccessWriteOptions& options) {
  // A null value returns nullopt, which leaves the column's null-mask bit clear.
  if (!value) return std::nullopt;
  switch (type) {
    case AccessType::Text: {
      std::string s = StoredText(*value, file.layout(), options);
      // The limit is in stored bytes. On Jet 4, 300 characters take 600 bytes uncompressed and are
      // rejected, but 302 bytes compressed, which fits.
      if (s.size() > file.layout().textBytes)
        throw std::runtime_error("text longer than a text field holds: " + *value);
      return s;
    }
    case AccessType::Memo:
      return MemoField(file, StoredText(*value, file.layout(), options), options);
    case AccessType::Ole:
      // OLE bytes go into the field unchanged, without text encoding.
      return MemoField(file, *value, options);
    default:
      return StoredNumber(type, *value);
  }
}

// Writes a table's rows to data pages of its own; returns the pages used.
std::vector<std::size_t> WriteRows(File& file, const AccessTable& table, std::uint32_t owner,
                                   const AccessWriteOptions& options) {
  const auto places = Places(table, file.layout());
  std::vector<std::size_t> used;
  std::optional<RowPage> page;
  for (const auto& values : table.rows) {
    // Each row needs exactly one value per column; otherwise StoredValue and RowBytes would index
    // past the values.
    if (values.size() != table.columns.size())
      throw std::runtime_error("a row of " + table.name + " has the wrong number of values");
    std::vector<std::optional<std::string>> stored;
    for (std::size_t c = 0; c < values.size(); ++c)
      stored.push_back(StoredValue(file, table.columns[c].type, values[c], options));
    const std::string row = RowBytes(places, stored, file.layout());
    if (row.size() > file.LargestRow()) throw std::runtime_error("a row too long for a page");
    if (!page || !file.Fits(*page, row.size())) {
      if (page) file.Write(*page);
      page = RowPage{file.NewPage(), owner, {}, 0};
      used.push_back(page->page);
    }
    page->rows.push_back(row);
    page->used += row.size();
  }
  if (page) file.Write(*page);
  // Closing here means the next table's long values start on a fresh page. A table with no rows
  // returns no pages.
  file.FinishLongValues();
  return used;
}

// A page usage map of the first kind: a type byte, the first page it covers, one bit per page.
std::string UsageMap(const std::vector<std::size_t>& pages, const Layout& layout,
                     std::size_t pageCount) {
  // The map has at least mapBytes bytes. The type byte and first-page field stay 0, so bit p
  // stands for page p; pages {3, 9} set bit 3 of byte 5 and bit 1 of byte 6.
  std::string map(std::max(layout.mapBytes, 5 + (pageCount + 7) / 8), '\0');
  for (std::size_t p : pages) map[5 + p / 8] = static_cast<char>(map[5 + p / 8] | (1 << (p % 8)));
  return map;
}

constexpr std::uint32_t kTablesContainer = 0x0f000001;

AccessTable Catalog(const std::vector<AccessTable>& tables,
                    const std::vector<std::size_t>& definitions) {
  AccessTable t{"MSysObjects",
                {{"Id", AccessType::Long},
                 {"ParentId", AccessType::Long},
                 {"Name", AccessType::Text},
                 {"Type", AccessType::Integer},
                 {"DateCreate", AccessType::DateTime},
                 {"DateUpdate", AccessType::DateTime},
                 {"Flags", AccessType::Long},
                 {"LvProp", AccessType::Ole}},
                {}};
  const std::string created = "46000.5";  // a day in 2025, as Access counts days
  auto row = [&](std::uint32_t id, std::uint32_t parent, const std::string& name, int type,
                 std::uint32_t flags) {
    // Ids go through int32, so values with the top bit set become negative decimals, such as
    // 0x80000000 as "-2147483648". StoredNumber's stoll and its cast restore the same 32 bits.
    t.rows.push_back({std::to_string(static_cast<std::int32_t>(id)),
                      std::to_string(static_cast<std::int32_t>(parent)), name, std::to_string(type),
                      created, created, std::to_string(static_cast<std::int32_t>(flags)),
                      std::nullopt});
  };
  row(kTablesContainer, 0x0f000000, "Tables", 3, 0x80000000u);
  row(2, kTablesContainer, "MSysObjects", 1, 0x80000002u);
  for (std::size_t i = 0; i < tables.size(); ++i)
    row(static_cast<std::uint32_t>(definitions[i]), kTablesContainer, tables[i].name, 1, 0);
  return t;
}

}  // namespace

void WriteAccessFile(const std::filesystem::path& path, const std::vector<AccessTable>& tables,
                     const AccessWriteOptions& options) {
  const Layout layout = LayoutOf(options.format);
  File file(layout);
  const std::size_t header = file.NewPage();
  const std::size_t maps = file.NewPage();
  const std::size_t catalogDefinition = file.NewPage();  // always page 2
  std::vector<std::size_t> definitions;
  // Definition pages are reserved before any rows, so their numbers are known both for the
  // catalog's Ids and as the owner of each data page.
  for (std::size_t i = 0; i < tables.size(); ++i) definitions.push_back(file.NewPage());

  // Every table's usage maps are rows 2k and 2k+1 of page 1 (k = 0 for the catalog).
  const AccessTable catalog = Catalog(tables, definitions);
  std::vector<std::vector<std::size_t>> dataPages;
  // The catalog is written first, so it takes map rows 0 and 1 and k = 0.
  dataPages.push_back(
      WriteRows(file, catalog, static_cast<std::uint32_t>(catalogDefinition), options));
  for (std::size_t i = 0; i < tables.size(); ++i)
    dataPages.push_back(
        WriteRows(file, tables[i], static_cast<std::uint32_t>(definitions[i]), options));

  RowPage mapPage{maps, 0, {}, 0};
  for (const auto& pages : dataPages) {
    // Each table gets two maps, one marking its data pages and one empty map listed second.
    for (const std::string& map :
         {UsageMap(pages, layout, file.PageCount()), UsageMap({}, layout, file.PageCount())}) {
      mapPage.rows.push_back(map);
      mapPage.used += map.size();
    }
  }
  // Passing 0 checks that all map rows and their offset entries fit on one page.
  if (!file.Fits(mapPage, 0)) throw std::runtime_error("too many tables for one map page");
  file.Write(mapPage);
  // For table k, `which` 0 is the used-page map and 1 the empty map; k = 3 with which 1 gives
  // 0x107.
  auto mapOf = [&](std::size_t k, int which) {
    return static_cast<std::uint32_t>(maps << 8 | (2 * k + static_cast<std::size_t>(which)));
  };
  // Definitions are written only now, since they need the row counts and map pointers found above.
  WriteDefinition(file, catalogDefinition, catalog, true, catalog.rows.size(), mapOf(0, 0),
                  mapOf(0, 1), options);
  for (std::size_t i = 0; i < tables.size(); ++i)
    WriteDefinition(file, definitions[i], tables[i], false, tables[i].rows.size(), mapOf(i + 1, 0),
                    mapOf(i + 1, 1), options);

  std::string& b = file.Page(header);
  b[1] = 0x01;
  // Copies 16 bytes: the 15-character signature and its terminating NUL.
  std::memcpy(b.data() + 4,
              options.format == AccessFormat::Ace12 ? "Standard ACE DB" : "Standard Jet DB", 16);
  b[0x14] = static_cast<char>(options.format == AccessFormat::Jet3   ? 0
                              : options.format == AccessFormat::Jet4 ? 1
                                                                     : 2);
  Put16(b, 0x3c, options.codePage);
  Put16(b, layout.jet3 ? 0x3a : 0x6e, 0x409);
  // Scrambling runs last, after every header field in the range from 0x18 is set, including the
  // code page and the 0x3a/0x6e field.
  Rc4(b, 0x18, layout.jet3 ? 126 : 128);
  file.Save(path);
}

AccessTable QuestionTable(const std::string& name, const std::vector<QuestionRow>& rows,
                          const std::vector<std::string>& memoFields) {
  AccessTable table{name, {}, {}};
  for (const char* field : kQuestionFieldNames) {
    const bool memo = std::find(memoFields.begin(), memoFields.end(), field) != memoFields.end();
    // Every column is text unless it is named in memoFields, except ID, which is always a long
    // integer.
    table.columns.push_back({field, std::string(field) == "ID" ? AccessType::Long
                                    : memo                     ? AccessType::Memo
                                                               : AccessType::Text});
  }
  for (const QuestionRow& r : rows) {
    // Values follow the order ID, question, question audio, five answers, five choice audios, and
    // must line up with kQuestionFieldNames or WriteRows throws.
    std::vector<AccessValue> values = {std::to_string(r.ID), r.TestQuestion, r.QuestionAudio};
    values.insert(values.end(), r.Answers.begin(), r.Answers.end());
    values.insert(values.end(), r.ChoiceAudio.begin(), r.ChoiceAudio.end());
    table.rows.push_back(std::move(values));
  }
  return table;
}

std::vector<QuestionRow> ReadItemBank(const std::filesystem::path& tsv) {
  std::ifstream in(tsv, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + tsv.string());
  std::vector<QuestionRow> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    // Strips the carriage return from CRLF files before fields are split.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Starts with one empty field and opens another at each tab, so "a\t\tb" gives three fields
    // with an empty middle one.
    std::vector<std::optional<std::string>> f(1, std::string());
    for (char c : line) {
      if (c == '\t')
        f.emplace_back(std::string());
      else
        *f.back() += c;
    }
    // Only an exact "\N" becomes Null; an empty field stays an empty string.
    for (auto& v : f)
      if (v == "\\N") v.reset();
    // The field count is checked on the header line too, but the header's names are never
    // compared.
    if (f.size() != kQuestionFieldNames.size())
      throw std::runtime_error(tsv.string() + ": a line without 13 fields");
    if (header) {
      header = false;
      continue;
    }
    QuestionRow r;
    // A Null ID becomes 0; text that is not a number makes std::stoi throw.
    r.ID = std::stoi(f[0].value_or("0"));
    r.TestQuestion = f[1].value_or("");
    r.QuestionAudio = f[2];
    // Fields 3 to 7 are the answers and fields 8 to 12 the choice audio.
    for (int n = 0; n < 5; ++n) {
      r.Answers[n] = f[3 + n];
      r.ChoiceAudio[n] = f[8 + n];
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace vlt::test
