// PLAYFLI tests: the command sequence with delta frames and the ring frame, the rows a delta
// frame copies, colour packets, commands out of order, a second open, damaged files, and
// frames equal to ffmpeg's decoding of the same files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "imagelib/fli_player.h"
#include "imagelib/state.h"
#include "platform/anim/flc.h"
#include "platform/anim/tests/ffmpeg_frames.h"
#include "platform/anim/tests/flic_writer.h"
#include "platform/gdi/dc.h"

namespace {

// Each test builds an animation in memory with fliwriter, writes it to a scratch directory, drives
// PLAYFLI through it and compares the pixels of a 24-bit DC with the pictures that went in. The
// fixture gives the screen the same colours as the animations, so a picture's index can be looked
// up straight in CurrentPalette. The open animation, index map and palette live in the state
// behind obutilState(), not in the fixture, so every test has to end with a close. The environment
// variable is set during static initialisation, ahead of the first test's use of that state.
const bool privateState = [] { return setenv("CORVANE_OBUTIL_SHM", "private", 1) == 0; }();

using fliwriter::Bytes;
using fliwriter::Image;

constexpr int kW = 320, kH = 200;
// No palette entry can produce this colour: the expanded components are either 0 or at least 16,
// so a pixel that still has it was not drawn.
constexpr gdi::ColorRef kSentinel = gdi::rgb(1, 2, 3);

// Six-bit colours far apart (multiples of 4), so that value x 4 picks its own entry.
std::vector<fliwriter::ColourPacket> spacedPalette() {
    fliwriter::ColourPacket p{0, {}};
    for (int i = 0; i < 256; ++i) {
        // Red comes from the low four bits of the index and green from the high four, so no two
        // entries are equal. Entry 17 is (4, 4, 20): 17 & 15 = 1, 17 >> 4 = 1, and 85 & 15 = 5.
        p.rgb.push_back(static_cast<std::uint8_t>(4 * (i & 15)));
        p.rgb.push_back(static_cast<std::uint8_t>(4 * (i >> 4)));
        p.rgb.push_back(static_cast<std::uint8_t>(4 * ((i * 5) & 15)));
    }
    return {p};
}
// Widens six bits to eight by repeating the top two bits at the bottom, so 63 becomes 255 and 20
// becomes 81. Plain multiplication by 4 gives 80 there, near enough to find the same entry.
std::uint8_t expand(std::uint8_t v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

class PlayFli : public ::testing::Test {
protected:
    void SetUp() override {
        // Fails the test at once if the environment variable could not be set.
        ASSERT_TRUE(privateState);
        obutil::initialiseState(obutil::obutilState());
        // At 24 bits each channel keeps its full eight bits, which is what allows exact comparison
        // of the pixels read back.
        gdi::Display::instance().configure(640, 480, 24);
        // The screen's palette: the animation's colours as ffmpeg shows them.
        auto pal = spacedPalette()[0].rgb;
        auto& s = obutil::obutilState();
        for (int i = 0; i < 256; ++i) s.CurrentPalette[i] = {expand(pal[i * 3]), expand(pal[i * 3 + 1]), expand(pal[i * 3 + 2]), 0};
        dc = std::make_unique<gdi::DC>(gdi::Display::instance().createSurface(640, 480));
        dc->fillRect(gdi::Rect{0, 0, 640, 480}, kSentinel);
        // The process id keeps test processes running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("corvane-playfli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Runs even when a test stopped at a failed assertion with its animation open. After a
        // test that has closed already, it is one more close without an animation.
        PLAYFLI("", 0, 0, dc.get(), obutil::kFliClose);
        std::filesystem::remove_all(dir);
        gdi::Display::instance().configure(640, 480, 16);
    }
    std::string write(const std::string& name, const Bytes& b) {
        auto p = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before PLAYFLI opens it.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return p.string();
    }
    // What the DC shows at (x, y), w x h, as R, G, B bytes.
    std::vector<std::uint8_t> shown(int x, int y, int w, int h) const {
        // Collected row by row from the top, the order of Image::pixels, so that the result
        // compares directly with expected().
        std::vector<std::uint8_t> rgb;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                gdi::ColorRef v = dc->getPixel(x + c, y + r);
                rgb.push_back(static_cast<std::uint8_t>(gdi::redOf(v)));
                rgb.push_back(static_cast<std::uint8_t>(gdi::greenOf(v)));
                rgb.push_back(static_cast<std::uint8_t>(gdi::blueOf(v)));
            }
        return rgb;
    }
    // The colours an animation picture shows on this screen.
    std::vector<std::uint8_t> expected(const Image& img) const {
        auto& s = obutil::obutilState();
        std::vector<std::uint8_t> rgb;
        // This holds only while the file's colours map each index to itself, as those of
        // spacedPalette() do on this screen.
        for (std::uint8_t v : img.pixels) {
            rgb.push_back(s.CurrentPalette[v].red);
            rgb.push_back(s.CurrentPalette[v].green);
            rgb.push_back(s.CurrentPalette[v].blue);
        }
        return rgb;
    }
    // The default place (10, 20) leaves a margin on all sides of the 320 x 200 picture in which
    // stray drawing would show.
    std::int16_t play(const std::string& file, int command, int x = 10, int y = 20) {
        return PLAYFLI(file.c_str(), static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), dc.get(),
                       static_cast<std::int16_t>(command));
    }

    std::unique_ptr<gdi::DC> dc;
    std::filesystem::path dir;
};

enum class Enc { LineDelta, ByteRun, Copy, Black, WordDelta };

// frames pictures of testPicture, frame 0 a colour chunk and a byte run, the others encoded by
// the list in turn, then a ring frame (line delta back to frame 0).
Bytes animation(int frames, std::vector<Enc> encodings, std::vector<Image>* pictures = nullptr, bool flc = false) {
    fliwriter::Writer w(kW, kH, flc, 5);
    Image prev(kW, kH);
    // The loop includes f == frames, so frames + 1 frames are written while finish() is given only
    // frames: with 10, the eleventh is the ring frame.
    for (int f = 0; f <= frames; ++f) {
        Image cur = f == frames ? fliwriter::testPicture(kW, kH, 0) : fliwriter::testPicture(kW, kH, f);
        w.beginFrame();
        if (f == 0) {
            w.chunk(anim::kColor64, fliwriter::colourChunk(spacedPalette()));
            w.chunk(anim::kByteRun, fliwriter::byteRunChunk(cur));
        } else if (f == frames) {
            w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(prev, cur));
        } else {
            // With {ByteRun, Copy, Black} and 6 frames, frames 1 to 5 use ByteRun, Copy, Black,
            // ByteRun, Copy. The list must not be empty once there are two frames or more, because
            // its size is the divisor.
            switch (encodings[(f - 1) % encodings.size()]) {
                case Enc::LineDelta: w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(prev, cur)); break;
                case Enc::ByteRun: w.chunk(anim::kByteRun, fliwriter::byteRunChunk(cur)); break;
                case Enc::Copy: w.chunk(anim::kCopy, fliwriter::copyChunk(cur)); break;
                case Enc::WordDelta: w.chunk(anim::kDeltaFlc, fliwriter::wordDeltaChunk(prev, cur)); break;
                case Enc::Black:
                    w.chunk(anim::kBlack, {});
                    // The black chunk has just cleared the picture, so this delta is taken from an
                    // empty image and not from prev.
                    w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(Image(kW, kH), cur));
                    break;
            }
        }
        w.endFrame();
        // The list ends up with frames + 1 pictures, the last equal to the first.
        if (pictures) pictures->push_back(cur);
        prev = cur;
    }
    return w.finish(frames);
}

TEST_F(PlayFli, CommandSequencePlaysEveryFrameAndTheRingFrameThenRewinds) {
    std::vector<Image> pictures;
    std::string file = write("ten.fli", animation(10, {Enc::LineDelta}, &pictures));
    ASSERT_EQ(play(file, obutil::kFliOpen), 10);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(pictures[0]));
    // The tenth step decodes the ring frame, so pictures[10] is the first picture again.
    for (int f = 1; f <= 10; ++f) {
        EXPECT_EQ(play(file, obutil::kFliNext), -1);
        ASSERT_EQ(shown(10, 20, kW, kH), expected(pictures[f])) << "after command 2 number " << f;
    }
    EXPECT_EQ(shown(10, 20, kW, kH), expected(pictures[0]));   // the ring frame leads back to frame 1
    EXPECT_EQ(play(file, obutil::kFliRewind), -1);
    // The step after a rewind has to give picture 1, whose delta fits only on top of picture 0.
    EXPECT_EQ(play(file, obutil::kFliNext), -1);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(pictures[1]));
    EXPECT_EQ(play(file, obutil::kFliClose), -1);
    EXPECT_EQ(dc->getPixel(5, 5), kSentinel);   // nothing outside the animation's place
}

TEST_F(PlayFli, ADeltaFrameCopiesOnlyTheRowsItChanged) {
    fliwriter::Writer w(kW, kH, false, 5);
    Image first = fliwriter::testPicture(kW, kH, 0), second = first;
    for (int y = 50; y < 60; ++y)
        for (int x = 0; x < kW; x += 7) second.at(x, y) = 77;
    // Column 3 is not a multiple of 7, so it keeps its value in every row; the check on it below
    // therefore proves that whole rows are copied, not single pixels.
    w.beginFrame();
    w.chunk(anim::kColor64, fliwriter::colourChunk(spacedPalette()));
    w.chunk(anim::kByteRun, fliwriter::byteRunChunk(first));
    w.endFrame();
    w.beginFrame();
    w.chunk(anim::kColor64, fliwriter::colourChunk({{30, {0, 0, 0}}}));   // a colour change redraws nothing
    w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(first, second));
    w.endFrame();
    std::string file = write("rows.fli", w.finish(2));
    ASSERT_EQ(play(file, obutil::kFliOpen, 0, 0), 2);
    // Wipes the screen but not the player's own frame buffer. After the next command, only rows
    // copied from that buffer differ from the sentinel.
    dc->fillRect(gdi::Rect{0, 0, kW, kH}, kSentinel);
    play(file, obutil::kFliNext, 0, 0);
    // ChangedRows holds the first and the last changed row, both inclusive.
    EXPECT_EQ(obutil::obutilState().fli.ChangedRows[0], 50);
    EXPECT_EQ(obutil::obutilState().fli.ChangedRows[1], 59);
    for (int y = 0; y < kH; ++y) {
        bool changedRow = y >= 50 && y < 60;
        EXPECT_EQ(dc->getPixel(3, y) != kSentinel, changedRow) << "row " << y;
    }
    Image strip(kW, 10);
    std::copy_n(second.pixels.begin() + 50 * kW, 10 * kW, strip.pixels.begin());
    EXPECT_EQ(shown(0, 50, kW, 10), expected(strip));
}

TEST_F(PlayFli, ColourPacketsMapTheirIndicesAndCountZeroMapsAll) {
    auto& s = obutil::obutilState();
    fliwriter::Writer w(kW, kH, false, 5);
    w.beginFrame();
    // The first packet sets indices 0 and 1. The second skips 3 from index 2 and so sets index 5.
    w.chunk(anim::kColor64, fliwriter::colourChunk({{0, {4, 4, 20, 4, 0, 20}}, {3, {8, 0, 40}}}));
    w.endFrame();
    w.beginFrame();
    // A packet of 256 colours stores its count as 0, since the count is a single byte.
    w.chunk(anim::kColor64, fliwriter::colourChunk(spacedPalette()));
    w.endFrame();
    std::string file = write("colours.fli", w.finish(2));
    // Marks the whole map, so that entries the first frame's packets did not touch can be told
    // apart.
    for (int i = 0; i < 256; ++i) s.IndexMap[i] = 254;
    ASSERT_EQ(play(file, obutil::kFliOpen), 2);
    std::vector<int> changed;
    for (int i = 0; i < 256; ++i)
        if (s.IndexMap[i] != 254) changed.push_back(i);
    EXPECT_EQ(changed, (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(s.IndexMap[0], 17);   // (4, 4, 20) x 4 is entry 17 of the screen palette
    EXPECT_EQ(s.IndexMap[1], 1);
    // (8, 0, 40) is entry 2 of spacedPalette(): the map leads from the animation's index 5 to the
    // screen's index 2.
    EXPECT_EQ(s.IndexMap[5], 2);
    play(file, obutil::kFliNext);
    for (int i = 0; i < 255; ++i) ASSERT_EQ(s.IndexMap[i], i) << i;
}

TEST_F(PlayFli, ByteRunCountZeroRowsAndUnknownChunksLeaveTheRest) {
    fliwriter::Writer w(kW, kH, false, 5);
    Image first = fliwriter::testPicture(kW, kH, 0);
    w.beginFrame();
    w.chunk(anim::kColor64, fliwriter::colourChunk(spacedPalette()));
    w.chunk(anim::kByteRun, fliwriter::byteRunChunk(first));
    w.endFrame();
    // Frame 2: a byte run whose rows all have packet count 0 except row 0, an unknown chunk,
    // then a line delta that must still decode.
    Bytes run = {1, 100, 9};
    // Row 0 is one packet, a run of 100 pixels of value 9; each of the other 199 rows is a single
    // zero byte. Pixels that no packet covers must keep the first picture.
    run.insert(run.end(), kH - 1, 0);
    Image second = first;
    for (int x = 0; x < 100; ++x) second.at(x, 0) = 9;
    Image third = second;
    third.at(5, 120) = 33;
    w.beginFrame();
    w.chunk(anim::kByteRun, run);
    // The player can get past a type it doesn't know only by the chunk's size; a wrong step would
    // lose the delta that follows.
    w.chunk(0x77, {1, 2, 3, 4, 5, 6});
    w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(second, third));
    w.endFrame();
    std::string file = write("brun.fli", w.finish(2));
    ASSERT_EQ(play(file, obutil::kFliOpen, 0, 0), 2);
    play(file, obutil::kFliNext, 0, 0);
    EXPECT_EQ(shown(0, 0, kW, kH), expected(third));
}

TEST_F(PlayFli, CommandsWithoutAnOpenAnimationDoNothing) {
    std::string file = write("two.fli", animation(2, {Enc::LineDelta}));
    // A successful step returns -1 as well, so the return value alone proves little; the pixel
    // inside the animation's place shows that nothing was drawn.
    for (int command : std::initializer_list<int>{obutil::kFliNext, obutil::kFliRewind, obutil::kFliClose, 0, 5, -3}) {
        EXPECT_EQ(play(file, command), -1) << command;
        EXPECT_EQ(dc->getPixel(12, 22), kSentinel) << command;
    }
    EXPECT_EQ(play((dir / "missing.fli").string(), obutil::kFliOpen), -1);
    ASSERT_EQ(play(file, obutil::kFliOpen), 2);
    EXPECT_NE(obutil::fliFrameBuffer(), nullptr);
    EXPECT_EQ(play(file, obutil::kFliClose), -1);
    EXPECT_EQ(obutil::fliFrameBuffer(), nullptr);
    // Open has drawn the first frame, so the screen is wiped again before checking that commands
    // after the close draw nothing.
    dc->fillRect(gdi::Rect{0, 0, 640, 480}, kSentinel);
    EXPECT_EQ(play(file, obutil::kFliNext), -1);
    EXPECT_EQ(play(file, obutil::kFliRewind), -1);
    EXPECT_EQ(dc->getPixel(12, 22), kSentinel);
    // Byte 4 is the low byte of the type word 0xAF11, stored low byte first.
    EXPECT_EQ(obutil::obutilState().fli.FliFileHeader[4], 0x11);   // the header stays after close
}

TEST_F(PlayFli, AFileOfAnotherTypeShowsItsFirstFrameButPlaysNoFurther) {
    std::vector<Image> pictures;
    Bytes b = animation(2, {Enc::LineDelta}, &pictures);
    // Offset 4 of the header is the type word. Open still returns the frame count and shows frame
    // 0, while the step leaves the screen as it was.
    fliwriter::set16(b, 4, 0x1234);
    std::string file = write("other.fli", b);
    ASSERT_EQ(play(file, obutil::kFliOpen), 2);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(pictures[0]));
    EXPECT_EQ(play(file, obutil::kFliNext), -1);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(pictures[0]));
}

TEST_F(PlayFli, ASecondOpenClosesTheFirst) {
    std::vector<Image> a, b;
    std::string fileA = write("a.fli", animation(3, {Enc::LineDelta}, &a));
    fliwriter::Writer w(kW, kH, false, 5);
    // One flat colour and no ring frame: if A were still open, the step below would show A's
    // second picture instead.
    Image other(kW, kH, 42);
    w.beginFrame();
    w.chunk(anim::kColor64, fliwriter::colourChunk(spacedPalette()));
    w.chunk(anim::kByteRun, fliwriter::byteRunChunk(other));
    w.endFrame();
    std::string fileB = write("b.fli", w.finish(1));
    ASSERT_EQ(play(fileA, obutil::kFliOpen), 3);
    ASSERT_EQ(play(fileB, obutil::kFliOpen), 1);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(other));
    play(fileA, obutil::kFliNext);   // the first animation is gone: B has no second frame
    EXPECT_EQ(shown(10, 20, kW, kH), expected(other));
}

TEST_F(PlayFli, DamagedFilesDecodeNothingOutsideThePicture) {
    std::vector<Image> pictures;
    Bytes good = animation(3, {Enc::LineDelta}, &pictures);
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
    };
    // The second frame starts after the 128-byte file header and the first frame, whose size is
    // the little-endian number in that frame's first bytes.
    const std::size_t second = 128 + (good[128] | good[129] << 8 | good[130] << 16);
    // Offsets from second: 0 is the frame size, 6 the chunk count, 16 the first chunk's size and
    // 22 the start of its data, for a line delta the first row. The first frame stays whole in all
    // cases, which is why open must still return 3.
    const Damage cases[] = {
        {"frame larger than the file", [&](Bytes& b) { fliwriter::set32(b, second, 0x00FFFFF0); }},
        {"huge frame size", [&](Bytes& b) { fliwriter::set32(b, second, 0xFFFFFFF0); }},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 100); }},
        {"chunk runs past its frame", [&](Bytes& b) { fliwriter::set32(b, second + 16, 0x7FFFFFFF); }},
        {"line delta far below", [&](Bytes& b) { fliwriter::set16(b, second + 22, 0x7000); }},
        {"more chunks than present", [&](Bytes& b) { fliwriter::set16(b, second + 6, 500); }},
    };
    for (const Damage& d : cases) {
        Bytes b = good;
        d.apply(b);
        std::string file = write("damaged.fli", b);
        dc->fillRect(gdi::Rect{0, 0, 640, 480}, kSentinel);
        ASSERT_EQ(play(file, obutil::kFliOpen), 3) << d.name;
        // Three steps reach the ring frame; the fourth goes on beyond it.
        for (int i = 0; i < 4; ++i) play(file, obutil::kFliNext);
        // This pixel and the next lie diagonally just outside the top left and bottom right
        // corners of the picture.
        EXPECT_EQ(dc->getPixel(9, 19), kSentinel) << d.name;
        EXPECT_EQ(dc->getPixel(10 + kW, 20 + kH), kSentinel) << d.name;
        play(file, obutil::kFliClose);
    }
}

TEST_F(PlayFli, APrefixChunkBeforeTheFirstFrameIsSteppedOver) {
    fliwriter::Writer w(kW, kH, true, 40);
    w.prefix();
    Image first = fliwriter::testPicture(kW, kH, 0), second = fliwriter::testPicture(kW, kH, 1);
    w.beginFrame();
    w.chunk(anim::kColor64, fliwriter::colourChunk(spacedPalette()));
    w.chunk(anim::kByteRun, fliwriter::byteRunChunk(first));
    w.endFrame();
    w.beginFrame();
    w.chunk(anim::kDeltaFlc, fliwriter::wordDeltaChunk(first, second));
    w.endFrame();
    std::string file = write("prefix.flc", w.finish(2));
    ASSERT_EQ(play(file, obutil::kFliOpen), 2);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(first));
    play(file, obutil::kFliNext);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(second));
    // The word delta is relative to the first picture, so the second comparison holds only if
    // rewinding restores that picture and passes the prefix again.
    play(file, obutil::kFliRewind);
    play(file, obutil::kFliNext);
    EXPECT_EQ(shown(10, 20, kW, kH), expected(second));
}

TEST_F(PlayFli, FramesEqualFfmpegsDecoding) {
    const std::vector<std::vector<Enc>> variants = {
        {Enc::LineDelta}, {Enc::ByteRun, Enc::Copy, Enc::Black}, {Enc::WordDelta, Enc::LineDelta}};
    int n = 0;
    for (const auto& encodings : variants) {
        std::string file = write("cmp" + std::to_string(n++) + ".fli", animation(6, encodings));
        auto reference = fliwriter::ffmpegFrames(file, kW, kH);
        // Six frames and the ring frame, which ffmpeg returns as a frame of its own.
        ASSERT_GE(reference.size(), 7u);
        ASSERT_EQ(play(file, obutil::kFliOpen, 0, 0), 6);
        for (int f = 0; f <= 6; ++f) {
            // Open has already shown frame 0, so stepping begins with frame 1.
            if (f > 0) play(file, obutil::kFliNext, 0, 0);
            // Comparing with == keeps a failure from printing two vectors of 192000 bytes each.
            ASSERT_TRUE(shown(0, 0, kW, kH) == reference[f]) << "frame " << f << " of variant " << n;
        }
        play(file, obutil::kFliClose);
    }
}

}  // namespace
