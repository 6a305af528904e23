#include "testing/windows/SoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace vlt {
namespace {

SoundDeviceFactory& Factory() {
  static SoundDeviceFactory f;
  return f;
}

// QSoundEffect loads the file on a worker thread and plays through the default output, so
// Play never waits for the disk or the device. It reports no error when there is no output at
// all, hence the explicit check in Usable.
class SystemSoundDevice final : public SoundDevice {
 public:
  bool Usable() override {
    return !QMediaDevices::audioOutputs().isEmpty() &&
           !QMediaDevices::defaultAudioOutput().isNull();
  }

  void Play(const QString& file) override {
    if (!effect_) effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(file));
    effect_->play();
  }

  void Stop() override {
    if (effect_) effect_->stop();
  }

 private:
  std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace

std::unique_ptr<SoundDevice> MakeSoundDevice() {
  if (Factory()) return Factory()();
  return std::make_unique<SystemSoundDevice>();
}

void SetSoundDeviceFactory(SoundDeviceFactory factory) { Factory() = std::move(factory); }

}  // namespace vlt
