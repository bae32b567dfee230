// The sample ring, the silent sink (a thread that takes samples every 5 ms as the monotonic clock says
// they would have been played, and lets an empty ring stall the clock as a device's underrun does) and
// the system's sound device of the media module, pulled from the ring through a QIODevice.
#include "platform/mci/audio.h"

#include <QIODevice>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/mci/mediamodule.h"

namespace mci {

bool AudioRing::push(const std::int16_t* data, std::size_t count, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    while (done < count) {
        space_.wait_for(lock, std::chrono::milliseconds(20), [&] { return stop || samples_.size() < capacity_; });
        if (stop) return false;
        const std::size_t room = capacity_ - std::min(capacity_, samples_.size());
        const std::size_t n = std::min(room, count - done);
        samples_.insert(samples_.end(), data + done, data + done + n);
        done += n;
    }
    return true;
}

std::size_t AudioRing::pop(std::int16_t* out, std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = std::min(count, samples_.size());
    if (out) std::copy(samples_.begin(), samples_.begin() + std::ptrdiff_t(n), out);
    samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(n));
    space_.notify_all();
    return n;
}

std::size_t AudioRing::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size();
}

void AudioRing::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    samples_.clear();
    finished_ = false;
    space_.notify_all();
}

void AudioRing::setFinished(bool finished) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = finished;
}

bool AudioRing::finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void AudioRing::wake() { space_.notify_all(); }

namespace {

std::atomic<AudioMode> gAudioMode{AudioMode::Automatic};

using Clock = std::chrono::steady_clock;

class SilentOutput : public AudioOutput {
public:
    SilentOutput(AudioRing& ring, int rate, int channels) : ring_(ring), rate_(rate), channels_(channels) {
        worker_ = std::thread([this] { run(); });
    }
    ~SilentOutput() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    void start() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (running_) return;
        running_ = true;
        base_ = Clock::now();
        baseFrames_ = played_;
    }
    void pause() override {
        std::lock_guard<std::mutex> lock(mutex_);
        consume();
        running_ = false;
    }
    std::int64_t playedFrames() override {
        std::lock_guard<std::mutex> lock(mutex_);
        consume();
        return played_;
    }
    bool drained() override { return ring_.finished() && ring_.size() == 0; }
    bool silent() const override { return true; }

private:
    // Takes what the clock says has been played since the last start; a ring that runs dry before its
    // end moves the start on, so the clock waits for the sound instead of running ahead of it.
    void consume() {
        if (!running_) return;
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - base_).count();
        const std::int64_t target = baseFrames_ + std::int64_t(seconds * rate_);
        const std::int64_t need = target - played_;
        if (need <= 0) return;
        const std::int64_t got = std::int64_t(ring_.pop(nullptr, std::size_t(need * channels_))) / channels_;
        played_ += got;
        if (got < need && !ring_.finished()) {
            // The frames that were not there: the start moves on by their time.
            base_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(need - got) / rate_));
        }
    }
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            wake_.wait_for(lock, std::chrono::milliseconds(5));
            consume();
        }
    }
    AudioRing& ring_;
    const int rate_, channels_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread worker_;
    bool quit_ = false, running_ = false;
    Clock::time_point base_;
    std::int64_t baseFrames_ = 0, played_ = 0;
};

// Pulls the ring for the sound device; an empty ring that is not finished gives silence, counted apart.
class RingDevice : public QIODevice {
public:
    RingDevice(AudioRing& ring, int channels) : ring_(ring), channels_(channels) { open(QIODevice::ReadOnly); }
    std::int64_t deliveredFrames() const { return delivered_ / channels_; }
    std::int64_t silenceFrames() const { return silence_ / channels_; }
    bool atEnd() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const std::size_t want = std::size_t(maxSize) / sizeof(std::int16_t);
        const std::size_t got = ring_.pop(reinterpret_cast<std::int16_t*>(data), want - want % std::size_t(channels_));
        delivered_ += std::int64_t(got);
        if (got == 0 && !ring_.finished()) {
            std::size_t fill = std::min<std::size_t>(want, std::size_t(channels_) * 256);
            fill -= fill % std::size_t(channels_);
            std::memset(data, 0, fill * sizeof(std::int16_t));
            silence_ += std::int64_t(fill);
            return qint64(fill * sizeof(std::int16_t));
        }
        return qint64(got * sizeof(std::int16_t));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    AudioRing& ring_;
    const int channels_;
    std::int64_t delivered_ = 0, silence_ = 0;
};

// The device's own play clock (processedUSecs: what it has played) less the silence given on underruns.
class DeviceOutput : public AudioOutput {
public:
    DeviceOutput(AudioRing& ring, std::unique_ptr<detail::SoundDevice> sink, int rate, int channels)
        : ring_(ring), rate_(rate), device_(ring, channels), sink_(std::move(sink)) {}
    void start() override { sink_->start(&device_); }
    void pause() override { sink_->suspend(); }
    std::int64_t playedFrames() override {
        const std::int64_t processed = sink_->processedUSecs() * rate_ / 1000000;
        return std::clamp<std::int64_t>(processed - device_.silenceFrames(), 0, device_.deliveredFrames());
    }
    bool drained() override {
        if (!ring_.finished() || ring_.size() != 0) return false;
        return sink_->idle() || playedFrames() >= device_.deliveredFrames();
    }
    bool silent() const override { return false; }

private:
    AudioRing& ring_;
    const int rate_;
    RingDevice device_;
    std::unique_ptr<detail::SoundDevice> sink_;  // stopped before the ring device it pulls from goes
};

}  // namespace

void setAudioMode(AudioMode mode) { gAudioMode = mode; }
AudioMode audioMode() { return gAudioMode; }

std::unique_ptr<AudioOutput> makeSilentOutput(AudioRing& ring, int sampleRate, int channels) {
    return std::make_unique<SilentOutput>(ring, std::max(1, sampleRate), std::max(1, channels));
}

std::unique_ptr<AudioOutput> makeAudioOutput(AudioRing& ring, int sampleRate, int channels) {
    if (gAudioMode == AudioMode::Automatic) {
        if (const detail::MediaOperations* ops = detail::mediaOperations())
            if (auto sink = ops->openSoundDevice(sampleRate, channels, 100000))
                return std::make_unique<DeviceOutput>(ring, std::move(sink), sampleRate, channels);
    }
    return makeSilentOutput(ring, sampleRate, channels);
}

}  // namespace mci
