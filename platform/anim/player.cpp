// The player's engine: loading sources (animations, pictures, scripts), the playback phases
// (full-screen delay, fade in, a sound's lead, frames, pause at end, fade out), positions and
// loops, the attached sound's start, repeats, pause and stop through media command strings, and
// the handle table behind the player's calls. Timing comes from the installed Scheduler.
#include "platform/anim/player.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "platform/anim/dib.h"
#include "platform/anim/flc.h"
#include "platform/anim/script.h"

namespace anim {

namespace {

// Fades count these steps, not clock time. A fade-in of 100 ms shows level 0 at once, then 64, 128
// and 192 after 25, 50 and 75 ms, and the frames start at 100.
constexpr int kFadeStepMs = 25;
constexpr int kSoundPollMs = 50;             // how often a playing sound's end is looked for
constexpr int kStillDelayMs = 1000;          // how long a picture shows when no speed is set
constexpr std::uintmax_t kMaxFileBytes = 512u << 20;

// Not owned; while null, scheduler() falls back to qtScheduler().
Scheduler* gScheduler = nullptr;
// Nested open calls are counted; the close that brings this to 0 destroys the loaded animations.
int gOpenCount = 0;
// Result of the latest call that went through open, load, find or fail; a successful find resets
// it to kErrNone.
int gLastError = kErrNone;
FileChooser gChooser;
SettingsPrompter gPrompter;
MediaCommands gMediaCommands;

// Returns 0 on success. Without an installed handler the result is kErrSound, and a reply, when
// asked for, is set to an empty string.
int mediaCommand(const std::string& command, std::string* reply = nullptr) {
    std::string answer;
    const int e = gMediaCommands ? gMediaCommands(command, answer) : kErrSound;
    if (reply) *reply = answer;
    return e;
}

// A name that goes into a command string as one quoted word, or a device type as one plain word:
// nothing in them can end the word or add a keyword.
bool quotable(const std::string& file) { return !file.empty() && file.find('"') == std::string::npos; }
// An empty word passes, which attachSound relies on: an empty device means that the command
// carries no type. The unsigned char parameter keeps bytes above 127 from reaching isalnum as
// negative values.
bool plainWord(const std::string& word) {
    return std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// The 0 returned serves as false, as a null handle or as an empty parameter value, so callers can
// record the error and return in one statement.
int fail(int error) {
    gLastError = error;
    return 0;
}

// One playable piece: an animation or a single picture.
struct Clip {
    // Selects the member that holds the data: flic for kTypeFlic, still for a picture. loadSources
    // refuses to hand out a clip of kTypeScript, so the accessors below need only these two cases.
    int type = kTypeFlic;
    FlicFile flic;
    Picture still;
    int frames() const { return type == kTypeFlic ? flic.frameCount() : 1; }
    int width() const { return type == kTypeFlic ? flic.width() : still.width; }
    int height() const { return type == kTypeFlic ? flic.height() : still.height; }
    int designSpeed() const { return type == kTypeFlic ? flic.header().speedMs : 0; }
    int delay(int i) const { return type == kTypeFlic ? flic.frameDelayMs(i) : kStillDelayMs; }
};

int readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) return kErrCannotOpen;
    // Tested before the buffer is resized, so an oversized file costs no allocation.
    if (size > kMaxFileBytes) return kErrNoMemory;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kErrCannotOpen;
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with no bytes. A file that yields fewer bytes than
    // its size promised counts as one that cannot be opened.
    if (size && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return kErrCannotOpen;
    return kErrNone;
}

// A script's entry: DOS separators become '/', relative names start at the script's folder,
// and a component that does not exist as spelled is matched without regard to case.
std::filesystem::path resolveEntry(const std::filesystem::path& folder, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    std::filesystem::path p(name);
    if (p.is_relative()) p = folder / p;
    std::error_code ec;
    // The exact spelling wins; the directory search below runs only when it does not exist.
    if (std::filesystem::exists(p, ec)) return p;
    // Rebuilds the path one component at a time from the root. For a relative path this starts
    // empty, which is why the search lists "." in that case.
    std::filesystem::path built = p.root_path();
    for (const auto& part : p.relative_path()) {
        // Stays as spelled when no directory entry matches, so a missing file still gives a path,
        // and it is readFile that reports the failure.
        std::filesystem::path next = built / part;
        if (!std::filesystem::exists(next, ec)) {
            std::string want = part.string();
            std::transform(want.begin(), want.end(), want.begin(), [](unsigned char c) { return std::tolower(c); });
            for (const auto& entry : std::filesystem::directory_iterator(built.empty() ? "." : built, ec)) {
                std::string have = entry.path().filename().string();
                std::transform(have.begin(), have.end(), have.begin(), [](unsigned char c) { return std::tolower(c); });
                if (have == want) {
                    next = entry.path();
                    break;
                }
            }
        }
        built = next;
    }
    return built;
}

// Reads one animation or picture; scripts are reported as kTypeScript with the text kept.
int loadClip(const std::filesystem::path& path, Clip& clip, std::string* scriptText) {
    std::vector<std::uint8_t> bytes;
    if (int e = readFile(path, bytes)) return e;
    // The magic is the little-endian word at offset 4. The two magic numbers are neighbours,
    // 0xAF11 and 0xAF12, so the range test accepts exactly these.
    if (bytes.size() >= 6 && (bytes[4] | bytes[5] << 8) >= kFliMagic && (bytes[4] | bytes[5] << 8) <= kFlcMagic) {
        clip.type = kTypeFlic;
        // The buffer moves into the clip here. Each FlicError value returns from the switch, so
        // the tests further down don't see the emptied vector.
        switch (clip.flic.parse(std::move(bytes))) {
            case FlicError::None: return kErrNone;
            case FlicError::NotFlic: return kErrUnsupported;
            case FlicError::BadSize: return kErrUnsupported;
            case FlicError::NoFrames: return kErrTruncated;
        }
    }
    if (looksLikeDib(bytes)) {
        clip.type = kTypeDib;
        switch (readDib(bytes, clip.still)) {
            case DibError::None: return kErrNone;
            case DibError::Truncated: return kErrTruncated;
            default: return kErrUnsupported;
        }
    }
    std::string text(bytes.begin(), bytes.end());
    if (scriptText && looksLikeScript(text)) {
        *scriptText = std::move(text);
        clip.type = kTypeScript;
        return kErrNone;
    }
    return kErrNotAnimation;
}

// Loads a file into one clip, or a script into one clip per entry, with fileType left at
// kTypeScript. After an error clips may hold a partial list, so callers pass a local vector and
// drop it. Success means at least one clip, which Animation::interval depends on.
int loadSources(const std::string& file, std::vector<Clip>& clips, int& fileType) {
    try {
        clips.clear();
        clips.emplace_back();
        std::string text;
        std::filesystem::path path(file);
        if (int e = loadClip(path, clips.back(), &text)) return e;
        fileType = clips.back().type;
        if (fileType != kTypeScript) return kErrNone;
        // Drops the placeholder clip that the script itself was read into; otherwise it would
        // stand in front of the entries.
        clips.clear();
        std::vector<std::string> names = parseScript(text);
        if (names.empty()) return kErrScriptEmpty;
        if (static_cast<int>(names.size()) > kMaxScriptEntries) return kErrScriptTooLong;
        for (const std::string& name : names) {
            clips.emplace_back();
            std::string nested;
            int e = loadClip(resolveEntry(path.parent_path(), name), clips.back(), &nested);
            // Whatever went wrong with an entry, the caller gets kErrScriptEntry; the particular
            // reason is not passed on.
            if (e) return kErrScriptEntry;
            if (clips.back().type == kTypeScript) return kErrScriptNested;
        }
        return kErrNone;
    } catch (const std::bad_alloc&) {
        clips.clear();
        return kErrNoMemory;
    }
}

// A state machine driven by timers: onTimer does the work of the current phase_, then arms the
// next timer or calls finish. The sound has its own state and clock beside it. The handle
// functions write p_ directly through parms(), so a new speed, loop end or fade time counts from
// the next timer step that reads it.
class Animation : public TimerClient {
public:
    // The alias is unique because load gives out no handle still in use. The mode and visible_
    // must be set before replace, which decodes the first frame and may present it: the sink can
    // be called before load has returned the handle.
    Animation(Handle handle, Sink* sink, std::vector<Clip> clips, int fileType, std::uint8_t mode, int orgx, int orgy)
        : sink_(sink), soundAlias_("aasound" + std::to_string(handle)) {
        p_.mode = mode;
        p_.orgx = static_cast<std::int16_t>(orgx);
        p_.orgy = static_cast<std::int16_t>(orgy);
        p_.status = kStatusStopped;
        p_.bitpix = 8;
        visible_ = !(mode & kModeHide);
        replace(std::move(clips), fileType);
    }
    // Stops the timers and closes the sound, so that neither clock fires into a destroyed object.
    // Sink calls are left to release.
    ~Animation() override {
        scheduler().disarm(this);
        detachSound();
    }

    // The size is the largest width and height among the clips, and the frame count is their sum.
    // Clips of 10 and 5 frames give total_ 15, played as one sequence.
    void replace(std::vector<Clip> clips, int fileType) {
        clips_ = std::move(clips);
        p_.filetype = static_cast<std::uint8_t>(fileType);
        int w = 0, h = 0, frames = 0;
        for (const Clip& c : clips_) {
            w = std::max(w, c.width());
            h = std::max(h, c.height());
            frames += c.frames();
        }
        total_ = std::max(frames, 1);
        p_.width = static_cast<std::uint16_t>(std::min(w, 65535));
        p_.height = static_cast<std::uint16_t>(std::min(h, 65535));
        p_.frames = static_cast<std::uint16_t>(std::min(frames, 65535));
        p_.designspeed = static_cast<std::uint16_t>(clips_.empty() ? 0 : clips_[0].designSpeed());
        p_.position = 0;
        finished_ = false;
        // Forgets the decoded frame. Without this, gotoFrame(0) would take frame 0 of the old
        // clips for the wanted one and keep its picture.
        curClip_ = -1;
        curLocal_ = -1;
        gotoFrame(0);
        present();
    }

    // Leaves full screen and the window before the animation goes away.
    void release() {
        scheduler().disarm(this);
        detachSound();
        if (fullScreenOn_) sink_->setFullScreen(false);
        fullScreenOn_ = false;
        sink_->clear();
    }

    AnimParms& parms() { return p_; }
    int status() const { return p_.status; }

    bool play() {
        if (p_.status == kStatusPlaying) return true;
        if (p_.status == kStatusPaused) {
            p_.status = kStatusPlaying;
            if (phase_ == Phase::Idle) phase_ = Phase::Frames;
            // Frames restart with a full interval and fades with a full step. Waits go on with
            // what was left: due at 5000 and paused at 3800, the timer is armed for 1200. armFor
            // also renews dueAt_, so a second pause in the same wait works too.
            if (phase_ == Phase::Frames) scheduler().arm(this, interval());
            else if (phase_ == Phase::FadeIn || phase_ == Phase::FadeOut) scheduler().arm(this, kFadeStepMs);
            else armFor(std::max<std::int64_t>(dueAt_ - pausedAt_, 0));   // the rest of a wait
            resumeSound();
            return true;
        }
        // Set only when playback ran to its end. After stop() the position is kept, and the next
        // play goes on from there.
        if (finished_) {
            p_.position = 0;
            finished_ = false;
        }
        if (p_.mode & kModeHide) visible_ = true;   // hidden only while not playing
        p_.status = kStatusPlaying;
        gotoFrame(frameOf(p_.position));
        if (p_.mode & kModeFullScreen) {
            // Set before the sink is told, because present draws nothing in full-screen mode while
            // this flag is off. During the delay that may follow nothing is presented; the first
            // picture comes from beginFadeIn.
            fullScreenOn_ = true;
            sink_->setFullScreen(true);
            if (p_.fsdelay > 0) {
                phase_ = Phase::FullScreenDelay;
                armFor(p_.fsdelay);
                return true;
            }
        }
        beginFadeIn();
        return true;
    }

    void stop() {
        if (p_.status == kStatusPlaying || p_.status == kStatusPaused) finish(kStopCalled);
    }

    void pause() {
        if (p_.status != kStatusPlaying) return;
        p_.status = kStatusPaused;
        // With dueAt_ this gives play() the rest of a wait. phase_ is left alone, since play()
        // resumes by it.
        pausedAt_ = scheduler().nowMs();
        scheduler().disarm(this);
        pauseSound();
    }

    // The sound: opened under the animation's own alias, the same one kept.
    bool attachSound(const std::string& device, const std::string& file) {
        // Asking for the same device and file again leaves a running sound undisturbed.
        if (sound_.attached && file == sound_.file && device == sound_.device) return true;
        // The old sound goes before the new one is checked, so a failed attach leaves the
        // animation without sound. The alias also has to be closed before it is opened again.
        detachSound();
        if (file.empty()) return true;
        if (!quotable(file) || !plainWord(device)) return fail(kErrBadValue);
        // For example: open "drums.wav" alias aasound3 type waveaudio. Opening does not start the
        // sound; that is left to startFrames, directly or through beginSound.
        std::string command = "open \"" + file + "\" alias " + soundAlias_;
        if (!device.empty()) command += " type " + device;
        if (mediaCommand(command)) return fail(kErrSound);
        sound_ = SoundTrack{true, file, device};
        return true;
    }

    void detachSound() {
        if (!sound_.attached) return;
        // Disarmed first, so that no poll or delayed start goes to the alias once it is closed.
        scheduler().disarm(&soundClock_);
        mediaCommand("close " + soundAlias_);
        sound_ = SoundTrack{};
    }

    void onSoundTimer() {
        if (sound_.state == SoundState::Waiting) {
            startSound();
        } else if (sound_.state == SoundState::Playing) {
            std::string mode;
            // A status command that fails counts as the end of the sound, just like a mode other
            // than "playing", so polling stops once the repeats are used up.
            if (mediaCommand("status " + soundAlias_ + " mode", &mode) == 0 && mode == "playing") {
                scheduler().arm(&soundClock_, kSoundPollMs);
            } else if (sound_.playsLeft > 0) {
                // playsLeft counts the plays after the first: a repeat count of 2 gives three in
                // all.
                --sound_.playsLeft;
                mediaCommand("play " + soundAlias_ + " from 0");
                scheduler().arm(&soundClock_, kSoundPollMs);
            } else {
                sound_.state = SoundState::Done;
            }
        }
    }

    void show(bool on) {
        visible_ = on;
        if (on) present();
        else sink_->clear();
    }

    void setPosition(std::uint32_t position) {
        // The low 16 bits are the frame, the high 16 the loop. With total_ 8, position 0x0002000A
        // is held to frame 7 and stored as 0x00020007. The running timer is not rearmed, so the
        // new frame stands for the rest of the current interval.
        int frame = std::min<int>(position & 0xFFFF, total_ - 1);
        p_.position = (position & 0xFFFF0000u) | static_cast<std::uint32_t>(frame);
        finished_ = false;
        gotoFrame(frame);
        present();
    }

    void refresh() { present(); }

    void onTimer() override {
        switch (phase_) {
            case Phase::FullScreenDelay: beginFadeIn(); break;
            case Phase::FadeIn:
                fadeElapsed_ += kFadeStepMs;
                // Tested before the division below, which also covers a fade time set to 0 while
                // the fade runs.
                if (fadeElapsed_ >= p_.timein) {
                    startFrames();
                } else {
                    present(fadeElapsed_ * 256 / p_.timein);
                    scheduler().arm(this, kFadeStepMs);
                }
                break;
            case Phase::Frames:
                // Tested before advancing, so the last frame has stood for its full interval when
                // the hold begins.
                if (atEnd()) {
                    beginHold();
                } else {
                    advance();
                    present();
                    frameEvent();
                    scheduler().arm(this, interval());
                }
                break;
            case Phase::SoundLead: startFrames(); break;
            case Phase::Hold: beginFadeOut(); break;
            case Phase::FadeOut:
                fadeElapsed_ += kFadeStepMs;
                if (fadeElapsed_ >= p_.timeout) {
                    // The last step shows the full black or white before playback ends; the levels
                    // before it fall towards 0, such as 192, 128 and 64 for a fade of 100 ms.
                    present(0, p_.transout);
                    finish(kStopEnded);
                } else {
                    present(256 - fadeElapsed_ * 256 / p_.timeout, p_.transout);
                    scheduler().arm(this, kFadeStepMs);
                }
                break;
            // A timer that fires after finish has set Idle does nothing and arms nothing.
            case Phase::Idle: break;
        }
    }

private:
    // In playing order. A phase whose parameters are not set is skipped: beginFadeIn, startFrames,
    // beginHold and beginFadeOut each go straight on.
    enum class Phase { Idle, FullScreenDelay, FadeIn, SoundLead, Frames, Hold, FadeOut };
    // Idle means not started in this play, Done that the last repeat has ended. Neither has a
    // timer running, so pauseSound leaves both alone.
    enum class SoundState { Idle, Waiting, Playing, Done };
    struct SoundTrack {
        bool attached = false;
        std::string file, device;
        SoundState state = SoundState::Idle;
        bool paused = false;
        int playsLeft = 0;
        std::int64_t dueAt = 0, pausedAt = 0;
    };
    // A second timer client, so that sound polls and frame timers can be armed and disarmed
    // independently of each other.
    struct SoundClock : TimerClient {
        explicit SoundClock(Animation* a) : owner(a) {}
        void onTimer() override { owner->onSoundTimer(); }
        Animation* owner;
    };

    // Waits of a known length (full-screen delay, the sound's lead, the pause at the end) are
    // remembered, so that a pause in them keeps the rest.
    void armFor(std::int64_t ms) {
        dueAt_ = scheduler().nowMs() + ms;
        // The cap matters at the extreme: a sound delay of -2147483648 asks for a wait of
        // 2147483648 ms, one more than an int holds.
        scheduler().arm(this, static_cast<int>(std::min<std::int64_t>(ms, 0x7FFFFFFF)));
    }

    // At the first frame of a play: the sound now, later, or (delay below 0) already before.
    void beginSound() {
        if (!sound_.attached || p_.delaysnd < 0) return;
        if (p_.delaysnd == 0) {
            startSound();
            return;
        }
        sound_.state = SoundState::Waiting;
        sound_.paused = false;
        // Kept so that a pause can shift it. If the animation finishes before this time, stopSound
        // disarms the clock and the sound is not played.
        sound_.dueAt = scheduler().nowMs() + p_.delaysnd;
        scheduler().arm(&soundClock_, p_.delaysnd);
    }

    void startSound() {
        sound_.state = SoundState::Playing;
        sound_.paused = false;
        sound_.playsLeft = p_.rptsound;
        // The result is not looked at: if the play failed, the first poll finds no playing sound
        // and uses up the repeats in the same way.
        mediaCommand("play " + soundAlias_ + " from 0");
        scheduler().arm(&soundClock_, kSoundPollMs);
    }

    void pauseSound() {
        if (!sound_.attached || sound_.paused) return;
        if (sound_.state == SoundState::Waiting) {
            sound_.pausedAt = scheduler().nowMs();
        } else if (sound_.state == SoundState::Playing) {
            mediaCommand("pause " + soundAlias_);
        } else {
            return;
        }
        // Reached only from Waiting or Playing, so resumeSound can take the flag as proof that
        // there is something to resume.
        sound_.paused = true;
        scheduler().disarm(&soundClock_);
    }

    void resumeSound() {
        if (!sound_.attached || !sound_.paused) return;
        sound_.paused = false;
        if (sound_.state == SoundState::Waiting) {
            // Moves the due time by the length of the pause. Due at 5000, paused at 4200 and
            // resumed at 9000, it becomes 9800 and the clock is armed for the remaining 800.
            sound_.dueAt += scheduler().nowMs() - sound_.pausedAt;
            scheduler().arm(&soundClock_, static_cast<int>(std::max<std::int64_t>(sound_.dueAt - scheduler().nowMs(), 0)));
        } else {
            mediaCommand("resume " + soundAlias_);
            scheduler().arm(&soundClock_, kSoundPollMs);
        }
    }

    // Stops without closing, so the alias stays open and the next play can start the same sound
    // again.
    void stopSound() {
        if (!sound_.attached) return;
        scheduler().disarm(&soundClock_);
        if (sound_.state == SoundState::Playing) mediaCommand("stop " + soundAlias_);
        sound_.state = SoundState::Idle;
        sound_.paused = false;
    }

    static int frameOf(std::uint32_t position) { return static_cast<int>(position & 0xFFFF); }
    static int loopOf(std::uint32_t position) { return static_cast<int>(position >> 16); }

    // A speed set by the caller overrides the delays of all frames; 0 leaves each frame its own.
    // The max calls guard the -1 that stands for no frame yet, and a delay of 0 becomes 1 ms.
    int interval() const {
        if (p_.speed) return p_.speed;
        const Clip& c = clips_[std::max(curClip_, 0)];
        int d = c.delay(std::max(curLocal_, 0));
        return d > 0 ? d : 1;
    }

    bool atEnd() const {
        // loops holds the last loop in its high half and the last frame in its low half; a low
        // half of 0 or past the end means the final frame. With 10 frames, 0x00020000 ends at
        // frame 9 of loop 2, which is three passes. A high half of 0xFFFF plays without end.
        int endLoop = static_cast<int>(p_.loops >> 16);
        if (endLoop == 0xFFFF) return false;
        int endFrame = static_cast<int>(p_.loops & 0xFFFF);
        if (endFrame == 0 || endFrame >= total_) endFrame = total_ - 1;
        int f = frameOf(p_.position), l = loopOf(p_.position);
        // The first test ends playback also when the position or the loop setting was changed so
        // that the end already lies behind.
        return l > endLoop || (l == endLoop && f >= endFrame);
    }

    void advance() {
        int f = frameOf(p_.position) + 1, l = loopOf(p_.position);
        // With 10 frames, position 0x00010009 becomes 0x00020000. The loop number wraps from 65535
        // to 0, so that it stays within its half of the position.
        if (f >= total_) {
            f = 0;
            l = (l + 1) & 0xFFFF;
        }
        p_.position = static_cast<std::uint32_t>(l) << 16 | static_cast<std::uint32_t>(f);
        gotoFrame(f);
    }

    void beginFadeIn() {
        if (p_.transin != 0 && p_.timein > 0) {
            phase_ = Phase::FadeIn;
            fadeElapsed_ = 0;
            // Puts up the black or white start at once; the first timer step comes 25 ms later.
            present(0);
            scheduler().arm(this, kFadeStepMs);
        } else {
            startFrames();
        }
    }

    void startFrames() {
        // Runs twice when the sound leads. With a delay of -500 the first call starts the sound
        // and waits 500 ms; the second finds phase_ at SoundLead and goes on to the frames, where
        // beginSound does nothing for a negative delay.
        if (sound_.attached && p_.delaysnd < 0 && phase_ != Phase::SoundLead) {
            // The sound leads: the first frame stands until the frames are due.
            phase_ = Phase::SoundLead;
            present();
            startSound();
            armFor(-static_cast<std::int64_t>(p_.delaysnd));
            return;
        }
        phase_ = Phase::Frames;
        present();
        // The first frame is announced here, since the timer announces only the frames it advances
        // to.
        frameEvent();
        scheduler().arm(this, interval());
        beginSound();
    }

    void beginHold() {
        if (p_.pause > 0) {
            phase_ = Phase::Hold;
            armFor(p_.pause);
        } else {
            beginFadeOut();
        }
    }

    void beginFadeOut() {
        if (p_.transout != 0 && p_.timeout > 0) {
            phase_ = Phase::FadeOut;
            fadeElapsed_ = 0;
            // Nothing is presented yet, because the last frame already stands at full level; the
            // first darker or lighter step comes with the timer.
            scheduler().arm(this, kFadeStepMs);
        } else {
            finish(kStopEnded);
        }
    }

    // The common end for stop() and for playback that ran out. Timers, status and phase are
    // settled before the sink is called, and the notice goes last, so its receiver finds a stopped
    // animation that has already left full screen.
    void finish(StopReason reason) {
        scheduler().disarm(this);
        stopSound();
        p_.status = kStatusStopped;
        phase_ = Phase::Idle;
        // A stop by the caller leaves this unset, so the position survives for the next play.
        if (reason == kStopEnded) finished_ = true;
        if (fullScreenOn_) {
            fullScreenOn_ = false;
            sink_->setFullScreen(false);
        }
        if (p_.mode & kModeHide) {
            visible_ = false;
            sink_->clear();
        }
        if (!(p_.mode & kModeNoStatusEvents)) sink_->notify(Notice::Stop, reason);
    }

    void frameEvent() {
        // The value sent is the whole position, with the loop in the high 16 bits and not just the
        // frame number.
        if (!(p_.mode & kModeNoFrameEvents)) sink_->notify(Notice::Frame, static_cast<std::int32_t>(p_.position));
    }

    // Brings the picture to frame f of the whole sequence, decoding forward where it can.
    void gotoFrame(int f) {
        // The loop turns a frame of the sequence into a clip and a frame within it: with clips of
        // 10 and 5 frames, f 12 gives clip 1 and local frame 2.
        int c = 0, local = f;
        while (c + 1 < static_cast<int>(clips_.size()) && local >= clips_[c].frames()) local -= clips_[c++].frames();
        if (clips_.empty()) return;
        const Clip& clip = clips_[c];
        local = std::min(local, clip.frames() - 1);
        if (c == curClip_ && local == curLocal_) return;
        if (clip.type == kTypeDib) {
            picture_ = clip.still;
            // A picture brings its palette with it whether or not kModeNoCycling is set.
            held_ = picture_.palette;
        } else if (c == curClip_ && local == curLocal_ + 1) {
            // The cheap case: a frame holds changes to the one before it, which picture_ still
            // has.
            decode(clip, local, local);
        } else if (c == curClip_ && local == 0 && curLocal_ == clip.frames() - 1 && clip.flic.hasRingFrame() &&
                   (p_.mode & kModeLoopFrame)) {
            // The ring frame, stored after the playable ones, turns the last picture back into the
            // first. Passing local 0 lets decode take its palette as that of a first frame.
            decode(clip, clip.flic.frameCount(), 0);
        } else {
            // Any other jump starts from a black picture and replays every frame up to the wanted
            // one, so going back one frame costs as much as decoding from the beginning.
            clip.flic.startPicture(picture_);
            for (int i = 0; i <= local; ++i) decode(clip, i, i);
        }
        curClip_ = c;
        curLocal_ = local;
    }

    void decode(const Clip& clip, int stored, int local) {
        clip.flic.decodeFrame(stored, picture_);
        // held_ is the palette shown. With kModeNoCycling it stays that of the clip's first frame,
        // while picture_.palette still follows the file, because later frames may change only some
        // of its entries.
        if (local == 0 || !(p_.mode & kModeNoCycling)) held_ = picture_.palette;
    }

    // level 256: the picture's own colours; 0: all black (fade 1) or white (fade 2).
    void present(int level = 256, int fade = -1) {
        if (!visible_ || clips_.empty()) return;
        bool full = (p_.mode & kModeFullScreen) != 0;
        // In full-screen mode nothing is drawn until play() has switched it on, so loading or
        // moving the position while stopped leaves the screen alone.
        if (full && !fullScreenOn_) return;
        if (fade < 0) fade = p_.transin;
        std::array<std::uint8_t, 768> shown = held_;
        if (level < 256 && fade != 0) {
            int to = fade == 2 ? 255 : 0;
            // Moves each component towards the target. At level 64 a value of 200 becomes 50 on
            // the way to black, and 255 - 13 = 242 on the way to white.
            for (auto& v : shown) v = static_cast<std::uint8_t>(to + (v - to) * std::max(level, 0) / 256);
        }
        FrameView view;
        view.pixels = picture_.pixels.data();
        view.width = picture_.width;
        view.height = picture_.height;
        view.stride = picture_.width;
        // Points to a local array, so the palette is valid only during the present call; a sink
        // that needs it later must copy it.
        view.palette = shown.data();
        view.originX = p_.orgx;
        view.originY = p_.orgy;
        view.x = p_.x;
        view.y = p_.y;
        view.cx = p_.cx;
        view.cy = p_.cy;
        view.fullScreen = full;
        sink_->present(view);
    }

    // Not owned: it must outlive the animation's calls to it. load refuses a null sink, so it is
    // used without a test.
    Sink* sink_;
    AnimParms p_;
    std::vector<Clip> clips_;
    // At least 1, even without frames, so total_ - 1 is a valid upper limit for positions.
    int total_ = 1;
    Picture picture_;
    std::array<std::uint8_t, 768> held_{};
    int curClip_ = -1, curLocal_ = -1;
    bool visible_ = true, finished_ = false, fullScreenOn_ = false;
    Phase phase_ = Phase::Idle;
    int fadeElapsed_ = 0;
    std::int64_t dueAt_ = 0, pausedAt_ = 0;
    std::string soundAlias_;
    SoundTrack sound_;
    // Holds the animation's address, so the object must not be copied or moved; the table keeps it
    // behind a unique_ptr.
    SoundClock soundClock_{this};
};

std::map<Handle, std::unique_ptr<Animation>>& animations() {
    static std::map<Handle, std::unique_ptr<Animation>> table;
    return table;
}

// Clears the last error on success and tells a player that is not open from an unknown handle. The
// pointer is good until the handle is unloaded or the last close.
Animation* find(Handle h) {
    gLastError = kErrNone;
    if (gOpenCount == 0) {
        gLastError = kErrNotOpen;
        return nullptr;
    }
    auto it = animations().find(h);
    if (it == animations().end()) {
        gLastError = kErrBadHandle;
        return nullptr;
    }
    return it->second.get();
}

}  // namespace

std::int64_t Scheduler::nowMs() {
    // The steady clock keeps the rest of paused waits right when the system time is changed.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Install it before anything plays: timers armed on one scheduler are disarmed on whichever is
// current at that time.
void setScheduler(Scheduler* s) { gScheduler = s; }
void setMediaCommands(MediaCommands commands) { gMediaCommands = std::move(commands); }
Scheduler& scheduler() { return gScheduler ? *gScheduler : qtScheduler(); }

bool open() {
    ++gOpenCount;
    gLastError = kErrNone;
    return true;
}

void close() {
    // A close without a matching open is ignored.
    if (gOpenCount > 0 && --gOpenCount == 0) animations().clear();
}

std::uint32_t getCaps(int which) {
    switch (which) {
        case kCapSignature: return 0x4141;
        case kCapSound: return gMediaCommands ? 1 : 0;
        case kCapChooserPreview: return 0;
        case kCapVersion: return kPlayerVersion;
        default: return 0;
    }
}

Handle load(const std::string& file, Sink* sink, std::uint8_t mode, int originX, int originY) {
    gLastError = kErrNone;
    if (gOpenCount == 0) return static_cast<Handle>(fail(kErrNotOpen));
    if (!sink) return static_cast<Handle>(fail(kErrBadValue));
    std::vector<Clip> clips;
    int type = kTypeNone;
    if (int e = loadSources(file, clips, type)) return static_cast<Handle>(fail(e));
    auto& table = animations();
    if (table.size() >= 65535) return static_cast<Handle>(fail(kErrNoMemory));
    static Handle next = 0;
    do {
        // 0 is passed over because it reports failure, and handles in use because their entry
        // would be replaced. Counting on from the last one keeps a handle just freed from being
        // given out again at once.
        ++next;
    } while (next == 0 || table.count(next));
    try {
        table[next] = std::make_unique<Animation>(next, sink, std::move(clips), type, mode, originX, originY);
    } catch (const std::bad_alloc&) {
        // Removes the empty entry that the failed assignment may have left, which find would
        // otherwise return as a null pointer.
        table.erase(next);
        return static_cast<Handle>(fail(kErrNoMemory));
    }
    return next;
}

bool unload(Handle h) {
    Animation* a = find(h);
    if (!a) return false;
    // Before the erase, since the destructor does not clear the window or leave full screen.
    a->release();
    animations().erase(h);
    return true;
}

bool reload(Handle h, const std::string& file, std::uint8_t mode) {
    Animation* a = find(h);
    if (!a) return false;
    if (a->status() == kStatusPlaying) return fail(kErrBusy);
    std::vector<Clip> clips;
    int type = kTypeNone;
    // Loads into a local list first, so a file that fails leaves the present animation as it was.
    if (int e = loadSources(file, clips, type)) return fail(e);
    // Set before replace, which reads the mode when it decodes and presents the first frame.
    // Speed, loops, fades and sound stay as they were.
    a->parms().mode = mode;
    a->replace(std::move(clips), type);
    return true;
}

bool play(Handle h) {
    Animation* a = find(h);
    return a && a->play();
}

bool stop(Handle h) {
    Animation* a = find(h);
    if (!a) return false;
    a->stop();
    return true;
}

bool pause(Handle h) {
    Animation* a = find(h);
    if (!a) return false;
    a->pause();
    return true;
}

bool show(Handle h, bool visible) {
    Animation* a = find(h);
    if (!a) return false;
    a->show(visible);
    return true;
}

std::int32_t getParm(Handle h, int parm) {
    // Answered before find, which would reset the error being asked for. As failures below also
    // return 0, this is how a caller tells them from a real 0.
    if (parm == kParmLastError) return gLastError;
    Animation* a = find(h);
    if (!a) return 0;
    const AnimParms& p = a->parms();
    switch (parm) {
        case kParmStatus: return p.status;
        case kParmFileType: return p.filetype;
        case kParmMode: return p.mode;
        case kParmBitsPerPixel: return p.bitpix;
        // Gives the design speed while no speed is set, although individual frames may have delays
        // of their own.
        case kParmSpeed: return p.speed ? p.speed : p.designspeed;
        case kParmWidth: return p.width;
        case kParmHeight: return p.height;
        case kParmPosition: return static_cast<std::int32_t>(p.position);
        case kParmLoops: return static_cast<std::int32_t>(p.loops);
        case kParmFrames: return p.frames;
        case kParmDesignSpeed: return p.designspeed;
        case kParmOriginX: return p.orgx;
        case kParmOriginY: return p.orgy;
        case kParmSoundRepeats: return p.rptsound;
        case kParmPause: return p.pause;
        case kParmSoundDelay: return p.delaysnd;
        case kParmFadeIn: return p.transin;
        case kParmFadeOut: return p.transout;
        case kParmFadeInTime: return p.timein;
        case kParmFadeOutTime: return p.timeout;
        case kParmFullScreenDelay: return p.fsdelay;
        default: return fail(kErrBadParm);
    }
}

bool setParm(Handle h, int parm, std::uint16_t word, std::uint32_t value) {
    Animation* a = find(h);
    if (!a) return false;
    AnimParms& p = a->parms();
    switch (parm) {
        case kParmMode:
            // value is the mask of bits to keep and word supplies the others. Mode 0x05 with value
            // 0xFC and word 0x02 gives 0x04 | 0x02 = 0x06; a value of 0 replaces the whole mode.
            p.mode = static_cast<std::uint8_t>((p.mode & value) | (word & ~value));
            return true;
        case kParmSpeed: p.speed = word; return true;
        case kParmPosition: a->setPosition(value); return true;
        case kParmLoops: p.loops = value; return true;
        case kParmRefresh: a->refresh(); return true;
        // The word is read as signed 16 bits, so 0xFFFF means -1.
        case kParmOriginX: p.orgx = static_cast<std::int16_t>(word); a->refresh(); return true;
        case kParmOriginY: p.orgy = static_cast<std::int16_t>(word); a->refresh(); return true;
        case kParmSoundRepeats: p.rptsound = word; return true;
        case kParmPause: p.pause = word; return true;
        // Signed: a negative delay starts the sound that many milliseconds before the frames.
        case kParmSoundDelay: p.delaysnd = static_cast<std::int32_t>(value); return true;
        case kParmFadeIn:
        case kParmFadeOut:
            if (word > 2) return fail(kErrBadValue);
            (parm == kParmFadeIn ? p.transin : p.transout) = static_cast<std::uint8_t>(word);
            return true;
        case kParmFadeInTime: p.timein = word; return true;
        case kParmFadeOutTime: p.timeout = word; return true;
        case kParmFullScreenDelay: p.fsdelay = word; return true;
        default: return fail(kErrBadParm);
    }
}

bool sound(Handle h, const std::string& device, const std::string& file) {
    Animation* a = find(h);
    if (!a) return false;
    // An empty file name only detaches the sound and so needs no media handler.
    if (!file.empty() && !gMediaCommands) return fail(kErrSound);
    return a->attachSound(device, file);
}

bool getParmIndirect(Handle h, AnimParms& out) {
    Animation* a = find(h);
    if (!a) return false;
    out = a->parms();
    return true;
}

bool setParmIndirect(Handle h, std::uint32_t mask, const AnimParms& in) {
    Animation* a = find(h);
    if (!a) return false;
    AnimParms& p = a->parms();
    // Checked before the first assignment, so a refused call changes nothing.
    if (((mask & kMaskFades) && (in.transin > 2 || in.transout > 2))) return fail(kErrBadValue);
    if (mask & kMaskSpeed) p.speed = in.speed;
    if (mask & kMaskMode) p.mode = in.mode;
    if (mask & kMaskLoops) p.loops = in.loops;
    if (mask & kMaskFades) {
        p.transin = in.transin;
        p.transout = in.transout;
    }
    if (mask & kMaskFadeTimes) {
        p.timein = in.timein;
        p.timeout = in.timeout;
    }
    if (mask & kMaskSoundRepeats) p.rptsound = in.rptsound;
    if (mask & kMaskPause) p.pause = in.pause;
    if (mask & kMaskSoundDelay) p.delaysnd = in.delaysnd;
    if (mask & kMaskPlacement) {
        p.x = in.x;
        p.y = in.y;
        p.cx = in.cx;
        p.cy = in.cy;
    }
    if (mask & kMaskOriginX) p.orgx = in.orgx;
    if (mask & kMaskOriginY) p.orgy = in.orgy;
    if (mask & kMaskFullScreenDelay) p.fsdelay = in.fsdelay;
    // Last, so that the one redraw, from either branch, already uses the new placement, origin and
    // mode.
    if (mask & kMaskPosition) a->setPosition(in.position);
    else a->refresh();
    return true;
}

int lastError() { return gLastError; }

void setFileChooser(FileChooser chooser) { gChooser = std::move(chooser); }
void setSettingsPrompter(SettingsPrompter prompter) { gPrompter = std::move(prompter); }

int getFile(int flags, std::string& file, std::string* device) {
    return gChooser ? gChooser(flags, file, device) : qtFileChooser(flags, file, device);
}

bool prompt(Handle h, const std::string& file) {
    Animation* a = find(h);
    if (!a) return false;
    // The prompter edits a copy. Only the settings below are taken back, so a position or status
    // that changes while the prompt is open is not overwritten, and edits to other fields are
    // dropped.
    AnimParms values = a->parms();
    bool changed = gPrompter ? gPrompter(file, values) : qtSettingsPrompter(file, values);
    if (!changed) return false;
    if (values.transin > 2 || values.transout > 2) return fail(kErrBadValue);
    AnimParms& p = a->parms();
    p.mode = values.mode;
    p.speed = values.speed;
    p.loops = values.loops;
    p.pause = values.pause;
    p.rptsound = values.rptsound;
    p.delaysnd = values.delaysnd;
    p.transin = values.transin;
    p.transout = values.transout;
    p.timein = values.timein;
    p.timeout = values.timeout;
    return true;
}

}  // namespace anim
