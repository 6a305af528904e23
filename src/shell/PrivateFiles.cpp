/*
 * Makes owner-only folders and files with POSIX calls, and copies files so the copy appears whole
 * or not at all. A copy is written under a name carrying the process id, then renamed to the real
 * name only if nothing has it. The rename uses RENAME_NOREPLACE and falls back to a check followed
 * by a rename where the file system lacks it. Existing folders and files keep their modes.
 * PrivateFolder owns a mkdtemp folder and removes it with its contents when it goes.
 */
#include "shell/PrivateFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace vlt {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// Puts `to` in place only when nothing of that name is there yet.
bool RenameIfAbsent(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EEXIST means `to` is already there: not an error, and `ec` stays clear.
  if (errno == EEXIST) return false;
  if (errno != EINVAL) {
    ec = LastError();
    return false;
  }
  // A file system without the no-replace rename.
  if (fs::exists(to, ec) || ec) return false;
  fs::rename(from, to, ec);
  return !ec;
}

bool CopyBytes(int in, int out) {
  // 64 KiB per read; partial writes go on from `done` until the whole read is out.
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 is end of file and the copy is complete; a negative read other than EINTR is a
    // failure.
    if (n <= 0) return n == 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

// The copy under its temporary name; false with `ec` set when it is not complete.
bool WriteCopy(const fs::path& from, const fs::path& partial, bool flush, std::error_code& ec) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    ec = LastError();
    return false;
  }
  // A copy left by a cut-off run of this same process id is stale.
  ::unlink(partial.c_str());
  // O_EXCL with O_NOFOLLOW makes the open fail on a link of that name instead of writing through
  // it.
  const int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                         kPrivateFileMode);
  bool ok = out >= 0 && CopyBytes(in, out) && (!flush || ::fsync(out) == 0);
  if (!ok) ec = LastError();
  // A close error counts only when everything before it worked, so `ec` keeps the first error.
  if (out >= 0 && ::close(out) != 0 && ok) {
    ec = LastError();
    ok = false;
  }
  ::close(in);
  return ok;
}

}  // namespace

bool MakePrivateFolder(const fs::path& folder, std::error_code& ec) {
  ec.clear();
  if (::mkdir(folder.c_str(), kPrivateFolderMode) == 0) return true;
  const int err = errno;
  // Something of that name is fine only when it is a folder.
  if (err == EEXIST && fs::is_directory(folder, ec)) return false;
  // Something of that name that is not a folder is reported as ENOTDIR.
  ec.assign(err == EEXIST ? ENOTDIR : err, std::generic_category());
  return false;
}

bool MakePrivateFolders(const fs::path& folder, std::error_code& ec) {
  ec.clear();
  // Recursion stops at the first folder that exists, so for "/a/b/c" with /a present it makes
  // /a/b, then /a/b/c.
  if (fs::is_directory(folder, ec)) return false;
  const fs::path parent = folder.parent_path();
  // The root is its own parent, which ends the climb.
  if (!parent.empty() && parent != folder) {
    MakePrivateFolders(parent, ec);
    if (ec) return false;
  }
  return MakePrivateFolder(folder, ec);
}

bool CreatePrivateFile(const fs::path& file, std::error_code& ec) {
  ec.clear();
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kPrivateFileMode);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != EEXIST) ec = LastError();
  return false;
}

bool CopyToNewPrivateFile(const fs::path& from, const fs::path& to, std::error_code& ec,
                          bool flush) {
  ec.clear();
  // For example "VLT.ini.partial-1234".
  const fs::path partial = to.string() + ".partial-" + std::to_string(::getpid());
  const bool copied = WriteCopy(from, partial, flush, ec) && RenameIfAbsent(partial, to, ec);
  ::unlink(partial.c_str());
  return copied;
}

bool OthersCanRead(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // For a folder, read lets others list it and execute lets them enter it.
  const mode_t bits = S_ISDIR(st.st_mode) ? (S_IROTH | S_IXOTH) : S_IROTH;
  return (st.st_mode & bits) != 0;
}

std::string OthersCanReadNote(const fs::path& folder, const fs::path& dataFile) {
  std::vector<fs::path> readable;
  for (const fs::path& p : {folder, dataFile})
    if (OthersCanRead(p)) readable.push_back(p);
  if (readable.empty()) return {};
  const bool one = readable.size() == 1;
  std::string names, quoted;
  for (const fs::path& p : readable) {
    names += (names.empty() ? "" : " and ") + p.string();
    // Quoted for the shell: ' ends the quote, is escaped, and the quote goes on.
    std::string q = "'";
    // a'b becomes 'a'\''b'.
    for (const char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += " " + q + "'";
  }
  return "Other users of this computer can read " + names + ", which " + (one ? "holds" : "hold") +
         " client data. To keep " + (one ? "it" : "them") + " to yourself: chmod o-rwx" + quoted;
}

PrivateFolder::PrivateFolder(const fs::path& parent, const std::string& prefix) {
  // mkdtemp replaces the six X characters in place; std::string::data() is writable for that.
  std::string name = (parent / (prefix + "XXXXXX")).string();
  // mkdtemp makes the folder 0700.
  if (!::mkdtemp(name.data()))
    throw std::system_error(LastError(), "Cannot make a private folder in " + parent.string());
  path_ = name;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ignored;
  // Errors are dropped because a destructor that throws during stack unwinding ends the program.
  fs::remove_all(path_, ignored);
}

}  // namespace vlt
