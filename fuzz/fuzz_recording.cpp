// A recording on any bytes: LoadRecording either turns it away with a reason or answers sound
// that can be played as it stands: 1 or 2 channels, a rate in range, whole frames.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzSupport.h"
#include "testing/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = vlt::fuzz::PrivateFolder() / "r.wav";
  vlt::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  std::string why;
  const auto recording = vlt::LoadRecording(file, &why);
  if (!recording) {
    vlt::fuzz::Check(!why.empty());  // every refusal says why
    return 0;
  }
  vlt::fuzz::Check(recording->channels >= 1 && recording->channels <= 2);
  vlt::fuzz::Check(recording->sampleRate >= 8000 && recording->sampleRate <= 192000);
  vlt::fuzz::Check(!recording->samples.empty() &&
                   recording->samples.size() % recording->channels == 0);
  return 0;
}
