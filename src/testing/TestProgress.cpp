/*
 * Keeps a test in progress beside the client file and reads it back. EncodeProgress writes
 * fixed-order key/value lines ending in a check digest over everything before it. ParseProgress
 * accepts only that exact shape and verifies the check before reading any field. DiskMark hashes
 * the client count and the first clients' test dates, so CheckProgress can tell whether the disk
 * is still the one the test began on and whether its client was already stored. The file is
 * written by atomic replace, removed together with its temporary name, or renamed to a numbered
 * aside name when unusable.
 */
#include "testing/TestProgress.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "shell/AtomicFile.h"
#include "shell/Hex.h"
#include "shell/Text1252.h"

namespace vlt {
namespace {

constexpr std::string_view kFirstLine = "VELTRANE TEST IN PROGRESS";
constexpr int kVersion = 1;
// A progress file is well under a kilobyte; anything much larger is not one.
constexpr std::size_t kLargest = std::size_t{16} * 1024;
// Both the disk mark and the check are the first 16 hex digits of a SHA-256.
constexpr std::size_t kDigestDigits = 16;

// The disk mark and the check both use this SHA-256 text, cut to its first kDigestDigits hex
// digits.
std::string Digest(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &size, EVP_sha256(), nullptr);
  return HexText(std::string_view(reinterpret_cast<const char*>(md), size))
      .substr(0, kDigestDigits);
}

// sizeof covers the whole object, padding included, so encoding and CheckProgress's whole-record
// comparison work on its exact memory image.
std::string_view RecordView(const ClientRecord& r) {
  return std::string_view(reinterpret_cast<const char*>(&r), sizeof r);
}

// The on-screen answers only ever fill the items from the first one on; the grid's go anywhere.
bool AnswersFitMethod(const ClientRecord& r, EntryMethod method) {
  // Every answer must be '0' to '5'. On screen, once a '0' is seen every later answer must be '0'
  // too, e.g. answers 1,1,0,0 pass but 1,0,2 fail.
  bool gap = false;
  for (char c : r.Responses) {
    if (c < '0' || c > '5') return false;
    if (method == EntryMethod::OnScreen) {
      if (c != '0' && gap) return false;
      gap = gap || c == '0';
    }
  }
  return true;
}

// "mm/dd/yyyy hh:mm"
bool IsRecordTime(std::string_view t) {
  // Each '0' in the shape stands for any digit and every other character must match exactly; a
  // value written without leading zeros is shorter and fails on length.
  constexpr std::string_view shape = "00/00/0000 00:00";
  if (t.size() != shape.size()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (shape[i] == '0' ? !digit : t[i] != shape[i]) return false;
  }
  return true;
}

std::optional<int> Number(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, and the value must lie in [low, high]; e.g. "12x", an empty
  // text, or "0" against low 1 are all refused.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '+' ||
      value < low || value > high)
    return std::nullopt;
  return value;
}

std::string Damaged(const std::string& what) { return "it is damaged: " + what + "."; }

ProgressFileError ErrorOf(int err, const std::string& doing, const std::filesystem::path& file) {
  return ProgressFileError(err,
                           doing + " " + file.string() + ": " + PathErrorText(err, file) + ".");
}

// Flushing the folder makes a removal or rename made in it reach the disk.
void FlushFolder(int folder) { ::fsync(folder); }

}  // namespace

int TestProgress::AnsweredCount() const {
  int n = 0;
  for (char c : record.Responses) n += c != '0';
  return n;
}

int TestProgress::FirstUnanswered() const {
  // Returns the 1-based number of the first '0' answer, or kItemCount + 1 when every item is
  // answered.
  for (int i = 0; i < kItemCount; ++i)
    if (record.Responses[i] == '0') return i + 1;
  return kItemCount + 1;
}

std::string DiskMark(const ClientTable& table, int count) {
  // The count prefix makes the mark depend on the count as well as the dates, e.g. count 2 hashes
  // "2:" followed by the test dates of clients 1 and 2. The loop stops at ClientsCapacity, so a
  // large count never reads past the table.
  std::string dates = std::to_string(count) + ":";
  for (int n = 1; n <= count && n <= ClientsCapacity; ++n)
    dates += FieldText(table.Clients[static_cast<std::size_t>(n)].TestDate);
  return Digest(dates);
}

TestProgress ProgressOfNewClient(const ClientTable& table, const NewClientDraft& draft,
                                 EntryMethod method, const std::string& now) {
  TestProgress p;
  p.method = method;
  p.slot = draft.slot;
  p.clientsAtStart = table.ClientCount;
  // The mark covers exactly the clients present now; CheckProgress later recomputes it over the
  // same count.
  p.diskMark = DiskMark(table, table.ClientCount);
  p.record = draft.record;
  p.started = p.updated = now;
  return p;
}

TestProgress ProgressOfStoredClient(const ClientTable& table, int slot, const std::string& now) {
  TestProgress p;
  p.storedClient = true;
  p.method = EntryMethod::AnswerSheet;
  p.slot = slot;
  p.clientsAtStart = table.ClientCount;
  p.diskMark = DiskMark(table, table.ClientCount);
  // An out-of-range slot leaves p.record default-constructed.
  if (slot >= 1 && slot <= ClientsCapacity)
    p.record = table.Clients[static_cast<std::size_t>(slot)];
  p.started = p.updated = now;
  return p;
}

std::string EncodeProgress(const TestProgress& p) {
  std::string s;
  auto line = [&s](std::string_view key, std::string_view value) {
    s.append(key).append(" ").append(value).append("\n");
  };
  // The lines are written in the order ParseProgress demands: first line, version, the ten keys in
  // kKeys order, then check.
  s.append(kFirstLine).append("\n");
  line("version", std::to_string(kVersion));
  line("subject", p.storedClient ? "stored" : "new");
  line("method", p.method == EntryMethod::OnScreen ? "screen" : "sheet");
  line("language", p.language);
  line("slot", std::to_string(p.slot));
  line("clients", std::to_string(p.clientsAtStart));
  line("disk", p.diskMark);
  line("started", p.started);
  line("updated", p.updated);
  line("cursor", std::to_string(p.cursorItem));
  line("record", HexText(RecordView(p.record)));
  // The check covers every byte written so far, line ends included, and must stay the last line.
  line("check", Digest(s));
  return s;
}

ProgressReading ParseProgress(std::string_view bytes) {
  std::vector<std::string_view> lines;
  // Splits on '\n'. A trailing line end adds no empty line, but a final piece without one is kept,
  // so the check-line test rejects it.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) {
      lines.push_back(bytes.substr(at));  // a last line without its line end: cut short
      break;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  if (lines.empty() || lines[0] != kFirstLine)
    return {std::nullopt, "it is not a test in progress written by this program."};
  constexpr std::string_view kVersionKey = "version ";
  // A missing or misspelled version line counts as cut short; a well-formed one with another
  // number is reported as another version.
  if (lines.size() < 2 || lines[1].substr(0, kVersionKey.size()) != kVersionKey)
    return {std::nullopt, "it is incomplete: it was cut short while it was written."};
  if (lines[1] != "version " + std::to_string(kVersion))
    return {std::nullopt,
            "it was written by another version of the program (" + std::string(lines[1]) + ")."};

  constexpr std::string_view kCheckKey = "check ";
  const std::string_view last = lines.back();
  // bytes cannot be empty here because the first line matched. The file must end in a line end and
  // its last line must be the check.
  if (bytes.back() != '\n' || last.substr(0, kCheckKey.size()) != kCheckKey)
    return {std::nullopt, "it is incomplete: it was cut short while it was written."};
  // checked is the offset where the check line starts: a 300-byte file whose last line is "check "
  // plus 16 digits (22 characters) checks its first 300-22-1 = 277 bytes.
  const std::size_t checked = bytes.size() - last.size() - 1;
  if (last.substr(kCheckKey.size()) != Digest(bytes.substr(0, checked)))
    return {std::nullopt, Damaged("its contents do not match its check")};

  static constexpr std::string_view kKeys[] = {"subject", "method", "language", "slot",
                                               "clients", "disk",   "started",  "updated",
                                               "cursor",  "record"};
  constexpr std::size_t kKeyCount = std::size(kKeys);
  // First line, version line, ten keyed lines and the check line make kKeyCount + 3 = 13 lines.
  if (lines.size() != kKeyCount + 3)
    return {std::nullopt, Damaged("it has lines missing or extra")};
  std::string_view value[kKeyCount];
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const std::string_view l = lines[i + 2], key = kKeys[i];
    // A line must be its key, a space and the value. The value may be empty, as it is for a
    // language not chosen yet.
    if (l.size() <= key.size() || l.substr(0, key.size()) != key || l[key.size()] != ' ')
      return {std::nullopt, Damaged("the line \"" + std::string(key) + "\" is missing")};
    value[i] = l.substr(kKeys[i].size() + 1);
  }
  auto [subject, method, language, slot, clients, disk, started, updated, cursor, record] = value;

  TestProgress p;
  if (subject != "new" && subject != "stored") return {std::nullopt, Damaged("unknown subject")};
  p.storedClient = subject == "stored";
  if (method != "screen" && method != "sheet") return {std::nullopt, Damaged("unknown method")};
  p.method = method == "screen" ? EntryMethod::OnScreen : EntryMethod::AnswerSheet;
  // The language is empty, English or Spanish, and only an on-screen test may have one.
  if (!language.empty() && language != "English" && language != "Spanish")
    return {std::nullopt, Damaged("unknown language")};
  if (p.method != EntryMethod::OnScreen && !language.empty())
    return {std::nullopt, Damaged("a language for an answer sheet")};
  p.language = language;
  const auto slotNumber = Number(slot, 1, ClientsCapacity);
  const auto clientNumber = Number(clients, 0, ClientsCapacity);
  if (!slotNumber || !clientNumber) return {std::nullopt, Damaged("a client number out of range")};
  p.slot = *slotNumber;
  p.clientsAtStart = *clientNumber;
  // A stored client's slot must already exist among the clients at the start and be corrected from
  // an answer sheet. A new client must take the next slot, e.g. clients 7 requires slot 8.
  if (p.storedClient ? (p.slot > p.clientsAtStart || p.method != EntryMethod::AnswerSheet)
                     : p.slot != p.clientsAtStart + 1)
    return {std::nullopt, Damaged("its client does not fit the client file it names")};
  // The disk mark must be exactly kDigestDigits characters that decode as hex.
  if (disk.size() != kDigestDigits || !BytesOfHex(disk))
    return {std::nullopt, Damaged("a malformed disk mark")};
  p.diskMark = disk;
  if (!IsRecordTime(started) || !IsRecordTime(updated))
    return {std::nullopt, Damaged("a malformed time")};
  p.started = started;
  p.updated = updated;
  const auto cursorItem = Number(cursor, 0, kItemCount);
  if (!cursorItem) return {std::nullopt, Damaged("a cursor out of range")};
  p.cursorItem = *cursorItem;
  const auto recordBytes = BytesOfHex(record);
  // The record must decode to exactly kRecordSize bytes before it is copied over p.record.
  if (!recordBytes || recordBytes->size() != kRecordSize)
    return {std::nullopt, Damaged("a malformed client record")};
  std::memcpy(&p.record, recordBytes->data(), kRecordSize);
  if (!AnswersFitMethod(p.record, p.method))
    return {std::nullopt, Damaged("answers no test can hold")};
  return {p, {}};
}

ProgressCheck CheckProgress(const TestProgress& p, const ClientTable& table) {
  // A disk with fewer clients fails before any hashing. Otherwise the mark is recomputed over the
  // first clientsAtStart clients only, so clients added since leave it unchanged.
  if (table.ClientCount < p.clientsAtStart)
    return {ProgressFit::OtherDisk, 0,
            "the data disk holds " + std::to_string(table.ClientCount) +
                " clients, fewer than the " + std::to_string(p.clientsAtStart) +
                " it held when the test began."};
  if (DiskMark(table, p.clientsAtStart) != p.diskMark)
    return {ProgressFit::OtherDisk, 0,
            "the clients on this data disk are not those it held when the test began."};
  // For a stored client, answers equal to the stored ones mean the corrections were already saved.
  if (p.storedClient) {
    const ClientRecord& stored = table.Clients[static_cast<std::size_t>(p.slot)];
    if (std::memcmp(stored.Responses, p.record.Responses, sizeof stored.Responses) == 0)
      return {ProgressFit::AlreadyStored, p.slot, {}};
    // A default ProgressCheck, neither OtherDisk nor AlreadyStored, lets ResumeFlow offer the test
    // for resuming.
    return {};
  }
  // For a new client, any client added after the start whose whole record equals the kept one
  // counts as this test already stored, and its slot is returned.
  for (int n = p.clientsAtStart + 1; n <= table.ClientCount; ++n)
    if (RecordView(table.Clients[static_cast<std::size_t>(n)]) == RecordView(p.record))
      return {ProgressFit::AlreadyStored, n, {}};
  return {};
}

std::optional<NewClientDraft> DraftOfProgress(const TestProgress& p, const ClientTable& table) {
  // Only a new client gets a draft; an empty answer from DraftForNextSlot is what ResumeFlow
  // reports as no room.
  if (p.storedClient) return std::nullopt;
  return DraftForNextSlot(table, p.record);
}

std::string ProgressSummary(const TestProgress& p, const ClientTable& table) {
  std::string name = Cp1252ToUtf8(FieldTrimmed(p.record.Name));
  std::string s = "Client: ";
  if (p.storedClient)
    s += std::to_string(p.slot) + "-" + name + " (stored client, answers being corrected)";
  else
    s += name;
  s += "\nBegun: " + p.started + ", last answer kept " + p.updated;
  if (p.method == EntryMethod::OnScreen)
    s += "\nMethod: on screen" +
         (p.language.empty() ? std::string(", language not chosen yet") : ", in " + p.language);
  else
    s += "\nMethod: answer sheet typed into the grid";
  // For a stored client the figure counts answers that differ from the stored record, e.g. three
  // differing items give "Changed: 3 of" kItemCount.
  if (p.storedClient) {
    const ClientRecord& stored = table.Clients[static_cast<std::size_t>(p.slot)];
    int changed = 0;
    for (int i = 0; i < kItemCount; ++i) changed += stored.Responses[i] != p.record.Responses[i];
    s += "\nChanged: " + std::to_string(changed) + " of " + std::to_string(kItemCount) +
         " answers, not saved yet";
  } else {
    s += "\nAnswered: " + std::to_string(p.AnsweredCount()) + " of " + std::to_string(kItemCount) +
         " items";
  }
  return s;
}

std::filesystem::path ProgressFileOf(const std::filesystem::path& dataFileName) {
  return dataFileName.parent_path() / kProgressFileName;
}

void WriteProgressFile(const std::filesystem::path& dataFileName, const TestProgress& progress,
                       bool flush) {
  const std::filesystem::path file = ProgressFileOf(dataFileName);
  AtomicReplaceOptions options;
  options.tempName = kProgressTempName;
  options.flush = flush;
  options.modelName = dataFileName.filename().string();
  const int err = ReplaceFileAtomically(file, EncodeProgress(progress), options);
  // ENOENT is treated as the client file's folder being gone, so the message speaks of the data
  // disk rather than the progress file.
  if (err == ENOENT)
    throw ProgressFileError(err, "The test in progress could not be kept: the client file " +
                                     dataFileName.string() +
                                     " is not there (the data disk seems to have been removed).");
  if (err != 0) throw ErrorOf(err, "The test in progress could not be kept in", file);
}

ProgressOnDisk ReadProgressFile(const std::filesystem::path& dataFileName) {
  const std::filesystem::path file = ProgressFileOf(dataFileName);
  ProgressOnDisk found;
  // O_NOFOLLOW makes opening a symbolic link fail, so it is reported unusable. O_NONBLOCK stops a
  // FIFO from holding the open, and fstat then finds it is not a plain file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // No file, or no folder for it, means no test in progress rather than a damaged one.
    if (errno == ENOENT || errno == ENOTDIR) return found;
    found.state = ProgressOnDisk::State::Unusable;
    found.problem = "it cannot be read (" + PathErrorText(errno, file) + ").";
    return found;
  }
  struct stat st {};
  std::string bytes;
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kLargest) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      // Reading fills up to the size fstat gave. An interrupted read retries, an error stops with
      // err set, and an early end leaves bytes shortened to what was read.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) err = errno;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  ::close(fd);
  // Unusable is the default from here; only a successful parse turns it into Found.
  found.state = ProgressOnDisk::State::Unusable;
  if (err != 0) {
    found.problem = "it cannot be read (" + ErrnoText(err) + ").";
  } else if (!S_ISREG(st.st_mode)) {
    found.problem = "it is not a plain file.";
  } else if (static_cast<std::size_t>(st.st_size) > kLargest) {
    found.problem = "it is not a test in progress written by this program.";
  } else {
    ProgressReading reading = ParseProgress(bytes);
    if (reading.progress) {
      found.state = ProgressOnDisk::State::Found;
      found.progress = *reading.progress;
    } else {
      found.problem = reading.problem;
    }
  }
  return found;
}

void RemoveProgressFile(const std::filesystem::path& dataFileName) {
  const std::filesystem::path file = ProgressFileOf(dataFileName);
  const FileInFolder at(file);
  // There is nothing to remove when the file or its folder is absent.
  if (at.error() == ENOENT || at.error() == ENOTDIR) return;
  if (at.error() != 0)
    throw ErrorOf(at.error(), "The test in progress could not be removed from", file);
  // Both the progress file and its temporary name go, each missing one ignored, before the folder
  // is flushed.
  for (const char* name : {kProgressFileName, kProgressTempName})
    if (::unlinkat(at.folder(), name, 0) != 0 && errno != ENOENT)
      throw ErrorOf(errno, "The test in progress could not be removed from", file);
  FlushFolder(at.folder());
}

std::filesystem::path SetProgressFileAside(const std::filesystem::path& dataFileName) {
  const std::filesystem::path file = ProgressFileOf(dataFileName);
  const FileInFolder at(file);
  if (at.error() != 0)
    throw ErrorOf(at.error(), "The test in progress could not be set aside in", file);
  // Tries PROGRESS.001 to PROGRESS.999 in turn, never replacing an existing name; once all are
  // taken it fails with EEXIST.
  for (int n = 1; n <= 999; ++n) {
    char aside[16];
    std::snprintf(aside, sizeof aside, "PROGRESS.%03d", n);
    int done = ::renameat2(at.folder(), kProgressFileName, at.folder(), aside, RENAME_NOREPLACE);
    if (done != 0 && errno == EINVAL) {
      // File systems that cannot refuse to replace: look first.
      struct stat st {};
      if (::fstatat(at.folder(), aside, &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
      done = ::renameat(at.folder(), kProgressFileName, at.folder(), aside);
    }
    if (done == 0) {
      FlushFolder(at.folder());
      return file.parent_path() / aside;
    }
    // A taken name moves on to the next number; any other failure stops at once.
    if (errno != EEXIST)
      throw ErrorOf(errno, "The test in progress could not be set aside in", file);
  }
  throw ErrorOf(EEXIST, "The test in progress could not be set aside in", file);
}

}  // namespace vlt
