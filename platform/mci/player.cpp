// The media player: a worker thread decodes into a bounded picture queue and the sound ring; the
// user-interface thread's 5 ms timer takes the pictures whose time has come by the play clock (the sound
// output's count of played frames, or the monotonic clock for a clip without sound) and ends the play at
// the clip's end. Stepping shows one picture per call, each at its own time after the first.
#include "platform/mci/player.h"

#include <algorithm>
#include <cmath>

#include "platform/mci/errors.h"

namespace mci {
namespace {

using Clock = std::chrono::steady_clock;
// Bounds the memory held in decoded pictures: with 8 queued the worker waits. At 25 pictures a
// second that is 320 ms of picture decoded ahead.
constexpr std::size_t kQueuedFrames = 8;
constexpr int kTickMs = 5;
// The longest single wait on the queue. stopDecoding raises its flag without the queue's lock, so
// a notify can slip in just before a wait begins; the time limit lets the worker notice the flag
// anyway.
constexpr auto kSlice = std::chrono::milliseconds(5);
// How long a step waits for the decoder before it gives up on a picture (a damaged clip).
constexpr auto kStepPatience = std::chrono::seconds(5);

std::int64_t msSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Sleeps until the moment in slices of at most 5 ms.
void sleepUntil(Clock::time_point due) {
    // The time left is worked out anew on each pass, so a late wake-up does not add up: 12 ms are
    // slept as about 5, 5 and 2. A moment already past returns at once.
    for (auto now = Clock::now(); now < due; now = Clock::now())
        std::this_thread::sleep_for(std::min<Clock::duration>(due - now, kSlice));
}

}  // namespace

Player::Player(DeviceKind kind, std::unique_ptr<MediaSource> source) : kind_(kind), source_(std::move(source)) {
    const MediaInfo& i = source_->info();
    if (i.hasVideo && kind_ != DeviceKind::WaveAudio) {
        // The count runs on a thread of its own with a copy of the path, so it touches neither the
        // player nor the source that the decoder is reading. The future is shared because length()
        // calls get() repeatedly. Releasing the last reference waits for the count, so destroying
        // the player can wait too.
        const std::string path = source_->path();
        frameCount_ = std::async(std::launch::async, [path] { return countVideoFrames(path); }).share();
    }
    // One second of interleaved samples, 44100 * 2 = 88200 for stereo at 44100. A null ring is how
    // the rest of the player knows that there is no sound.
    if (i.hasAudio) ring_ = std::make_unique<AudioRing>(std::size_t(i.sampleRate) * std::size_t(i.channels));
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

// The worker is joined before the source, queue and ring it uses are destroyed, and the output
// goes before the ring it was made on. The view pointer is already null if a parent window has
// deleted the view.
Player::~Player() {
    timer_.stop();
    stopDecoding();
    audio_.reset();
    if (view_) delete view_.data();
}

// Chooses the unit of length(), position() and the arguments of play and seek: picture numbers
// when true, milliseconds when false.
bool Player::usesFrames() const { return info().hasVideo && kind_ != DeviceKind::WaveAudio && !msFormat_; }

std::int64_t Player::frameToMs(std::int64_t frame) const {
    // A clip that states no rate counts as 25 a second, which also avoids dividing by zero;
    // picture 10 then falls at 400 ms.
    const double rate = info().frameRate > 0 ? info().frameRate : 25.0;
    return std::int64_t(std::llround(double(frame) * 1000.0 / rate));
}

// ---- decoding -----------------------------------------------------------------------------------

void Player::startDecoding(bool withAudio) {
    // Without a ring sound is never asked for, so decodeLoop can push without testing the pointer.
    withAudio = withAudio && ring_ != nullptr;
    // A worker that has returned at the clip's end is still joinable. One in the wanted mode is
    // left alone; otherwise it is joined and a new one continues from where the source stands.
    if (worker_.joinable()) {
        if (withAudio_ == withAudio) return;
        stopDecoding();
    }
    // Nothing is left to decode until restartAt clears the flag. withAudio_ keeps the value of the
    // last worker, so sound still in the ring can be played out.
    if (decodeDone_) return;
    withAudio_ = withAudio;
    stopWorker_ = false;
    worker_ = std::thread([this] { decodeLoop(); });
}

// Joins the worker, after which the source may be used from the calling thread. The flag is raised
// before the wake-ups, so a worker roused from a full ring or queue finds it set. Queued pictures
// and sound are kept.
void Player::stopDecoding() {
    if (!worker_.joinable()) return;
    stopWorker_ = true;
    if (ring_) ring_->wake();
    framesChanged_.notify_all();
    worker_.join();
}

void Player::decodeLoop() {
    VideoFrame video;
    AudioChunk audio;
    const bool wantAudio = withAudio_;
    const std::int64_t halfFrame = frameToMs(1) / 2;
    while (!stopWorker_) {
        const MediaSource::Next got = source_->next(video, audio, wantAudio);
        if (got == MediaSource::Next::End) {
            decodeDone_ = true;
            if (ring_) ring_->setFinished(true);
            framesChanged_.notify_all();
            return;
        }
        const std::int64_t skip = skipBeforeMs_;
        if (got == MediaSource::Next::Video) {
            // Half a picture of tolerance absorbs rounded times. Skipping to 400 ms at 25 a second
            // drops the picture at 360 (360 + 20 < 400) but keeps one stamped 399.
            if (video.ptsMs + halfFrame < skip) continue;
            std::unique_lock<std::mutex> lock(framesMutex_);
            while (!stopWorker_ && frames_.size() >= kQueuedFrames) framesChanged_.wait_for(lock, kSlice);
            if (stopWorker_) return;
            frames_.push_back(std::move(video));
            framesChanged_.notify_all();
        } else if (got == MediaSource::Next::Audio && wantAudio) {
            // The chunk's length from its samples: 2048 stereo samples at 44100 are 1024 sound
            // frames, 23 ms. A chunk is dropped only if it ends at or before the skip point; one
            // that straddles it is pushed whole.
            const std::int64_t chunkMs = std::int64_t(audio.samples.size() / std::size_t(info().channels)) * 1000 /
                                         std::max(1, info().sampleRate);
            if (audio.ptsMs + chunkMs <= skip) continue;
            if (!ring_->push(audio.samples.data(), audio.samples.size(), stopWorker_)) return;
        }
    }
}

// Takes the oldest picture and tells the worker there is room. With wait it blocks until a picture
// arrives, decoding ends or the patience runs out; on false, decodeDone_ tells the end of the clip
// from a timeout.
bool Player::takeFrame(VideoFrame& frame, bool wait) {
    std::unique_lock<std::mutex> lock(framesMutex_);
    const auto giveUp = Clock::now() + kStepPatience;
    while (wait && frames_.empty() && !decodeDone_ && Clock::now() < giveUp) framesChanged_.wait_for(lock, kSlice);
    if (frames_.empty()) return false;
    frame = std::move(frames_.front());
    frames_.pop_front();
    framesChanged_.notify_all();
    return true;
}

// Decoding restarts from the clip's beginning, and the worker discards what lies before ms. The
// old worker must be joined first, since it reads the source and could still queue old pictures. A
// failed rewind leaves the positions unchanged. No worker is started here; the next play or step
// does that.
int Player::restartAt(std::int64_t frames, std::int64_t ms) {
    stopDecoding();
    if (!source_->rewind()) return kErrInvalidFile;
    {
        std::lock_guard<std::mutex> lock(framesMutex_);
        frames_.clear();
    }
    if (ring_) ring_->clear();
    decodeDone_ = false;
    atEnd_ = false;
    skipBeforeMs_ = ms;
    positionFrame_ = frames;
    positionMs_ = ms;
    stepOrigin_.reset();
    return 0;
}

// ---- playing ------------------------------------------------------------------------------------

std::int64_t Player::clockMs() {
    if (audio_ && withAudio_) {
        // Played frames are counted from the base taken at this play's start, because the output's
        // count carries on between plays. A count 44100 above the base at rate 44100 is 1000 ms.
        const std::int64_t played = audio_->playedFrames() - audioBaseFrames_;
        return playBaseMs_ + played * 1000 / std::max(1, info().sampleRate);
    }
    return playBaseMs_ + msSince(playStart_);
}

int Player::play(std::optional<std::int64_t> from, std::optional<std::int64_t> to, std::function<void()> onEnd) {
    if (from) {
        if (*from < 0 || *from > length()) return kErrOutOfRange;
        const std::int64_t ms = usesFrames() ? frameToMs(*from) : *from;
        if (int e = restartAt(usesFrames() ? *from : 0, ms)) return e;
    }
    if (to && (*to < 0 || *to > length())) return kErrOutOfRange;
    endAt_ = to;
    onEnd_ = std::move(onEnd);
    if (mode_ == Mode::Playing) return 0;
    // At the end nothing is left to play, so the play completes immediately and onEnd runs before
    // this call returns.
    if (atEnd_) {
        finishPlay(true);
        return 0;
    }
    stepOrigin_.reset();
    startDecoding(true);
    // The output is made once and reused. Its count is read before it starts, so that clockMs
    // begins at the current position.
    if (withAudio_) {
        if (!audio_) audio_ = makeAudioOutput(*ring_, info().sampleRate, info().channels);
        audioBaseFrames_ = audio_->playedFrames();
        audio_->start();
    }
    playBaseMs_ = positionMs_;
    playStart_ = Clock::now();
    mode_ = Mode::Playing;
    if (info().hasVideo && kind_ != DeviceKind::WaveAudio) {
        // Set before ensureView, which shows a top-level view only when this is true.
        shown_ = true;
        ensureView();
        if (view_) view_->show();
    }
    timer_.start();
    // Shows a picture already due without waiting for the timer. It can also finish the play, so
    // onEnd may run inside this call.
    tick();
    return 0;
}

// Takes every picture that is due but shows only the last, so a late tick catches up by dropping
// pictures: at 130 ms those at 40, 80 and 120 are taken and 120 is shown.
void Player::tick() {
    if (mode_ != Mode::Playing) return;
    const std::int64_t now = clockMs();
    VideoFrame latest, candidate;
    bool have = false;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(framesMutex_);
            if (frames_.empty() || frames_.front().ptsMs > now) break;
            candidate = std::move(frames_.front());
            frames_.pop_front();
            framesChanged_.notify_all();
        }
        latest = std::move(candidate);
        have = true;
        // Keeps later pictures queued for the next play. With `to` at 10, the picture of index 9
        // is the tenth and the last taken.
        if (endAt_ && usesFrames() && latest.index + 1 >= *endAt_) break;
    }
    // Shown with the queue unlocked, so that painting does not hold up the worker.
    if (have) show(latest);
    if (!info().hasVideo || kind_ == DeviceKind::WaveAudio)
        positionMs_ = std::clamp<std::int64_t>(now, 0, std::max<std::int64_t>(info().durationMs, 0));
    if (endAt_ && position() >= *endAt_) {
        finishPlay(false);
        return;
    }
    bool framesLeft;
    {
        std::lock_guard<std::mutex> lock(framesMutex_);
        framesLeft = !frames_.empty();
    }
    const bool soundLeft = audio_ && withAudio_ && !audio_->drained();
    // The clip has ended only when the decoder is done, the queue is empty and the output has
    // played its sound.
    if (decodeDone_ && !framesLeft && !soundLeft) finishPlay(true);
}

void Player::finishPlay(bool reachedEnd) {
    timer_.stop();
    // At the clip's end the output plays out what it holds; an end set by "to" cuts the sound there.
    if (audio_ && !reachedEnd) audio_->pause();
    mode_ = Mode::Stopped;
    if (reachedEnd) {
        // Stays set until restartAt, so another play without a new position completes at once.
        atEnd_ = true;
        if (!info().hasVideo || kind_ == DeviceKind::WaveAudio) positionMs_ = info().durationMs;
    }
    // The callback is moved out and the mode is already Stopped when it runs, so it may start
    // another play and store a new callback.
    if (auto done = std::move(onEnd_)) {
        onEnd_ = nullptr;
        done();
    }
}

// The position stays where it was, and onEnd is dropped without being called.
int Player::stop() {
    if (mode_ == Mode::Stopped) return 0;
    timer_.stop();
    if (audio_) audio_->pause();
    mode_ = Mode::Stopped;
    onEnd_ = nullptr;
    stopDecoding();
    // After the clip's end no worker would refill the ring, so what it still holds is kept.
    if (ring_ && !decodeDone_) ring_->clear();
    return 0;
}

// The worker is not stopped; it goes on filling the queue and ring up to their limits, and resume
// continues from them.
int Player::pause() {
    if (mode_ != Mode::Playing) return 0;
    timer_.stop();
    if (audio_) audio_->pause();
    mode_ = Mode::Paused;
    return 0;
}

int Player::resume() {
    if (mode_ != Mode::Paused) return 0;
    mode_ = Mode::Playing;
    // Both clocks are based anew on the position, so the pause does not count: paused at 2000 ms
    // for ten seconds, the clip goes on from 2000.
    playBaseMs_ = positionMs_;
    playStart_ = Clock::now();
    if (audio_ && withAudio_) {
        audioBaseFrames_ = audio_->playedFrames();
        audio_->start();
    }
    timer_.start();
    return 0;
}

int Player::step(std::int64_t by) {
    if (!info().hasVideo || kind_ == DeviceKind::WaveAudio) return kErrUnsupported;
    if (mode_ != Mode::Stopped) stop();
    // Decoded without sound, because nothing empties the ring while stepping.
    startDecoding(false);
    const std::int64_t frameMs = std::max<std::int64_t>(1, frameToMs(1));
    for (std::int64_t i = 0; i < by; ++i) {
        VideoFrame frame;
        if (!takeFrame(frame, true)) {
            atEnd_ = decodeDone_;
            break;
        }
        const auto now = Clock::now();
        // The first step shows at once; each later one waits for its picture's time, counted from
        // the first. A caller that fell behind by more than two pictures starts a new count.
        if (!stepOrigin_ || now - (*stepOrigin_ + std::chrono::milliseconds(frame.ptsMs)) >
                                std::chrono::milliseconds(2 * frameMs))
            stepOrigin_ = now - std::chrono::milliseconds(frame.ptsMs);
        // A first picture stamped 400 ms puts the origin 400 ms before now, so the next, stamped
        // 440, is shown 40 ms later. The wait blocks the calling thread.
        sleepUntil(*stepOrigin_ + std::chrono::milliseconds(frame.ptsMs));
        show(frame);
    }
    return 0;
}

int Player::seek(std::int64_t target, bool toEnd) {
    stop();
    const std::int64_t len = length();
    if (toEnd) target = len;
    if (target < 0 || target > len) return kErrOutOfRange;
    // Nothing is decoded for the end. restartAt clears the end flags, so they are set after it, as
    // if the decoder had finished. For 100 pictures at 25 a second the position becomes picture
    // 100, 4000 ms.
    if (target == len && len > 0) {
        if (int e = restartAt(0, 0)) return e;
        atEnd_ = true;
        decodeDone_ = true;
        if (ring_) ring_->setFinished(true);
        positionFrame_ = usesFrames() ? len : positionFrame_;
        positionMs_ = usesFrames() ? frameToMs(len) : len;
        return 0;
    }
    return restartAt(usesFrames() ? target : 0, usesFrames() ? frameToMs(target) : target);
}

std::string Player::mode() const {
    switch (mode_) {
        case Mode::Playing: return "playing";
        case Mode::Paused: return "paused";
        case Mode::Stopped: break;
    }
    return "stopped";
}

// Waits for the background count if it is still running. A negative count falls back to an
// estimate: 10000 ms at 25 a second give 250.
std::int64_t Player::length() {
    if (usesFrames()) {
        std::int64_t n = frameCount_.valid() ? frameCount_.get() : -1;
        if (n < 0) n = std::int64_t(std::llround(double(info().durationMs) * info().frameRate / 1000.0));
        return n;
    }
    return info().durationMs;
}

std::int64_t Player::position() const { return usesFrames() ? positionFrame_ : positionMs_; }

int Player::setTimeFormat(const std::string& format) {
    if (format == "frames" && (!info().hasVideo || kind_ == DeviceKind::WaveAudio)) return kErrUnsupported;
    msFormat_ = format == "milliseconds";
    return 0;
}

// ---- display ------------------------------------------------------------------------------------

void Player::ensureView() {
    if (!info().hasVideo || kind_ == DeviceKind::WaveAudio) return;
    QWidget* wanted = parentGiven_ ? parent_.data() : nullptr;
    // parentGiven_ tells a destroyed window from one never given; without it the picture would
    // move to a top-level window.
    if (parentGiven_ && !wanted) return;  // the window went away
    if (view_ && view_->parentWidget() == wanted) return;
    if (view_) delete view_.data();
    view_ = new VideoView(wanted);
    if (!caption_.empty()) view_->setWindowTitle(QString::fromStdString(caption_));
    placeView();
    if (wanted || shown_) view_->show();
}

void Player::placeView() {
    if (!view_) return;
    const MediaInfo& i = info();
    QRect r;
    if (destination_ && destination_->width > 0 && destination_->height > 0)
        r = QRect(int(destination_->x), int(destination_->y), int(destination_->width), int(destination_->height));
    else if (destination_)
        r = QRect(int(destination_->x), int(destination_->y), i.width, i.height);
    else if (parentGiven_ && parent_)
        r = parent_->rect();
    else
        r = QRect(0, 0, i.width, i.height);
    view_->setGeometry(r);
    source_->setTargetSize(0, 0);  // decoded at the clip's size; the view scales while it paints
}

void Player::show(const VideoFrame& frame) {
    ensureView();
    if (view_) {
        if (!parentGiven_ && !destination_) placeView();
        view_->setFrame(frame.image);
        if (!view_->isVisible() && (parentGiven_ || shown_)) view_->show();
    }
    // The index counts from 0, so after index 9 the position is 10. Both positions advance even
    // when there is no view.
    positionFrame_ = frame.index + 1;
    positionMs_ = frame.ptsMs;
}

int Player::setWindow(QWidget* parent) {
    if (!info().hasVideo || kind_ == DeviceKind::WaveAudio) return kErrNoVideo;
    parent_ = parent;
    parentGiven_ = parent != nullptr;
    if (view_) {
        // A copy of the picture outlives the old view and fills the new one, so a clip that is not
        // playing does not go blank.
        const QImage last = view_->frame();
        delete view_.data();
        ensureView();
        if (view_ && !last.isNull()) view_->setFrame(last);
    } else {
        ensureView();
    }
    return 0;
}

int Player::setDestination(std::optional<Rectangle> rect) {
    if (!info().hasVideo || kind_ == DeviceKind::WaveAudio) return kErrNoVideo;
    destination_ = rect;
    ensureView();
    // ensureView places only a view it has just made, so an existing one is moved here.
    placeView();
    return 0;
}

int Player::setShown(bool shown) {
    if (!info().hasVideo || kind_ == DeviceKind::WaveAudio) return kErrNoVideo;
    shown_ = shown;
    ensureView();
    if (view_) view_->setVisible(shown);
    return 0;
}

int Player::setCaption(const std::string& caption) {
    if (!info().hasVideo || kind_ == DeviceKind::WaveAudio) return kErrNoVideo;
    caption_ = caption;
    if (view_) view_->setWindowTitle(QString::fromStdString(caption));
    return 0;
}

}  // namespace mci
