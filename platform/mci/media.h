// A media file read through FFmpeg: what it holds (picture, sound, size, rate, frame count, duration)
// and its decoding in file order into pictures of a chosen size (32-bit RGB) and 16-bit sound. One
// MediaSource is used by one thread at a time. FFmpeg lives in the media module (mediamodule.h),
// loaded by the first open or count, so that a program that plays nothing never loads it.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mci {

struct MediaInfo {
    bool hasVideo = false, hasAudio = false;
    int width = 0, height = 0;
    double frameRate = 0;          // pictures per second (0 without video)
    std::int64_t durationMs = 0;   // the longer of the picture and sound streams
    int sampleRate = 0, channels = 0;  // of the decoded sound (at most two channels)
};

struct VideoFrame {
    QImage image;              // Format_RGB32 at the target size
    std::int64_t ptsMs = 0;    // time of the picture from the clip's start
    std::int64_t index = 0;    // 0-based picture number
};

struct AudioChunk {
    std::vector<std::int16_t> samples;  // interleaved, MediaInfo::channels per frame
    std::int64_t ptsMs = 0;
};

class MediaSource {
public:
    virtual ~MediaSource() = default;
    // Opens and probes a host file; nullptr with an error number (errors.h) when it cannot.
    static std::unique_ptr<MediaSource> open(const std::string& hostPath, int& error);

    const MediaInfo& info() const { return info_; }
    const std::string& path() const { return path_; }

    // Size of the pictures decoded from now on (0 0: the clip's own).
    virtual void setTargetSize(int width, int height) = 0;

    enum class Next { Video, Audio, End };
    // Decodes until a picture or a piece of sound is ready. With wantAudio false sound is skipped.
    virtual Next next(VideoFrame& video, AudioChunk& audio, bool wantAudio) = 0;

    // Back to the start of the clip.
    virtual bool rewind() = 0;

protected:
    MediaSource() = default;
    MediaInfo info_;
    std::string path_;
};

// The number of pictures in the file's picture stream, counted by reading the stream through (the
// container's own count when it has one that can be trusted); -1 when the file cannot be read.
std::int64_t countVideoFrames(const std::string& hostPath);

}  // namespace mci
