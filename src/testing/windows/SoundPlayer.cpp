#include "testing/windows/SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QSet>
#include <cstdio>

#include "testing/Recording.h"

namespace vlt {
namespace {

// Each recording is checked and decoded whole by LoadRecording first; only sound that passed
// reaches the output, as plain samples from memory, so a damaged file can never hold up the
// window. A new play or a stop closes the output stream, which cuts off what is still sounding.
class SystemSoundDevice final : public SoundDevice {
 public:
  ~SystemSoundDevice() override {
    Stop();
    if (sink_) sink_.release()->deleteLater();
  }

  bool Usable() override {
    return !QMediaDevices::audioOutputs().isEmpty() &&
           !QMediaDevices::defaultAudioOutput().isNull();
  }

  void Play(const QString& file) override {
    Stop();
    std::string why;
    const auto recording = LoadRecording(file.toStdString(), &why);
    if (!recording) {
      NoteOnce(file, why);
      return;
    }
    QAudioFormat format;
    format.setSampleRate(recording->sampleRate);
    format.setChannelCount(recording->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    // A fresh output per recording: Qt 6.4's sink stays silent when started again after it played
    // a recording to its end. Destroying a sink runs pending events, so the old one goes from the
    // event loop.
    if (sink_) sink_.release()->deleteLater();
    sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
    samples_.setData(reinterpret_cast<const char*>(recording->samples.data()),
                     static_cast<qsizetype>(recording->samples.size() * sizeof(std::int16_t)));
    samples_.open(QIODevice::ReadOnly);
    sink_->start(&samples_);
  }

  void Stop() override {
    if (sink_) sink_->stop();
    samples_.close();
  }

 private:
  // A file that fails the check is skipped without a word to the client, and named once for
  // whoever looks after the installation.
  void NoteOnce(const QString& file, const std::string& why) {
    if (noted_.contains(file)) return;
    noted_.insert(file);
    std::fprintf(stderr, "veltrane: recording %s skipped: %s\n", file.toLocal8Bit().constData(),
                 why.c_str());
  }

  QBuffer samples_;
  std::unique_ptr<QAudioSink> sink_;
  QSet<QString> noted_;
};

}  // namespace

std::unique_ptr<SoundDevice> MakeSystemSoundDevice() {
  return std::make_unique<SystemSoundDevice>();
}

}  // namespace vlt
