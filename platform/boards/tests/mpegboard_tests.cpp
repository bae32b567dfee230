// The MPEG board: init once, positions of an open clip (0 and 0 when nothing is open), a play that runs
// to the end frame in its time in a frameless full-screen window, and closes that happen once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <thread>

#include "clips.h"
#include "platform/boards/mpegboard.h"
#include "platform/mci/audio.h"

namespace {

TEST(MpegBoard, OpenStatusPlayClose) {
    if (!cliptest::havePeers()) GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    mci::setAudioMode(mci::AudioMode::Silent);
    const std::string clip = cliptest::clipFolder() + "/board.mpg";
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i testsrc=size=160x120:rate=25:duration=0.6 -c:v mpeg1video -f mpeg", clip));

    boards::MpegInitBlock init;
    EXPECT_EQ(boards::MP_Init(init), 0);
    EXPECT_EQ(boards::MP_Init(init), 0);
    EXPECT_EQ(boards::mpegBoardInits(), 1);

    boards::MpegStatusBlock status;
    status.currentPosition = status.endPosition = 77;
    EXPECT_LT(boards::MP_Open(clip + ".missing"), 0);
    boards::MP_GetStatus(status);
    EXPECT_EQ(status.currentPosition, 0);
    EXPECT_EQ(status.endPosition, 0);

    ASSERT_EQ(boards::MP_Open(clip), 0);
    boards::MP_GetStatus(status);
    EXPECT_EQ(status.currentPosition, 0);
    EXPECT_EQ(status.endPosition, cliptest::probeFrames(clip));
    EXPECT_EQ(boards::MP_RandomAccess(0), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(boards::MP_Play(0, status.endPosition, 0), 0);
    while (status.currentPosition < status.endPosition &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        boards::MP_GetStatus(status);
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status.currentPosition, status.endPosition);
    EXPECT_NEAR(took, (status.endPosition - 1) * 40, 45);  // the last picture shows at its own time

    const int closes = boards::mpegBoardCloses();
    EXPECT_EQ(boards::MP_Close(), 0);
    EXPECT_EQ(boards::MP_Close(), 0);
    EXPECT_EQ(boards::mpegBoardCloses(), closes + 1);
    EXPECT_FALSE(boards::mpegBoardOpen());
}

}  // namespace
