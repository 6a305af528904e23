#pragma once
// Stands in for the sound device where a test looks at the window, not at the sound: it records
// what the window asks of it, and says whether there is an output as the test decides.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/windows/SoundPlayer.h"

namespace vlt::test {

struct SoundLog {
  bool usable = true;
  std::vector<std::string> calls;  // "stop" or "play <file name>"
};

class FakeSoundDevice final : public SoundDevice {
 public:
  explicit FakeSoundDevice(std::shared_ptr<SoundLog> log) : log_(std::move(log)) {}
  bool Usable() override { return log_->usable; }
  void Play(const QString& file) override {
    log_->calls.push_back("play " + std::filesystem::path(file.toStdString()).filename().string());
  }
  void Stop() override { log_->calls.push_back("stop"); }

 private:
  std::shared_ptr<SoundLog> log_;
};

// Puts a fake device in place for as long as it lives, and the system's device back after.
class FakeSound {
 public:
  FakeSound() {
    SetSoundDeviceFactory([log = log] { return std::make_unique<FakeSoundDevice>(log); });
  }
  ~FakeSound() { SetSoundDeviceFactory({}); }
  FakeSound(const FakeSound&) = delete;
  FakeSound& operator=(const FakeSound&) = delete;

  const std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>();
};

}  // namespace vlt::test
