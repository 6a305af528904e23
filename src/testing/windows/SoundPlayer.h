#pragma once
// The recordings of the presentation go through this seam (made by ui::Services), so a test can
// see which files were asked to play and in what order, and a machine without sound can be told
// apart once.
#include <QString>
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

// The system's default audio output.
std::unique_ptr<SoundDevice> MakeSystemSoundDevice();

}  // namespace vlt
