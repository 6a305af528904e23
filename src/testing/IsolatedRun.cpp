#include "testing/IsolatedRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define VLT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VLT_UNDER_ASAN 1
#endif
#endif

namespace vlt {
namespace {

using Clock = std::chrono::steady_clock;

void LimitChildMemory() {
#ifndef VLT_UNDER_ASAN
  // Room the child may take beyond what it inherits.
  constexpr rlim_t kChildMemory = rlim_t{1} << 30;
  // AddressSanitizer reserves terabytes of address space up front; a limit would stop it cold.
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  if (pages > 0) {
    const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{now + kChildMemory, now + kChildMemory};
    ::setrlimit(RLIMIT_AS, &limit);
  }
#endif
}

[[noreturn]] void RunChild(const std::function<std::string()>& work, int out) {
  // A crash is the parent's news: no handler of this process (a test runner's, a fuzzer's)
  // may report it or write files for it.
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGPIPE})
    ::signal(sig, SIG_DFL);
  sigset_t all;
  sigemptyset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  // Libraries chatter on the standard streams; the parent says what went wrong.
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull >= 0) {
    ::dup2(devnull, STDOUT_FILENO);
    ::dup2(devnull, STDERR_FILENO);
  }
  LimitChildMemory();
  std::string bytes;
  try {
    bytes = work();
  } catch (...) {
    ::_exit(3);
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(out, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(4);
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Waits for the child until the deadline; kills it then. Returns its wait status, or nothing
// when it was reaped elsewhere (a SIGCHLD set to be ignored).
bool ReapChild(pid_t pid, Clock::time_point deadline, int* status, bool* killed) {
  for (;;) {
    const pid_t r = ::waitpid(pid, status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) break;
    const timespec pause{0, 1'000'000};
    ::nanosleep(&pause, nullptr);
  }
  ::kill(pid, SIGKILL);
  *killed = true;
  while (::waitpid(pid, status, 0) < 0)
    if (errno != EINTR) return false;
  return true;
}

}  // namespace

IsolatedOutcome RunIsolated(const std::function<std::string()>& work,
                            std::chrono::milliseconds timeLimit, std::size_t maxOutput) {
  IsolatedOutcome outcome;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    outcome.detail = errno;
    return outcome;
  }
  const Clock::time_point deadline = Clock::now() + timeLimit;
  const pid_t pid = ::fork();
  if (pid < 0) {
    outcome.detail = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return outcome;
  }
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(work, fds[1]);
  }
  ::close(fds[1]);

  bool timedOut = false, tooLarge = false;
  std::array<char, 65536> chunk;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timedOut = true;
      break;
    }
    const ssize_t n = ::read(fds[0], chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.output.append(chunk.data(), static_cast<std::size_t>(n));
    if (outcome.output.size() > maxOutput) {
      tooLarge = true;
      break;
    }
  }
  ::close(fds[0]);

  int status = 0;
  bool killed = false;
  if (timedOut || tooLarge) {
    ::kill(pid, SIGKILL);
    killed = true;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  const bool reaped = killed || ReapChild(pid, deadline, &status, &killed);
  if (tooLarge) {
    outcome.end = IsolatedOutcome::End::TooLarge;
  } else if (timedOut || killed) {
    outcome.end = IsolatedOutcome::End::TimedOut;
  } else if (!reaped || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    // Reaped elsewhere: the bytes themselves must show they are whole.
    outcome.end = IsolatedOutcome::End::Finished;
  } else {
    outcome.end = IsolatedOutcome::End::Crashed;
    outcome.detail = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
  }
  if (outcome.end != IsolatedOutcome::End::Finished) outcome.output.clear();
  return outcome;
}

std::string DescribeChildEnd(const IsolatedOutcome& outcome) {
  if (outcome.detail < 0) {
    const int sig = -outcome.detail;
    const char* name = ::strsignal(sig);
    return "signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
  }
  return "status " + std::to_string(outcome.detail);
}

}  // namespace vlt
