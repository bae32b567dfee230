// The system's sound device through Qt Multimedia, inside the media module: a sink of 16-bit sound
// at the clip's rate that pulls from the front's ring.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include "platform/mci/mediamodule.h"

namespace mci::detail {
namespace {

class QtSoundDevice : public SoundDevice {
public:
    QtSoundDevice(const QAudioDevice& device, const QAudioFormat& format, int bufferUSecs) : sink_(device, format) {
        sink_.setBufferSize(format.bytesForDuration(bufferUSecs));
    }
    ~QtSoundDevice() override { sink_.stop(); }
    void start(QIODevice* source) override {
        if (sink_.state() == QAudio::SuspendedState) sink_.resume();
        else if (sink_.state() == QAudio::StoppedState) sink_.start(source);
    }
    void suspend() override { sink_.suspend(); }
    std::int64_t processedUSecs() override { return std::int64_t(sink_.processedUSecs()); }
    bool idle() override { return sink_.state() == QAudio::IdleState; }

private:
    QAudioSink sink_;
};

}  // namespace

std::unique_ptr<SoundDevice> openQtSoundDevice(int sampleRate, int channels, int bufferUSecs) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) return nullptr;
    return std::make_unique<QtSoundDevice>(device, format, bufferUSecs);
}

}  // namespace mci::detail
