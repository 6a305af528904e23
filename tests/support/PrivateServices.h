#pragma once
// The real services some tests need, each started privately by the test in a folder of its own,
// reached through a unix socket, and stopped by its process id: a child process, a PulseAudio
// server with a null sink, and a CUPS scheduler.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vlt::test {

// One program run by a test. Stopped (SIGTERM, then SIGKILL) by its process id when the object
// goes, if it has not ended by itself.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs argv[0] (looked up in PATH) with `env` ("NAME=value") over this process's environment.
  // Its standard output goes to `stdoutFd` when given, else with standard error to `log`;
  // standard error goes to `stdoutFd` too when there is no log.
  // Empty on success, else why it could not start.
  std::string Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::filesystem::path& log, int stdoutFd = -1);
  // Whether it is still running.
  bool Running();
  void Stop();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Runs a program to its end (at most `timeoutMs`) and answers its exit status, -1 when it could
// not run or was stopped for taking too long. Its output and errors go to `output` when given.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
               int timeoutMs = 20000);

// Whether `program` is found in PATH (or is an executable path).
bool HaveProgram(const std::string& program);

// A PulseAudio server of our own: `pulseaudio -n` with only a null sink "vltnull" (mono, 16-bit,
// at `rate`) and the native protocol on a unix socket, its own HOME and runtime folder.
class PrivatePulseServer {
 public:
  ~PrivatePulseServer() { Stop(); }
  // Empty when it runs, else why it could not start.
  std::string Start(int rate);
  void Stop();
  // The value for PULSE_SERVER.
  std::string Address() const { return "unix:" + (dir_ / "native").string(); }
  static constexpr const char* kSink = "vltnull";

 private:
  std::filesystem::path dir_;
  ChildProcess daemon_;
};

// A CUPS scheduler of our own: its configuration, spool and logs in a private folder, listening
// only on a unix socket. Needs root (cups-pdf writes as the job's user).
class PrivateCups {
 public:
  ~PrivateCups() { Stop(); }
  // Empty when it runs, else why it could not start.
  std::string Start();
  void Stop();
  // The value for CUPS_SERVER.
  std::string Socket() const { return (dir_ / "cups.sock").string(); }
  // Adds a cups-pdf queue rendering with pdftocairo, accepting and enabled. Empty on success.
  std::string AddPdfQueue(const std::string& name);
  // Runs a CUPS command-line tool (lpadmin, cupsreject, …) against this scheduler.
  int Tool(std::vector<std::string> argv, std::string* output = nullptr);
  const std::filesystem::path& folder() const { return dir_; }

 private:
  std::filesystem::path dir_;
  ChildProcess daemon_;
};

}  // namespace vlt::test
