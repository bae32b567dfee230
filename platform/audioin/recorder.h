// Sound input for the recorder: the desktop's sound server (PulseAudio) through libavdevice, else ALSA's
// default device, else a 440 Hz tone from libavfilter when no input opens; recorded as 16-bit samples on
// a worker thread and written as a PCM WAV file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audioin {

enum class InputKind { Pulse, Alsa, Tone };

// The [Capture] SoundInput setting of the platform settings file: "" (the first input that opens),
// "pulse", "alsa" or "tone"; "pulse:<source>" or "alsa:<device>" name a device.
std::string configuredSoundInput();

class Recorder {
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens the input the settings name (or the first that opens) and starts recording, dropping what
    // was recorded before. False when not even the tone can be made.
    bool start();
    // Stops recording; what was recorded stays.
    void stop();
    bool recording() const { return recording_; }

    InputKind kind() const { return kind_; }
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    // Seconds recorded so far.
    double seconds() const;
    // The samples so far, interleaved.
    std::vector<std::int16_t> samples() const;

    // Writes what was recorded as a 16-bit PCM WAV file (a host path). False when it cannot be written.
    bool writeWav(const std::string& path) const;

    struct Input;

private:
    void run();
    std::unique_ptr<Input> input_;
    InputKind kind_ = InputKind::Tone;
    int rate_ = 44100, channels_ = 1;
    std::thread worker_;
    std::atomic<bool> stopping_{false}, recording_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
};

// The bytes of a 16-bit PCM WAV file of these samples.
std::string WavFileBytes(const std::vector<std::int16_t>& samples, int sampleRate, int channels);

}  // namespace audioin
