// The converters on the TGA files other programs wrote: each file is either converted to the
// picture of its PNG (to the precision of the result's depth) or refused, and ImageMagick
// reads every file we write to the same pixels as we do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "imagelib/convert_exports.h"
#include "imagelib/display_exports.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"
#include "test_support.h"
#include "testsupport/testdata.h"

using namespace convtest;

namespace {

// Runs the three TGA converters over sample files and compares the pixels with reference PNGs,
// with ImageMagick's reading of the output, and with what SHOWTGA draws. Each test loads the
// default palette table through SETPALTABLE before converting, since the table sits in the
// library's shared state. Outputs go to a temporary directory, are decoded by decodeOurs and then
// compared. The tests skip when the sample files are absent.
const std::string kTga = testsupport::testdataPath("tga").string() + "/";
const std::string kDefaultPal = std::string(CORVANE_BIN_DIR) + "/default.pal";

// Names the one converter that must take a file; the other two must refuse it, and None means that
// all three refuse.
enum Accepts { None, True24_32, Mapped8, True16 };

struct RealFile {
    const char* tga;
    const char* png;
    Accepts accepts;
};

const RealFile kFiles[] = {
    {"ubw8.tga", "bw.png", Mapped8},
    {"cbw8.tga", "bw.png", Mapped8},
    {"ucm8.tga", "color.png", Mapped8},
    {"ccm8.tga", "color.png", Mapped8},
    {"utc16.tga", "color.png", True16},
    {"ctc16.tga", "color.png", True16},
    {"utc24.tga", "color.png", True24_32},
    {"ctc24.tga", "color.png", True24_32},
    {"utc32.tga", "color.png", True24_32},
    {"ctc32.tga", "color.png", True24_32},
    {"monochrome8_bottom_left.tga", "monochrome8.png", Mapped8},
    {"monochrome8_bottom_left_rle.tga", "monochrome8.png", Mapped8},
    {"monochrome16_top_left.tga", "monochrome16.png", None},  // 16-bit grey with alpha
    {"monochrome16_top_left_rle.tga", "monochrome16.png", None},
    {"rgb24_top_left.tga", "rgb24.0.png", True24_32},
    {"rgb24_bottom_left_rle.tga", "rgb24.0.png", True24_32},
    {"rgb24_top_left_colormap.tga", "rgb24.1.png", Mapped8},
    {"rgb32_bottom_left.tga", "rgb32.0.png", True24_32},
    {"rgb32_top_left_rle.tga", "rgb32.0.png", True24_32},
    {"rgb32_top_left_rle_colormap.tga", "rgb32.1.png", Mapped8},
};

// Pixels of a and b agree in the top five bits of every channel.
bool sameAt5Bits(const Bytes& a, const Bytes& b) {
    // Equal sizes are needed before the loop, which indexes b by the length of a.
    if (a.size() != b.size()) return false;
    // Dropping three bits makes 248 and 255 equal (both 31), while 247 differs (30).
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] >> 3) != (b[i] >> 3)) return false;
    return true;
}

double meanError(const Bytes& a, const Bytes& b) {
    // The huge value fails any sensible limit, so a missing or wrongly sized picture cannot pass
    // as close; it also avoids dividing by zero.
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

// What we wrote: our reading, ImageMagick's reading, and the 16-bit header's attribute bits.
void expectPeerAgrees(const std::string& out, const Bytes& ours) {
    const Bytes file = readFile(out);
    // A failed ASSERT leaves only this helper, not the calling test; it guards the header bytes
    // read below.
    ASSERT_GE(file.size(), 18u);
    EXPECT_EQ(file[17] & 0x0F, 0) << "no attribute bits";
    const Bytes peer = peerRgb(out);
    // Byte 2 is the image type. True-colour output has 5 bits per channel, which readers may widen
    // differently (31 to 248 or to 255), so only the top five bits are compared. Colour-mapped
    // output must match exactly.
    if (file[2] == 2) {
        EXPECT_TRUE(sameAt5Bits(peer, ours)) << "ImageMagick reads other pixels from " << out;
    } else {
        EXPECT_TRUE(peer == ours) << "ImageMagick reads other pixels from " << out;
    }
}

TEST(RealFiles, EachConverterConvertsThePictureOrRefuses) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    ASSERT_EQ(SETPALTABLE(kDefaultPal.c_str()), 0);
    for (const RealFile& f : kFiles) {
        SCOPED_TRACE(f.tga);
        const std::string source = kTga + f.tga;
        const Bytes expected = peerRgb(kTga + f.png);
        // An empty reference would mean the PNG could not be read, leaving nothing to compare
        // with.
        ASSERT_FALSE(expected.empty());

        struct Run {
            const char* name;
            std::int16_t (*convert)(const char*, const char*);
            Accepts kind;
            // The value returned on success differs: CUTTGAFILE gives 8, the other two give 0.
            int success;
        } runs[] = {{"true.tga", TGA32_24TO15, True24_32, 0},
                    {"mapped.tga", TGA8TO16, Mapped8, 0},
                    {"cut.tga", CUTTGAFILE, True16, 8}};
        // All three converters run on each file, so 20 files give 60 calls: 18 files have one
        // converter that succeeds, and the remaining 42 calls must return -1.
        for (const Run& r : runs) {
            SCOPED_TRACE(r.name);
            const std::string out = dir.file(r.name);
            const std::int16_t result = r.convert(source.c_str(), out.c_str());
            if (f.accepts != r.kind) {
                EXPECT_EQ(result, -1);
                continue;
            }
            ASSERT_EQ(result, r.success);
            bool ok = false;
            const Bytes ours = decodeOurs(readFile(out), ok);
            ASSERT_TRUE(ok) << "not the layout we write";
            // The 15-bit results hold the picture to 5 bits; the reduction of these pictures,
            // whose colours all lie in the default palette, holds it exactly.
            if (r.kind == True16) {
                EXPECT_TRUE(ours == expected);
            } else {
                EXPECT_TRUE(sameAt5Bits(ours, expected));
            }
            expectPeerAgrees(out, ours);
        }
    }
}

TEST(RealFiles, ReducingAPictureOfManyColoursStaysCloseToIt) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    ASSERT_EQ(SETPALTABLE(kDefaultPal.c_str()), 0);
    struct Case {
        const char* tga;
        const char* png;
    } cases[] = {{"rgb24_top_left.tga", "rgb24.0.png"}, {"rgb32_bottom_left.tga", "rgb32.0.png"},
                 {"rgb24_top_left_colormap.tga", "rgb24.1.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tga);
        const std::string source = kTga + c.tga, mid = dir.file("mid.tga"), out = dir.file("out.tga");
        const bool mapped = std::string(c.tga).find("colormap") != std::string::npos;
        // CUTTGAFILE takes only 15-bit input, so each picture first goes through the converter for
        // its kind, chosen by "colormap" in the file name.
        ASSERT_EQ((mapped ? TGA8TO16 : TGA32_24TO15)(source.c_str(), mid.c_str()), 0);
        ASSERT_EQ(CUTTGAFILE(mid.c_str(), out.c_str()), 8);
        bool ok = false;
        const Bytes ours = decodeOurs(readFile(out), ok);
        ASSERT_TRUE(ok);
        expectPeerAgrees(out, ours);
        // A 256-colour palette cannot hold these pictures exactly, so the average difference per
        // channel value, out of 255, is limited instead.
        EXPECT_LT(meanError(ours, peerRgb(kTga + c.png)), 12.0);
    }
}

TEST(RealFiles, WhatTheConvertersWriteIsShownByTheTgaDisplay) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    ASSERT_EQ(SETPALTABLE(kDefaultPal.c_str()), 0);
    obutil::ObutilState& s = obutil::obutilState();
    // Depth and pixel size belong to the shared state, so they are saved here and put back at the
    // end.
    const std::int16_t savedDepth = s.DisplayDepth, savedBytes = s.PixelBytes;
    s.DisplayDepth = 24;  // the display's 24-bit path shows 15-bit words as their channels x 8
    s.PixelBytes = 3;
    // The clip area must cover the whole picture, because showTga leaves out rows outside it and
    // the loop below checks every pixel.
    SETDLLCLIPAREA(0, 0, 639, 479);
    struct Case {
        const char* source;
        std::int16_t (*convert)(const char*, const char*);
    } cases[] = {{"ucm8.tga", TGA8TO16}, {"rgb24_bottom_left_rle.tga", TGA32_24TO15}, {"utc16.tga", CUTTGAFILE}};
    // CUTTGAFILE writes a colour-mapped file and the other two write 15-bit ones, so both drawing
    // workers are exercised.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string out = dir.file("out.tga");
        // Success is 0 or 8 depending on the converter, so any result that is not negative passes.
        ASSERT_GE(c.convert((kTga + c.source).c_str(), out.c_str()), 0);
        bool ok = false;
        const Bytes ours = decodeOurs(readFile(out), ok);
        ASSERT_TRUE(ok);
        const Bytes file = readFile(out);
        // Width and height are stored low byte first in bytes 12 to 15; the shift binds tighter
        // than the or.
        const int w = file[12] | file[13] << 8, h = file[14] | file[15] << 8;
        // Four spare pixels each way leave room for drawing at (2, 3): the picture ends at column
        // w + 1 and row h + 2.
        auto surface = std::make_shared<gdi::Surface>(w + 4, h + 4, gdi::PixelFormat::Rgb888);
        gdi::DC dc(surface);
        ASSERT_EQ(SHOWTGA(&dc, 2, 3, 0, out.c_str(), 0), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Pixels are three bytes each, top row first: with w = 128, pixel (1, 2) starts at
                // (2 * 128 + 1) * 3 = 771.
                const std::uint8_t* e = &ours[(static_cast<std::size_t>(y) * w + x) * 3];
                ASSERT_EQ(dc.getPixel(2 + x, 3 + y), gdi::rgb(e[0], e[1], e[2])) << x << "," << y;
            }
        }
    }
    s.DisplayDepth = savedDepth;
    s.PixelBytes = savedBytes;
}

}  // namespace
