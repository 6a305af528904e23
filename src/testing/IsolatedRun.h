#pragma once
// Runs a piece of work in a child process of its own, with a time limit, and hands back the bytes
// it produced: a library that reads outside files can then crash, loop or run out of memory
// without taking the program with it.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace vlt {

struct IsolatedOutcome {
  enum class End {
    Finished,   // the work returned and its bytes were handed over whole
    Crashed,    // the child ended by a signal (`detail`) or with status `detail`
    TimedOut,   // the time limit passed; the child was killed
    TooLarge,   // it produced more than allowed; the child was killed
    NotStarted  // no child could be made (`detail` = errno)
  };
  End end = End::NotStarted;
  int detail = 0;
  std::string output;
};

// Runs `work` in a forked child and returns what it returned. The child only calls `work`
// and leaves with _exit: no handler, destructor or buffer of this process runs there.
IsolatedOutcome RunIsolated(const std::function<std::string()>& work,
                            std::chrono::milliseconds timeLimit, std::size_t maxOutput);

// "signal 11 (Segmentation fault)", "status 3": how the child ended, for a message.
std::string DescribeChildEnd(const IsolatedOutcome& outcome);

}  // namespace vlt
