// Recordings are checked whole before anything plays them: good ones decode to the samples they
// hold, damaged ones are turned away with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "support/FileBytes.h"
#include "support/TempDir.h"
#include "support/WaveFiles.h"
#include "testing/Recording.h"

namespace vlt {
namespace {

using test::Pcm16;
using test::WaveBytes;
using test::WaveFormat;

// A recording of the sample installation when the build could speak them, else a tone.
std::string RealRecording() {
  // VLT_APP_DIR is a build definition; without the spoken file the tests fall back to a generated
  // tone and pass either way.
  const auto spoken = std::filesystem::path(VLT_APP_DIR) / "vlttest/sound/English/Q001.wav";
  if (std::filesystem::exists(spoken)) return test::ReadFileBytes(spoken);
  return WaveBytes({}, Pcm16(test::Tone(1500, 440)));
}

// The temporary directory is deleted when Load returns, so the returned Recording must already
// hold its samples.
std::optional<Recording> Load(const std::string& bytes, std::string* why) {
  test::TempDir dir;
  const auto file = dir.path() / "r.wav";
  test::WriteFileBytes(file, bytes);
  return LoadRecording(file, why);
}

TEST(Recording, A16BitRecordingDecodesToItsOwnSamples) {
  // Both 16-bit extremes are included, so any offset or clipping in decoding shows.
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
  std::string why;
  const auto rec = Load(WaveBytes({}, Pcm16(samples)), &why);
  ASSERT_TRUE(rec) << why;
  // A default WaveFormat is expected to read back as 22050 Hz mono.
  EXPECT_EQ(rec->sampleRate, 22050);
  EXPECT_EQ(rec->channels, 1);
  EXPECT_EQ(rec->samples, samples);
}

TEST(Recording, EveryPlainFormatDecodesTo16BitSamples) {
  struct Case {
    const char* name;
    WaveFormat format;
    std::string data;  // two frames
    std::vector<std::int16_t> expected;
  };
  std::string floats;
  for (const float f : {0.5f, -0.25f}) {
    std::uint32_t bits;
    // The float's bits are copied into an integer so PutLe can write them little-endian without
    // type punning.
    std::memcpy(&bits, &f, 4);
    test::PutLe(floats, bits, 4);
  }
  std::string doubles;  // out of range and not a number: full scale and silence
  for (const double d : {2.0, std::nan("")}) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    test::PutLe(doubles, bits, 8);
  }
  // The expected values scale by 32768 for floats: 0.5 gives 16384 and -0.25 gives -8192. The
  // stereo case holds two frames of two samples each, so four values.
  const std::vector<Case> cases = {
      {"8-bit unsigned", {1, 1, 8000, 8}, std::string("\xC0\x40", 2), {16384, -16384}},
      {"24-bit", {1, 1, 44100, 24}, std::string("\x00\x00\x40\x00\x00\xC0", 6), {16384, -16384}},
      {"32-bit",
       {1, 1, 8000, 32},
       std::string("\xFF\xFF\x00\x40\x00\x00\x00\xC0", 8),
       {16384, -16384}},
      {"32-bit float", {3, 1, 48000, 32}, floats, {16384, -8192}},
      {"64-bit float", {3, 1, 48000, 64}, doubles, {32767, 0}},
      {"stereo 16-bit", {1, 2, 22050, 16}, Pcm16({100, -100, 200, -200}), {100, -100, 200, -200}},
      {"extensible PCM", {1, 1, 16000, 16, true}, Pcm16({7, -7}), {7, -7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    const auto rec = Load(WaveBytes(c.format, c.data), &why);
    ASSERT_TRUE(rec) << why;
    EXPECT_EQ(rec->channels, c.format.channels);
    EXPECT_EQ(rec->sampleRate, static_cast<int>(c.format.rate));
    ASSERT_EQ(rec->samples.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(rec->samples[i], c.expected[i], 1) << i;
  }
}

// Whatever follows the data chunk, or a partial frame at its end, is not sound. The second file
// is a fuzzer's: a sound library's header parser worked on it for minutes.
TEST(Recording, OnlyTheWholeFramesOfTheDataChunkAreSound) {
  // The odd byte after three samples is half a frame, and a whole second wave file follows.
  // Neither must add samples to the first file's three.
  std::string trailing = WaveBytes({}, Pcm16({1, -2, 3}) + "\x7F");
  trailing += WaveBytes({}, Pcm16({9, 9, 9, 9}));
  std::string why;
  auto rec = Load(trailing, &why);
  ASSERT_TRUE(rec) << why;
  EXPECT_EQ(rec->samples, (std::vector<std::int16_t>{1, -2, 3}));

  const std::string fuzzed = test::ReadFileBytes(std::filesystem::path(VLT_SOURCE_DIR) /
                                                 "fuzz/corpus/recording/chunks-after-data.wav");
  rec = Load(fuzzed, &why);
  ASSERT_TRUE(rec) << why;
  EXPECT_EQ(rec->channels, 2);
  // 8-bit stereo has one byte per sample, so 64 data bytes are 64 samples in 32 frames.
  EXPECT_EQ(rec->samples.size(), 64u);  // its data chunk: 64 bytes of 8-bit stereo
  // 8-bit samples are unsigned around 128 and scaled by 256, so a zero byte decodes to (0 - 128) ×
  // 256 = -32768.
  EXPECT_EQ(rec->samples[0], 0 - 128 * 256);
}

TEST(Recording, DamagedAndUnplayableFilesAreTurnedAwayWithTheirReason) {
  const std::string good = WaveBytes({}, Pcm16(test::Tone(200, 440)));
  const std::string real = RealRecording();

  // Keeps the good file's 44-byte header and pads it to 1000 bytes. The header's sizes are then
  // rewritten to claim far more than that.
  std::string claims2GB = good.substr(0, 44) + std::string(1000 - 44, '\x11');
  claims2GB.replace(4, 4, std::string("\xF8\xFF\xFF\x7F", 4));  // RIFF size 2 GB
  // Offset 40 of the 44-byte header is the data chunk's size, so the data chunk also overruns the
  // file.
  claims2GB.replace(40, 4, std::string("\xD4\xFF\xFF\x7F", 4));

  // A fixed seed makes the noise the same on every run.
  std::mt19937 random(14);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());

  std::string dataBeforeFormat = "RIFF";
  // The RIFF size counts "WAVE" (4), the data chunk header (8) and its 4 bytes: 16. No fmt chunk
  // precedes the data.
  test::PutLe(dataBeforeFormat, 4 + 8 + 4, 4);
  dataBeforeFormat += std::string("WAVEdata\x04\x00\x00\x00\x01\x02\x03\x04", 16);

  std::string badByteRate = good;
  // Offset 28 of the 44-byte header starts the byte-rate field. Changing its low byte breaks its
  // agreement with the rate and block size.
  badByteRate[28] = 1;

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Each reason is a substring of the text LoadRecording puts in why.
  const std::vector<Case> cases = {
      {"0-byte file", "", "empty"},
      {"only the word RIFF", "RIFF", "too short"},
      {"header claiming 2 GB over 1000 bytes", claims2GB, "cut short"},
      {"real recording cut in half", real.substr(0, real.size() / 2), "cut short"},
      {"random bytes", noise, "not a RIFF/WAVE"},
      {"no sound at all", WaveBytes({}, ""), "no sound"},
      {"A-law", WaveBytes({6, 1, 8000, 8}, "abcd"), "not plain PCM"},
      {"12-bit", WaveBytes({1, 1, 8000, 12}, "abcd"), "not plain PCM"},
      {"three channels", WaveBytes({1, 3, 8000, 16}, std::string(12, '\0')), "3 channels"},
      {"1 kHz", WaveBytes({1, 1, 1000, 16}, "abcd"), "sample rate"},
      {"format block that does not add up", badByteRate, "does not add up"},
      {"sound before format", dataBeforeFormat, "before its format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(Load(c.bytes, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }

  std::string why;
  // The whole real recording still loads, so the half-cut failure above comes from the cut alone.
  EXPECT_TRUE(Load(real, &why)) << why;
  // A path that cannot exist is refused with "cannot be read".
  EXPECT_FALSE(LoadRecording("/nonexistent/vlt.wav", &why));
  EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
}

}  // namespace
}  // namespace vlt
