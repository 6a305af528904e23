#include "clients/ClientFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vlt {
namespace {

// Classic run-time error numbers, for the boxes that print them.
constexpr int kErrPathNotFound = 76;
constexpr int kErrPermissionDenied = 70;
constexpr int kErrSubscriptOutOfRange = 9;
constexpr int kErrDeviceIo = 57;

[[noreturn]] void ThrowErrno(int err, const std::filesystem::path& file, const char* doing) {
  using Kind = ClientFileError::Kind;
  const std::string what = std::string(doing) + " " + file.string() + ": " + std::strerror(err);
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      throw ClientFileError(Kind::NotFound, kErrPathNotFound, what);
    case EACCES:
    case EPERM:
    case EROFS:
      throw ClientFileError(Kind::WriteProtected, kErrPermissionDenied, what);
    default:
      throw ClientFileError(Kind::Other, kErrDeviceIo, what);
  }
}

// Opens for reading and writing, creating a missing file, like a random-access open.
int OpenRandomAccess(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) ThrowErrno(errno, file, "Cannot open");
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    ThrowErrno(EISDIR, file, "Cannot open");
  }
  return fd;
}

struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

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

void LoadClients(ClientTable& table, const std::filesystem::path& dataFileName) {
  const int fd = OpenRandomAccess(dataFileName);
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
  table = loaded;
}

void SaveCurrentClient(const ClientTable& table, const std::filesystem::path& dataFileName) {
  const int slot = table.CurrentClient;
  if (slot < 1 || slot > ClientsCapacity)
    throw std::out_of_range("client slot " + std::to_string(slot) + " is outside 1.." +
                            std::to_string(ClientsCapacity));
  const int fd = OpenRandomAccess(dataFileName);
  FdCloser closer{fd};
  const auto* data = reinterpret_cast<const char*>(&table.Clients[slot]);
  const off_t offset = static_cast<off_t>(slot - 1) * static_cast<off_t>(kRecordSize);
  std::size_t done = 0;
  while (done < kRecordSize) {
    const ssize_t n =
        ::pwrite(fd, data + done, kRecordSize - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno, dataFileName, "Cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) ThrowErrno(errno, dataFileName, "Cannot write");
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
