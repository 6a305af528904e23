// Saving the client file when things go wrong, for real: disks that fill up, turn read-only or
// are pulled out, files of the wrong kind, other owners and links, long paths, and a saving
// process killed at random moments. Mounting tests need root (CI runs them as root).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "clients/ClientFile.h"
#include "clients/SaverPattern.h"
#include "support/ClientFileBytes.h"
#include "support/Mounts.h"
#include "support/TempDir.h"

// Runs SaveCurrentClient, SaveCurrentResponses and LoadClients against real file-system trouble
// and checks that the file ends up either fully saved or byte for byte as it was. The helpers
// build files of pattern records, put an uncounted client in the next slot, and capture the
// ClientFileError of a save that must fail. The plain tests cover permissions, links, owners,
// wrong kinds of path and long paths. MountedDisk uses tmpfs and bind mounts to fill,
// write-protect or unmount a disk, and to kill a separate saver program while it writes; that
// program is started with posix_spawn, which takes environ. The mount tests skip when mounting is
// refused.
extern char** environ;

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::RecordBytes;
using test::WriteFileBytes;
using Kind = ClientFileError::Kind;

// A client file of `count` pattern records (generation 0) at `file`, loaded into a table.
ClientTable MakeLoaded(const fs::path& file, int count) {
  // Each slot from 1 to count gets its own pattern, so a record that is torn or written to the
  // wrong slot shows up.
  std::string bytes;
  for (int n = 1; n <= count; ++n) bytes += RecordBytes(test::PatternRecord(n, 0));
  WriteFileBytes(file, bytes);
  ClientTable t;
  LoadClients(t, file);
  return t;
}

// Puts a new client into the next slot, as the client information form does.
void AddNewClient(ClientTable& t, const std::string& name) {
  // The next slot is filled and made current but ClientCount is left alone; the tests add one only
  // after a save has gone through.
  const int slot = t.ClientCount + 1;
  t.Clients[slot] = NewClientRecord(name, "40", '1', '1', '1', "03/14/2026");
  t.CurrentClient = static_cast<std::int16_t>(slot);
}

// The error of a save that must fail.
ClientFileError FailedSave(const ClientTable& t, const fs::path& file) {
  // If the save succeeds, the test is marked failed and a Kind::Other error with number 0 is
  // returned, so the caller's checks can still run.
  try {
    SaveCurrentClient(t, file);
  } catch (const ClientFileError& e) {
    return e;
  }
  ADD_FAILURE() << "the save to " << file << " succeeded";
  return ClientFileError(Kind::Other, 0, "");
}

// The names are sorted so the result does not depend on directory order. The tests use it to show
// that no temporary or leftover file remains.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs `work` in a child process as the unprivileged user nobody; its exit status.
int RunAsNobody(const std::function<int()>& work) {
  // The child drops its supplementary groups, then its group id, then its user id; after setuid it
  // could no longer change its groups. Exit 90 means the drop failed and 91 means work threw.
  // _exit skips the at-exit handlers and stdio flushing that the child shares with the test
  // process. The parent gets -1 if the child did not exit normally.
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(90);
    int status = 91;
    try {
      status = work();
    } catch (...) {
    }
    _exit(status);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ClientFileSave, KeepsThePermissionBitsAndLeavesNoTemporaryFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "DATA201.VLT";
  ClientTable t = MakeLoaded(file, 3);
  ::chmod(file.c_str(), 0640);
  // A new file left by a save that was cut off is no obstacle.
  WriteFileBytes(dir.path() / "DATA201.NEW", "half a table");
  AddNewClient(t, "Four");
  SaveCurrentClient(t, file);
  ++t.ClientCount;
  t.Clients[2] = test::PatternRecord(2, 7);
  t.CurrentClient = 2;
  SaveCurrentClient(t, file);

  std::string expected;
  for (int n = 1; n <= 4; ++n) expected += RecordBytes(t.Clients[n]);
  EXPECT_EQ(ReadFileBytes(file), expected);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"DATA201.VLT"});
}

// Record 3 is written twice while still uncounted. The second save must overwrite it at 2 * 196
// rather than append again, and the later save of client 1 keeps it.
TEST(ClientFileSave, ACheckedButUncountedRecordCanBeSavedAgain) {
  // The grid's check button writes a new client's record without counting it.
  test::TempDir dir;
  const fs::path file = dir.path() / "DATA201.VLT";
  ClientTable t = MakeLoaded(file, 2);
  AddNewClient(t, "Checked");
  SaveCurrentClient(t, file);
  SetField(t.Clients[3].Responses, std::string(153, '2'));
  SaveCurrentClient(t, file);
  ++t.ClientCount;
  t.CurrentClient = 1;
  SaveCurrentClient(t, file);
  EXPECT_EQ(ReadFileBytes(file).substr(2 * 196), RecordBytes(t.Clients[3]));
}

// A save may extend the file only by the next record. Slot 2 with no file fails as Kind::Other and
// creates nothing. Slot 3 after a one-record file would leave slot 2 empty, so it is refused and
// the file is left as it was.
TEST(ClientFileSave, NeverLeavesAGapOfEmptyRecords) {
  test::TempDir dir;
  const fs::path file = dir.path() / "DATA201.VLT";
  ClientTable fresh;
  fresh.Clients[2] = test::PatternRecord(2, 1);
  fresh.CurrentClient = 2;
  EXPECT_EQ(FailedSave(fresh, file).kind, Kind::Other);
  EXPECT_FALSE(fs::exists(file));

  WriteFileBytes(file, RecordBytes(test::PatternRecord(1, 0)));
  fresh.CurrentClient = 3;
  const ClientFileError e = FailedSave(fresh, file);
  EXPECT_NE(std::string(e.what()).find("empty records"), std::string::npos) << e.what();
  EXPECT_EQ(ReadFileBytes(file), RecordBytes(test::PatternRecord(1, 0)));
}

// After loading, the folder is moved to "away" and a copy of the file is put at the old path
// before each change, so whatever stands there is not the file that was loaded. Each save fails as
// DiskRemoved and leaves that path alone. With the real folder back, record 4 is appended to the
// original bytes.
TEST(ClientFileSave, AFileThatWentAwayIsNeverReplaced) {
  const struct {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& file)> change;
    bool fileLeft;  // something stands at the path afterwards, which must stay as it is
  } cases[] = {
      {"file deleted", [](const fs::path&, const fs::path& f) { fs::remove(f); }, false},
      {"folder deleted", [](const fs::path& d, const fs::path&) { fs::remove_all(d); }, false},
      {"an empty file in its place",
       [](const fs::path&, const fs::path& f) { WriteFileBytes(f, ""); }, true},
      {"another disk's client file",
       [](const fs::path&, const fs::path& f) {
         WriteFileBytes(f, RecordBytes({test::PatternRecord(1, 5), test::PatternRecord(2, 0),
                                        test::PatternRecord(3, 0)}));
       },
       true},
      {"one record fewer", [](const fs::path&, const fs::path& f) { fs::resize_file(f, 2 * 196); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path folder = dir.path() / "stick";
    const fs::path file = folder / "DATA201.VLT";
    fs::create_directory(folder);
    ClientTable t = MakeLoaded(file, 3);
    const std::string original = ReadFileBytes(file);
    fs::rename(folder, dir.path() / "away");
    fs::create_directory(folder);
    fs::copy_file(dir.path() / "away" / "DATA201.VLT", file);
    c.change(folder, file);
    const std::string changed = c.fileLeft ? ReadFileBytes(file) : "";

    // Slot 2 tries to rewrite an existing record and slot 4 tries to append. The new client is
    // added once, just before slot 4.
    for (const int slot : {2, 4}) {  // an existing client, and a new one
      if (slot == 4) AddNewClient(t, "New");
      t.CurrentClient = static_cast<std::int16_t>(slot);
      const ClientFileError e = FailedSave(t, file);
      EXPECT_EQ(e.kind, Kind::DiskRemoved);
      EXPECT_NE(
          std::string(e.what()).find("The data disk seems to have been removed: " + file.string()),
          std::string::npos)
          << e.what();
      EXPECT_EQ(fs::exists(file), c.fileLeft);
      if (c.fileLeft) {
        EXPECT_EQ(ReadFileBytes(file), changed);
      }
    }
    // The disk back in place: the same save goes through.
    fs::remove_all(folder);
    fs::rename(dir.path() / "away", folder);
    SaveCurrentClient(t, file);
    EXPECT_EQ(ReadFileBytes(file), original + RecordBytes(t.Clients[4]));
  }
}

// The inode and the link count stay the same, so the save writes into the existing file rather
// than putting a new one in its place. The second part saves through a symbolic link; afterwards
// the link is still a link and the real file holds 3 records.
TEST(ClientFileSave, HardLinksAndSymbolicLinksStayWhatTheyAre) {
  test::TempDir dir;
  const fs::path file = dir.path() / "DATA201.VLT";
  ClientTable t = MakeLoaded(file, 2);
  fs::create_hard_link(file, dir.path() / "backup-link");
  struct stat before {};
  ::stat(file.c_str(), &before);
  t.Clients[1] = test::PatternRecord(1, 9);
  t.CurrentClient = 1;
  SaveCurrentClient(t, file);
  struct stat after {};
  ::stat(file.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(ReadFileBytes(dir.path() / "backup-link"), ReadFileBytes(file));
  EXPECT_EQ(ReadFileBytes(file).substr(0, 196), RecordBytes(test::PatternRecord(1, 9)));

  const fs::path real = dir.path() / "real";
  fs::create_directory(real);
  const fs::path link = dir.path() / "linked" / "DATA201.VLT";
  fs::create_directory(link.parent_path());
  fs::create_symlink(real / "clients.bin", link);
  ClientTable viaLink = MakeLoaded(link, 2);
  AddNewClient(viaLink, "Through the link");
  SaveCurrentClient(viaLink, link);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(real / "clients.bin"), 3u * 196);
}

// Owner, group and mode are set after loading, and the save must keep all three and add no file to
// the folder. In the last case nobody can write the 0644 file it owns but cannot create a file in
// the 0755 folder.
TEST(ClientFileSave, OwnersAndFoldersThatForbidANewFile) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to give files to other users (CI runs the tests as root)";
  test::TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const struct {
    const char* what;
    uid_t owner;
    mode_t fileMode, folderMode;
    bool asNobody;
  } cases[] = {
      {"another user's file, saved by root", 4321, 0640, 0755, false},
      {"root's file, writable by all, saved by nobody", 0, 0666, 0777, true},
      {"a folder where nobody cannot make a file", 65534, 0644, 0755, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir.path() / std::to_string(&c - cases);
    fs::create_directory(folder);
    const fs::path file = folder / "DATA201.VLT";
    ClientTable t = MakeLoaded(file, 2);
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.owner), 0);
    ::chmod(file.c_str(), c.fileMode);
    ::chmod(folder.c_str(), c.folderMode);
    AddNewClient(t, "Owner kept");
    if (c.asNobody) {
      // The save runs in a child as nobody. Status 0 means it returned without throwing, since a
      // throw gives 91.
      EXPECT_EQ(RunAsNobody([&] {
                  SaveCurrentClient(t, file);
                  return 0;
                }),
                0);
    } else {
      SaveCurrentClient(t, file);
    }
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_uid, c.owner);
    EXPECT_EQ(st.st_gid, c.owner);
    EXPECT_EQ(st.st_mode & 07777, c.fileMode);
    EXPECT_EQ(ReadFileBytes(file).substr(2 * 196), RecordBytes(t.Clients[3]));
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"DATA201.VLT"});
  }
}

// Each make builds a path where the file, or a folder above it, is the wrong kind. Loading must
// fail with the expected kind and name both the path and the cause. A one-record save must fail
// with the same kind and cause. A 300-character folder name gives Kind::NotFound.
TEST(ClientFileSave, PathsOfTheWrongKindAreNamed) {
  const struct {
    const char* what;
    std::function<fs::path(const fs::path& dir)> make;  // returns the data file's path
    Kind kind;
    std::function<std::string(const fs::path& dir)> message;
  } cases[] = {
      {"the data file is a folder",
       [](const fs::path& d) {
         fs::create_directories(d / "DATA201.VLT");
         return d / "DATA201.VLT";
       },
       Kind::WrongKind, [](const fs::path&) { return "it is a folder, not a file"; }},
      {"the data folder is a file",
       [](const fs::path& d) {
         WriteFileBytes(d / "stick", "x");
         return d / "stick" / "DATA201.VLT";
       },
       Kind::WrongKind,
       [](const fs::path& d) { return (d / "stick").string() + " is a file, not a folder"; }},
      {"a folder above the data folder is a file",
       [](const fs::path& d) {
         WriteFileBytes(d / "media", "x");
         return d / "media" / "stick" / "DATA201.VLT";
       },
       Kind::WrongKind,
       [](const fs::path& d) { return (d / "media").string() + " is a file, not a folder"; }},
      {"the data file is a pipe",
       [](const fs::path& d) {
         ::mkfifo((d / "DATA201.VLT").c_str(), 0644);
         return d / "DATA201.VLT";
       },
       Kind::WrongKind, [](const fs::path&) { return "it is not a plain file"; }},
      {"a folder name too long for the file system",
       [](const fs::path& d) { return d / std::string(300, 'x') / "DATA201.VLT"; }, Kind::NotFound,
       [](const fs::path&) { return "File name too long"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path file = c.make(dir.path());
    const std::string message = c.message(dir.path());
    ClientTable t;
    try {
      LoadClients(t, file);
      ADD_FAILURE() << "loaded";
    } catch (const ClientFileError& e) {
      EXPECT_EQ(e.kind, c.kind);
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
    t.Clients[1] = test::PatternRecord(1, 0);
    t.CurrentClient = 1;
    const ClientFileError e = FailedSave(t, file);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
  }
}

// Twelve nested names make a path of more than 300 characters, though each name is short. Loading
// where no data file exists yet succeeds, and the new client becomes the only record.
TEST(ClientFileSave, ALongFolderPathIsUsedWhole) {
  test::TempDir dir;
  fs::path folder = dir.path();
  for (int i = 0; i < 12; ++i) folder /= "a-rather-long-folder-name-" + std::to_string(i);
  fs::create_directories(folder);
  ASSERT_GT(folder.string().size(), 300u);
  const fs::path file = folder / "DATA201.VLT";
  ClientTable t;
  LoadClients(t, file);
  AddNewClient(t, "Deep");
  SaveCurrentClient(t, file);
  EXPECT_EQ(ReadFileBytes(file), RecordBytes(t.Clients[1]));
}

// ---- Real mounts ----

class MountedDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto why = test::MountingRefused()) GTEST_SKIP() << *why;
  }
  // A folder in the test's temporary folder.
  fs::path Folder(const std::string& name) {
    const fs::path p = dir.path() / name;
    fs::create_directories(p);
    return p;
  }
  // A stick whose own file system stays mounted at `store`, so that after being pulled out
  // from `stick` it can be put back.
  void MountStick() {
    store = Folder("store");
    stick = Folder("media-stick");
    storage = test::Mount::Tmpfs(store, "1m");
    ASSERT_TRUE(storage);
    disk = test::Mount::Bind(store, stick);
    ASSERT_TRUE(disk);
  }
  test::TempDir dir;  // declared first: mounts inside it go before it does
  fs::path store, stick;
  std::optional<test::Mount> storage, disk;
};

// The tmpfs is 64 KiB and holds 20 records. filler takes every free block by writing 4096-byte
// blocks until a write fails.
TEST_F(MountedDisk, AFullDiskLeavesTheFileAsItWasAndCountsNothing) {
  stick = Folder("stick");
  disk = test::Mount::Tmpfs(stick, "64k");
  ASSERT_TRUE(disk) << std::strerror(errno);
  const fs::path file = stick / "DATA201.VLT";
  ClientTable t = MakeLoaded(file, 20);
  {
    // Fill every free block.
    const int fd = ::open((stick / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  const std::string before = ReadFileBytes(file);
  AddNewClient(t, "21-Full Disk");
  const ClientRecord newClient = t.Clients[21];
  try {
    SaveCurrentResponses(t, file, std::string(153, '1'));
    FAIL() << "saved on a full disk";
  } catch (const ClientFileError& e) {
    EXPECT_EQ(e.errorNumber, 61);
    EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("The file was left as it was"), std::string::npos);
  }
  // The failed save leaves the file, the count of 20, client 21's in-memory record and the
  // folder's contents as they were.
  EXPECT_EQ(ReadFileBytes(file), before);
  EXPECT_EQ(t.ClientCount, 20);
  EXPECT_EQ(RecordBytes(t.Clients[21]), RecordBytes(newClient));
  EXPECT_EQ(FolderNames(stick), (std::vector<std::string>{"DATA201.VLT", "filler"}));

  // Rewriting an existing client needs room for the new file too; it fails just as cleanly.
  t.CurrentClient = 5;
  EXPECT_THROW(SaveCurrentResponses(t, file, std::string(153, '2')), ClientFileError);
  EXPECT_EQ(ReadFileBytes(file), before);
  // The failed rewrite leaves client 5's record in memory unchanged as well.
  EXPECT_EQ(RecordBytes(t.Clients[5]), before.substr(4 * 196, 196));

  fs::remove(stick / "filler");
  t.CurrentClient = 21;
  SaveCurrentResponses(t, file, std::string(153, '1'));
  ++t.ClientCount;
  ClientTable reloaded;
  LoadClients(reloaded, file);
  EXPECT_EQ(reloaded.ClientCount, 21);
  EXPECT_EQ(RecordBytes(reloaded.Clients[21]), RecordBytes(t.Clients[21]));
}

// On the read-only remount the save fails as WriteProtected with the system's message and the file
// stays as it was. A load that asks only to read still works. Once the disk is writable again,
// client 4 is appended.
TEST_F(MountedDisk, AReadOnlyDiskIsWriteProtectedUntilItIsWritableAgain) {
  stick = Folder("stick");
  disk = test::Mount::Tmpfs(stick, "1m");
  ASSERT_TRUE(disk);
  const fs::path file = stick / "DATA201.VLT";
  ClientTable t = MakeLoaded(file, 3);
  const std::string before = ReadFileBytes(file);
  ASSERT_TRUE(disk->SetReadOnly(true));
  AddNewClient(t, "Read Only");
  const ClientFileError e = FailedSave(t, file);
  EXPECT_EQ(e.kind, Kind::WriteProtected);
  EXPECT_NE(std::string(e.what()).find("Read-only file system"), std::string::npos) << e.what();
  EXPECT_EQ(ReadFileBytes(file), before);

  // Reading still works on the read-only disk, and only reading is asked for.
  ClientTable readOnly;
  LoadClients(readOnly, file, ClientFileAccess::ReadOnly);
  EXPECT_EQ(readOnly.ClientCount, 3);

  ASSERT_TRUE(disk->SetReadOnly(false));
  SaveCurrentClient(t, file);
  EXPECT_EQ(ReadFileBytes(file), before + RecordBytes(t.Clients[4]));
}

// With stick unmounted, saving an existing client and a new one both fail as DiskRemoved and
// create nothing in the empty mount point. store keeps the original bytes until a new bind lets
// the save go through.
TEST_F(MountedDisk, APulledDiskIsNeverReplacedAndRetryWorksOnceItIsBack) {
  ASSERT_NO_FATAL_FAILURE(MountStick());
  const fs::path file = stick / "DATA201.VLT";
  ClientTable t = MakeLoaded(file, 3);
  const std::string before = ReadFileBytes(file);

  ASSERT_TRUE(disk->Unmount());
  for (const int slot : {2, 4}) {
    if (slot == 4) AddNewClient(t, "Pulled");
    t.CurrentClient = static_cast<std::int16_t>(slot);
    const ClientFileError e = FailedSave(t, file);
    EXPECT_EQ(e.kind, Kind::DiskRemoved);
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    EXPECT_TRUE(FolderNames(stick).empty());
  }
  EXPECT_EQ(ReadFileBytes(store / "DATA201.VLT"), before);

  disk = test::Mount::Bind(store, stick);
  ASSERT_TRUE(disk);
  SaveCurrentClient(t, file);
  EXPECT_EQ(ReadFileBytes(store / "DATA201.VLT"), before + RecordBytes(t.Clients[4]));
}

// A saving child process started on `file`; its standard output is readable from `out`.
pid_t StartSaver(const fs::path& file, int& out) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string program = VLT_CLIENT_FILE_SAVER, path = file.string();
  char* argv[] = {program.data(), path.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  out = pipeFds[0];
  return pid;
}

std::string ReadAll(int fd) {
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  return text;
}

// Every record of the file is a whole pattern record of its own slot; their generations.
std::vector<std::uint32_t> WholeRecords(const fs::path& file, int count) {
  const std::string bytes = ReadFileBytes(file);
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(count) * 196);
  std::vector<std::uint32_t> generations;
  for (int n = 1; n <= count && bytes.size() >= static_cast<std::size_t>(n) * 196; ++n) {
    const auto g = test::PatternGeneration(bytes.substr((n - 1) * 196, 196), n);
    EXPECT_TRUE(g) << "record " << n << " is torn";
    generations.push_back(g.value_or(0));
  }
  return generations;
}

// The saver writes 6 bytes once it has started, and the disk is unmounted 20 ms later. The saver
// must exit with status 3 and say so, and store must keep 30 whole records, at least one of them
// from a later generation.
TEST_F(MountedDisk, ADiskPulledWhileAProcessSavesIsNeverReplaced) {
  ASSERT_NO_FATAL_FAILURE(MountStick());
  MakeLoaded(stick / "DATA201.VLT", 30);

  int out = -1;
  const pid_t saver = StartSaver(stick / "DATA201.VLT", out);
  ASSERT_GT(saver, 0);
  char ready[6] = {};
  ASSERT_EQ(::read(out, ready, sizeof ready), 6);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(disk->Unmount());
  int status = 0;
  ::waitpid(saver, &status, 0);
  const std::string said = ReadAll(out);
  ::close(out);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << said;
  EXPECT_NE(said.find("The data disk seems to have been removed"), std::string::npos) << said;
  EXPECT_TRUE(FolderNames(stick).empty());
  const auto generations = WholeRecords(store / "DATA201.VLT", 30);
  EXPECT_GT(*std::max_element(generations.begin(), generations.end()), 0u);
}

TEST_F(MountedDisk, ASaverKilledAtRandomMomentsLeavesEveryRecordWhole) {
  // Records 21 and 42 cross a page boundary, where an in-place write can be cut in two.
  constexpr int kRecords = 51;
  constexpr int kKills = 300;
  stick = Folder("stick");
  disk = test::Mount::Tmpfs(stick, "1m");
  ASSERT_TRUE(disk);
  const fs::path file = stick / "DATA201.VLT";
  MakeLoaded(file, kRecords);

  // A fixed seed makes the kill moments the same on every run.
  std::mt19937 random(20260314);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  std::uint32_t lastMax = 0;
  int killedMidRun = 0, leftovers = 0;
  // Each round waits for the saver's ready bytes, sleeps 0 to 3000 µs, then kills it. Every record
  // must be whole, and the newest generation must never fall below the previous round's.
  for (int kill = 0; kill < kKills; ++kill) {
    int out = -1;
    const pid_t saver = StartSaver(file, out);
    ASSERT_GT(saver, 0);
    char ready[6] = {};
    ASSERT_EQ(::read(out, ready, sizeof ready), 6) << "the saver did not start";
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(saver, SIGKILL);
    int status = 0;
    ::waitpid(saver, &status, 0);
    ::close(out);
    if (WIFSIGNALED(status)) ++killedMidRun;
    const auto generations = WholeRecords(file, kRecords);
    // The test stops at the first bad file, so one fault is not reported 300 times.
    if (::testing::Test::HasFailure()) {
      FAIL() << "after kill " << kill + 1;
    }
    const std::uint32_t newest = *std::max_element(generations.begin(), generations.end());
    EXPECT_GE(newest, lastMax) << "a saved record went back to an older one";
    lastMax = newest;
    if (fs::exists(stick / "DATA201.NEW")) ++leftovers;
  }
  // Every saver must still have been running when it was killed, so each round cut a save short.
  EXPECT_EQ(killedMidRun, kKills);
  std::printf(
      "[ figures  ] %d kills, %u saves in all, every record whole; a cut-off save's "
      "DATA201.NEW was found %d times (replaced by the next save)\n",
      kKills, lastMax, leftovers);
}

}  // namespace
}  // namespace vlt
