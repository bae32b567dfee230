// Sound output of the media players: a bounded ring of 16-bit samples that a decoding thread fills, and
// an output that consumes it, the system's sound device through Qt Multimedia or, with no device (or
// when asked), a silent sink that consumes at the sample rate on the monotonic clock. How much has been
// played is the players' clock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace mci {

class AudioRing {
public:
    explicit AudioRing(std::size_t capacitySamples) : capacity_(capacitySamples) {}
    // Appends the samples, waiting while the ring is full; false when stop was set meanwhile.
    bool push(const std::int16_t* data, std::size_t count, const std::atomic<bool>& stop);
    // Takes up to count samples (out may be nullptr: dropped). Returns how many.
    std::size_t pop(std::int16_t* out, std::size_t count);
    std::size_t size() const;
    void clear();
    // No more samples will come (the clip's sound has been decoded to its end).
    void setFinished(bool finished);
    bool finished() const;
    // Wakes a waiting push (after stop was set).
    void wake();

private:
    mutable std::mutex mutex_;
    std::condition_variable space_;
    std::deque<std::int16_t> samples_;
    std::size_t capacity_;
    bool finished_ = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void start() = 0;
    virtual void pause() = 0;
    // Sample frames of the ring's data played since the output was made.
    virtual std::int64_t playedFrames() = 0;
    // The ring is finished and empty and the output has played everything it took.
    virtual bool drained() = 0;
    virtual bool silent() const = 0;
};

enum class AudioMode { Automatic, Silent };
// Automatic: the system's default sound device when there is one, else the silent sink.
void setAudioMode(AudioMode mode);
AudioMode audioMode();

// An output for the ring at this rate and channel count (1 or 2).
std::unique_ptr<AudioOutput> makeAudioOutput(AudioRing& ring, int sampleRate, int channels);
// The silent sink alone (benchmarks measure its drift).
std::unique_ptr<AudioOutput> makeSilentOutput(AudioRing& ring, int sampleRate, int channels);

}  // namespace mci
