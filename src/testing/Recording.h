#pragma once
// A recording is checked whole and decoded before anything plays it, so a damaged file is turned
// away here and never reaches the audio output, which could wait on it for good.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vlt {

struct Recording {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved, channels per frame
};

// Reads a wave file: a RIFF/WAVE header whose sizes agree with the file's, a PCM (or float)
// format of 1 or 2 channels at 8 to 192 kHz, and at least one frame of sound, at most ten
// minutes. Anything else answers nothing, with a short reason (e.g. "the file is cut short").
std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string* why);

}  // namespace vlt
