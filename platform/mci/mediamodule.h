// The table through which the media front (mediamodule.cpp) reaches FFmpeg and the system's sound
// device, which live in a module of their own (libcorvane_media.so) loaded at the first call that
// needs them, so that FFmpeg's many libraries cost a program nothing until it plays. Private to mci.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mci/media.h"

class QIODevice;

namespace mci::detail {

// Raised whenever the table changes shape; the front refuses a module of another version.
constexpr int kMediaOperationsVersion = 1;
// The module's file, looked for beside the program or library that holds the front, then by the
// loader's search.
constexpr const char* kMediaModuleFile = "libcorvane_media.so";
constexpr const char* kMediaEntryName = "corvane_media_operations";

// The system's sound device playing what it pulls from a source.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts pulling from the source, or resumes after suspend.
    virtual void start(QIODevice* source) = 0;
    virtual void suspend() = 0;
    // Microseconds of sound the device has played since its start.
    virtual std::int64_t processedUSecs() = 0;
    // The device has played everything it took and waits for more.
    virtual bool idle() = 0;
};

struct MediaOperations {
    int version;
    // As MediaSource::open, for a regular file.
    std::unique_ptr<MediaSource> (*open)(const std::string& hostPath, int& error);
    std::int64_t (*countVideoFrames)(const std::string& hostPath);
    // The default output device for 16-bit sound at this rate and channel count, buffering bufferUSecs;
    // nullptr when there is none or it does not take the format.
    std::unique_ptr<SoundDevice> (*openSoundDevice)(int sampleRate, int channels, int bufferUSecs);
};

// The module's table, the module loaded at the first call; nullptr when it cannot be loaded (said
// once on the standard error).
const MediaOperations* mediaOperations();

// Inside the module: its pieces, gathered into the table by its entry.
std::unique_ptr<MediaSource> openFfmpegSource(const std::string& hostPath, int& error);
std::int64_t countFfmpegVideoFrames(const std::string& hostPath);
std::unique_ptr<SoundDevice> openQtSoundDevice(int sampleRate, int channels, int bufferUSecs);

}  // namespace mci::detail

// The module's one export.
extern "C" const mci::detail::MediaOperations* corvane_media_operations();
