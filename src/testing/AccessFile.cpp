/*
 * Reads the English and Spanish question tables of an Access file. It runs
 * access::ExtractQuestionTables in an isolated child under a time and output limit, then checks
 * and decodes the child's bytes here. ReadAccessQuestionTables turns each way the child can end
 * into a QuestionStoreError. ParseExtract walks the bytes with Reader, and any Malformed becomes
 * one "damaged" error. ReadTableBytes checks the field types and decodes text with CodePageText
 * for Jet 3 or DecodeJet4Text otherwise, so a table whose content is wrong comes back with a
 * problem and no rows instead of failing the whole read.
 */
#include "testing/AccessFile.h"

#include <iconv.h>
#include <mdbtools.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "shell/Text1252.h"
#include "testing/AccessExtract.h"
#include "testing/IsolatedRun.h"

namespace vlt {
namespace {

// More than any question database holds; a child that says more is stopped.
constexpr std::size_t kMaxExtract = 64u << 20;

// Thrown by Reader and the parsing on any byte that does not fit the format; ParseExtract catches
// it and reports the file as damaged.
struct Malformed {};

// Reads the child's bytes (AccessExtract.h); anything out of place is Malformed.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  unsigned U8() { return static_cast<unsigned char>(Take(1)[0]); }
  // Low part first: the two reads must not be left to the compiler's order.
  unsigned U16() {
    const unsigned low = U8();
    return low | U8() << 8;
  }
  std::uint32_t U32() {
    const std::uint32_t low = U16();
    return low | U16() << 16;
  }
  // The view points into the bytes given to the Reader and lives only as long as they do.
  std::string_view Str() { return Take(U32()); }
  void Expect(std::string_view literal) {
    if (Take(literal.size()) != literal) throw Malformed{};
  }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  std::string_view Take(std::size_t n) {
    // n is compared with the bytes left rather than added to pos_, so a length near 2^32 from Str
    // cannot wrap. Because pos_ never passes bytes_.size(), the subtraction cannot wrap either.
    if (n > bytes_.size() - pos_) throw Malformed{};
    const auto part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

constexpr char32_t kReplacement = 0xfffd;

std::string Utf16ToUtf8(const std::vector<char16_t>& units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xd800 && u <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
        units[i + 1] <= 0xdfff) {
      // A high surrogate followed by a low one makes one code point; D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600.
      AppendUtf8(out, 0x10000 + ((u - 0xd800) << 10) + (units[++i] - 0xdc00));
    } else if ((u >= 0xd800 && u <= 0xdfff) || u == 0) {
      // Half a pair, or a NUL no text field can carry on.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

// Jet 3 text in the database's code page; bytes the code page lacks become U+FFFD.
class CodePageText {
 public:
  // Code page 0 is read as 1252. A failed iconv_open is kept in cd_ and shown by usable(), which
  // ReadTableBytes checks before any Decode.
  explicit CodePageText(unsigned codePage)
      : name_("CP" + std::to_string(codePage == 0 ? 1252 : codePage)),
        cd_(::iconv_open("UTF-8", name_.c_str())) {}
  ~CodePageText() {
    if (usable()) ::iconv_close(cd_);
  }
  CodePageText(const CodePageText&) = delete;
  CodePageText& operator=(const CodePageText&) = delete;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is how iconv_open reports failure.
  bool usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  const std::string& name() const { return name_; }

  std::string Decode(std::string_view stored) {
    std::string out;
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(stored.data());
    std::size_t inLeft = stored.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* to = buffer;
      std::size_t toLeft = sizeof buffer;
      const std::size_t r = ::iconv(cd_, &in, &inLeft, &to, &toLeft);
      out.append(buffer, static_cast<std::size_t>(to - buffer));
      // E2BIG only means the buffer filled, so the loop flushes it and goes on. Any other error,
      // such as a byte the code page lacks or a cut sequence at the end, writes U+FFFD and skips
      // one input byte, so the loop moves on.
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        AppendUtf8(out, kReplacement);
        ++in;
        --inLeft;
      }
    }
    return out;
  }

 private:
  std::string name_;
  iconv_t cd_;
};

// Returns the stored value only when it is a whole number of the given Jet type; too few bytes
// give nullopt. A float counts only when it is finite, has no fraction and is under 1e15 in size,
// so 3.0 gives 3 and 2.5 gives nothing.
std::optional<long long> WholeNumber(unsigned type, std::string_view stored) {
  const auto* b = reinterpret_cast<const unsigned char*>(stored.data());
  auto need = [&](std::size_t n) { return stored.size() >= n; };
  std::uint64_t bits = 0;
  // Up to 8 bytes are gathered little-endian; each case then checks it has as many as its type
  // needs.
  for (std::size_t i = 0; i < 8 && i < stored.size(); ++i)
    bits |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  switch (type) {
    case MDB_BYTE:
      if (need(1)) return b[0];
      break;
    case MDB_INT:
      // The casts sign-extend, so the bytes ff ff as MDB_INT give -1.
      if (need(2)) return static_cast<std::int16_t>(bits & 0xffff);
      break;
    case MDB_LONGINT:
      if (need(4)) return static_cast<std::int32_t>(bits & 0xffffffffu);
      break;
    case MDB_FLOAT:
    case MDB_DOUBLE: {
      double value = 0;
      if (type == MDB_FLOAT && need(4)) {
        float f;
        const std::uint32_t low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        value = f;
      } else if (type == MDB_DOUBLE && need(8)) {
        std::memcpy(&value, &bits, sizeof value);
      } else {
        break;
      }
      if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<long long>(value);
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

// The types WholeNumber can read; any other type for ID makes that the table's problem.
bool IsNumberType(unsigned type) {
  return type == MDB_BYTE || type == MDB_INT || type == MDB_LONGINT || type == MDB_FLOAT ||
         type == MDB_DOUBLE;
}

// The first thing wrong with a table. Once it is set, later rows are still read so their bytes are
// checked, but they are not decoded.
struct Problem {
  std::string what;
};

// Bytes out of order throw Malformed and end the whole read. What is wrong with the table's
// content becomes its problem instead.
AccessQuestionTable ReadTableBytes(Reader& in, bool jet3, CodePageText& codePage) {
  AccessQuestionTable table;
  table.name = std::string(in.Str());
  // The child writes only these two names, so any other means its answer does not add up.
  if (table.name != "English" && table.name != "Spanish") throw Malformed{};
  if (in.U8() == 0) {
    table.problem = std::string(in.Str());
    return table;
  }
  constexpr std::size_t kFields = access::kQuestionFields.size();
  std::array<unsigned, kFields> types{};
  for (auto& t : types) t = in.U8();
  const std::uint32_t count = in.U32();
  // The child stops at kMaxRows, so a larger count cannot be a true answer.
  if (count > access::kMaxRows) throw Malformed{};

  auto text = [&](std::string_view stored) {
    return jet3 ? codePage.Decode(stored) : DecodeJet4Text(stored);
  };
  std::optional<Problem> problem;
  if (!IsNumberType(types[0])) problem = Problem{"its field ID does not hold numbers"};
  for (std::size_t f = 1; f < kFields && !problem; ++f)
    if (types[f] != MDB_TEXT && types[f] != MDB_MEMO)
      problem =
          Problem{std::string("its field ") + access::kQuestionFields[f] + " does not hold text"};
  if (!problem && jet3 && !codePage.usable())
    problem = Problem{"its text is in code page " + codePage.name() +
                      ", which this system cannot convert"};

  for (std::uint32_t r = 0; r < count; ++r) {
    QuestionRow row;
    // Fields follow kQuestionFields: 0 is the ID, 1 the question, 2 its audio, 3 to 7 the answers,
    // and 8 onward the choice audio.
    for (std::size_t f = 0; f < kFields; ++f) {
      std::optional<std::string_view> stored;
      if (in.U8() != 0) stored = in.Str();
      if (problem) continue;  // the rest of the bytes is read only to check them
      if (f == 0) {
        const auto id = stored ? WholeNumber(types[0], *stored) : std::nullopt;
        if (!stored) {
          problem = Problem{"a row of it has no ID"};
        } else if (!id) {
          problem = Problem{"its field ID does not hold whole numbers"};
        } else if (*id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) {
          problem = Problem{"it holds a row numbered " + std::to_string(*id)};
        } else {
          row.ID = static_cast<int>(*id);
        }
      } else if (f == 1) {
        // A Null question becomes empty text, while Null audio and answers leave the row's own
        // values.
        row.TestQuestion = stored ? text(*stored) : std::string();
      } else if (f == 2) {
        if (stored) row.QuestionAudio = text(*stored);
      } else if (f < 8) {
        if (stored) row.Answers[f - 3] = text(*stored);
      } else {
        if (stored) row.ChoiceAudio[f - 8] = text(*stored);
      }
    }
    if (!problem) table.rows.push_back(std::move(row));
  }
  // One bad row costs the table all its rows, so the caller gets either every row or only the
  // problem.
  if (problem) {
    table.problem = problem->what;
    table.rows.clear();
  }
  return table;
}

// Every string length and table count must fit the bytes, and "DONE" must close them with nothing
// after it.
std::vector<AccessQuestionTable> ParseExtract(std::string_view bytes,
                                              const std::filesystem::path& file) {
  const auto cannot = [&](const std::string& why) {
    return QuestionStoreError("The question database " + file.string() + " cannot be read: " + why +
                              ".");
  };
  try {
    Reader in(bytes);
    in.Expect(access::kExtractMagic);
    switch (static_cast<access::ExtractState>(in.U8())) {
      case access::ExtractState::Opened:
        break;
      case access::ExtractState::Refused:
        throw cannot("it starts like an Access database, but its first page is damaged");
      case access::ExtractState::NoCatalog:
        throw cannot("the list of its tables (the Access catalog) is damaged");
      default:
        throw Malformed{};
    }
    const unsigned jetVersion = in.U8();
    // Jet writes whole pages only: a file that ends inside one was cut short, and libmdb reads
    // the missing part as empty pages, which would pass for fewer tables or rows.
    const std::uintmax_t pageSize = jetVersion == MDB_VER_JET3 ? 2048 : 4096;
    std::error_code ec;
    // If the size cannot be read, ec is set and this check is skipped. A Jet 4 file of 10000 bytes
    // is 2 pages plus 1808 bytes, so it is refused.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size % pageSize != 0)
      throw cannot("the Access file is cut short (" + std::to_string(size) +
                   " bytes, not a whole number of " + std::to_string(pageSize) + "-byte pages)");
    CodePageText codePage(in.U16());
    const std::uint32_t count = in.U32();
    // The child writes at most one table for each of the two names.
    if (count > 2) throw Malformed{};
    std::vector<AccessQuestionTable> tables;
    for (std::uint32_t i = 0; i < count; ++i)
      tables.push_back(ReadTableBytes(in, jetVersion == MDB_VER_JET3, codePage));
    in.Expect(access::kExtractEnd);
    if (!in.AtEnd()) throw Malformed{};
    return tables;
  } catch (const Malformed&) {
    throw cannot("the Access file is damaged (its reader gave an answer that does not add up)");
  }
}

}  // namespace

// Matches the 4-byte stamp and the 16-byte name, NUL included, that open Jet and ACE files; fewer
// than 20 bytes never match.
bool IsAccessFileStart(std::string_view firstBytes) {
  constexpr std::string_view kStamp("\x00\x01\x00\x00", 4);
  return firstBytes.size() >= 20 && firstBytes.substr(0, 4) == kStamp &&
         (firstBytes.substr(4, 16) == std::string_view("Standard Jet DB\0", 16) ||
          firstBytes.substr(4, 16) == std::string_view("Standard ACE DB\0", 16));
}

std::string DecodeJet4Text(std::string_view stored) {
  const auto* b = reinterpret_cast<const unsigned char*>(stored.data());
  const std::size_t n = stored.size();
  std::vector<char16_t> units;
  units.reserve(n);
  // For example, ff fe 41 00 3a 04 00 42 decodes as A, U+043A, B. Inside a two-byte run, a unit
  // whose low byte is 0 is read as the switch.
  if (n >= 2 && b[0] == 0xff && b[1] == 0xfe) {
    // Compressed: one byte per character, a 0 byte switching to two-byte characters and back.
    bool compressed = true;
    std::size_t i = 2;
    while (i < n) {
      if (b[i] == 0) {
        compressed = !compressed;
        ++i;
      } else if (compressed) {
        units.push_back(b[i++]);
      } else if (i + 1 < n) {
        units.push_back(static_cast<char16_t>(b[i] | b[i + 1] << 8));
        i += 2;
      } else {
        // An odd byte left at the end of a two-byte run is dropped.
        break;
      }
    }
  } else {
    // Text without the ff fe mark is plain UTF-16LE; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < n; i += 2)
      units.push_back(static_cast<char16_t>(b[i] | b[i + 1] << 8));
  }
  return Utf16ToUtf8(units);
}

// Only a child that finished has its bytes parsed; a crash, a timeout, too much output or a failed
// start each become a QuestionStoreError naming the file.
std::vector<AccessQuestionTable> ReadAccessQuestionTables(const std::filesystem::path& file,
                                                          std::chrono::milliseconds timeLimit) {
  const std::string name = file.string();
  const IsolatedOutcome outcome =
      RunIsolated([&name] { return access::ExtractQuestionTables(name); }, timeLimit, kMaxExtract);
  const std::string prefix = "The question database " + name + " cannot be read: ";
  switch (outcome.end) {
    case IsolatedOutcome::End::Finished:
      return ParseExtract(outcome.output, file);
    case IsolatedOutcome::End::Crashed:
      throw QuestionStoreError(prefix + "the Access file is damaged (reading it stopped with " +
                               DescribeChildEnd(outcome) + ").");
    case IsolatedOutcome::End::TimedOut:
      // A limit of 5000 ms reads as "5 seconds", and 1500 ms as "1500 milliseconds".
      throw QuestionStoreError(prefix + "reading the Access file took longer than " +
                               (timeLimit.count() % 1000 == 0
                                    ? std::to_string(timeLimit.count() / 1000) + " seconds"
                                    : std::to_string(timeLimit.count()) + " milliseconds") +
                               ", so it is probably damaged.");
    case IsolatedOutcome::End::TooLarge:
      throw QuestionStoreError(prefix +
                               "the Access file holds more text than a question "
                               "database can.");
    case IsolatedOutcome::End::NotStarted:
      break;
  }
  // NotStarted, and any end not listed, arrive here; outcome.detail is passed to strerror as an
  // error number.
  throw QuestionStoreError(prefix + "no process could be started to read it (" +
                           std::strerror(outcome.detail) + ").");
}

}  // namespace vlt
