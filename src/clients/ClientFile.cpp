#include "clients/ClientFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "clients/ClientFileCheck.h"
#include "shell/AtomicFile.h"
#include "shell/PrivateFiles.h"

namespace vlt {
namespace {

// Classic run-time error numbers, for the boxes that print them.
constexpr int kErrPathNotFound = 76;
constexpr int kErrPermissionDenied = 70;
constexpr int kErrSubscriptOutOfRange = 9;
constexpr int kErrDeviceIo = 57;
constexpr int kErrDiskFull = 61;
constexpr int kErrPathFileAccess = 75;

ClientFileError ErrorFor(int err, const std::string& what, const std::filesystem::path& file) {
  using Kind = ClientFileError::Kind;
  switch (err) {
    case ENOENT:
    case ENAMETOOLONG:
    case ELOOP:
      return ClientFileError(Kind::NotFound, kErrPathNotFound, what, file);
    case ENOTDIR:
    case EISDIR:
    case ENXIO:
      return ClientFileError(Kind::WrongKind, kErrPathFileAccess, what, file);
    case EACCES:
    case EPERM:
    case EROFS:
      return ClientFileError(Kind::WriteProtected, kErrPermissionDenied, what, file);
    case ENOSPC:
    case EDQUOT:
      return ClientFileError(Kind::Other, kErrDiskFull, what, file);
    default:
      return ClientFileError(Kind::Other, kErrDeviceIo, what, file);
  }
}

[[noreturn]] void ThrowErrno(int err, const std::filesystem::path& file, const char* doing) {
  throw ErrorFor(err, std::string(doing) + " " + file.string() + ": " + PathErrorText(err, file),
                 file);
}

// A save that did not happen: says which client, where, why, and that nothing changed.
[[noreturn]] void ThrowSaveError(int err, const std::filesystem::path& file, int slot) {
  throw ErrorFor(err,
                 "Cannot save client " + std::to_string(slot) + " in " + file.string() + ": " +
                     PathErrorText(err, file) + ". The file was left as it was.",
                 file);
}

[[noreturn]] void ThrowDiskRemoved(const std::filesystem::path& file, const std::string& how) {
  throw ClientFileError(ClientFileError::Kind::DiskRemoved, kErrPathNotFound,
                        "The data disk seems to have been removed: " + file.string() + " " + how +
                            ". Nothing was saved; put the data disk back and try again.",
                        file);
}

// Makes sure an opened client file is a plain file; closes it when not.
int CheckPlainFile(int fd) {
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// Never blocks on a pipe or device standing where the file belongs.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;

// Opens the client file for a load (ReadWrite creates a missing one); -1 with errno when not.
int OpenClientFile(const std::filesystem::path& file, ClientFileAccess access) {
  const int flags = access == ClientFileAccess::ReadOnly ? O_RDONLY : O_RDWR | O_CREAT;
  return CheckPlainFile(::open(file.c_str(), kOpenFlags | flags, kPrivateFileMode));
}

// Opens an existing client file in `folder` for a save; -1 with errno when not.
int OpenClientFileAt(int folder, const std::string& name) {
  return CheckPlainFile(::openat(folder, name.c_str(), kOpenFlags | O_RDWR));
}

struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Up to `limit` bytes of the file from its start; false with errno set on a read error.
bool ReadUpTo(int fd, std::size_t limit, std::string& bytes) {
  bytes.assign(limit, '\0');
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t n = ::pread(fd, bytes.data() + done, limit - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return true;
}

bool PWriteAll(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file still holds the records the table was loaded with: the same number (or one more,
// written but not yet counted), and every counted record other than the one being saved alike.
bool IsTheLoadedFile(const std::string& bytes, const ClientTable& table) {
  const std::int64_t count = RecordCountForLength(static_cast<std::int64_t>(bytes.size()));
  if (count != table.ClientCount && count != table.ClientCount + 1) return false;
  for (int n = 1; n <= table.ClientCount; ++n) {
    if (n == table.CurrentClient) continue;
    const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
    const std::size_t length = std::min(kRecordSize, bytes.size() - offset);
    if (std::memcmp(bytes.data() + offset, &table.Clients[n], length) != 0) return false;
  }
  return true;
}

// Writes bytes [from, to) of `after` in place; on any failure puts the old bytes back.
int WriteInPlace(int fd, const std::string& before, const std::string& after, std::size_t from,
                 std::size_t to) {
  int err = 0;
  if (!PWriteAll(fd, std::string_view(after).substr(from, to - from), static_cast<off_t>(from)) ||
      ::fsync(fd) != 0)
    err = errno;
  if (err != 0) {
    if (from < before.size())
      PWriteAll(fd, std::string_view(before).substr(from, to - from), static_cast<off_t>(from));
    if (::ftruncate(fd, static_cast<off_t>(before.size())) == 0) ::fsync(fd);
  }
  return err;
}

// Whether the file `name` in `folder` holds exactly `bytes`.
bool HoldsExactly(int folder, const std::string& name, std::string_view bytes) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  FdCloser closer{fd};
  std::string held;
  return ReadUpTo(fd, bytes.size() + 1, held) && held == bytes;
}

// Copies the bytes after the last whole record to a new owner-only file beside the client file,
// unless one of those names already holds them. 0, or the errno that stopped it.
int KeepStrayBytesAside(int folder, std::string_view stray) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = StrayBytesName(attempt);
    const int fd = ::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
    if (fd < 0) {
      if (errno != EEXIST) return errno;
      if (HoldsExactly(folder, name, stray)) return 0;
      continue;
    }
    int err = 0;
    if (!PWriteAll(fd, stray, 0) || ::fsync(fd) != 0) err = errno;
    ::close(fd);
    if (err != 0) ::unlinkat(folder, name.c_str(), 0);
    return err;
  }
  return EEXIST;
}

}  // namespace

std::int64_t RecordCountForLength(std::int64_t bytes) {
  const std::int64_t size = static_cast<std::int64_t>(kRecordSize);
  std::int64_t q = bytes / size;
  const std::int64_t r = bytes % size;
  if (r * 2 > size || (r * 2 == size && (q % 2) == 1)) ++q;
  return q;
}

ClientRecord BlankRecord() {
  ClientRecord r;
  std::memset(&r, ' ', sizeof r);
  return r;
}

ClientRecord NewClientRecord(std::string_view name, std::string_view age, char gender, char race,
                             char education, std::string_view testDate) {
  ClientRecord r = BlankRecord();
  SetField(r.Name, name);
  SetField(r.Age, age);
  r.Gender[0] = gender;
  r.Race[0] = race;
  r.Education[0] = education;
  SetField(r.TestDate, testDate);
  std::memset(r.Responses, '0', sizeof r.Responses);
  r.EditCount[0] = '0';
  r.NameDeleted[0] = '0';
  return r;
}

ClientRecord SampleClientRecord(std::string_view testDate) {
  ClientRecord r = NewClientRecord("Non-Deviant Test", "21", '1', '1', '4', testDate);
  SetField(r.Responses, kSampleAnswers);
  return r;
}

void LoadClients(ClientTable& table, const std::filesystem::path& dataFileName,
                 ClientFileAccess access, ClientFileDamage* damage) {
  const int fd = OpenClientFile(dataFileName, access);
  if (fd < 0) ThrowErrno(errno, dataFileName, "Cannot open");
  FdCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowErrno(errno, dataFileName, "Cannot read");
  const std::int64_t count = RecordCountForLength(st.st_size);
  if (count > ClientsCapacity) {
    throw ClientFileError(ClientFileError::Kind::TooManyRecords, kErrSubscriptOutOfRange,
                          "The client data file " + dataFileName.string() + " holds " +
                              std::to_string(count) + " records; the program holds at most " +
                              std::to_string(ClientsCapacity) + ".");
  }
  std::vector<char> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, dataFileName, "Cannot read");
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);

  ClientTable loaded = table;
  for (int n = 1; n <= count; ++n) {
    ClientRecord r = BlankRecord();
    const std::size_t offset = static_cast<std::size_t>(n - 1) * kRecordSize;
    if (offset < bytes.size())
      std::memcpy(&r, bytes.data() + offset, std::min(kRecordSize, bytes.size() - offset));
    loaded.Clients[n] = r;
  }
  loaded.ClientCount = static_cast<std::int16_t>(count);
  loaded.CurrentClient = count > 0 ? 1 : 0;
  loaded.LoadedFromFile = true;
  if (damage) *damage = CheckClientFileBytes(std::string_view(bytes.data(), bytes.size()));
  table = loaded;
}

void SaveCurrentClient(const ClientTable& table, const std::filesystem::path& dataFileName) {
  const int slot = table.CurrentClient;
  if (slot < 1 || slot > ClientsCapacity)
    throw std::out_of_range("client slot " + std::to_string(slot) + " is outside 1.." +
                            std::to_string(ClientsCapacity));

  // Every step works in the folder opened here: should the disk be pulled meanwhile, nothing
  // is ever made in the mount folder it leaves behind.
  const FileInFolder at(dataFileName);
  if (at.error() == ENOENT && table.LoadedFromFile)
    ThrowDiskRemoved(dataFileName, "is not there any more");
  if (at.error() != 0 && at.error() != ENOENT) ThrowSaveError(at.error(), dataFileName, slot);
  const int fd = at.error() != 0 ? -1 : OpenClientFileAt(at.folder(), at.name());
  if (fd < 0 && errno == ENOENT && table.LoadedFromFile)
    ThrowDiskRemoved(dataFileName, "is not there any more");
  if (fd < 0 && errno != ENOENT) ThrowSaveError(errno, dataFileName, slot);
  FdCloser closer{fd};

  std::string before;
  constexpr std::size_t kLimit = (ClientsCapacity + 1) * kRecordSize;
  if (fd >= 0 && !ReadUpTo(fd, kLimit + 1, before)) ThrowSaveError(errno, dataFileName, slot);
  if (table.LoadedFromFile && (before.size() > kLimit || !IsTheLoadedFile(before, table)))
    ThrowDiskRemoved(dataFileName, "is no longer the client file that was loaded");
  const std::int64_t records = RecordCountForLength(static_cast<std::int64_t>(before.size()));
  if (records > ClientsCapacity)
    throw ClientFileError(ClientFileError::Kind::TooManyRecords, kErrSubscriptOutOfRange,
                          "Cannot save client " + std::to_string(slot) + " in " +
                              dataFileName.string() + ": it holds more than " +
                              std::to_string(ClientsCapacity) + " records.");
  if (slot > records + 1)
    throw ClientFileError(ClientFileError::Kind::Other, kErrSubscriptOutOfRange,
                          "Cannot save client " + std::to_string(slot) + " in " +
                              dataFileName.string() + ": it holds " + std::to_string(records) +
                              " records, and empty records would be left between them. The "
                              "file was left as it was.");

  // Stray bytes at the end are the supervisor's to look at: they go aside before any rewrite.
  if (const std::size_t stray = before.size() % kRecordSize; stray != 0) {
    if (const int err = KeepStrayBytesAside(at.folder(),
                                            std::string_view(before).substr(before.size() - stray));
        err != 0)
      throw ErrorFor(err,
                     "Cannot save client " + std::to_string(slot) + " in " + dataFileName.string() +
                         ": the " + std::to_string(stray) +
                         " bytes after its last whole record could not be kept aside in " +
                         kStrayBytesName + ": " + ErrnoText(err) + ". The file was left as it was.",
                     dataFileName);
  }

  // The file as it is, with the record put in (a partial last record is padded with spaces).
  const std::size_t offset = static_cast<std::size_t>(slot - 1) * kRecordSize;
  std::string after = before;
  if (after.size() < offset) after.resize(offset, ' ');
  if (after.size() < offset + kRecordSize) after.resize(offset + kRecordSize);
  std::memcpy(after.data() + offset, &table.Clients[slot], kRecordSize);

  struct stat st {};
  const bool hardLinked = fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 1;
  int err = 0;
  if (!hardLinked) {
    AtomicReplaceOptions options;
    options.tempName = kSaveTempName;
    options.requireSameOwner = true;
    err = ReplaceFileAtomically(at, after, options);
  }
  // A new file would lose the other links, the owner, or cannot be made in this folder.
  if (fd >= 0 && (hardLinked || err == EACCES || err == EPERM))
    err = WriteInPlace(fd, before, after, std::min(offset, before.size()), offset + kRecordSize);
  if (err != 0) ThrowSaveError(err, dataFileName, slot);
}

void SaveCurrentResponses(ClientTable& table, const std::filesystem::path& dataFileName,
                          std::string_view responses) {
  const int slot = table.CurrentClient;
  if (slot < 1 || slot > ClientsCapacity)
    throw std::out_of_range("client slot " + std::to_string(slot) + " is outside 1.." +
                            std::to_string(ClientsCapacity));
  ClientRecord& record = table.Clients[slot];
  const ClientRecord before = record;
  SetField(record.Responses, responses);
  try {
    SaveCurrentClient(table, dataFileName);
  } catch (...) {
    record = before;
    throw;
  }
}

}  // namespace vlt
