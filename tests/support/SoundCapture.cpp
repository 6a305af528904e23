/*
 * Records what a sink actually plays. pacat plays silence into the sink while parecord records the
 * sink's monitor into a pipe. A reader thread collects the raw 16-bit bytes and timestamps them on
 * the steady clock. Start returns only once about a tenth of a second has arrived. Stop ends both
 * processes, joins the reader and converts the bytes to floats, which samples(), TimeOf and
 * SampleAt then rely on together with origin_. FindRecording locates a recording's opening in a
 * capture by FFT cross-correlation normalised by window energy, then follows the recording block
 * by block to measure how much of it was heard.
 */
#include "support/SoundCapture.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace vlt::test {
namespace {

using Complex = std::complex<double>;

// Iterative in-place radix-2 transform; the size must be a power of two, which FindRecording
// ensures by zero-padding. The inverse turns the other way and divides by n, so a forward then
// inverse pass returns the input.
void Fft(std::vector<Complex>& a, bool inverse) {
  const std::size_t n = a.size();
  // Bit-reversal permutation: j holds i with its bits reversed, advanced by a reversed increment.
  // For n = 8, i = 1 pairs with j = 4 and i = 3 with j = 6, and swapping only when i < j exchanges
  // each pair once.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Butterflies over blocks of doubling length; w walks the len-th roots of unity, so for len = 2
  // only w = 1 is used.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * M_PI / static_cast<double>(len) * (inverse ? 1 : -1);
    const Complex step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      Complex w(1);
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const Complex u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  if (inverse)
    for (Complex& x : a) x /= static_cast<double>(n);
}

// A block running past the end of s counts only the samples that exist.
double Energy(const std::vector<float>& s, std::size_t at, std::size_t n) {
  double e = 0;
  for (std::size_t i = at; i < at + n && i < s.size(); ++i) e += double{s[i]} * s[i];
  return e;
}

}  // namespace

std::string MonitorCapture::Start(const std::string& sink, int rate,
                                  const std::filesystem::path& log) {
  rate_ = rate;
  const std::string format[] = {"--raw", "--format=s16le", "--channels=1",
                                "--rate=" + std::to_string(rate)};
  // Silence goes in first so that the monitor has a continuous stream before recording begins.
  std::string why = silence_.Start({"pacat", "--playback", format[0], format[1], format[2],
                                    format[3], "--device=" + sink, "/dev/zero"},
                                   {}, log);
  if (!why.empty()) return why;
  int fds[2];
  // O_CLOEXEC keeps both ends out of other children. The parent closes its write end right after
  // recorder_.Start, so the reader's read returns 0 once parecord's copy is gone.
  if (pipe2(fds, O_CLOEXEC) != 0) return "no pipe for parecord";
  why = recorder_.Start({"parecord", format[0], format[1], format[2], format[3],
                         "--latency-msec=10", "--device=" + sink + ".monitor"},
                        {}, log, fds[1]);
  close(fds[1]);
  if (!why.empty()) {
    close(fds[0]);
    return why;
  }
  readFd_ = fds[0];
  // Each read's arrival time, less the duration of all bytes so far, bounds when sample 0 played;
  // the minimum keeps the least delayed read. At 22050 Hz, 4410 bytes is 2205 samples (0.1 s), so
  // origin_ is at most that arrival minus 0.1 s.
  reader_ = std::thread([this] {
    char buf[4096];
    ssize_t n;
    while ((n = read(readFd_, buf, sizeof buf)) > 0) {
      const auto now = std::chrono::steady_clock::now();
      std::lock_guard lock(mutex_);
      bytes_.append(buf, static_cast<std::size_t>(n));
      const auto before = std::chrono::duration<double>((bytes_.size() / 2) / double(rate_));
      origin_ = std::min(
          origin_, now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(before));
    }
  });
  // parecord takes a while to start on a busy machine; the capture counts from its first sample.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    {
      std::lock_guard lock(mutex_);
      // rate/5 bytes is rate/10 two-byte samples, a tenth of a second: 4410 bytes at 22050 Hz.
      if (bytes_.size() >= static_cast<std::size_t>(rate) / 5) return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Stop joins the reader and resets readFd_, so the destructor's later Stop returns at once.
  Stop();
  return "parecord recorded nothing within 10 seconds";
}

void MonitorCapture::Stop() {
  if (readFd_ < 0) return;
  // The processes end before the join because the reader only leaves its loop when read stops
  // delivering data.
  recorder_.Stop();
  silence_.Stop();
  reader_.join();
  close(readFd_);
  readFd_ = -1;
  // Little-endian signed samples divided by 32768 land in -1..1, and an odd trailing byte is
  // dropped. Bytes 0x00, 0x80 give -32768, which becomes -1.0.
  samples_.resize(bytes_.size() / 2);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const auto lo = static_cast<unsigned char>(bytes_[2 * i]);
    const auto hi = static_cast<unsigned char>(bytes_[2 * i + 1]);
    samples_[i] = static_cast<std::int16_t>(lo | hi << 8) / 32768.0f;
  }
}

// A fractional n gives times between samples; SampleAt is the exact inverse.
SteadyTime MonitorCapture::TimeOf(double n) const {
  return origin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                       std::chrono::duration<double>(n / rate_));
}

double MonitorCapture::SampleAt(SteadyTime t) const {
  return std::chrono::duration<double>(t - origin_).count() * rate_;
}

Found FindRecording(const std::vector<float>& capture, const std::vector<float>& recording,
                    std::size_t from) {
  // found stays false and score stays 0 on every early return.
  Found f;
  f.length = static_cast<double>(recording.size());
  std::size_t lead = 0;
  while (lead < recording.size() && std::fabs(recording[lead]) < 0.02f) ++lead;
  // The needle is at most 11025 samples of the opening after the quiet lead. Fewer than 200
  // samples, or more than the capture has left, gives up.
  const std::size_t n = std::min<std::size_t>(11025, recording.size() - lead);
  if (n < 200 || from + n > capture.size()) return f;

  const std::size_t hay = capture.size() - from;
  // Padding to a power of two at least hay + n keeps the circular correlation from wrapping: hay =
  // 1000 and n = 300 give size 2048.
  std::size_t size = 1;
  while (size < hay + n) size <<= 1;
  std::vector<Complex> a(size), b(size);
  for (std::size_t i = 0; i < hay; ++i) a[i] = capture[from + i];
  for (std::size_t i = 0; i < n; ++i) b[i] = recording[lead + i];
  Fft(a, false);
  Fft(b, false);
  // Multiplying by the conjugate makes the inverse a cross-correlation: a[k] becomes the dot
  // product of the needle with the capture from from + k.
  for (std::size_t i = 0; i < size; ++i) a[i] *= std::conj(b[i]);
  Fft(a, true);

  const double needleEnergy = Energy(recording, lead, n);
  // Prefix sums of squared capture samples make each window's energy one subtraction.
  std::vector<double> prefix(hay + 1, 0);
  for (std::size_t i = 0; i < hay; ++i)
    prefix[i + 1] = prefix[i] + double{capture[from + i]} * capture[from + i];
  std::size_t best = 0;
  for (std::size_t k = 0; k + n <= hay; ++k) {
    const double windowEnergy = prefix[k + n] - prefix[k];
    // Windows under 1% of the needle's energy are skipped, so near-silence cannot score high
    // through a tiny denominator.
    if (windowEnergy < needleEnergy * 0.01) continue;
    // By Cauchy–Schwarz the score lies in -1..1, reaching 1 when the window is a positive multiple
    // of the needle.
    const double score = a[k].real() / std::sqrt(needleEnergy * windowEnergy);
    if (score > f.score) {
      f.score = score;
      best = k;
    }
  }
  if (f.score <= 0) return f;
  f.found = true;
  // The match began lead samples into the recording, so start steps back by lead. It may therefore
  // fall before capture sample 0.
  f.start = static_cast<double>(from + best) - static_cast<double>(lead);

  // Onwards in 10 ms blocks: the recording is heard as long as the capture follows it; a quiet
  // stretch of the recording proves nothing either way, unless the capture is loud there. The
  // first blocks are skipped: the opening is matched above, and an output may soften its very
  // first milliseconds.
  constexpr std::size_t kBlock = 220;
  // heard starts past the skipped blocks, so a mismatch in the first block checked still counts
  // those 440 samples as heard.
  std::size_t heard = lead + 2 * kBlock;
  for (std::size_t at = heard;; at += kBlock) {
    // Reaching the recording's end without a mismatch counts all of it, including a tail shorter
    // than a block.
    if (at + kBlock > recording.size()) {
      heard = recording.size();
      break;
    }
    // The capture sample aligned with recording sample at.
    const std::size_t c = from + best + (at - lead);
    if (c + kBlock > capture.size()) break;
    const double er = Energy(recording, at, kBlock);
    const double ec = Energy(capture, c, kBlock);
    // quiet is a mean square of 1e-5 per sample (RMS about 0.003); "loud" is ten times that
    // energy.
    const double quiet = kBlock * 1e-5;
    if (er < quiet) {
      if (ec > quiet * 10) break;
      continue;
    }
    double dot = 0;
    for (std::size_t i = 0; i < kBlock; ++i) dot += double{recording[at + i]} * capture[c + i];
    // Below a loud recording block, a silent capture or a correlation under 0.8 ends the count at
    // the last matching block.
    if (ec < quiet || dot / std::sqrt(er * ec) < 0.8) break;
    heard = at + kBlock;
  }
  f.played = static_cast<double>(heard);
  return f;
}

}  // namespace vlt::test
