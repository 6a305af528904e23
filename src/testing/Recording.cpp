/*
 * Loads a wave file into 16-bit samples. LoadRecording reads the whole file after a size check.
 * ReadLayout then walks its RIFF chunks to the format block and the first data chunk and validates
 * the format with CheckFormat. Decode turns each sample of that chunk into an int16 through
 * SampleAt. Every problem comes back as a sentence in `why` rather than as an exception, and all
 * checks come before any sample is read.
 */
#include "testing/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

namespace vlt {
namespace {

constexpr std::uint64_t kMaxFileBytes = 128ull << 20;
constexpr std::uint64_t kMaxSeconds = 600;

// Callers make sure four bytes exist at `at`. The least significant byte comes first, as RIFF
// stores it.
std::uint32_t Le32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

struct Format {
  std::uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0, byteRate = 0;
};

constexpr std::uint16_t kPcmTag = 1, kFloatTag = 3;

std::string CheckFormat(const Format& f) {
  const bool pcm =
      f.tag == kPcmTag && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool flt = f.tag == kFloatTag && (f.bits == 32 || f.bits == 64);
  if (!pcm && !flt)
    return "the sound is not plain PCM (format " + std::to_string(f.tag) + ", " +
           std::to_string(f.bits) + " bits)";
  if (f.channels < 1 || f.channels > 2)
    return "it has " + std::to_string(f.channels) + " channels, not 1 or 2";
  if (f.rate < 8000 || f.rate > 192000)
    return "its sample rate " + std::to_string(f.rate) + " Hz is out of range";
  // These checks also make blockAlign and byteRate nonzero, which the divisions in Decode and
  // ReadLayout rely on. For example, 16-bit stereo at 44100 Hz needs blockAlign 4 and byteRate
  // 176400.
  if (f.blockAlign != f.channels * (f.bits / 8) || f.byteRate != f.rate * f.blockAlign)
    return "its format block does not add up";
  return {};
}

// Whole frames of the data chunk only, in the format already checked: nothing past the chunk is
// looked at, however the rest of the file reads.
std::int16_t SampleAt(const char* p, const Format& f) {
  const auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
  if (f.tag == kFloatTag) {
    double v;
    if (f.bits == 32) {
      float x;
      std::memcpy(&x, p, sizeof x);
      v = x;
    } else {
      std::memcpy(&v, p, sizeof v);
    }
    // Float sound in the usual range of -1 to 1; anything not a number is silence.
    if (!std::isfinite(v)) return 0;
    // Scaled by 32768 and clamped, so 1.0 becomes 32767 and -1.0 becomes -32768.
    return static_cast<std::int16_t>(std::lrint(std::clamp(v * 32768.0, -32768.0, 32767.0)));
  }
  // 8-bit PCM is unsigned around 128, so a byte of 200 gives 72 * 256 = 18432.
  if (f.bits == 8) return static_cast<std::int16_t>((byte(0) - 128) * 256);
  // Wider samples keep their two most significant bytes.
  const int top = f.bits / 8 - 1;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(top - 1) | byte(top) << 8));
}

Recording Decode(std::string_view data, const Format& f) {
  Recording rec;
  rec.sampleRate = static_cast<int>(f.rate);
  rec.channels = f.channels;
  // A trailing partial frame is dropped. For example, 10 bytes of 16-bit stereo give 2 frames, so
  // 4 interleaved samples, and the last 2 bytes are ignored.
  const std::size_t frames = data.size() / f.blockAlign;
  const std::size_t width = f.bits / 8;
  rec.samples.reserve(frames * f.channels);
  for (std::size_t at = 0; at + width <= frames * f.blockAlign; at += width)
    rec.samples.push_back(SampleAt(data.data() + at, f));
  return rec;
}

struct WaveLayout {
  Format format;
  std::string_view data;
};

std::string ReadLayout(std::string_view b, WaveLayout* layout) {
  if (b.empty()) return "the file is empty";
  if (b.size() < 12) return "the file is too short for a wave file";
  if (b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return "it is not a RIFF/WAVE file";
  // The sum is done in 64 bits so a size near 4 GiB cannot wrap. Bytes after riffEnd are allowed
  // and ignored.
  const std::uint64_t riffEnd = std::uint64_t{Le32(b, 4)} + 8;
  if (riffEnd > b.size())
    return "its header claims " + std::to_string(riffEnd) + " bytes but the file has " +
           std::to_string(b.size()) + " (cut short or damaged)";

  std::optional<Format> format;
  std::uint64_t at = 12;
  // Each chunk header, and then each body, must fit before riffEnd, so the Le16 and Le32 reads
  // below stay inside the file.
  while (at + 8 <= riffEnd) {
    const std::string_view id = b.substr(static_cast<std::size_t>(at), 4);
    const std::uint64_t size = Le32(b, static_cast<std::size_t>(at) + 4);
    const std::uint64_t body = at + 8;
    if (body + size > riffEnd)
      return "its \"" + std::string(id) + "\" chunk runs past the end of the file";
    if (id == "fmt ") {
      if (size < 16) return "its format block is too short";
      Format f;
      const auto p = static_cast<std::size_t>(body);
      f.tag = Le16(b, p);
      f.channels = Le16(b, p + 2);
      f.rate = Le32(b, p + 4);
      f.byteRate = Le32(b, p + 8);
      f.blockAlign = Le16(b, p + 12);
      f.bits = Le16(b, p + 14);
      // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format.
      if (f.tag == 0xFFFE) {
        if (size < 40) return "its extensible format block is too short";
        f.tag = Le16(b, p + 24);
      }
      if (std::string bad = CheckFormat(f); !bad.empty()) return bad;
      format = f;
    } else if (id == "data") {
      if (!format) return "its sound comes before its format block";
      if (size < format->blockAlign) return "it holds no sound";
      // The length is counted in whole seconds. At 176400 bytes per second, 600 seconds' worth
      // passes, and 106016400 bytes (601 seconds) is rejected.
      if (size / format->byteRate > kMaxSeconds) return "it is longer than ten minutes";
      *layout = {*format, b.substr(static_cast<std::size_t>(body), static_cast<std::size_t>(size))};
      return {};
    }
    // A chunk of odd size is followed by one pad byte.
    at = body + size + (size & 1);
  }
  return format ? "it holds no sound" : "it has no format block";
}

}  // namespace

// `why` receives the reason on each failure, so it must point to a string. The file's size is
// checked before any memory is allocated for its bytes.
std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    *why = "it cannot be read (" + ec.message() + ")";
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    *why = "it is too large for a recording";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    *why = "it cannot be read";
    return std::nullopt;
  }
  WaveLayout layout;
  if (std::string bad = ReadLayout(bytes, &layout); !bad.empty()) {
    *why = std::move(bad);
    return std::nullopt;
  }
  return Decode(layout.data, layout.format);
}

}  // namespace vlt
