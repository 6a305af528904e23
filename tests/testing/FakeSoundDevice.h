#pragma once
// Stands in for the sound device where a test looks at the window, not at the sound: it records
// what the window asks of it, and says whether there is an output as the test decides.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/windows/Services.h"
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

// Puts a fake device in the test's services, all of whose devices share one log.
struct FakeSound {
  explicit FakeSound(ui::Services& services) {
    services.soundDevice = [log = log] { return std::make_unique<FakeSoundDevice>(log); };
  }
  const std::shared_ptr<SoundLog> log = std::make_shared<SoundLog>();
};

}  // namespace vlt::test
