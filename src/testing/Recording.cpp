#include "testing/Recording.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace vlt {
namespace {

constexpr std::uint64_t kMaxFileBytes = 128ull << 20;
constexpr std::uint64_t kMaxSeconds = 600;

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

std::string CheckFormat(const Format& f) {
  constexpr std::uint16_t kPcm = 1, kFloat = 3;
  const bool pcm = f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool flt = f.tag == kFloat && (f.bits == 32 || f.bits == 64);
  if (!pcm && !flt)
    return "the sound is not plain PCM (format " + std::to_string(f.tag) + ", " +
           std::to_string(f.bits) + " bits)";
  if (f.channels < 1 || f.channels > 2)
    return "it has " + std::to_string(f.channels) + " channels, not 1 or 2";
  if (f.rate < 8000 || f.rate > 192000)
    return "its sample rate " + std::to_string(f.rate) + " Hz is out of range";
  if (f.blockAlign != f.channels * (f.bits / 8) || f.byteRate != f.rate * f.blockAlign)
    return "its format block does not add up";
  return {};
}

// libsndfile reads the bytes already checked, from memory, so nothing changes in between.
struct Memory {
  std::string_view bytes;
  sf_count_t at = 0;
};

sf_count_t MemLength(void* m) {
  return static_cast<sf_count_t>(static_cast<Memory*>(m)->bytes.size());
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* m) {
  auto* mem = static_cast<Memory*>(m);
  const sf_count_t size = static_cast<sf_count_t>(mem->bytes.size());
  sf_count_t to = whence == SEEK_SET   ? offset
                  : whence == SEEK_CUR ? mem->at + offset
                                       : size + offset;
  mem->at = std::clamp<sf_count_t>(to, 0, size);
  return mem->at;
}

sf_count_t MemRead(void* out, sf_count_t count, void* m) {
  auto* mem = static_cast<Memory*>(m);
  const sf_count_t n =
      std::min<sf_count_t>(count, static_cast<sf_count_t>(mem->bytes.size()) - mem->at);
  if (n <= 0) return 0;
  std::memcpy(out, mem->bytes.data() + mem->at, static_cast<std::size_t>(n));
  mem->at += n;
  return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemTell(void* m) { return static_cast<Memory*>(m)->at; }

// Float sound in the usual range of -1 to 1 becomes 16-bit samples (libsndfile's own conversion
// would scale by the file's loudest sample instead).
sf_count_t ReadFloatFrames(SNDFILE* sf, const SF_INFO& info, std::vector<std::int16_t>& out) {
  std::vector<float> f(out.size());
  const sf_count_t got = sf_readf_float(sf, f.data(), info.frames);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] =
        static_cast<std::int16_t>(std::lrint(std::clamp(f[i] * 32768.0f, -32768.0f, 32767.0f)));
  return got;
}

std::optional<Recording> Decode(std::string_view bytes, std::string* why) {
  SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
  Memory mem{bytes};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &mem);
  if (!sf) {
    *why = std::string("it cannot be decoded (") + sf_strerror(nullptr) + ")";
    return std::nullopt;
  }
  const int major = info.format & SF_FORMAT_TYPEMASK;
  const int sub = info.format & SF_FORMAT_SUBMASK;
  const bool pcm = sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 ||
                   sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
  std::optional<Recording> rec;
  if ((major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) || !pcm) {
    *why = "it is not a PCM wave file";
  } else if (info.frames <= 0) {
    *why = "it holds no sound";
  } else {
    rec.emplace();
    rec->sampleRate = info.samplerate;
    rec->channels = info.channels;
    rec->samples.resize(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t got = sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE
                               ? ReadFloatFrames(sf, info, rec->samples)
                               : sf_readf_short(sf, rec->samples.data(), info.frames);
    if (got != info.frames) {
      *why = "only " + std::to_string(got) + " of its " + std::to_string(info.frames) +
             " frames could be read";
      rec.reset();
    }
  }
  sf_close(sf);
  return rec;
}

}  // namespace

std::string CheckWaveHeader(std::string_view b) {
  if (b.empty()) return "the file is empty";
  if (b.size() < 12) return "the file is too short for a wave file";
  if (b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return "it is not a RIFF/WAVE file";
  const std::uint64_t riffEnd = std::uint64_t{Le32(b, 4)} + 8;
  if (riffEnd > b.size())
    return "its header claims " + std::to_string(riffEnd) + " bytes but the file has " +
           std::to_string(b.size()) + " (cut short or damaged)";

  std::optional<Format> format;
  std::uint64_t at = 12;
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
      if (size / format->byteRate > kMaxSeconds) return "it is longer than ten minutes";
      return {};
    }
    at = body + size + (size & 1);
  }
  return format ? "it holds no sound" : "it has no format block";
}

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
  if (std::string bad = CheckWaveHeader(bytes); !bad.empty()) {
    *why = std::move(bad);
    return std::nullopt;
  }
  return Decode(bytes, why);
}

}  // namespace vlt
