// Decoder tests: animations written by the test encoder with every chunk type are decoded to
// the pictures they were made from and to the same frames as ffmpeg; malformed chunks never
// write outside the picture or the palette.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/flc.h"
#include "platform/anim/tests/ffmpeg_frames.h"
#include "platform/anim/tests/flic_writer.h"

namespace {

using fliwriter::Bytes;
using fliwriter::Image;

// Black and PaletteDelta each put two chunks in a frame: a clear or a colour change, followed by a
// line delta that brings the pixels to the wanted picture.
enum class Enc { ByteRun, Copy, LineDelta, WordDelta, Black, PaletteDelta };

// One animation to encode and decode. The flags are positional in kCases, so a new field belongs
// at the end with a default, as busy has, or every row there has to change.
struct AnimCase {
    const char* name;
    bool flc;
    int width, height, frames;
    std::vector<Enc> deltas;   // encodings of frames 1.., cycled; frame 0 is a byte run or copy
    bool firstCopy;
    bool prefix;
    bool ring;
    bool colour64;
    bool compareFfmpeg;
    bool busy = false;   // short literals and runs instead of the gradient pictures
};

// What the encoder wrote together with what a decoder should show after each stored frame.
// pictures and palettes run in parallel, and both include the ring frame when there is one.
struct Built {
    Bytes file;
    std::vector<Image> pictures;                  // frames, then the ring frame (= frame 0)
    std::vector<std::array<std::uint8_t, 768>> palettes;
};

// Works out the palette a decoder should hold after a colour chunk. The base palette comes in by
// value, and entries that no packet covers keep their old colours.
std::array<std::uint8_t, 768> expandPalette(const std::vector<fliwriter::ColourPacket>& packets, bool six,
                                            std::array<std::uint8_t, 768> pal) {
    int index = 0;
    for (const auto& p : packets) {
        // A skip counts from the entry after the previous packet's last colour, not from entry 0.
        index += p.skip;
        for (std::size_t i = 0; i < p.rgb.size(); i += 3, ++index)
            for (int c = 0; c < 3; ++c) {
                std::uint8_t v = p.rgb[i + c];
                // Six-bit levels are widened by repeating their top bits, so 63 becomes 255 and 32
                // becomes 130. A plain shift would leave white at 252.
                pal[index * 3 + c] = six ? static_cast<std::uint8_t>((v << 2) | (v >> 4)) : v;
            }
    }
    return pal;
}

// Encodes the animation and records the expected picture and palette of each frame as it goes. The
// expectations come from the source pictures, so an encoder mistake shows up in the decoding test
// just as a decoder mistake does.
Built build(const AnimCase& c) {
    Built out;
    // The speed is in milliseconds for FLC and in 1/70 s for FLI, so 3 means about 43 ms.
    fliwriter::Writer w(c.width, c.height, c.flc, c.flc ? 40 : 3);
    if (c.prefix) w.prefix();
    const unsigned colourType = c.colour64 ? anim::kColor64 : anim::kColor256;
    std::array<std::uint8_t, 768> pal{};
    Image prev(c.width, c.height);
    // Appends one frame's chunks to the writer. It also advances pal when colours change, so the
    // caller must record pal after this call and not before.
    auto emitDelta = [&](Enc e, const Image& from, const Image& to, int frame) {
        switch (e) {
            case Enc::ByteRun: w.chunk(anim::kByteRun, fliwriter::byteRunChunk(to)); break;
            case Enc::Copy: w.chunk(anim::kCopy, fliwriter::copyChunk(to)); break;
            case Enc::LineDelta: w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(from, to)); break;
            case Enc::WordDelta: w.chunk(anim::kDeltaFlc, fliwriter::wordDeltaChunk(from, to)); break;
            case Enc::Black:
                w.chunk(anim::kBlack, {});
                // The delta starts from an all-zero picture, since the black chunk has just wiped
                // out the previous frame.
                w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(Image(c.width, c.height), to));
                break;
            case Enc::PaletteDelta: {
                // The first packet covers entries 10 to 14. The second skips 3 from entry 15 and
                // so covers 18 and 19.
                std::vector<fliwriter::ColourPacket> packets = {
                    {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}, {3, {60, 50, 40, 30, 20, 10}}};
                // Adding the frame number makes each palette frame differ from the last. The mask
                // keeps 64-level components within 0 to 63, the range the widening in
                // expandPalette relies on.
                for (auto& p : packets)
                    for (auto& v : p.rgb) v = static_cast<std::uint8_t>((v + frame) & (c.colour64 ? 63 : 255));
                w.chunk(colourType, fliwriter::colourChunk(packets));
                pal = expandPalette(packets, c.colour64, pal);
                w.chunk(anim::kDeltaFli, fliwriter::lineDeltaChunk(from, to));
                break;
            }
        }
    };
    for (int f = 0; f < c.frames; ++f) {
        Image cur = c.busy ? fliwriter::busyPicture(c.width, c.height, static_cast<std::uint32_t>(f))
                           : fliwriter::testPicture(c.width, c.height, f);
        w.beginFrame();
        if (f == 0) {
            auto packets = fliwriter::testPalette(c.colour64);
            w.chunk(colourType, fliwriter::colourChunk(packets));
            pal = expandPalette(packets, c.colour64, pal);
            // The first frame needs an encoding that stores the whole picture, since there is
            // nothing earlier to build on. Both choices here ignore prev.
            emitDelta(c.firstCopy ? Enc::Copy : Enc::ByteRun, prev, cur, f);
        } else {
            // Frame 1 takes the first listed encoding and the list repeats from there. With two
            // encodings, frame 3 uses the first again.
            emitDelta(c.deltas[(f - 1) % c.deltas.size()], prev, cur, f);
        }
        w.endFrame();
        out.pictures.push_back(cur);
        out.palettes.push_back(pal);
        prev = cur;
    }
    if (c.ring) {
        Image first = out.pictures.front();
        w.beginFrame();
        // The ring frame leads from the last picture back to the first. A palette delta is
        // replaced by a line delta, so the ring frame changes no colours and the expected palette
        // stays that of the last frame.
        emitDelta(c.deltas.front() == Enc::PaletteDelta ? Enc::LineDelta : c.deltas.front(), prev, first, 0);
        w.endFrame();
        out.pictures.push_back(first);
        out.palettes.push_back(pal);
    }
    // The header gets the count without the ring frame, which is how the ring case ends up with
    // one more stored frame than frameCount reports.
    out.file = w.finish(c.frames);
    return out;
}

// Flattens the indexed picture to packed R, G, B bytes, the layout ffmpegFrames returns, so that
// the two can be compared whole.
std::vector<std::uint8_t> toRgb(const anim::Picture& p) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(p.pixels.size() * 3);
    for (std::uint8_t v : p.pixels)
        for (int c = 0; c < 3; ++c) rgb.push_back(p.palette[v * 3 + c]);
    return rgb;
}

std::string writeTemp(const std::string& name, const Bytes& bytes) {
    // The process id in the directory name keeps test processes running at the same time from
    // overwriting each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("corvane-flc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // ffmpeg opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

class FlicDecode : public ::testing::TestWithParam<AnimCase> {};

// Checks each case twice: against the pictures and palettes the encoder started from, then against
// an independent decoder. The second check catches a misreading of the format that the test
// encoder and the decoder might share.
TEST_P(FlicDecode, FramesMatchSourceAndFfmpeg) {
    const AnimCase& c = GetParam();
    Built built = build(c);
    anim::FlicFile file;
    ASSERT_EQ(file.parse(built.file), anim::FlicError::None);
    EXPECT_EQ(file.width(), c.width);
    EXPECT_EQ(file.height(), c.height);
    EXPECT_EQ(file.frameCount(), c.frames);
    EXPECT_EQ(file.hasRingFrame(), c.ring);
    EXPECT_EQ(file.header().speedMs, c.flc ? 40 : 43);   // FLI speeds are 1/70 s

    std::vector<std::vector<std::uint8_t>> ours;
    anim::Picture pic;
    // One picture is carried through all frames in order, because each delta changes only what
    // differs from the frame before.
    file.startPicture(pic);
    for (int i = 0; i < file.storedFrames(); ++i) {
        anim::FrameReport r = file.decodeFrame(i, pic);
        EXPECT_FALSE(r.malformed) << "frame " << i;
        // A mismatch ends the test here. Later deltas would carry the wrong pixels along and bury
        // the first bad frame under further failures.
        ASSERT_EQ(pic.pixels, built.pictures[i].pixels) << "frame " << i;
        ASSERT_EQ(pic.palette, built.palettes[i]) << "frame " << i;
        ours.push_back(toRgb(pic));
    }
    if (!c.compareFfmpeg) return;
    std::string path = writeTemp(std::string(c.name) + (c.flc ? ".flc" : ".fli"), built.file);
    auto theirs = fliwriter::ffmpegFrames(path, c.width, c.height);
    // At least the counted frames are required. If ffmpeg also returns the ring frame, the loop
    // compares that one too, as it stops at the shorter of the two lists.
    ASSERT_GE(theirs.size(), static_cast<std::size_t>(c.frames)) << "ffmpeg decoded too few frames";
    for (std::size_t i = 0; i < std::min(theirs.size(), ours.size()); ++i)
        EXPECT_TRUE(theirs[i] == ours[i]) << "frame " << i << " differs from ffmpeg";
}

const AnimCase kCases[] = {
    {"fli_lc", false, 320, 200, 6, {Enc::LineDelta}, false, false, true, true, true},
    {"fli_brun_copy_black", false, 320, 200, 5, {Enc::ByteRun, Enc::Copy, Enc::Black}, true, false, true, true, true},
    {"fli_palette", false, 64, 40, 5, {Enc::PaletteDelta, Enc::LineDelta}, false, false, false, true, true},
    {"flc_ss2", true, 320, 200, 6, {Enc::WordDelta}, false, false, true, false, true},
    {"flc_prefix_mixed", true, 160, 96, 8, {Enc::WordDelta, Enc::LineDelta, Enc::ByteRun, Enc::PaletteDelta, Enc::Black},
     false, true, true, false, true},
    {"flc_colour64", true, 128, 64, 4, {Enc::LineDelta, Enc::Copy}, true, false, true, true, true},
    {"flc_large", true, 800, 600, 3, {Enc::WordDelta, Enc::ByteRun}, false, true, true, false, true},
    // Odd width: the word delta's last-byte opcode (compared with the source pictures).
    {"flc_odd_width", true, 75, 33, 5, {Enc::WordDelta}, false, false, true, false, false},
    // Byte runs of every length, rows whose width is no multiple of 16, and rows narrower than 16.
    {"flc_brun_busy", true, 333, 47, 4, {Enc::ByteRun}, false, false, true, false, true, true},
    {"fli_brun_busy_narrow", false, 13, 9, 4, {Enc::ByteRun}, false, false, false, true, true, true},
    {"flc_brun_busy_wide", true, 1030, 20, 3, {Enc::ByteRun}, false, false, false, false, true, true},
};

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores. It must also be unique, and it serves as the temporary file's name.
INSTANTIATE_TEST_SUITE_P(Cases, FlicDecode, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture inside a larger buffer with guard bytes on every side, and a palette with guards.
struct Guarded {
    static constexpr int kW = 40, kH = 20, kPad = 32;
    // The buffer is 104 x 84 bytes with the 40 x 20 picture in the middle. A write just past a
    // row's end lands in its right-hand guard instead of in the next row.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>((kW + 2 * kPad) * (kH + 2 * kPad), 0xEE);
    std::vector<std::uint8_t> palette = std::vector<std::uint8_t>(768 + 2 * 96, 0xEE);
    // The returned target points into this object's vectors, so it is valid only while the object
    // lives and neither vector is resized.
    anim::FrameTarget target() {
        anim::FrameTarget t;
        t.stride = kW + 2 * kPad;
        // The picture's top-left pixel is at 32 * 104 + 32 = 3360 bytes into the buffer.
        t.pixels = buffer.data() + kPad * t.stride + kPad;
        t.width = kW;
        t.height = kH;
        t.palette = palette.data() + 96;
        return t;
    }
    // Looks for guard bytes that no longer hold 0xEE. A stray write of that same value would go
    // unnoticed, so test data should not write it as a pixel or colour.
    bool guardsIntact() const {
        int stride = kW + 2 * kPad;
        for (int y = 0; y < kH + 2 * kPad; ++y)
            for (int x = 0; x < stride; ++x) {
                bool inside = y >= kPad && y < kPad + kH && x >= kPad && x < kPad + kW;
                if (!inside && buffer[static_cast<std::size_t>(y) * stride + x] != 0xEE) return false;
            }
        for (int i = 0; i < 96; ++i)
            if (palette[i] != 0xEE || palette[96 + 768 + i] != 0xEE) return false;
        return true;
    }
};

struct BadChunk {
    const char* name;
    unsigned type;
    Bytes data;
};

// Puts n filler bytes after a hand-written head, so a decoder that follows the head's false counts
// still finds input to copy and is stopped by the picture's bounds, not by the end of the data.
Bytes repeat(Bytes head, std::size_t n, std::uint8_t v) {
    head.insert(head.end(), n, v);
    return head;
}

TEST(FlicDecodeBounds, MalformedChunksStayInsideThePictureAndPalette) {
    // Each head claims more than fits. The first starts at row 0xFDE8 = 65000 of a 20-row picture,
    // and the second covers rows 18 to 27. "Word delta last byte far" skips 20 rows (0xFFEC is
    // -20), exactly to the first row below the picture, and then sets a last pixel there. "Colours
    // past 256" skips 250 entries and then asks for 256, since a count of 0 means 256. "Truncated
    // colour" promises three colours and holds two bytes.
    const BadChunk cases[] = {
        {"line delta far below", anim::kDeltaFli, repeat({0xE8, 0xFD, 10, 0, 1, 0, 5}, 200, 7)},
        {"line delta last rows", anim::kDeltaFli, repeat({18, 0, 10, 0, 1, 0, 100}, 200, 7)},
        {"line delta wide literal", anim::kDeltaFli, repeat({0, 0, 1, 0, 3, 250, 127}, 400, 9)},
        {"line delta wide run", anim::kDeltaFli, {0, 0, 1, 0, 2, 30, 0x81, 5, 0xFF, 0x81, 6}},
        {"word delta wide copy", anim::kDeltaFlc, repeat({1, 0, 2, 0, 30, 127}, 600, 3)},
        {"word delta skips past", anim::kDeltaFlc, repeat({5, 0, 0x00, 0xC0, 1, 0, 0, 0x90, 1, 2}, 50, 1)},
        {"word delta last byte far", anim::kDeltaFlc, {3, 0, 0xEC, 0xFF, 0x44, 0x80, 1, 0, 0, 0x81, 1, 2}},
        {"byte run overlong rows", anim::kByteRun, repeat({}, 4000, 0x7F)},
        {"byte run literal tail", anim::kByteRun, repeat({1, 0x80}, 300, 4)},
        {"byte run long literals", anim::kByteRun, repeat({}, 6000, 0x81)},
        {"byte run runs past rows", anim::kByteRun, repeat({1, 30, 4, 30, 5}, 3000, 0x7E)},
        {"byte run empty packets", anim::kByteRun, repeat({1, 39, 2, 0, 0, 0x90}, 3000, 0)},
        {"copy too big", anim::kCopy, repeat({}, 5000, 0x33)},
        {"colours past 256", anim::kColor256, repeat({3, 0, 250, 0, 0, 10}, 2000, 0x44)},
        {"colour64 past 256", anim::kColor64, repeat({2, 0, 200, 100, 200, 100}, 1000, 0x3F)},
        {"truncated colour", anim::kColor256, {5, 0, 0, 3, 1, 2}},
    };
    for (const BadChunk& c : cases) {
        Guarded g;
        anim::FrameTarget t = g.target();
        anim::FrameReport r;
        anim::decodeChunk(static_cast<std::uint16_t>(c.type), c.data.data(), c.data.size(), t, r);
        // Only the bounds are checked here. What gets drawn inside the picture and whether the
        // report says malformed are left open for these inputs.
        EXPECT_TRUE(g.guardsIntact()) << c.name;
        if (r.firstRow >= 0) {
            EXPECT_LE(r.lastRow, Guarded::kH - 1) << c.name;
        }
    }
}

TEST(FlicDecodeBounds, FrameBodyStopsAtEachChunkAndAtTheFrame) {
    Guarded g;
    anim::FrameTarget t = g.target();
    // An unknown chunk between two others does not disturb the one after it; a chunk whose
    // size runs past the frame is cut at the frame's end.
    Bytes body;
    // Appends a chunk whose size counts its own 6-byte header. A non-zero override writes a false
    // size while the data stays as given.
    auto chunk = [&](unsigned type, const Bytes& data, std::uint32_t sizeOverride = 0) {
        fliwriter::put32(body, sizeOverride ? sizeOverride : static_cast<std::uint32_t>(6 + data.size()));
        fliwriter::put16(body, type);
        body.insert(body.end(), data.begin(), data.end());
    };
    // Clearing first touches all rows, which is why the report is expected to span rows 0 to 19
    // although the deltas change only rows 0 and 2.
    chunk(anim::kBlack, {});
    chunk(0x55, {9, 9, 9, 9});
    // This is row 2, one packet: skip 3, then the two literals 7 and 8. The 9 data bytes are not
    // padded, so the next chunk starts at an odd offset.
    chunk(anim::kDeltaFli, {2, 0, 1, 0, 1, 3, 2, 7, 8});
    // One packet in row 0 asks for a run of 127 pixels of value 4 (0x81 is -127), wider than the
    // 40-pixel row.
    chunk(anim::kDeltaFli, {0, 0, 1, 0, 1, 0, 0x81, 4}, 0x7FFFFFFF);
    anim::FrameReport r;
    anim::decodeFrameBody(body.data(), body.size(), 10, t, r);
    EXPECT_TRUE(r.malformed);
    EXPECT_TRUE(g.guardsIntact());
    EXPECT_EQ(t.pixels[2 * t.stride + 3], 7);
    EXPECT_EQ(t.pixels[2 * t.stride + 4], 8);
    EXPECT_EQ(t.pixels[0], 4);   // the cut chunk still decoded what its frame holds
    EXPECT_EQ(r.firstRow, 0);
    EXPECT_EQ(r.lastRow, Guarded::kH - 1);
}

TEST(FlicDecodeChunks, ColourPacketsSkipAndCountZeroMeansAll) {
    anim::Picture pic;
    pic.reset(8, 8);
    anim::FrameTarget t = anim::FrameTarget::of(pic);
    anim::FrameReport r;
    // The first packet fills entries 0 and 1. The second skips 3 from entry 2 and lands on entry
    // 5, where 63 and 32 widen to 255 and 130.
    Bytes two = fliwriter::colourChunk({{0, {1, 1, 1, 2, 2, 2}}, {3, {63, 0, 32}}});
    anim::decodeChunk(anim::kColor64, two.data(), two.size(), t, r);
    EXPECT_EQ(r.colours.count(), 3u);
    EXPECT_TRUE(r.colours.test(0) && r.colours.test(1) && r.colours.test(5));
    EXPECT_EQ(pic.palette[5 * 3], 255);
    EXPECT_EQ(pic.palette[5 * 3 + 2], 130);

    anim::FrameReport all;
    // The 256 colours go out with a count byte of 0, so a decoder that took the zero literally
    // would report no colours at all.
    Bytes full = fliwriter::colourChunk(fliwriter::testPalette(false));
    anim::decodeChunk(anim::kColor256, full.data(), full.size(), t, all);
    EXPECT_EQ(all.colours.count(), 256u);
}

TEST(FlicDecodeChunks, ByteRunPacketCountZeroLeavesTheRowWhenCountsAreUsed) {
    anim::Picture pic;
    pic.reset(4, 2);
    pic.pixels = {1, 1, 1, 1, 2, 2, 2, 2};
    anim::FrameTarget t = anim::FrameTarget::of(pic);
    // With this flag set, the byte before each row is obeyed as its packet count, so a count of 0
    // leaves the row as it was. The next test leaves the flag alone and has a row whose count byte
    // does not match its packets.
    t.byteRunPacketCount = true;
    Bytes data = {0, 1, 4, 9};   // row 0: no packets; row 1: run of 4 x 9
    anim::FrameReport r;
    anim::decodeChunk(anim::kByteRun, data.data(), data.size(), t, r);
    EXPECT_EQ(pic.pixels, (std::vector<std::uint8_t>{1, 1, 1, 1, 9, 9, 9, 9}));
}

TEST(FlicDecodeChunks, ByteRunRowsGoOnAfterAnEmptyPacket) {
    anim::Picture pic;
    pic.reset(40, 3);
    // Row 0: 20 x 7, a packet of size 0 (read, nothing written), then 5, 6 and 18 x 9; rows 1 and
    // 2: 40 x 3. The chunk runs on well past the rows, as a long frame's does.
    Bytes data = {3, 20, 7, 0, 0xFE, 5, 6, 18, 9};
    for (int row = 1; row < 3; ++row) data.insert(data.end(), {1, 40, 3});
    data.insert(data.end(), 1000, 0x55);
    anim::FrameTarget t = anim::FrameTarget::of(pic);
    anim::FrameReport r;
    anim::decodeChunk(anim::kByteRun, data.data(), data.size(), t, r);
    std::vector<std::uint8_t> expected(20, 7);
    expected.insert(expected.end(), {5, 6});
    expected.insert(expected.end(), 18, 9);
    expected.insert(expected.end(), 80, 3);
    EXPECT_EQ(pic.pixels, expected);
    EXPECT_FALSE(r.malformed);
}

TEST(FlicDecodeChunks, PixelMapAppliesToEveryWrite) {
    anim::Picture pic;
    pic.reset(4, 3);
    std::array<std::uint8_t, 256> map{};
    // Reversing the values makes an unmapped write visible: black must come out as 255 and not 0.
    for (int i = 0; i < 256; ++i) map[i] = static_cast<std::uint8_t>(255 - i);
    anim::FrameTarget t = anim::FrameTarget::of(pic);
    t.pixelMap = map.data();
    anim::FrameReport r;
    anim::decodeChunk(anim::kBlack, nullptr, 0, t, r);
    EXPECT_EQ(pic.pixels[5], 255);
    // Row 1 holds two packets, the literals 10 and 11 and then a run of two 3s (0xFE is -2).
    // Mapped, they read 245, 244, 252, 252, so both kinds of packet are covered.
    Bytes lc = {1, 0, 1, 0, 2, 0, 2, 10, 11, 0, 0xFE, 3};
    anim::decodeChunk(anim::kDeltaFli, lc.data(), lc.size(), t, r);
    EXPECT_EQ(pic.pixels[4], 245);
    EXPECT_EQ(pic.pixels[5], 244);
    EXPECT_EQ(pic.pixels[6], 252);
    EXPECT_EQ(pic.pixels[7], 252);
}

// One change to a sound file and the result parse should give for it. The change works on a copy,
// so cases do not affect one another.
struct BadFile {
    const char* name;
    std::function<void(Bytes&)> damage;
    anim::FlicError expected;
};

TEST(FlicParse, RefusesWhatItCannotPlayAndKeepsTruncatedFrames) {
    fliwriter::Writer w(32, 16, true, 50);
    for (int f = 0; f < 3; ++f) {
        w.beginFrame();
        w.chunk(anim::kByteRun, fliwriter::byteRunChunk(fliwriter::testPicture(32, 16, f)));
        w.endFrame();
    }
    const Bytes good = w.finish(3);
    // Offset 4 holds the magic number, 8 and 10 the size, 12 the depth, and 128 the size field of
    // the first frame. Cutting 20 bytes shortens only the last frame, so the file still parses
    // with all 3 frames counted.
    const BadFile cases[] = {
        {"short", [](Bytes& b) { b.resize(100); }, anim::FlicError::NotFlic},
        {"magic", [](Bytes& b) { b[4] = 0x13; }, anim::FlicError::NotFlic},
        {"depth 16", [](Bytes& b) { b[12] = 16; }, anim::FlicError::NotFlic},
        {"width 0", [](Bytes& b) { b[8] = b[9] = 0; }, anim::FlicError::BadSize},
        {"huge", [](Bytes& b) { b[8] = b[9] = b[10] = b[11] = 0xFF; }, anim::FlicError::BadSize},
        {"no frames", [](Bytes& b) { b.resize(128); }, anim::FlicError::NoFrames},
        {"zero chunk size", [](Bytes& b) { b[128] = b[129] = b[130] = b[131] = 0; }, anim::FlicError::NoFrames},
        {"truncated", [](Bytes& b) { b.resize(b.size() - 20); }, anim::FlicError::None},
    };
    for (const BadFile& c : cases) {
        Bytes b = good;
        c.damage(b);
        anim::FlicFile f;
        EXPECT_EQ(f.parse(b), c.expected) << c.name;
        if (c.expected == anim::FlicError::None) {
            EXPECT_EQ(f.frameCount(), 3) << c.name;
            anim::Picture pic;
            f.startPicture(pic);
            for (int i = 0; i < f.frameCount(); ++i) f.decodeFrame(i, pic);
            // Frame 2 is the one that was cut. Decoding it again is harmless, as a byte run stores
            // the whole picture and does not build on the current one.
            EXPECT_TRUE(f.decodeFrame(2, pic).malformed) << c.name;
        }
    }
}

}  // namespace
