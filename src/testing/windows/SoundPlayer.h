#pragma once
// The recordings of the presentation go through this seam, so a test can see which files were
// asked to play and in what order, and a machine without sound can be told apart once.
#include <QString>
#include <functional>
#include <memory>

namespace vlt {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Whether there is an audio output to play on. Asked once, before the first play.
  virtual bool Usable() = 0;
  // Starts playing a wave file and returns at once; the recording plays on by itself.
  virtual void Play(const QString& file) = 0;
  // Cuts off whatever is playing.
  virtual void Stop() = 0;
};

// The sound device the presentation uses: the system's default audio output, unless a test
// has put its own factory in place.
std::unique_ptr<SoundDevice> MakeSoundDevice();
using SoundDeviceFactory = std::function<std::unique_ptr<SoundDevice>()>;
// An empty factory restores the system device.
void SetSoundDeviceFactory(SoundDeviceFactory factory);

// Whether the device the presentation will use has an audio output to read the test aloud on.
bool SoundOutputFound();

}  // namespace vlt
