#pragma once
// Wave files made byte by byte, sound and damage alike, for the tests of recordings.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlt::test {

struct WaveFormat {
  std::uint16_t tag = 1;  // 1 PCM, 3 float, 6 A-law, …
  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE carrying `tag` in its sub-format
};

inline void PutLe(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF/WAVE file of one format block and one data block holding `data` as it is.
inline std::string WaveBytes(const WaveFormat& f, std::string_view data) {
  const std::uint16_t align = static_cast<std::uint16_t>(f.channels * (f.bits / 8));
  std::string fmt;
  PutLe(fmt, f.extensible ? 0xFFFE : f.tag, 2);
  PutLe(fmt, f.channels, 2);
  PutLe(fmt, f.rate, 4);
  PutLe(fmt, std::uint64_t{f.rate} * align, 4);
  PutLe(fmt, align, 2);
  PutLe(fmt, f.bits, 2);
  if (f.extensible) {
    PutLe(fmt, 22, 2);                       // extra bytes
    PutLe(fmt, f.bits, 2);                   // valid bits
    PutLe(fmt, f.channels == 1 ? 4 : 3, 4);  // channel mask
    PutLe(fmt, f.tag, 2);                    // the sub-format GUID starts with the format tag
    fmt += std::string_view("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  std::string out = "RIFF";
  PutLe(out, 4 + 8 + fmt.size() + 8 + data.size(), 4);
  out += "WAVEfmt ";
  PutLe(out, fmt.size(), 4);
  out += fmt;
  out += "data";
  PutLe(out, data.size(), 4);
  out += data;
  return out;
}

inline std::string Pcm16(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (const std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

// A tone of `ms` milliseconds at `hz`, mono, as 16-bit samples.
inline std::vector<std::int16_t> Tone(int ms, double hz, std::uint32_t rate = 22050) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(rate) * ms / 1000);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate));
  return s;
}

}  // namespace vlt::test
