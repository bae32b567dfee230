// Player tests on a manual clock: loops and end frame, speed and design speed, pause at end,
// fades, full screen, stop and frame notices, pause and reload, pictures and scripts, and the
// sound's commands (delay, lead, repeats, pause, stop) against a fake media device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/anim/flc.h"
#include "platform/anim/player.h"
#include "platform/anim/tests/flic_writer.h"

namespace {

using fliwriter::Bytes;

// Time moves just when a test calls advance, so hours of playing run at once and each notice lands
// on an exact millisecond. The player arms and disarms timers here, advance runs their callbacks,
// and the sink and the fake media device read the same clock to stamp what they record. A client
// holds one due time at most: arming it again replaces the earlier one.
class ManualClock : public anim::Scheduler {
public:
    void arm(anim::TimerClient* c, int delayMs) override { due_[c] = now_ + delayMs; lastDelay_ = delayMs; }
    void disarm(anim::TimerClient* c) override { due_.erase(c); }
    // Runs every timer due within ms, in time order.
    void advance(long ms) {
        // The end is fixed before the loop because now_ moves with each timer. Timers that the
        // callbacks arm within this span run in the same call: a 40 ms frame timer that re-arms
        // itself runs twice in advance(90), at 40 and 80, and waits with 120.
        long end = now_ + ms;
        while (!due_.empty()) {
            auto next = std::min_element(due_.begin(), due_.end(), [](auto& a, auto& b) { return a.second < b.second; });
            if (next->second > end) break;
            now_ = next->second;
            anim::TimerClient* c = next->first;
            // The entry goes before the callback runs, since onTimer may arm the same client
            // again; erasing afterwards would drop that new timer.
            due_.erase(next);
            c->onTimer();
        }
        // The clock ends at the full span even when the last timer was earlier, so tests can add
        // up their advance calls to know the time.
        now_ = end;
    }
    long now() const { return now_; }
    std::int64_t nowMs() override { return now_; }
    int lastDelay() const { return lastDelay_; }

private:
    std::map<anim::TimerClient*, long> due_;
    long now_ = 0;
    int lastDelay_ = -1;
};

// One presented picture reduced to what the tests compare: the first pixel, which
// numberedAnimation makes the frame number, and that pixel's colour in the palette of the moment,
// which shows fades and palette changes.
struct Shown {
    long at;
    std::uint8_t firstPixel;
    std::array<std::uint8_t, 3> colourOfFirst;
    bool fullScreen;
};

// Keeps what the player sends out, stamped with the manual clock. The lists grow over a whole
// test, so a test clears them before a step whose output it wants to see alone. The clock is held
// by reference and has to outlive the sink.
class RecordingSink : public anim::Sink {
public:
    explicit RecordingSink(ManualClock& clock) : clock_(clock) {}
    void present(const anim::FrameView& f) override {
        std::uint8_t p = f.pixels[0];
        // The palette is a flat run of three bytes per entry, so pixel value 2 has its colour at
        // bytes 6 to 8.
        shown.push_back({clock_.now(), p, {f.palette[p * 3], f.palette[p * 3 + 1], f.palette[p * 3 + 2]}, f.fullScreen});
        lastPixels.assign(f.pixels, f.pixels + f.width * f.height);
    }
    void clear() override { ++clears; }
    void setFullScreen(bool on) override { fullScreen.push_back({clock_.now(), on}); }
    // Stop notices go to stops and any other kind goes to frames. The param is a stop reason in
    // the first list and a position in the second, with the frame in the low word and the loop in
    // the high word.
    void notify(anim::Notice n, std::int32_t param) override {
        (n == anim::Notice::Stop ? stops : frames).push_back({clock_.now(), param});
    }
    std::vector<Shown> shown;
    std::vector<std::uint8_t> lastPixels;
    std::vector<std::pair<long, bool>> fullScreen;
    std::vector<std::pair<long, std::int32_t>> stops, frames;
    int clears = 0;

private:
    ManualClock& clock_;
};

// Frames whose first pixel is the frame number, with a ring frame back to frame 0.
Bytes numberedAnimation(int frames, int speedMs, bool paletteChangeAt2 = false) {
    fliwriter::Writer w(16, 8, true, speedMs);
    fliwriter::Image prev(16, 8);
    // Runs one step past the frame count: with frames = 3 it writes pictures 0, 1, 2 and then the
    // ring frame, which is filled with 0 again. finish still gets 3, so the ring frame is not part
    // of the reported length.
    for (int f = 0; f <= frames; ++f) {
        fliwriter::Image cur(16, 8, static_cast<std::uint8_t>(f == frames ? 0 : f));
        w.beginFrame();
        if (f == 0) w.chunk(anim::kColor256, fliwriter::colourChunk(fliwriter::testPalette(false)));
        // Entry 2 is the one changed because the first pixel of frame 2 has the value 2, so the
        // new colour appears in colourOfFirst of that frame.
        if (f == 2 && paletteChangeAt2) w.chunk(anim::kColor256, fliwriter::colourChunk({{2, {9, 9, 9}}}));
        // Frame 0 carries the whole picture and the later ones hold line differences to the frame
        // before, so they decode correctly just in sequence. This makes seeks and loops depend on
        // the player rebuilding the right previous picture.
        w.chunk(f == 0 ? anim::kByteRun : anim::kDeltaFli,
                f == 0 ? fliwriter::byteRunChunk(cur) : fliwriter::lineDeltaChunk(prev, cur));
        w.endFrame();
        prev = cur;
    }
    return w.finish(frames);
}

// A media device for the player's sound: every command but status with the clock's time; a
// sound plays soundMs from each "play", pauses and resumes; files named "missing..." do not open.
class FakeMedia {
public:
    explicit FakeMedia(ManualClock& clock) : clock_(clock) {}
    // Stands in for the command function given to setMediaCommands: 0 means success, another value
    // an error. Status queries return before the log line, so the player's regular looks at the
    // sound do not fill the log the tests compare.
    int operator()(const std::string& command, std::string& reply) {
        const long now = clock_.now();
        if (command.rfind("status ", 0) == 0) {
            reply = paused_ ? "paused" : now < until_ ? "playing" : "stopped";
            return 0;
        }
        log.push_back(std::to_string(now) + " " + command);
        // Comes after the log line, so a refused open still shows up as sent.
        if (command.find("missing") != std::string::npos) return 275;
        if (command.rfind("play ", 0) == 0) until_ = now + soundMs;
        // Keeps the unplayed rest, and resume counts it from the new time: a 300 ms sound begun at
        // 1300 and paused at 1350 has 250 ms left, so a resume at 2000 makes it end at 2250.
        if (command.rfind("pause ", 0) == 0) paused_ = true, left_ = until_ - now;
        if (command.rfind("resume ", 0) == 0) paused_ = false, until_ = now + left_;
        // With until_ at -1 the next status reads "stopped" at any clock time, as the clock starts
        // at 0 and moves forward.
        if (command.rfind("stop ", 0) == 0 || command.rfind("close ", 0) == 0) until_ = -1, paused_ = false;
        return 0;
    }
    long soundMs = 300;
    std::vector<std::string> log;

private:
    ManualClock& clock_;
    long until_ = -1, left_ = 0;
    bool paused_ = false;
};

// Gives each test a fresh clock, sink, media device and folder, and opens and closes the player
// around it. The player's scheduler and media commands are set globally, so TearDown has to take
// them back before these members are destroyed.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        anim::setScheduler(&clock);
        ASSERT_TRUE(anim::open());
        // The process id in the name keeps test processes that run side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() / ("corvane-player-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    // Closes the player first, while the clock and the media device it may still call are in
    // place, then detaches both, and removes the files last.
    void TearDown() override {
        anim::close();
        anim::setMediaCommands(nullptr);
        anim::setScheduler(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const Bytes& b) {
        auto p = dir / name;
        // Binary mode keeps the bytes unchanged. The stream is a temporary that ends with this
        // statement, so the file is flushed and closed before its path goes to the player.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return p.string();
    }
    std::string writeText(const std::string& name, const std::string& text) {
        return write(name, Bytes(text.begin(), text.end()));
    }
    // The same file name is used each time, so a second call in one test overwrites the first
    // animation's file.
    anim::Handle loadNumbered(int frames, int speed, std::uint8_t mode = anim::kModeLoopFrame) {
        return anim::load(write("n.flc", numberedAnimation(frames, speed)), &sink, mode, 0, 0);
    }
    std::vector<int> shownPixels() const {
        std::vector<int> v;
        for (const Shown& s : sink.shown) v.push_back(s.firstPixel);
        return v;
    }

    // An endless animation (40 ms frames) with a sound attached; its alias is "aasound<handle>".
    anim::Handle loadWithSound(std::int32_t delay, int repeats) {
        anim::setMediaCommands([this](const std::string& c, std::string& r) { return media(c, r); });
        anim::Handle h = loadNumbered(5, 40);
        // The loops value has the last loop in the high word and the end frame in the low word;
        // 0xFFFF in the high word means loop until stopped. The sound's timing is then not cut
        // short by the end of the animation.
        anim::setParm(h, anim::kParmLoops, 0, 0xFFFFu << 16);
        anim::setParm(h, anim::kParmSoundRepeats, static_cast<std::uint16_t>(repeats), 0);
        // A negative delay travels through the unsigned parameter as its two's complement bits. It
        // means that the sound leads and the frames wait.
        anim::setParm(h, anim::kParmSoundDelay, 0, static_cast<std::uint32_t>(delay));
        EXPECT_TRUE(anim::sound(h, "waveaudio", (dir / "tune.wav").string()));
        media.log.clear();
        return h;
    }

    // Declared ahead of the sink and the media device, which both bind a reference to it; members
    // are built in this order and destroyed in reverse.
    ManualClock clock;
    RecordingSink sink{clock};
    FakeMedia media{clock};
    std::filesystem::path dir;
};

// The file holds six pictures, but the reported length is 5 as the ring frame is not counted.
// Loading alone already presents frame 0, which is why later tests clear the sink before play.
TEST_F(PlayerTest, LoadReportsTheAnimationAndShowsFrameZero) {
    anim::Handle h = loadNumbered(5, 40);
    ASSERT_NE(h, 0);
    EXPECT_EQ(anim::getParm(h, anim::kParmStatus), anim::kStatusStopped);
    EXPECT_EQ(anim::getParm(h, anim::kParmFileType), anim::kTypeFlic);
    EXPECT_EQ(anim::getParm(h, anim::kParmFrames), 5);
    EXPECT_EQ(anim::getParm(h, anim::kParmWidth), 16);
    EXPECT_EQ(anim::getParm(h, anim::kParmDesignSpeed), 40);
    EXPECT_EQ(shownPixels(), std::vector<int>{0});
}

// Loops count from 0, so an end at frame 2 of loop 1 gives two passes of three frames. The ring
// frame serves as the way back to frame 0 and is not presented as a frame of its own: six
// pictures, not seven.
TEST_F(PlayerTest, PlaysToTheEndLoopUsingTheRingFrameAndStopsOnce) {
    anim::Handle h = loadNumbered(3, 40);
    ASSERT_TRUE(anim::setParm(h, anim::kParmLoops, 0, 1u << 16 | 2));   // end at frame 2 of loop 1
    sink.shown.clear();
    ASSERT_TRUE(anim::play(h));
    EXPECT_EQ(anim::getParm(h, anim::kParmStatus), anim::kStatusPlaying);
    clock.advance(10000);
    EXPECT_EQ(shownPixels(), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    ASSERT_EQ(sink.frames.size(), 6u);
    EXPECT_EQ(sink.frames[3].second, 1 << 16 | 0);   // position: frame low, loop high
    ASSERT_EQ(sink.stops.size(), 1u);
    EXPECT_EQ(sink.stops[0].second, anim::kStopEnded);
    // The last frame keeps its full 40 ms before the stop notice, so six frames end at 240, not at
    // 200 when the sixth appears.
    EXPECT_EQ(sink.stops[0].first, 6 * 40);
    EXPECT_EQ(anim::getParm(h, anim::kParmStatus), anim::kStatusStopped);
    // Playing again after the end starts over.
    sink.shown.clear();
    anim::play(h);
    clock.advance(10000);
    EXPECT_EQ(shownPixels().front(), 0);
    EXPECT_EQ(sink.stops.size(), 2u);
}

// The set speed of 100 ms replaces the 40 ms stored in the file, and the end pause comes after the
// last frame's own time: 4 * 100 + 500 puts the single stop notice at 900.
TEST_F(PlayerTest, SpeedOverridesTheDesignSpeedAndPauseAtEndHolds) {
    anim::Handle h = loadNumbered(4, 40);
    anim::setParm(h, anim::kParmSpeed, 100, 0);
    anim::setParm(h, anim::kParmPause, 500, 0);
    anim::play(h);
    clock.advance(100000);
    ASSERT_EQ(sink.stops.size(), 1u);
    EXPECT_EQ(sink.stops[0].first, 4 * 100 + 500);
}

TEST_F(PlayerTest, APauseInAWaitKeepsTheRestOfIt) {
    // The pause at the end (4 frames of 100 ms, then 500 ms) paused 100 ms into it for a second;
    // the sound's lead of 300 ms paused 100 ms into it for a second.
    anim::Handle held = loadNumbered(4, 40);
    anim::setParm(held, anim::kParmSpeed, 100, 0);
    anim::setParm(held, anim::kParmPause, 500, 0);
    anim::play(held);
    // 400 ms of frames plus 100 ms of the end pause, which leaves 400 ms of it. Resumed at 1500,
    // the rest runs out at 1900; a wait begun afresh would end at 2000.
    clock.advance(500);
    anim::pause(held);
    clock.advance(1000);
    anim::play(held);
    clock.advance(10000);
    ASSERT_EQ(sink.stops.size(), 1u);
    EXPECT_EQ(sink.stops[0].first, 4 * 100 + 1000 + 500);
    anim::unload(held);

    // The first half left its frame notices in the sink, and the check below takes the front one.
    // The clock also runs on from the first half, so times are measured from start.
    sink.frames.clear();
    anim::Handle led = loadWithSound(-300, 0);
    const long start = clock.now();
    anim::play(led);
    clock.advance(100);
    anim::pause(led);
    clock.advance(1000);
    anim::play(led);
    clock.advance(1000);
    ASSERT_FALSE(sink.frames.empty());
    // The lead has 200 ms left when paused at 100; play comes back at 1100, so the first frame is
    // due at 1300 after start.
    EXPECT_EQ(sink.frames.front().first - start, 300 + 1000);
}

// Type 1 fades from and to black, type 2 from and to white. The fade times add to the playing
// time: 250 in, two frames of 40 and 250 out give a stop 580 ms after play.
TEST_F(PlayerTest, FadesStartFromAndEndInTheFadeColour) {
    struct FadeCase { int type; int colour; };
    for (FadeCase c : {FadeCase{1, 0}, FadeCase{2, 255}}) {
        sink.shown.clear();
        sink.stops.clear();
        anim::Handle h = loadNumbered(2, 40);
        anim::AnimParms p{};
        p.transin = p.transout = static_cast<std::uint8_t>(c.type);
        p.timein = p.timeout = 250;
        // The mask says which fields of the struct are taken, here the fade types and their times,
        // so the other, zeroed fields do not touch the animation's settings.
        ASSERT_TRUE(anim::setParmIndirect(h, anim::kMaskFades | anim::kMaskFadeTimes, p));
        sink.shown.clear();
        anim::play(h);
        clock.advance(100000);
        // The animation has just two frames, so more than ten presents can come only from the fade
        // steps.
        ASSERT_GT(sink.shown.size(), 10u);
        EXPECT_EQ(sink.shown.front().colourOfFirst, (std::array<std::uint8_t, 3>{std::uint8_t(c.colour), std::uint8_t(c.colour), std::uint8_t(c.colour)}));
        EXPECT_EQ(sink.shown.back().colourOfFirst, (std::array<std::uint8_t, 3>{std::uint8_t(c.colour), std::uint8_t(c.colour), std::uint8_t(c.colour)}));
        ASSERT_EQ(sink.stops.size(), 1u);
        // advance moves the clock by exactly 100000, so subtracting it gives the time of play.
        // This is needed because the second case does not begin at 0.
        EXPECT_EQ(sink.stops[0].first, clock.now() - 100000 + 250 + 2 * 40 + 250 + 0) << c.type;
        anim::unload(h);
        clock.advance(1);
    }
}

// The switch to full screen happens at once in play, while the first picture waits for the delay:
// nothing at 299 ms, frame 0 at 300. The end of playing switches full screen off again, giving two
// entries in all.
TEST_F(PlayerTest, FullScreenWaitsItsDelayAndReturnsAtTheEnd) {
    anim::Handle h = loadNumbered(2, 40, anim::kModeLoopFrame | anim::kModeFullScreen);
    EXPECT_TRUE(sink.shown.empty());   // nothing in the window while not playing full screen
    anim::setParm(h, anim::kParmFullScreenDelay, 300, 0);
    anim::play(h);
    ASSERT_EQ(sink.fullScreen.size(), 1u);
    EXPECT_TRUE(sink.fullScreen[0].second);
    clock.advance(299);
    EXPECT_TRUE(sink.shown.empty());
    clock.advance(10000);
    ASSERT_FALSE(sink.shown.empty());
    EXPECT_TRUE(sink.shown.front().fullScreen);
    EXPECT_EQ(sink.shown.front().at, 300);
    ASSERT_EQ(sink.fullScreen.size(), 2u);
    EXPECT_FALSE(sink.fullScreen[1].second);
}

TEST_F(PlayerTest, StopPauseAndNoticeSwitches) {
    anim::Handle h = loadNumbered(5, 40);
    anim::setParm(h, anim::kParmLoops, 0, 0xFFFFu << 16);   // loop until stopped
    anim::play(h);
    // Frames have appeared at 0, 40 and 80, so the pause falls inside the third one.
    clock.advance(90);
    ASSERT_TRUE(anim::pause(h));
    EXPECT_EQ(anim::getParm(h, anim::kParmStatus), anim::kStatusPaused);
    std::size_t shownAtPause = sink.shown.size();
    clock.advance(1000);
    EXPECT_EQ(sink.shown.size(), shownAtPause);
    anim::play(h);
    EXPECT_EQ(anim::getParm(h, anim::kParmStatus), anim::kStatusPlaying);
    clock.advance(1000);
    EXPECT_GT(sink.shown.size(), shownAtPause);
    // A pause and the resume after it send no stop notice; the one below comes from anim::stop,
    // with its own reason. Stopping an animation that is already stopped stays silent.
    EXPECT_TRUE(sink.stops.empty());
    anim::stop(h);
    ASSERT_EQ(sink.stops.size(), 1u);
    EXPECT_EQ(sink.stops[0].second, anim::kStopCalled);
    anim::stop(h);
    EXPECT_EQ(sink.stops.size(), 1u);

    // Notices switched off by mode bits.
    sink.frames.clear();
    // The last argument has just the two notice bits at 0, and the one before has them at 1, so
    // both "no events" switches end up on. HideModeShowsThePictureOnlyWhilePlaying uses the same
    // form with 0 to switch a bit off.
    anim::setParm(h, anim::kParmMode, 0xFF, static_cast<std::uint8_t>(~(anim::kModeNoFrameEvents | anim::kModeNoStatusEvents)));
    anim::play(h);
    clock.advance(1000);
    anim::stop(h);
    EXPECT_TRUE(sink.frames.empty());
    EXPECT_EQ(sink.stops.size(), 1u);
}

// The second file differs in length, so the frame count of 7 proves that the new one was taken
// over. The handle stays valid across the reload and plays on from the paused state.
TEST_F(PlayerTest, ReloadIsRefusedWhilePlayingAndWorksWhenPaused) {
    anim::Handle h = loadNumbered(5, 40);
    std::string other = write("other.flc", numberedAnimation(7, 20));
    anim::play(h);
    EXPECT_FALSE(anim::reload(h, other, anim::kModeLoopFrame));
    EXPECT_EQ(anim::getParm(h, anim::kParmLastError), anim::kErrBusy);
    anim::pause(h);
    ASSERT_TRUE(anim::reload(h, other, anim::kModeLoopFrame));
    EXPECT_EQ(anim::getParm(h, anim::kParmFrames), 7);
    anim::play(h);
    EXPECT_EQ(anim::getParm(h, anim::kParmStatus), anim::kStatusPlaying);
}

TEST_F(PlayerTest, ColourCyclingOffKeepsTheFirstPalette) {
    for (bool cycling : {true, false}) {
        sink.shown.clear();
        std::uint8_t mode = anim::kModeLoopFrame | (cycling ? 0 : anim::kModeNoCycling);
        anim::Handle h = anim::load(write("p.flc", numberedAnimation(4, 40, true)), &sink, mode, 0, 0);
        anim::play(h);
        clock.advance(1000);
        // Takes the first present of frame 2, the very frame that carries the palette change, so
        // the new colour has to apply to that frame and not to the next one.
        auto frame2 = std::find_if(sink.shown.begin(), sink.shown.end(), [](const Shown& s) { return s.firstPixel == 2; });
        ASSERT_NE(frame2, sink.shown.end());
        EXPECT_EQ(frame2->colourOfFirst[0], cycling ? 9 : 6) << cycling;   // entry 2 of the test palette is 6
        anim::unload(h);
    }
}

// A seek on a stopped animation presents its frame at once. While hidden it still moves the
// position but presents nothing, so show(true) brings up frame 1, not frame 4 from before.
TEST_F(PlayerTest, PositionSeeksAndHideShow) {
    anim::Handle h = loadNumbered(6, 40);
    anim::setParm(h, anim::kParmPosition, 0, 4);
    EXPECT_EQ(sink.shown.back().firstPixel, 4);
    EXPECT_EQ(anim::getParm(h, anim::kParmPosition), 4);
    anim::show(h, false);
    EXPECT_EQ(sink.clears, 1);
    std::size_t n = sink.shown.size();
    anim::setParm(h, anim::kParmPosition, 0, 1);
    EXPECT_EQ(sink.shown.size(), n);
    anim::show(h, true);
    EXPECT_EQ(sink.shown.back().firstPixel, 1);
}

// With the mode set, loading and seeking while stopped present nothing, and the picture is cleared
// both at the natural end and on a call to stop. The clear counter therefore goes to 1, then 2,
// and stays there once the mode bit is taken off.
TEST_F(PlayerTest, HideModeShowsThePictureOnlyWhilePlaying) {
    anim::Handle h = loadNumbered(3, 40, anim::kModeLoopFrame | anim::kModeHide);
    EXPECT_TRUE(sink.shown.empty());
    anim::play(h);
    clock.advance(10000);
    EXPECT_EQ(shownPixels(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sink.clears, 1);   // gone at the end
    std::size_t n = sink.shown.size();
    anim::setParm(h, anim::kParmPosition, 0, 1);
    EXPECT_EQ(sink.shown.size(), n);
    // Stopped by a call: hidden as well; without the mode the last frame stays.
    anim::setParm(h, anim::kParmLoops, 0, 0xFFFFu << 16);
    anim::play(h);
    clock.advance(50);
    EXPECT_GT(sink.shown.size(), n);
    anim::stop(h);
    EXPECT_EQ(sink.clears, 2);
    anim::setParm(h, anim::kParmMode, 0, static_cast<std::uint8_t>(~anim::kModeHide));
    anim::play(h);
    clock.advance(50);
    anim::stop(h);
    EXPECT_EQ(sink.clears, 2);
}

TEST_F(PlayerTest, PicturesAndScripts) {
    // A one-frame picture: a BMP with a 2x1 8-bit picture.
    std::string picture = write("still.BMP", fliwriter::tinyBmp());
    anim::Handle hp = anim::load(picture, &sink, 0, 0, 0);
    ASSERT_NE(hp, 0);
    EXPECT_EQ(anim::getParm(hp, anim::kParmFileType), anim::kTypeDib);
    EXPECT_EQ(anim::getParm(hp, anim::kParmFrames), 1);

    write("Sub/Two.flc", Bytes());   // placeholder replaced below
    std::filesystem::create_directories(dir / "Sub");
    write("Sub/Two.flc", numberedAnimation(2, 30));
    write("one.flc", numberedAnimation(3, 40));
    // The script mixes what the reader has to accept: CRLF line ends, a comment after a semicolon,
    // an empty line, a backslash in a path, and names whose case differs from the files on disk
    // (sub\two.FLC for Sub/Two.flc, still.bmp for still.BMP).
    std::string script = writeText("show.txt", "ANIMSCRIPT\r\n; intro first\r\none.flc\r\n\r\nsub\\two.FLC\r\nstill.bmp\r\n");
    anim::Handle hs = anim::load(script, &sink, anim::kModeLoopFrame, 0, 0);
    ASSERT_NE(hs, 0) << anim::lastError();
    EXPECT_EQ(anim::getParm(hs, anim::kParmFileType), anim::kTypeScript);
    EXPECT_EQ(anim::getParm(hs, anim::kParmFrames), 6);
    sink.shown.clear();
    anim::play(hs);
    clock.advance(100000);
    // Pieces of 3, 2 and 1 frames play as one run of 6 without their ring frames. The last 1 is
    // the first pixel of the picture, not a frame number.
    EXPECT_EQ(shownPixels(), (std::vector<int>{0, 1, 2, 0, 1, 1}));
    ASSERT_EQ(sink.stops.size(), 1u);
    EXPECT_EQ(sink.stops[0].first, 3 * 40 + 2 * 30 + 1000);   // each piece at its own speed

    struct Bad { const char* text; int error; };
    // Each text fails at a different step: a heading with no entries, an entry whose file does not
    // exist, an entry that is itself a script (the show.txt written above), and a text without the
    // heading line.
    const Bad bad[] = {
        {"ANIMSCRIPT\n; nothing\n", anim::kErrScriptEmpty},
        {"ANIMSCRIPT\nmissing.flc\n", anim::kErrScriptEntry},
        {"ANIMSCRIPT\nshow.txt\n", anim::kErrScriptNested},
        {"just some text\n", anim::kErrNotAnimation},
    };
    for (const Bad& b : bad) {
        std::string name = writeText("bad.txt", b.text);
        EXPECT_EQ(anim::load(name, &sink, 0, 0, 0), 0) << b.text;
        // A failed load gives no handle, so the error is read through handle 0.
        EXPECT_EQ(anim::getParm(0, anim::kParmLastError), b.error) << b.text;
    }
    EXPECT_EQ(anim::load((dir / "none.flc").string(), &sink, 0, 0, 0), 0);
    EXPECT_EQ(anim::lastError(), anim::kErrCannotOpen);
}

// Each refusal is paired with the error it leaves behind. A fade type of 3 is out of range
// although the parameter itself is known, so it gives a bad value and not a bad parameter. The
// second unload fails because the first one ended the handle.
TEST_F(PlayerTest, CallsOnBadHandlesAndUnknownParametersFail) {
    EXPECT_FALSE(anim::play(77));
    EXPECT_EQ(anim::lastError(), anim::kErrBadHandle);
    anim::Handle h = loadNumbered(2, 40);
    EXPECT_FALSE(anim::setParm(h, 99, 0, 0));
    EXPECT_EQ(anim::lastError(), anim::kErrBadParm);
    EXPECT_FALSE(anim::setParm(h, anim::kParmFadeIn, 3, 0));
    EXPECT_EQ(anim::lastError(), anim::kErrBadValue);
    EXPECT_TRUE(anim::unload(h));
    EXPECT_FALSE(anim::unload(h));
}

TEST_F(PlayerTest, SoundStartsAtItsDelayOrLeadsAndRepeats) {
    // Times count from play. Repeats are extra plays: with 2 the sound plays three times, and with
    // a delay of 250 and a 300 ms sound these fall at 250, 550 and 850.
    struct Case {
        std::int32_t delay;
        int repeats;
        long stopAt;
        std::vector<long> plays;   // clock times of "play ... from 0"
        bool stopSent;             // the sound still played when the animation stopped
        long firstFrame;           // the first frame notice
    } cases[] = {
        {0, 0, 2000, {0}, false, 0},
        {250, 2, 2000, {250, 550, 850}, false, 0},   // each end is seen by a 50 ms look
        {-200, 0, 2000, {0}, false, 200},            // the sound leads, the frames follow
        {0, 5, 400, {0, 300}, true, 0},              // stopped while the second play sounds
        {500, 0, 300, {}, false, 0},                 // the play ends before the sound was due
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + ", repeats " + std::to_string(c.repeats));
        sink.frames.clear();
        anim::Handle h = loadWithSound(c.delay, c.repeats);
        const long start = clock.now();
        ASSERT_TRUE(anim::play(h));
        clock.advance(c.stopAt);
        anim::stop(h);
        // Time runs on after the stop, so a repeat or a delayed start that was still armed would
        // show up as an extra play in the log.
        clock.advance(5000);
        std::vector<std::string> expected;
        const std::string alias = "aasound" + std::to_string(h);
        for (long at : c.plays) expected.push_back(std::to_string(start + at) + " play " + alias + " from 0");
        // A stop goes to the device just when the sound is still playing: with stopAt 400 the
        // second play, begun at 300, would last until 600. In the other cases the sound has ended
        // or has not begun, and no stop is expected.
        if (c.stopSent) expected.push_back(std::to_string(start + c.stopAt) + " stop " + alias);
        EXPECT_EQ(media.log, expected);
        ASSERT_FALSE(sink.frames.empty());
        EXPECT_EQ(sink.frames.front().first - start, c.firstFrame);
        media.log.clear();
        ASSERT_TRUE(anim::unload(h));
        // Unloading sends a close and nothing else, as the sound is silent by then.
        EXPECT_EQ(media.log, std::vector<std::string>{std::to_string(clock.now()) + " close " + alias});
    }
}

// The log stamps are absolute and the clock starts at 0, so the times in the step comments can be
// compared directly. The resume at 2000 leaves the sound playing until 2250, and so the stop at
// 2100 has to be sent to the device.
TEST_F(PlayerTest, SoundPausesWithTheAnimationAndKeepsTheRestOfItsDelay) {
    anim::Handle h = loadWithSound(300, 0);
    const std::string alias = "aasound" + std::to_string(h);
    anim::play(h);
    clock.advance(100);
    anim::pause(h);
    clock.advance(1000);   // paused at 100 with 200 ms of the delay left
    anim::play(h);
    clock.advance(250);    // the sound starts at 1300
    anim::pause(h);        // 1350
    clock.advance(650);
    anim::play(h);         // 2000: 250 ms of the sound are left
    clock.advance(100);
    anim::stop(h);         // 2100
    EXPECT_EQ(media.log, (std::vector<std::string>{"1300 play " + alias + " from 0", "1350 pause " + alias,
                                                   "2000 resume " + alias, "2100 stop " + alias}));
    // A reload with the same sound keeps it open.
    media.log.clear();
    ASSERT_TRUE(anim::reload(h, write("again.flc", numberedAnimation(3, 40)), anim::kModeLoopFrame));
    EXPECT_TRUE(anim::sound(h, "waveaudio", (dir / "tune.wav").string()));
    EXPECT_TRUE(media.log.empty());
}

TEST_F(PlayerTest, SoundNeedsMediaCommandsAndNamesThatStayOneWord) {
    anim::Handle h = loadNumbered(2, 40);
    EXPECT_EQ(anim::getCaps(anim::kCapSound), 0u);
    EXPECT_FALSE(anim::sound(h, "", (dir / "tune.wav").string()));
    EXPECT_EQ(anim::lastError(), anim::kErrSound);
    // An empty device and file means no sound, which succeeds even without media commands.
    EXPECT_TRUE(anim::sound(h, "", ""));   // no sound asks for nothing

    anim::setMediaCommands([this](const std::string& c, std::string& r) { return media(c, r); });
    EXPECT_EQ(anim::getCaps(anim::kCapSound), 1u);
    // The cases run on one handle and build on each other: a new sound first closes the one
    // attached before. The second and third cases therefore expect a close. The fourth expects
    // nothing, since the third left no sound attached, and so the table's order matters.
    struct Case {
        std::string device, file;
        int error;   // 0: attached
        std::vector<std::string> sent;
    } cases[] = {
        {"", "/tmp/a b.wav", 0, {"0 open \"/tmp/a b.wav\" alias aasound" + std::to_string(h)}},
        {"WaveAudio", "C:\\SOUNDS\\TUNE.WAV", 0,
         {"0 close aasound" + std::to_string(h), "0 open \"C:\\SOUNDS\\TUNE.WAV\" alias aasound" + std::to_string(h) + " type WaveAudio"}},
        {"", "x\" notify \"y.wav", anim::kErrBadValue, {"0 close aasound" + std::to_string(h)}},
        {"wave audio", "tune.wav", anim::kErrBadValue, {}},
        {"", "missing.wav", anim::kErrSound, {"0 open \"missing.wav\" alias aasound" + std::to_string(h)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device + " " + c.file);
        media.log.clear();
        // A file name with a quote in it would end the quoted part of the open command early, and
        // a device name with a blank would become two words. Both are refused before an open is
        // sent, whereas the missing file is refused by the device itself.
        EXPECT_EQ(anim::sound(h, c.device, c.file), c.error == 0);
        if (c.error) {
            EXPECT_EQ(anim::lastError(), c.error);
        }
        EXPECT_EQ(media.log, c.sent);
    }
    EXPECT_FALSE(anim::sound(99, "", "tune.wav"));
    EXPECT_EQ(anim::lastError(), anim::kErrBadHandle);
}

}  // namespace
