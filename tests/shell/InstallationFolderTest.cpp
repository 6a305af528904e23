// The choice of installation folder and the per-user folder made from the packaged template.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "shell/InstallationFolder.h"
#include "support/FileBytes.h"
#include "support/FileModes.h"
#include "support/TempDir.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::ModeOf;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Every regular file under `root`, by relative path, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& root) {
  // The map keys are paths relative to root, so two trees in different places compare equal with
  // one EXPECT_EQ; only regular files are entered, so folders, empty ones included, take no part
  // in the comparison.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[e.path().lexically_relative(root).string()] = ReadFileBytes(e);
  return files;
}

// A small packaged template, read-only as a package installs it.
struct PackagedTemplate {
  // root owns the temporary folder and deletes it; folder is a subfolder of it, so tests can
  // change the permissions of both levels.
  TempDir root;
  fs::path folder = root.path() / "veltrane";
  std::map<std::string, std::string> files = {
      {"VLT.ini", "[Path]\nFilePath=data\nSndPath=.\n"},
      {"VLTB.TXT", "tables\r\n"},
      {"VLT32.MDB", std::string("SQLite format 3\0\x01", 18)},
      {"data/DATA201.VLT", std::string(196, 'D')},
      {"vlttest/sound/English/a1.wav", "RIFF....WAVE"},
  };
  // Parent folders are made first because names like data/DATA201.VLT are nested; each file is
  // then made read-only for owner, group and others.
  PackagedTemplate() {
    for (const auto& [name, bytes] : files) {
      fs::create_directories((folder / name).parent_path());
      WriteFileBytes(folder / name, bytes);
      fs::permissions(folder / name,
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
  }
};

// Runs `body` as an ordinary user: the superuser reads files whatever their permissions.
// Returns the message of the error it raised, or "" when it raised none.
std::string RunUnprivileged(const std::function<void()>& body) {
  // A forked child runs body, and the parent only reads what the child writes to the pipe, so a
  // failure in the child reaches the test as text.
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string message;
    // Privileges are dropped only when running as the superuser, to user and group 65534; setgid
    // comes first because after setuid to an ordinary user the group could no longer be changed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      message = "cannot drop privileges";
    if (message.empty()) {
      try {
        body();
      } catch (const std::exception& e) {
        message = e.what();
      }
    }
    // The child ends with _exit, so the test framework's state copied by fork never runs its exit
    // handlers in the child; a failed write exits with status 2, and the parent returns only the
    // text it read.
    if (::write(fds[1], message.data(), message.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent closes its own write end first, otherwise read would never see end-of-file once the
  // child exits.
  std::string message;
  char buffer[512];
  // Reads in 512-byte pieces until read returns 0 at end-of-file, or less than 0 on error.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  ::close(fds[0]);
  // waitpid reaps the child so none is left behind; its exit status is collected but not returned.
  int status = 0;
  ::waitpid(child, &status, 0);
  return message;
}

// Turns a map into an EnvironmentReader that answers like getenv, with null for an absent name;
// the lambda owns its copy of the map, so the returned pointers stay valid as long as the reader
// lives.
EnvironmentReader Environment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    const auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

// --app-folder takes exactly one non-empty value and may be given once. --help or -h and --version
// each stand alone, and an unknown option or a bare word is refused; a relative folder is kept as
// written.
TEST(ProgramOptions, AcceptedAndRefusedCommandLines) {
  using Args = std::vector<std::string>;
  const struct {
    Args args;
    bool ok;
    std::optional<fs::path> folder;
    bool help;
    bool version;
  } cases[] = {
      {{}, true, std::nullopt, false, false},
      {{"--app-folder", "/srv/vlt"}, true, fs::path("/srv/vlt"), false, false},
      {{"--app-folder", "rel"}, true, fs::path("rel"), false, false},
      {{"--help"}, true, std::nullopt, true, false},
      {{"-h"}, true, std::nullopt, true, false},
      {{"--version"}, true, std::nullopt, false, true},
      {{"--app-folder"}, false, {}, false, false},
      {{"--app-folder", ""}, false, {}, false, false},
      {{"--app-folder", "a", "--app-folder", "b"}, false, {}, false, false},
      {{"--help", "--version"}, false, {}, false, false},
      {{"--version", "--app-folder", "a"}, false, {}, false, false},
      {{"--help", "--app-folder", "a"}, false, {}, false, false},
      {{"--folder", "a"}, false, {}, false, false},
      {{"a"}, false, {}, false, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Each argument is shown in brackets, so an empty argument is still visible as [] in a failure
    // message.
    for (const auto& a : c.args) shown += "[" + a + "]";
    const auto o = ParseProgramOptions(c.args);
    ASSERT_EQ(o.has_value(), c.ok) << shown;
    if (!o) continue;
    EXPECT_EQ(o->appFolder, c.folder) << shown;
    EXPECT_EQ(o->help, c.help) << shown;
    EXPECT_EQ(o->version, c.version) << shown;
  }
}

// An executable folder PREFIX/bin maps to the template in PREFIX/share, with a trailing slash
// ignored; "/tmp/root/usr/local/bin" gives "/tmp/root/usr/local/share/…". A folder not named bin
// has no template.
TEST(PackagedTemplate, FoundBesideAnInstalledExecutableOnly) {
  const struct {
    fs::path exeFolder;
    std::optional<fs::path> expected;
  } cases[] = {
      {"/usr/bin", fs::path("/usr/share/veltrane")},
      {"/usr/bin/", fs::path("/usr/share/veltrane")},
      {"/tmp/root/usr/local/bin", fs::path("/tmp/root/usr/local/share/veltrane")},
      {"/home/ann/veltrane/build/app", std::nullopt},
      {"/opt/veltrane", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PackagedTemplateFor(c.exeFolder), c.expected) << c.exeFolder;

  // A bin folder that holds its own settings is an installation folder of its own.
  TempDir dir;
  fs::create_directory(dir.path() / "bin");
  WriteFileBytes(dir.path() / "bin/VLT.ini", "");
  EXPECT_EQ(PackagedTemplateFor(dir.path() / "bin"), std::nullopt);
}

// XDG_DATA_HOME is used only when it is absolute, with a trailing slash dropped; when it is empty,
// relative or absent, HOME/.local/share is used. When HOME itself is missing, empty or relative,
// an InstallationFolderError is thrown.
TEST(PerUserFolder, FollowsTheDataHomeOfTheDesktop) {
  const struct {
    std::map<std::string, std::string> env;
    fs::path expected;
  } cases[] = {
      {{{"XDG_DATA_HOME", "/data/ann"}, {"HOME", "/home/ann"}}, "/data/ann/veltrane"},
      {{{"XDG_DATA_HOME", "/data/ann/"}, {"HOME", "/home/ann"}}, "/data/ann/veltrane"},
      {{{"HOME", "/home/ann"}}, "/home/ann/.local/share/veltrane"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/veltrane"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/veltrane"},
  };
  for (const auto& c : cases) EXPECT_EQ(PerUserFolder(Environment(c.env)), c.expected);
  for (const auto& env :
       {std::map<std::string, std::string>{}, std::map<std::string, std::string>{{"HOME", ""}},
        std::map<std::string, std::string>{{"HOME", "home"}}})
    EXPECT_THROW(PerUserFolder(Environment(env)), InstallationFolderError);
}

// Every file is copied byte for byte. The copies end up 0600 although the template's files are
// read-only for everyone, and each folder made on the way, including .local and .local/share above
// the target, ends up 0700.
TEST(PrepareFromTemplate, FirstStartCopiesTheWholeTemplateAsTheUsersOwn) {
  test::ScopedUmask umask;
  PackagedTemplate packaged;
  TempDir home;
  const fs::path folder = home.path() / ".local/share/veltrane";
  PrepareFromTemplate(folder, packaged.folder);
  EXPECT_EQ(Tree(folder), packaged.files);
  // The template is read-only and readable by all; the copies are the user's alone to read and
  // change, and so is every folder made for them.
  for (const auto& [name, bytes] : packaged.files) EXPECT_EQ(ModeOf(folder / name), 0600) << name;
  for (const char* made : {".local", ".local/share", ".local/share/veltrane",
                           ".local/share/veltrane/data", ".local/share/veltrane/vlttest/sound"})
    EXPECT_EQ(ModeOf(home.path() / made), 0700) << made;
}

// The user edits two files and deletes a third. Later calls must keep those changes while the
// user's VLT.ini is there.
TEST(PrepareFromTemplate, NeverReplacesTheUsersFiles) {
  PackagedTemplate packaged;
  TempDir home;
  const fs::path folder = home.path() / "veltrane";
  PrepareFromTemplate(folder, packaged.folder);
  WriteFileBytes(folder / "VLT.ini", "[Settings]\nNumLock=False\n");
  WriteFileBytes(folder / "data/DATA201.VLT", std::string(2 * 196, 'U'));
  fs::remove(folder / "VLTB.TXT");
  const auto before = Tree(folder);

  // Later starts, even after an upgrade changed the template, leave the folder as it is.
  fs::permissions(packaged.folder / "VLT.ini", fs::perms::owner_write, fs::perm_options::add);
  WriteFileBytes(packaged.folder / "VLT.ini", "[Path]\nFilePath=new\n");
  PrepareFromTemplate(folder, packaged.folder);
  EXPECT_EQ(Tree(folder), before);

  // Without its settings file the folder is completed again, still keeping every user file.
  fs::remove(folder / "VLT.ini");
  PrepareFromTemplate(folder, packaged.folder);
  auto after = Tree(folder);
  EXPECT_EQ(after["VLT.ini"], "[Path]\nFilePath=new\n");
  EXPECT_EQ(after["VLTB.TXT"], packaged.files["VLTB.TXT"]);
  EXPECT_EQ(after["data/DATA201.VLT"], std::string(2 * 196, 'U'));
}

// Each spoiled template, whether missing, a plain file, or without VLT.ini, makes an error that
// names the template path and its problem, and no target folder is left behind.
TEST(PrepareFromTemplate, BrokenTemplateIsNamedAndLeavesNoFolder) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* says;
  } cases[] = {
      {"missing", [](const fs::path& t) { fs::remove_all(t); }, "does not exist"},
      {"a file",
       [](const fs::path& t) {
         fs::remove_all(t);
         WriteFileBytes(t, "x");
       },
       "is not a folder"},
      {"without settings", [](const fs::path& t) { fs::remove(t / "VLT.ini"); }, "has no VLT.ini"},
  };
  // A fresh template and home for each case, so one case's damage never reaches the next.
  for (const auto& c : cases) {
    PackagedTemplate packaged;
    c.spoil(packaged.folder);
    TempDir home;
    const fs::path folder = home.path() / "veltrane";
    try {
      PrepareFromTemplate(folder, packaged.folder);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const InstallationFolderError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(packaged.folder.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    EXPECT_FALSE(fs::exists(folder)) << c.what;
  }
}

// The template file VLT32.MDB is made unreadable, so the copy fails partway through.
TEST(PrepareFromTemplate, UnreadableTemplateFileStopsBeforeTheSettingsAndIsFinishedLater) {
  PackagedTemplate packaged;
  TempDir home;
  const fs::path folder = home.path() / "veltrane";
  // Every folder on the way is opened to all, so the unprivileged child can read the template and
  // write under home, and VLT32.MDB is the only thing it cannot read.
  for (const fs::path& p :
       {home.path(), packaged.root.path(), packaged.folder, packaged.folder / "data",
        packaged.folder / "vlttest", packaged.folder / "vlttest/sound",
        packaged.folder / "vlttest/sound/English"})
    fs::permissions(p, fs::perms::all);
  fs::permissions(packaged.folder / "VLT32.MDB", fs::perms::none);

  // RunUnprivileged is needed because the superuser would read the file whatever its mode.
  const std::string message =
      RunUnprivileged([&] { PrepareFromTemplate(folder, packaged.folder); });
  EXPECT_NE(message.find("Cannot copy " + (packaged.folder / "VLT32.MDB").string()),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  // No settings file, so the next start tries again; no half-copied file under a real name.
  EXPECT_FALSE(fs::exists(folder / "VLT.ini"));
  EXPECT_FALSE(fs::exists(folder / "VLT32.MDB"));

  // Once the file is readable again, a second run raises no error and completes the tree, so a
  // failed first start is finished by the next one.
  fs::permissions(packaged.folder / "VLT32.MDB",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(RunUnprivileged([&] { PrepareFromTemplate(folder, packaged.folder); }), "");
  EXPECT_EQ(Tree(folder), packaged.files);
}

// A plain file stands where the template has its data folder, so the folder cannot be made. The
// error names that path, VLT.ini is not written, and the file keeps its bytes.
TEST(PrepareFromTemplate, FolderThatCannotBeMadeIsNamed) {
  PackagedTemplate packaged;
  TempDir home;
  // A file where the template has a folder.
  fs::create_directory(home.path() / "veltrane");
  WriteFileBytes(home.path() / "veltrane/data", "not a folder");
  try {
    PrepareFromTemplate(home.path() / "veltrane", packaged.folder);
    ADD_FAILURE() << "no error";
  } catch (const InstallationFolderError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create the folder " +
                                         (home.path() / "veltrane/data").string()),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(fs::exists(home.path() / "veltrane/VLT.ini"));
  EXPECT_EQ(ReadFileBytes(home.path() / "veltrane/data"), "not a folder");
}

// Three ways to the installation folder: beside an installed executable, a per-user folder made
// from the template; elsewhere, the executable's own folder; or a given folder, which wins.
TEST(ChooseInstallationFolder, GivenFolderBuildTreeOrPerUserFolder) {
  PackagedTemplate packaged;
  TempDir root;
  // An unpacked package: PREFIX/bin beside PREFIX/share/veltrane.
  fs::create_directories(root.path() / "usr/bin");
  fs::create_directories(root.path() / "usr/share");
  // PREFIX/bin and PREFIX/share/… mirror an installed package, so usr/bin resolves to the template
  // copied here.
  fs::copy(packaged.folder, root.path() / "usr/share/veltrane", fs::copy_options::recursive);
  const auto env = Environment({{"HOME", (root.path() / "home").string()}});

  const fs::path perUser = root.path() / "home/.local/share/veltrane";
  const ChosenInstallation installed =
      ChooseInstallationFolder(std::nullopt, root.path() / "usr/bin", env);
  EXPECT_EQ(installed.folder, perUser);
  EXPECT_TRUE(installed.perUser);
  EXPECT_EQ(Tree(perUser), packaged.files);

  // A build tree runs on its own folder and makes no per-user folder.
  fs::create_directories(root.path() / "build/app");
  // The per-user folder is removed so the build-tree case can show that none is made again.
  fs::remove_all(perUser);
  const ChosenInstallation buildTree =
      ChooseInstallationFolder(std::nullopt, root.path() / "build/app", env);
  EXPECT_EQ(buildTree.folder, root.path() / "build/app");
  EXPECT_FALSE(buildTree.perUser);
  EXPECT_FALSE(fs::exists(perUser));

  // A given folder wins, relative ones are made absolute, and it must be an installation.
  fs::create_directories(root.path() / "other");
  WriteFileBytes(root.path() / "other/VLT.ini", "");
  const ChosenInstallation given =
      ChooseInstallationFolder(root.path() / "other", root.path() / "usr/bin", env);
  EXPECT_EQ(given.folder, fs::canonical(root.path() / "other"));
  EXPECT_FALSE(given.perUser);
  // The working folder is changed so that "other/../other" resolves against root, then restored;
  // the result is the canonical absolute path.
  const fs::path cwd = fs::current_path();
  fs::current_path(root.path());
  EXPECT_EQ(ChooseInstallationFolder(fs::path("other/../other"), "/usr/bin", env).folder,
            fs::canonical(root.path() / "other"));
  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(perUser));

  // A given folder that does not exist, or one without VLT.ini, is refused with a message that
  // names the missing path.
  const struct {
    fs::path given;
    std::string says;
  } refused[] = {
      {root.path() / "nowhere",
       "The application folder " + (root.path() / "nowhere").string() + " does not exist."},
      {root.path() / "usr",
       "The settings file " + (root.path() / "usr/VLT.ini").string() + " does not exist."},
  };
  for (const auto& r : refused) {
    try {
      ChooseInstallationFolder(r.given, root.path() / "usr/bin", env);
      ADD_FAILURE() << r.given << ": no error";
    } catch (const InstallationFolderError& e) {
      EXPECT_EQ(e.what(), r.says);
    }
  }
}

}  // namespace
}  // namespace vlt
