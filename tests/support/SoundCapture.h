#pragma once
// What a sound output really played: the null sink's monitor recorded by parecord while a test
// runs, with the moment each stretch of samples arrived, and recordings found in it by
// cross-correlation.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/PrivateServices.h"

namespace vlt::test {

using SteadyTime = std::chrono::steady_clock::time_point;

// Records a sink's monitor (mono, 16-bit) from Start to Stop. A sink with nothing to play
// delivers nothing to its monitor, so a stream of silence plays into it meanwhile: the capture
// then runs on without gaps, one sample per sample time.
class MonitorCapture {
 public:
  ~MonitorCapture() { Stop(); }
  // Empty when parecord runs, else why not.
  std::string Start(const std::string& sink, int rate, const std::filesystem::path& log);
  void Stop();

  const std::vector<float>& samples() const { return samples_; }  // -1..1, after Stop
  // When sample `n` was played, on the steady clock (to within parecord's 10 ms fragments).
  SteadyTime TimeOf(double n) const;
  // The sample playing at `t`.
  double SampleAt(SteadyTime t) const;
  int rate() const { return rate_; }

 private:
  ChildProcess silence_;
  ChildProcess recorder_;
  std::thread reader_;
  int readFd_ = -1;
  int rate_ = 0;
  std::mutex mutex_;
  std::string bytes_;
  // The earliest arrival, less the samples before it, over every read: sample 0's time.
  SteadyTime origin_ = SteadyTime::max();
  std::vector<float> samples_;
};

// Where a recording sounds in a capture, and for how long it went on matching it.
struct Found {
  bool found = false;
  double start = 0;   // capture sample of the recording's first sample
  double score = 0;   // normalised correlation of its opening, 1 = identical
  double played = 0;  // samples of the recording heard before it stopped or ended
  double length = 0;  // samples in the whole recording
};

// Looks for `recording` in `capture` from sample `from` on: the best match of its opening half
// second (normalised cross-correlation), then 10 ms blocks compared onwards until the capture
// stops following it.
Found FindRecording(const std::vector<float>& capture, const std::vector<float>& recording,
                    std::size_t from);

}  // namespace vlt::test
