/*
 * Starts and stops the outside programs tests rely on. ChildProcess spawns a program with its
 * standard streams redirected and ends it by polling waitpid. RunProgram builds on it to gather a
 * program's output through a pipe within a time limit. PrivatePulseServer and PrivateCups each
 * make a temporary folder, start their daemon as a ChildProcess with configuration pointing into
 * it, and count the daemon as ready once its unix socket accepts a connection. Their Stop ends the
 * daemon before removing the folder, and a failed start calls Stop so no process or folder is left
 * behind.
 */
#include "support/PrivateServices.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

extern char** environ;

namespace vlt::test {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

// mkdtemp replaces the six X's in place with unique characters and creates the folder; an empty
// path means it failed, which every caller checks.
fs::path MakeFolder(const char* prefix) {
  std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

// This process's environment with `extra` put over it.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  // Keyed by the text before '=', so `extra`, applied second, replaces a same-named variable:
  // HOME=/root with extra HOME=/tmp/x/home yields only HOME=/tmp/x/home. Entries come out sorted
  // by name.
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string s = *e;
    vars[s.substr(0, s.find('='))] = s;
  }
  for (const std::string& s : extra) vars[s.substr(0, s.find('='))] = s;
  std::vector<std::string> out;
  for (auto& [name, value] : vars) out.push_back(value);
  return out;
}

// The pointers aim into `strings`' own buffers, so they stay valid only while `strings` is alive
// and unchanged; Start keeps its copies until the spawn returns. The trailing null ends the array
// as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Waits for the child to end, at most `ms`; true when it has ended (and is reaped).
bool Reap(pid_t pid, int ms, int* status) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    const pid_t r = waitpid(pid, status, WNOHANG);
    // ECHILD means there is no such child left to wait for, so it is counted as ended.
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Whether a unix socket accepts a connection.
bool Accepts(const fs::path& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // addr was zero-filled and at most size-1 bytes are copied, so sun_path always ends in a zero
  // byte.
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// Polls every 20 ms, and gives up early when the daemon has already exited rather than waiting out
// the full `ms`.
bool WaitForSocket(const fs::path& socketPath, ChildProcess& daemon, int ms) {
  const auto until = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < until) {
    if (Accepts(socketPath)) return true;
    if (!daemon.Running()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string Tail(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  // Only the last 600 bytes go into a failure message: a 1000-byte log gives an ellipsis followed
  // by bytes 400 to 999.
  if (text.size() > 600) text = "…" + text.substr(text.size() - 600);
  return text;
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// Stops a service by its process id, then removes its folder.
void StopService(ChildProcess& daemon, fs::path& dir) {
  // The daemon is ended before its folder is removed; clearing `dir` makes a second call, such as
  // the destructor's after an explicit Stop, do nothing.
  daemon.Stop();
  if (dir.empty()) return;
  std::error_code ec;
  fs::remove_all(dir, ec);
  dir.clear();
}

}  // namespace

std::string ChildProcess::Start(const std::vector<std::string>& argv,
                                const std::vector<std::string>& env, const fs::path& log,
                                int stdoutFd) {
  // Ends any child this object already runs so that its process id is not lost.
  Stop();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is /dev/null so the child never waits on the test's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  // File actions run in order: stdoutFd becomes 1 before the log is opened as 2; without stdoutFd,
  // 2 is then copied onto 1 so both streams reach the log.
  if (!log.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (stdoutFd < 0) posix_spawn_file_actions_adddup2(&actions, 2, 1);
  } else if (stdoutFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 2);
  }
  std::vector<std::string> args = argv;
  std::vector<std::string> vars = Environment(env);
  auto argp = Pointers(args);
  auto envp = Pointers(vars);
  // posix_spawnp returns the error number instead of setting errno, hence strerror(err).
  const int err = posix_spawnp(&pid_, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    pid_ = -1;
    return argv[0] + " could not be started: " + std::strerror(err);
  }
  return {};
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // waitpid answers 0 only while the child runs; an ended child is reaped here, and pid_ is
  // cleared so Stop never signals that id again.
  if (waitpid(pid_, &status, WNOHANG) == 0) return true;
  pid_ = -1;
  return false;
}

void ChildProcess::Stop() {
  if (pid_ <= 0) return;
  int status = 0;
  // SIGTERM gets five seconds; only then SIGKILL, with five more seconds to reap.
  kill(pid_, SIGTERM);
  if (!Reap(pid_, 5000, &status)) {
    kill(pid_, SIGKILL);
    Reap(pid_, 5000, &status);
  }
  pid_ = -1;
}

int RunProgram(const std::vector<std::string>& argv, std::string* output, int timeoutMs) {
  int pipeFds[2];
  // O_CLOEXEC keeps both pipe ends out of the child except the copy made onto its standard output
  // and error.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  ChildProcess child;
  if (!child.Start(argv, {}, {}, pipeFds[1]).empty()) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return -1;
  }
  // Closing the parent's write end lets the reader see end-of-file once the child's copies close.
  close(pipeFds[1]);
  std::string out;
  // Reading on its own thread while Reap waits stops the child from blocking on a full pipe.
  std::thread reader([&] {
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  });
  int status = 0;
  const bool ended = Reap(child.pid(), timeoutMs, &status);
  if (!ended) child.Stop();
  reader.join();
  close(pipeFds[0]);
  if (output) *output = out;
  // A timeout or an end by signal gives -1; only a normal exit yields its status.
  if (!ended || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool HaveProgram(const std::string& program) {
  // A name with a slash is checked as a path, never searched in PATH.
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string PrivatePulseServer::Start(int rate) {
  if (!HaveProgram("pulseaudio")) return "pulseaudio is not installed";
  dir_ = MakeFolder("vlt-pulse");
  if (dir_.empty()) return "no temporary folder for the PulseAudio server";
  fs::create_directories(dir_ / "home");
  fs::create_directories(dir_ / "run");
  const fs::path log = dir_ / "pulseaudio.log";
  // The sink is loaded first, so the socket's appearing means both are there.
  const std::string why = daemon_.Start(
      {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
       "--realtime=no", "--high-priority=no", "--disable-shm=yes", "--log-target=stderr", "-L",
       "module-null-sink sink_name=vltnull format=s16le channels=1 rate=" + std::to_string(rate),
       "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + (dir_ / "native").string()},
      {"HOME=" + (dir_ / "home").string(), "XDG_RUNTIME_DIR=" + (dir_ / "run").string(),
       "XDG_CONFIG_HOME=" + (dir_ / "home").string()},
      log);
  if (!why.empty()) return why;
  // Waits up to ten seconds for the socket.
  if (!WaitForSocket(dir_ / "native", daemon_, 10000)) {
    const std::string reason = "the PulseAudio server did not come up: " + Tail(log);
    Stop();
    return reason;
  }
  return {};
}

void PrivatePulseServer::Stop() { StopService(daemon_, dir_); }

std::string PrivateCups::Start() {
  // Checked first, before any folder is made.
  if (geteuid() != 0) return "a private CUPS scheduler with a cups-pdf queue needs root";
  const std::string cupsd = HaveProgram("cupsd") ? "cupsd" : "/usr/sbin/cupsd";
  if (!HaveProgram(cupsd)) return "cupsd is not installed (Debian package cups)";
  if (!HaveProgram("lpadmin") && !HaveProgram("/usr/sbin/lpadmin"))
    return "lpadmin is not installed (Debian package cups-client)";
  dir_ = MakeFolder("vlt-cups");
  if (dir_.empty()) return "no temporary folder for the CUPS scheduler";
  for (const char* sub : {"etc/ppd", "spool", "cache", "state", "tmp", "log"})
    fs::create_directories(dir_ / sub);
  // Filters run as lp and write their temporary files here.
  fs::permissions(dir_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
  // Others may read and enter the folder so processes running as lp, such as the filters, can
  // reach inside it.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // Listens only on the socket inside the private folder.
  WriteText(dir_ / "etc/cupsd.conf",
            "Listen " + Socket() +
                "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                "ErrorPolicy abort-job\nPreserveJobHistory Yes\nMaxLogSize 0\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
  const std::string d = dir_.string();
  // Every place CUPS keeps files is inside the private folder.
  WriteText(dir_ / "etc/cups-files.conf",
            "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nCacheDir " + d +
                "/cache\nStateDir " + d + "/state\nTempDir " + d + "/tmp\nAccessLog " + d +
                "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d +
                "/log/page_log\nUser lp\nGroup lp\n");
  const fs::path log = dir_ / "log/cupsd.out";
  // -f keeps cupsd in the foreground so the spawned process id stays the scheduler's.
  const std::string why = daemon_.Start(
      {cupsd, "-f", "-c", d + "/etc/cupsd.conf", "-s", d + "/etc/cups-files.conf"}, {}, log);
  if (!why.empty()) return why;
  if (!WaitForSocket(Socket(), daemon_, 15000)) {
    // Both cupsd's own output and its error_log are appended to the reason.
    const std::string reason =
        "the CUPS scheduler did not come up: " + Tail(log) + Tail(dir_ / "log/error_log");
    Stop();
    return reason;
  }
  return {};
}

void PrivateCups::Stop() { StopService(daemon_, dir_); }

int PrivateCups::Tool(std::vector<std::string> argv, std::string* output) {
  // A tool not on PATH falls back to /usr/sbin; "-h" and the socket go right after the program
  // name, so {"lpadmin","-p","q"} becomes {"/usr/sbin/lpadmin","-h",socket,"-p","q"}.
  if (!HaveProgram(argv[0]) && HaveProgram("/usr/sbin/" + argv[0]))
    argv[0] = "/usr/sbin/" + argv[0];
  argv.insert(argv.begin() + 1, {"-h", Socket()});
  return RunProgram(argv, output);
}

std::string PrivateCups::AddPdfQueue(const std::string& name) {
  // The queue needs this fixed PPD; without it nothing is added and the reason is returned.
  const fs::path ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
  if (!fs::exists(ppd)) return "cups-pdf is not installed (Debian package printer-driver-cups-pdf)";
  std::string out;
  // Debian's default renderer makes PostScript whose text pdftotext cannot read back.
  if (Tool({"lpadmin", "-p", name, "-E", "-v", "cups-pdf:/", "-P", ppd.string(), "-o",
            "pdftops-renderer-default=pdftocairo", "-o", "printer-error-policy=abort-job"},
           &out) != 0)
    return "lpadmin could not add the queue " + name + ": " + out;
  return {};
}

}  // namespace vlt::test
