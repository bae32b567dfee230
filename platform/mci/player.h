// One open media device: a clip decoded on a worker thread, its pictures shown on the user-interface
// thread at their times (paced by the sound output's clock when the clip has sound, else by the
// monotonic clock), its sound sent to the sound output. Every call comes from the user-interface thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/mci/audio.h"
#include "platform/mci/command.h"
#include "platform/mci/media.h"
#include "platform/mci/videoview.h"

namespace mci {

enum class DeviceKind { WaveAudio, AviVideo, SoftwareMpeg, ReelMagic };

class Player : public QObject {
public:
    Player(DeviceKind kind, std::unique_ptr<MediaSource> source);
    ~Player() override;

    DeviceKind kind() const { return kind_; }
    const MediaInfo& info() const { return source_->info(); }

    // Plays from the current position (from: a position first) to the end or to `to`; onEnd runs once
    // when the clip ends by itself.
    int play(std::optional<std::int64_t> from, std::optional<std::int64_t> to, std::function<void()> onEnd);
    int stop();
    int pause();
    int resume();
    // Shows the next picture(s), each when its time has come.
    int step(std::int64_t by);
    int seek(std::int64_t position, bool toEnd);

    // "playing", "paused" or "stopped".
    std::string mode() const;
    // Frames for a clip with pictures, else milliseconds (unless the time format says otherwise).
    std::int64_t length();
    std::int64_t position() const;
    int setTimeFormat(const std::string& format);

    // The window the pictures go into (nullptr: a top-level window of the player's own).
    int setWindow(QWidget* parent);
    // The picture's rectangle in the window (a top-level window: on the screen; size 0 0: the clip's own).
    // std::nullopt: the default (the whole window, or the clip's size at 0 0).
    int setDestination(std::optional<Rectangle> rect);
    int setShown(bool shown);
    int setCaption(const std::string& caption);
    VideoView* view() const { return view_.data(); }

    // Shows every picture whose time has come; ends the play at the clip's end. Run by the player's
    // own timer while it plays.
    void tick();

private:
    bool usesFrames() const;
    std::int64_t clockMs();
    void startDecoding(bool withAudio);
    void stopDecoding();
    void decodeLoop();
    void ensureView();
    void placeView();
    void show(const VideoFrame& frame);
    bool takeFrame(VideoFrame& frame, bool wait);
    void finishPlay(bool reachedEnd);
    int restartAt(std::int64_t frames, std::int64_t ms);
    std::int64_t frameToMs(std::int64_t frame) const;

    DeviceKind kind_;
    std::unique_ptr<MediaSource> source_;
    std::shared_future<std::int64_t> frameCount_;
    bool msFormat_ = false;

    // Decoding
    std::thread worker_;
    std::atomic<bool> stopWorker_{false}, decodeDone_{false}, withAudio_{false};
    std::atomic<std::int64_t> skipBeforeMs_{0};
    std::mutex framesMutex_;
    std::condition_variable framesChanged_;
    std::deque<VideoFrame> frames_;
    std::unique_ptr<AudioRing> ring_;
    std::unique_ptr<AudioOutput> audio_;

    // Playing
    enum class Mode { Stopped, Playing, Paused } mode_ = Mode::Stopped;
    QTimer timer_;
    std::function<void()> onEnd_;
    std::optional<std::int64_t> endAt_;
    std::chrono::steady_clock::time_point playStart_;
    std::int64_t playBaseMs_ = 0;       // clip time at the start of this play
    std::int64_t audioBaseFrames_ = 0;  // played sound frames at that start
    std::int64_t positionMs_ = 0;       // time of what was shown or played last
    std::int64_t positionFrame_ = 0;    // pictures shown (the 1-based number of the last)
    bool atEnd_ = false;

    // Stepping
    std::optional<std::chrono::steady_clock::time_point> stepOrigin_;

    // Display
    QPointer<QWidget> parent_;
    bool parentGiven_ = false;
    QPointer<VideoView> view_;
    std::optional<Rectangle> destination_;
    bool shown_ = false;
    std::string caption_;
};

}  // namespace mci
