// The capture board: the calls of the frame-capture window on the bars give a TGA whose seven bars are
// those ffmpeg's own smptebars shows; a video file named in [Capture] Device gives its colour and keeps
// running past its end; a name that opens nothing gives the bars; freezing holds the picture; calls
// without a window or picture fail; a camera where the machine has one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "clips.h"
#include "platform/boards/capture.h"
#include "platform/boards/capture_source.h"
#include "testsupport/command_output.h"
#include "testsupport/scoped_env.h"

namespace fs = std::filesystem;

namespace {

// Drives the capture board through its PCV calls and checks what comes out: the TGA files it
// saves, the picture its window holds and the state it reports. Saved pixels are read back by a
// small TGA reader and compared with a picture made by ffmpeg or with a known colour, within a
// tolerance. The fixture gives each test a folder of its own and resets the board before and after
// it. Tests that need a certain source write an ini file and must point CORVANE_INI at it before
// the configuration is loaded.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The pixels of an uncompressed 24-bit TGA, top row first; empty when it is not one.
std::vector<Rgb> readTga24(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Type 2 is uncompressed true colour and byte 16 the depth. The length test comes first, so
    // that the header bytes can be read from a short or missing file without running past its end.
    if (bytes.size() < 18 || bytes[2] != 2 || bytes[16] != 24) return {};
    w = bytes[12] | (bytes[13] << 8);
    h = bytes[14] | (bytes[15] << 8);
    // The size must match exactly: 630 x 470 with no ID field needs 18 + 888300 = 888318 bytes. A
    // truncated file fails here, and so does one with anything after the pixels, so the loop below
    // can't read past the buffer.
    if (bytes.size() != 18 + std::size_t(w) * h * 3 + bytes[0]) return {};
    const bool topFirst = bytes[17] & 0x20;
    std::vector<Rgb> px(std::size_t(w) * h);
    const unsigned char* p = bytes.data() + 18 + bytes[0];
    for (int row = 0; row < h; ++row) {
        // Without the top-first flag the rows are stored from the bottom up: with h = 470 the
        // first stored row goes to y = 469.
        const int y = topFirst ? row : h - 1 - row;
        // TGA keeps its pixels as blue, green, red, hence the reversed order.
        for (int x = 0; x < w; ++x, p += 3) px[std::size_t(y) * w + x] = {p[2], p[1], p[0]};
    }
    return px;
}

// ffmpeg's own first picture of a lavfi source as rgb24.
std::vector<Rgb> ffmpegPicture(const std::string& source, int w, int h) {
    const std::string raw = cliptest::clipFolder() + "/reference.rgb";
    if (!cliptest::makeClip("-f lavfi -i " + source + " -frames:v 1 -pix_fmt rgb24 -f rawvideo", raw)) return {};
    std::ifstream in(raw, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // The raw file has no header, so its length is the only check that ffmpeg gave the size asked
    // for: 640 x 480 needs 921600 bytes.
    if (bytes.size() != std::size_t(w) * h * 3) return {};
    std::vector<Rgb> px(std::size_t(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = {bytes[i * 3], bytes[i * 3 + 1], bytes[i * 3 + 2]};
    return px;
}

// Equal at 15-bit precision: each channel within one step of five bits.
bool near15(const Rgb& a, const Rgb& b) {
    // Five bits leave 32 levels over 256 values, so one step is 8; 200 and 208 count as equal, 200
    // and 209 do not.
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

std::string identify(const std::string& path) {
    return testsupport::CommandOutput("identify -format '%m %w %h %z' '" + path + "' 2>/dev/null");
}

// Qt timers and repaints of this thread run only while its events are processed, so a test that
// lets the video run has to wait here and not in a plain sleep.
void pump(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class CaptureBoard : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(cliptest::clipFolder()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
        // The board's state is shared by the whole process; without this reset a window or source
        // from an earlier test would still be there.
        boards::resetCaptureBoard();
    }
    void TearDown() override { boards::resetCaptureBoard(); }
    // A corvane.ini naming the capture device.
    std::string iniWithDevice(const std::string& device) {
        const fs::path ini = dir / "corvane.ini";
        std::ofstream(ini) << "[Capture]\r\nDevice=" << device << "\r\n";
        return ini.string();
    }
    // The calls of the frame-capture window for a w x h screen, Enter pressed at once.
    int captureLikeTheWindow(const std::string& file, int w, int h) {
        using namespace boards;
        // The window is 10 smaller than the screen each way, so 640 x 480 gives a picture of 630 x
        // 470.
        const auto cw = std::int16_t(w - 10), ch = std::int16_t(h - 10);
        EXPECT_EQ(PCV_LoadConfiguration(), 0);
        EXPECT_EQ(PCV_ClearVideoRect(0, 0, cw, ch), 0);
        EXPECT_EQ(PCV_SetColorKey(0), 0);
        EXPECT_EQ(PCV_SaveConfiguration(), 0);
        EXPECT_EQ(PCV_CreateWindow(0, 0, cw, ch, 1), 0);
        EXPECT_EQ(PCV_EnableVideo(), 0);
        EXPECT_EQ(PCV_FrameFreezeVideo(), 0);
        // The result is kept, not returned at once, so that the video is unfrozen and switched off
        // even when saving fails.
        const int saved = PCV_SaveImageRect(file, 0, 0, cw, ch, 5, 0);
        EXPECT_EQ(PCV_UnFreezeVideo(), 0);
        EXPECT_EQ(PCV_DisableVideo(), 0);
        return saved;
    }
    fs::path dir;
};

TEST_F(CaptureBoard, TheBarsSavedAsTheWindowShowsThemAreFfmpegsSevenBars) {
    if (!cliptest::havePeers()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string file = (dir / "frame.tga").string();
    ASSERT_EQ(captureLikeTheWindow(file, 640, 480), 0);
    EXPECT_EQ(boards::captureBoardState().sourceName, "smptebars");
    int w = 0, h = 0;
    const std::vector<Rgb> ours = readTga24(file, w, h);
    ASSERT_FALSE(ours.empty()) << "not an uncompressed 24-bit TGA";
    EXPECT_EQ(w, 630);
    EXPECT_EQ(h, 470);
    const std::vector<Rgb> reference = ffmpegPicture("smptebars=size=640x480", 640, 480);
    ASSERT_FALSE(reference.empty());
    for (int bar = 0; bar < 7; ++bar) {
        // Samples the middle of each bar, away from the blurred edges, in both widths: bar 0 is
        // read at x = 45 in each, bar 6 at 594 in the reference and 585 in ours.
        const int refX = int((bar + 0.5) * 640 / 7), ourX = int((bar + 0.5) * 630 / 7);
        const Rgb& r = reference[std::size_t(120) * 640 + refX];
        // Row 120 of 480 becomes row 117 of 470. Both lie in the upper part of the pattern, where
        // the seven bars are; further down smptebars shows other patches.
        const Rgb& o = ours[std::size_t(120 * 470 / 480) * 630 + ourX];
        EXPECT_TRUE(near15(o, r)) << "bar " << bar << ": ours " << o.r << "," << o.g << "," << o.b << " ffmpeg "
                                  << r.r << "," << r.g << "," << r.b;
    }
    EXPECT_EQ(identify(file), "TGA 630 470 8") << "ImageMagick reads another picture";
}

TEST_F(CaptureBoard, AVideoFileGivesItsColourAndRunsOnPastItsEnd) {
    if (!cliptest::havePeers()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string clip = (dir / "blue.avi").string();
    ASSERT_TRUE(cliptest::makeClip(
        "-f lavfi -i color=c=0x3366CC:size=160x120:rate=25:duration=0.2 -c:v ffv1", clip));
    ScopedEnv ini("CORVANE_INI", iniWithDevice(clip));
    const std::string file = (dir / "frame.tga").string();
    ASSERT_EQ(boards::PCV_LoadConfiguration(), 0);
    EXPECT_EQ(boards::captureBoardState().sourceName, clip);
    ASSERT_EQ(boards::PCV_CreateWindow(0, 0, 80, 60, 0), 0);
    ASSERT_EQ(boards::PCV_EnableVideo(), 0);
    pump(500);  // more than twice the clip's length
    const QImage shown = boards::captureWindowPicture();
    ASSERT_FALSE(shown.isNull()) << "no picture after the clip's end";
    ASSERT_EQ(boards::PCV_SaveImageRect(file, 0, 0, 80, 60, 5, 0), 0);
    int w = 0, h = 0;
    const std::vector<Rgb> px = readTga24(file, w, h);
    ASSERT_EQ(px.size(), std::size_t(80 * 60));
    // Reads the middle of the 80 x 60 picture, at x = 40, y = 30. The tolerance is needed because
    // the colour has been through YUV or a 15-bit step on its way.
    EXPECT_TRUE(near15(px[30 * 80 + 40], Rgb{0x33, 0x66, 0xCC}))
        << px[30 * 80 + 40].r << "," << px[30 * 80 + 40].g << "," << px[30 * 80 + 40].b;
}

TEST_F(CaptureBoard, ADeviceThatOpensNothingGivesTheBars) {
    ScopedEnv ini("CORVANE_INI", iniWithDevice((dir / "no-such-camera").string()));
    ASSERT_EQ(boards::PCV_LoadConfiguration(), 0);
    EXPECT_EQ(boards::captureBoardState().sourceName, "smptebars");
}

TEST_F(CaptureBoard, AFrozenPictureStaysWhileTheSourceRuns) {
    if (!cliptest::havePeers()) GTEST_SKIP() << "ffmpeg is not installed";
    const std::string clip = (dir / "counter.avi").string();
    // The clip lasts 2 s and the waits add up to 700 ms, so the test does not depend on looping.
    // The test source changes with time, which is what makes a held picture tell apart from a
    // running one.
    ASSERT_TRUE(cliptest::makeClip("-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v ffv1", clip));
    ScopedEnv ini("CORVANE_INI", iniWithDevice(clip));
    ASSERT_EQ(boards::PCV_LoadConfiguration(), 0);
    ASSERT_EQ(boards::PCV_CreateWindow(0, 0, 160, 120, 0), 0);
    ASSERT_EQ(boards::PCV_EnableVideo(), 0);
    pump(100);
    ASSERT_EQ(boards::PCV_FrameFreezeVideo(), 0);
    const QImage held = boards::captureWindowPicture();
    pump(300);
    EXPECT_EQ(boards::captureWindowPicture(), held) << "the frozen picture changed";
    ASSERT_EQ(boards::PCV_UnFreezeVideo(), 0);
    pump(300);
    EXPECT_NE(boards::captureWindowPicture(), held) << "the picture did not run again";
    EXPECT_EQ(boards::PCV_DisableVideo(), 0);
    EXPECT_FALSE(boards::captureBoardState().videoEnabled);
}

TEST_F(CaptureBoard, CallsWithoutWindowOrPictureFailAndWriteNothing) {
    const std::string file = (dir / "none.tga").string();
    EXPECT_LT(boards::PCV_EnableVideo(), 0) << "no window";
    // Still without a window: the configuration is loaded and a window made only further down, so
    // these first calls meet the board as the reset left it.
    EXPECT_LT(boards::PCV_SaveImageRect(file, 0, 0, 10, 10, 5, 0), 0) << "no window";
    EXPECT_LT(boards::PCV_CreateWindow(0, 0, 0, 10, 1), 0) << "an empty rectangle";
    EXPECT_LT(boards::PCV_SetColorKey(16), 0);
    EXPECT_FALSE(fs::exists(file));
    ASSERT_EQ(boards::PCV_LoadConfiguration(), 0);
    ASSERT_EQ(boards::PCV_CreateWindow(0, 0, 40, 30, 1), 0);
    ASSERT_EQ(boards::PCV_EnableVideo(), 0);
    EXPECT_LT(boards::PCV_SaveImageRect((dir / "no-folder" / "x.tga").string(), 0, 0, 40, 30, 5, 0), 0)
        << "a file that cannot be written";
    // The window is 40 x 30, so a rectangle starting at 100,100 shares no pixel with it.
    EXPECT_LT(boards::PCV_SaveImageRect(file, 100, 100, 10, 10, 5, 0), 0) << "a rectangle outside the window";
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(CaptureBoard, TheVideoShowsOnlyWhereTheScreenHasTheKeyColour) {
    // The screen under the window: black (the key) in its left 40 columns, white elsewhere; later all white.
    bool allWhite = false;
    // The lambda reads allWhite by reference, so setting it later changes what the board sees
    // under its window. For the same reason the source is taken out again at the end, before the
    // local goes.
    boards::setKeyMaskSource([&](const QRect& r) {
        QImage under(r.size(), QImage::Format_RGB32);
        under.fill(Qt::white);
        if (!allWhite)
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < 40; ++x) under.setPixel(x, y, qRgb(0, 0, 0));
        return under;
    });
    ASSERT_EQ(boards::PCV_LoadConfiguration(), 0);
    ASSERT_EQ(boards::PCV_SetColorKey(0), 0);
    ASSERT_EQ(boards::PCV_CreateWindow(20, 10, 100, 50, 1), 0);
    ASSERT_EQ(boards::PCV_EnableVideo(), 0);
    // The bounds are relative to the window: it stands at 20,10 and is 100 x 50, and only its left
    // 40 columns have the key, which gives 0,0 and 40 x 50.
    EXPECT_EQ(boards::captureBoardState().videoBounds, QRect(0, 0, 40, 50));
    EXPECT_TRUE(boards::captureBoardState().windowShown);
    allWhite = true;  // the screen changed under the window: the video goes with its key
    // Nothing tells the board that the screen changed; the wait gives it time to look again by
    // itself.
    pump(400);
    EXPECT_FALSE(boards::captureBoardState().windowShown);
    EXPECT_EQ(boards::PCV_DisableVideo(), 0);
    boards::setKeyMaskSource({});
}

TEST_F(CaptureBoard, ACameraWhereTheMachineHasOne) {
    std::string camera;
    for (int i = 0; i < 4 && camera.empty(); ++i)
        if (fs::exists("/dev/video" + std::to_string(i))) camera = "/dev/video" + std::to_string(i);
    if (camera.empty()) GTEST_SKIP() << "no V4L2 device on this machine";
    auto source = boards::CaptureSource::open(camera);
    ASSERT_TRUE(source);
    // A device node may exist and still give no pictures. Opening it then falls back to the bars,
    // which would pass the checks below without any camera, so the kind is tested first.
    if (source->kind() != boards::CaptureKind::Camera) GTEST_SKIP() << camera << " does not open as a camera";
    source->start();
    // Serial 0 stands for no picture yet, so this waits for the first one, for 3 s at most.
    EXPECT_TRUE(source->waitForFrame(0, 3000));
    EXPECT_FALSE(source->latest().isNull());
}

}  // namespace
