// Playing: an AVI in a window given by handle plays to its end in its duration (within a frame), its
// pictures filling the destination; software MPEG steps come at the clip's frame rate in a top-level
// window at the point given; a wave file takes its length through the silent sink; the multimedia
// control's commands and its Done event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <thread>

#include "clips.h"
#include "platform/forms/handles.h"
#include "platform/mci/audio.h"
#include "platform/mci/interpreter.h"
#include "platform/mci/player.h"
#include "platform/mci/soundcontrol.h"

namespace {

using Clock = std::chrono::steady_clock;

// Plays generated clips through command strings and compares the time taken, the final position
// and the pixels shown with what ffprobe and the clip's recipe say. send carries a command out,
// waitForEnd polls the mode while Qt events run, and playerOfAlias gives access to the view behind
// an alias. The fixture makes the clips once, plays sound into the silent sink and closes the
// devices after each test. The last test drives the same kind of playback through
// MultimediaControl.
std::string at(const std::string& name) { return cliptest::clipFolder() + "/" + name; }

// Folds an error into the returned text, so comparing with "" checks in one go that the command
// succeeded and that it had no reply.
std::string send(const std::string& command) {
    std::string reply;
    const int e = mci::executeCommand(command, reply);
    return e ? "error " + std::to_string(e) : reply;
}

// Polls the mode every 5 ms with events running until it is no longer "playing"; the milliseconds taken.
std::int64_t waitForEnd(const std::string& alias, std::int64_t limitMs = 10000) {
    const auto start = Clock::now();
    while (send("status " + alias + " mode") == "playing") {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Running into the limit is not reported as such: the time returned is then above limitMs,
        // and the caller's comparison with the expected duration fails. An error reply ends the
        // loop too, as it is not "playing".
        if (Clock::now() - start > std::chrono::milliseconds(limitMs)) break;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Lossy coding and the conversion from YUV shift colours a little, so each channel may be off by
// up to 39.
bool near(QRgb pixel, int r, int g, int b) {
    return std::abs(qRed(pixel) - r) < 40 && std::abs(qGreen(pixel) - g) < 40 && std::abs(qBlue(pixel) - b) < 40;
}

class Playing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!cliptest::havePeers()) return;
        // At 25 frames a second play.avi shows a frame for 40 ms; mute.avi has 0.6 s * 10 = 6
        // frames of 100 ms and no sound track; step.mpg has 0.48 s * 25 = 12 frames.
        made = cliptest::makeClip("-f lavfi -i color=c=red:size=160x120:rate=25:duration=1 "
                                  "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
                                  "-c:v mjpeg -c:a pcm_s16le -shortest",
                                  at("play.avi")) &&
               cliptest::makeClip("-f lavfi -i color=c=blue:size=96x64:rate=25:duration=0.48 -c:v mpeg1video -f mpeg",
                                  at("step.mpg")) &&
               cliptest::makeClip("-f lavfi -i color=c=green:size=64x48:rate=10:duration=0.6 -c:v mjpeg",
                                  at("mute.avi")) &&
               cliptest::makeClip("-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5", at("half.wav"));
    }
    void SetUp() override {
        if (!cliptest::havePeers()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
        ASSERT_TRUE(made) << "ffmpeg could not make the test clips";
        mci::setAudioMode(mci::AudioMode::Silent);
        mci::setPathResolver([](const std::string& name) { return at(name); });
    }
    void TearDown() override {
        mci::closeAllDevices();
        mci::setPathResolver(nullptr);
    }
    static bool made;
};
bool Playing::made = false;

TEST_F(Playing, AviPlaysInItsWindowToTheEndInItsDuration) {
    // frameMs is 1000 divided by the clip's frame rate. It sets the tolerance below and also tells
    // the red clip from the green one.
    struct Case {
        const char* file;
        std::int64_t frameMs;
    } cases[] = {{"play.avi", 40}, {"mute.avi", 100}};  // paced by the sound clock, and by the monotonic one
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        QWidget host;
        host.resize(300, 200);
        host.show();
        // rfind with position 0 returns 0 only when the reply begins with "error"; a successful
        // open replies with a device number.
        ASSERT_NE(send(std::string("open ") + k.file + " alias clip").rfind("error", 0), 0u);
        EXPECT_EQ(send("window clip handle " + std::to_string(forms::windowHandle(&host))), "");
        EXPECT_EQ(send("put clip destination at 10 20 200 150"), "");
        const std::string length = send("status clip length");
        EXPECT_EQ(length, std::to_string(cliptest::probeFrames(at(k.file))));
        EXPECT_EQ(send("play clip"), "");
        EXPECT_EQ(send("status clip mode"), "playing");
        const std::int64_t took = waitForEnd("clip");
        EXPECT_EQ(send("status clip mode"), "stopped");
        // One frame plus 25 ms for polling and scheduling: 65 ms for play.avi, 125 ms for
        // mute.avi.
        EXPECT_NEAR(took, cliptest::probeDurationMs(at(k.file)), k.frameMs + 25);
        // After the end the position equals the frame count, not the index of the last frame.
        EXPECT_EQ(send("status clip position"), length);

        mci::Player* p = mci::playerOfAlias("clip");
        ASSERT_TRUE(p && p->view());
        EXPECT_EQ(p->view()->parentWidget(), &host);
        EXPECT_EQ(p->view()->geometry(), QRect(10, 20, 200, 150));
        const QImage shown = p->view()->grab().toImage();
        EXPECT_EQ(shown.size(), QSize(200, 150));
        // (100, 75) is the middle of the 200 x 150 view. ffmpeg's "green" is 0, 128, 0, hence 128
        // and not 255.
        EXPECT_TRUE(near(shown.pixel(100, 75), k.frameMs == 40 ? 255 : 0, k.frameMs == 40 ? 0 : 128, 0))
            << std::hex << shown.pixel(100, 75);
        EXPECT_FALSE(p->view()->hasFocus());
        EXPECT_TRUE(p->view()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The view is a child of host, so the clip is closed while host still exists.
        EXPECT_EQ(send("close clip"), "");
    }
}

TEST_F(Playing, SoftwareMpegStepsAtTheFrameRateInATopLevelWindow) {
    ASSERT_NE(send("open step.mpg  style overlapped type MCIMPEG alias clip").rfind("error", 0), 0u);
    EXPECT_EQ(send("put clip destination at 33 44 0 0"), "");
    EXPECT_EQ(send("window clip state show"), "");
    const std::int64_t n = std::atoll(send("status clip length").c_str());
    ASSERT_EQ(n, cliptest::probeFrames(at("step.mpg")));
    const auto start = Clock::now();
    // The loop has no sleep of its own, so the pace has to come from the step command waiting
    // until its frame is due. For 12 frames that makes 11 * 40 = 440 ms.
    for (std::int64_t i = 1; i <= n; ++i) {
        EXPECT_EQ(send("step clip by 1"), "");
        EXPECT_EQ(send("status clip position"), std::to_string(i));
        QApplication::processEvents();
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // The first picture at once, every later one 40 ms after the one before.
    EXPECT_NEAR(took, (n - 1) * 40, 30);
    EXPECT_EQ(send("step clip by 1"), "");  // past the end: nothing more
    EXPECT_EQ(send("status clip position"), std::to_string(n));

    mci::Player* p = mci::playerOfAlias("clip");
    ASSERT_TRUE(p && p->view());
    EXPECT_TRUE(p->view()->isWindow());
    EXPECT_EQ(p->view()->geometry(), QRect(33, 44, 96, 64));  // the clip's own size
    EXPECT_TRUE(p->view()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(p->view()->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(near(p->view()->frame().pixel(40, 30), 0, 0, 255));
    // The view counts calls of setFrame, so the step past the end must not have handed it another
    // picture.
    EXPECT_EQ(p->view()->framesShown(), n);
}

TEST_F(Playing, WaveTakesItsLengthThroughTheSilentSink) {
    ASSERT_NE(send("open half.wav alias sound").rfind("error", 0), 0u);
    EXPECT_EQ(send("status sound length"), std::to_string(cliptest::probeDurationMs(at("half.wav"))));
    EXPECT_EQ(send("play sound"), "");
    const std::int64_t took = waitForEnd("sound");
    // The silent sink has to use up the samples in real time; if it took them at once, the play
    // would end far too early.
    EXPECT_NEAR(took, 500, 30);
    EXPECT_EQ(send("status sound position"), "500");
}

TEST_F(Playing, MultimediaControlCommandsAndDone) {
    mci::MultimediaControl Sound("Sound");
    std::vector<int> done;
    Sound.Done = [&](int code) { done.push_back(code); };

    Sound.Command("Close");  // nothing open yet: an error, and no harm
    // Error belongs to the latest command: set by this failed Close, it must be 0 again after the
    // Open below.
    EXPECT_NE(Sound.Error, 0);
    Sound.FileName = "half.wav";
    Sound.Command("Open");
    EXPECT_EQ(Sound.Error, 0) << Sound.ErrorMessage;
    Sound.Command("Play");
    EXPECT_EQ(Sound.Error, 0);
    EXPECT_EQ(Sound.Mode(), "playing");  // the play goes on after the command returned
    Sound.Command("Stop");
    EXPECT_EQ(Sound.Mode(), "stopped");
    EXPECT_TRUE(done.empty());  // Notify was off

    Sound.Command("Prev");
    Sound.Notify = true;
    Sound.Command("Play");
    EXPECT_FALSE(Sound.Notify);  // it holds for one command only
    waitForEnd(Sound.alias());
    // A few more rounds of events, so that a Done still waiting in the queue when the mode changed
    // arrives before the check.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // Exactly one entry: the earlier play, stopped with Notify off, must not have added its own.
    EXPECT_EQ(done, std::vector<int>{1});
    Sound.Command("Close");
    EXPECT_EQ(Sound.Mode(), "");
    Sound.Command("Play");
    EXPECT_NE(Sound.Error, 0);
}

}  // namespace
