// The interpreter against clips that ffmpeg makes: replies and errors of a command sequence (aliases
// reused after close, unknown aliases and handles, a clip without picture refusing a destination), and
// "status length" against ffprobe's counted frames and duration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clips.h"
#include "platform/mci/audio.h"
#include "platform/mci/errors.h"
#include "platform/mci/interpreter.h"
#include "platform/process/mci.h"

namespace {

// Runs command strings through mci::executeCommand on clips that are made once for the whole
// suite. SetUp puts in the silent sink and a resolver that finds bare file names in the clip
// folder; TearDown closes the devices and removes the resolver, since aliases and resolver outlive
// a single test. The last test takes the other way in, mciSendString, which works only while an
// interpreter is registered.
std::string at(const std::string& name) { return cliptest::clipFolder() + "/" + name; }

class Clips : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // made stays false here, but SetUp asks havePeers first, so the tests are skipped and not
        // failed.
        if (!cliptest::havePeers()) return;
        const std::string picture = "-f lavfi -i color=c=red:size=160x120:rate=25:duration=1 ";
        const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 ";
        // The && chain stops at the first clip that fails, and SetUp then fails each test. The
        // clips differ on purpose: test.mpg has two seconds of picture over one of sound, blue.mps
        // has 0.48 s * 25 = 12 frames and no sound, and voice.mpg is an MPEG file without picture.
        made = cliptest::makeClip(picture + tone + "-c:v mpeg4 -c:a pcm_s16le -shortest", at("red.avi")) &&
               cliptest::makeClip("-f lavfi -i testsrc=size=160x120:rate=25:duration=2 " + tone +
                                      "-c:v mpeg1video -c:a mp2 -f mpeg", at("test.mpg")) &&
               cliptest::makeClip("-f lavfi -i color=c=blue:size=96x64:rate=25:duration=0.48 -c:v mpeg1video -f mpeg",
                                  at("blue.mps")) &&
               cliptest::makeClip("-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5", at("tone.wav")) &&
               cliptest::makeClip(tone + "-c:a mp2 -f mpeg", at("voice.mpg"));
        // Two kinds of bad file: junk.avi has a known extension over meaningless content and must
        // give kErrInvalidFile, tone.txt must give kErrNoDeviceForFile.
        std::ofstream(at("junk.avi")) << std::string(4096, 'x');
        std::ofstream(at("tone.txt")) << "not a clip";
    }
    void SetUp() override {
        if (!cliptest::havePeers()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
        ASSERT_TRUE(made) << "ffmpeg could not make the test clips";
        mci::setAudioMode(mci::AudioMode::Silent);
        mci::setPathResolver([](const std::string& name) {
            return name.find('/') == std::string::npos ? at(name) : name;
        });
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave its alias open; without this the next
        // open of the same alias would be refused as a duplicate.
        mci::closeAllDevices();
        mci::setPathResolver(nullptr);
    }
    static bool made;
};
bool Clips::made = false;

// Marks the rows whose reply is a device number, which is checked by its form and growth and not
// against a fixed text.
constexpr const char* kNumber = "<device number>";

TEST_F(Clips, RepliesAndErrorsOfACommandSequence) {
    struct Step {
        std::string command;
        std::string reply;
        int error;
    } steps[] = {
        {"open red.avi alias clip", kNumber, 0},
        {"open test.mpg alias clip", "", mci::kErrDuplicateAlias},
        {"status clip mode", "stopped", 0},
        {"window clip handle 999999", "", mci::kErrBadWindowHandle},
        {"status nothing mode", "", mci::kErrNoDevice},
        {"close clip", "", 0},
        {"close clip", "", mci::kErrNoDevice},
        {"open test.mpg  style overlapped type MCIMPEG alias clip", kNumber, 0},
        {"put clip destination at 5 6 0 0", "", 0},
        {"window clip state show", "", 0},
        {"close clip", "", 0},
        {"open voice.mpg  style overlapped type MCIMPEG alias clip", kNumber, 0},
        {"put clip destination at 5 6 0 0", "", mci::kErrNoVideo},
        {"close clip", "", 0},
        {"open missing.avi alias clip", "", mci::kErrFileNotFound},
        {"open junk.avi alias clip", "", mci::kErrInvalidFile},
        {"open voice.mpg alias clip type avivideo", "", mci::kErrInvalidFile},
        {"open tone.wav type bogus alias x", "", mci::kErrUnknownDeviceType},
        {"open tone.txt alias x", "", mci::kErrNoDeviceForFile},
        {"open tone.wav alias sound", kNumber, 0},
        {"put sound destination at 0 0 1 1", "", mci::kErrNoVideo},
        {"step sound by 1", "", mci::kErrUnsupported},
        {"play sound from 9999", "", mci::kErrOutOfRange},
        {"close sound", "", 0},
    };
    long lastNumber = 0;
    for (const Step& s : steps) {
        // Filled beforehand so that the rows with an empty reply prove that the command cleared
        // the string, also when it failed.
        std::string reply = "unchanged";
        EXPECT_EQ(mci::executeCommand(s.command, reply), s.error) << s.command;
        if (s.reply == kNumber) {
            const long n = std::atol(reply.c_str());
            // Converting the number back to text catches blanks, leading zeros or trailing
            // characters that atol would pass over.
            EXPECT_EQ(std::to_string(n), reply) << s.command;
            // Starting from 0, the first number must be at least 1, and a number freed by a close
            // must not come back.
            EXPECT_GT(n, lastNumber) << s.command;  // each open a new number
            lastNumber = n;
        } else {
            EXPECT_EQ(reply, s.reply) << s.command;
        }
    }
}

TEST_F(Clips, LengthsAgreeWithFfprobe) {
    struct Case {
        const char* open;
        const char* file;
        bool frames;
    } cases[] = {
        {"open red.avi alias c", "red.avi", true},
        {"open test.mpg type MCIMPEG alias c", "test.mpg", true},
        {"open blue.mps  style overlapped type MCIMPEG alias c", "blue.mps", true},
        {"open test.mpg  style child type reelmagic alias c", "test.mpg", true},
        {"open tone.wav alias c", "tone.wav", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.open);
        std::string reply;
        ASSERT_EQ(mci::executeCommand(k.open, reply), 0);
        ASSERT_EQ(mci::executeCommand("status c length", reply), 0);
        // Clips with a picture give their length in frames, sound alone in milliseconds; the sound
        // case allows 1 ms for rounding.
        if (k.frames) {
            const std::int64_t expected = cliptest::probeFrames(at(k.file));
            ASSERT_GT(expected, 0);
            EXPECT_EQ(reply, std::to_string(expected));
        } else {
            EXPECT_NEAR(std::atol(reply.c_str()), cliptest::probeDurationMs(at(k.file)), 1);
        }
        // The rows share the alias c, so the next open would fail without this close.
        ASSERT_EQ(mci::executeCommand("close c", reply), 0);
    }
}

TEST_F(Clips, TheCommandStringEntryGivesOurErrorTexts) {
    mci::installMediaInterpreter();
    std::string reply, text;
    EXPECT_EQ(mci::mciSendString("open tone.wav alias sound", reply, 256, nullptr), 0);
    EXPECT_EQ(mci::mciSendString("status sound mode", reply, 256, nullptr), 0);
    EXPECT_EQ(reply, "stopped");
    const int e = mci::mciSendString("status nowhere mode", reply, 256, nullptr);
    EXPECT_EQ(e, mci::kErrNoDevice);
    ASSERT_TRUE(mci::mciGetErrorString(e, text, 256));
    EXPECT_EQ(text, mci::errorText(mci::kErrNoDevice));
    // A reply is cut to the buffer as the entry promises.
    EXPECT_EQ(mci::mciSendString("status sound mode", reply, 4, nullptr), 0);
    // The size counts one place for the terminator: 4 leaves three characters of "stopped".
    EXPECT_EQ(reply, "sto");
    // The registration is shared by the whole process; an empty interpreter takes it out again for
    // the tests that follow.
    mci::registerInterpreter({});
}

}  // namespace
