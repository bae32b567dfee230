// Tests of the image-file exports (drawing, information, rescaling, colour reduction, saving
// as PCX and TGA), the value conversions and the library shell, with ImageMagick reading
// back every file written.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include <dlfcn.h>

#include "imagelib/convert_exports.h"
#include "imagelib/imagefile_exports.h"
#include "imagelib/valueconv.h"
#include "platform/gdi/dc.h"
#include "test_support.h"
#include "testsupport/testdata.h"

using namespace convtest;

namespace {

// The path ends in a slash so that the tests can append a bare file name.
const std::string kTga = testsupport::testdataPath("tga").string() + "/";

// Counts distinct RGB triples by packing each into one number. Writing the limit as i + 2 < size
// keeps an empty or incomplete buffer from being read past its end, where size - 2 would wrap
// round.
std::size_t distinctColours(const Bytes& rgb) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return colours.size();
}

// A TGA we wrote is read by ImageMagick to the pixels our own decoder finds in it.
void expectPeerReadsAsWeWrote(const std::string& file) {
    SCOPED_TRACE(file);
    const Bytes bytes = readFile(file);
    bool ok = false;
    const Bytes ours = decodeOurs(bytes, ok);
    // ASSERT leaves this helper alone and not the test that called it, so the caller goes on to
    // its next check. The test is still marked as failed.
    ASSERT_TRUE(ok) << "not the layout we write";
    const Bytes peer = peerRgb(file);
    ASSERT_EQ(peer.size(), ours.size());
    // Byte 16 of the header is the pixel depth. Programs may widen five bits to eight in different
    // ways: 31 can become 248 or 255, and both give 31 after the shift by 3.
    const int shift = bytes[16] == 16 ? 3 : 0;  // 15-bit pixels agree in their five bits
    for (std::size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(peer[i] >> shift, ours[i] >> shift) << i;
}

// Bits per pixel in one plane and the number of planes. Their product is the depth: {8, 3} is
// 24-bit colour and {1, 4} is 16 colours.
struct PcxShape {
    int bits, planes;
};
// Reads the shape from the 128-byte PCX header, which starts with the byte 10. A short or foreign
// file gives {0, 0}, which matches no expected shape and so fails the caller's comparison.
PcxShape pcxShape(const std::string& file) {
    Bytes b = readFile(file);
    if (b.size() < 128 || b[0] != 10) return {0, 0};
    return {b[3], b[65]};
}

TEST(ValueConversions, ColoursAndNumbers) {
    // Red is in the low byte of rgb but in the high bits of word. For 0x123456, red 0x56 gives 10,
    // green 0x34 gives 6 and blue 0x12 gives 2, which makes 0x28C2. The way back yields multiples
    // of 8, so back is rgb with the low three bits of each channel cleared.
    struct Colour {
        std::uint32_t rgb;
        std::uint16_t word;
        std::uint32_t back;
    } colours[] = {
        {0xFFFFFF, 0x7FFF, 0xF8F8F8}, {0x0000FF, 0x7C00, 0x0000F8}, {0x00FF00, 0x03E0, 0x00F800},
        {0xFF0000, 0x001F, 0xF80000}, {0x000000, 0x0000, 0x000000}, {0x123456, 0x28C2, 0x103050},
    };
    for (const Colour& c : colours) {
        EXPECT_EQ(static_cast<std::uint16_t>(C888TO555(c.rgb)), c.word) << std::hex << c.rgb;
        EXPECT_EQ(C555TO888(static_cast<std::int16_t>(c.word)), c.back) << std::hex << c.word;
    }
    EXPECT_EQ(C555TO888(static_cast<std::int16_t>(0xFFFF)), 0xF8F8F8u);  // bit 15 ignored

    std::uint8_t bytes[4] = {};
    L2BIN(0x01020304, bytes);
    // The low byte comes first. The negative value below checks that the sign survives the round
    // trip.
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(BIN2L(bytes), 0x01020304);
    L2BIN(-2, bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(BIN2L(bytes), -2);
}

TEST(ImageInfo, SizeAndBitsOfTheFile) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    const std::string pcx4 = dir.file("four.pcx");
    // No 4-bit PCX is taken from the test data, so one is made here. Note that TGA2PCX reports
    // success with 1, while IMGINFO does so with 0.
    ASSERT_EQ(TGA2PCX((kTga + "ucm8.tga").c_str(), pcx4.c_str(), 4), 1);
    struct Case {
        std::string file;
        std::int16_t width, height, bits;
    } cases[] = {
        {kTga + "ucm8.tga", 128, 128, 8}, {kTga + "utc16.tga", 128, 128, 16}, {kTga + "ctc24.tga", 128, 128, 24},
        {kTga + "rgb32_top_left_rle.tga", 64, 64, 32}, {kTga + "color.png", 128, 128, 4}, {pcx4, 128, 128, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The array is reset to impossible values for each file, so a field that was not filled in
        // cannot pass with the result of the previous file.
        std::int16_t info[3] = {-9, -9, -9};
        ASSERT_EQ(IMGINFO(c.file.c_str(), info), 0);
        EXPECT_EQ(info[0], c.width);
        EXPECT_EQ(info[1], c.height);
        EXPECT_EQ(info[2], c.bits);
    }
    // On failure the caller's array must be left as it was.
    std::int16_t untouched[3] = {7, 7, 7};
    EXPECT_EQ(IMGINFO(dir.file("missing.pcx").c_str(), untouched), -1);
    EXPECT_EQ(untouched[0], 7);
}

TEST(ScaleImage, ResizesIntoTheFormatOfTheName) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    const std::string big = dir.file("big.tga"), mapped = dir.file("mapped.tga");
    // The result is 1 for success and 0 for failure, the reverse of the exports that return 0 or
    // -1. The three sources that follow check that 24, 16 and 8 bits each keep their depth.
    ASSERT_EQ(SCALEIMAGE((kTga + "utc24.tga").c_str(), big.c_str(), 40, 30), 1);
    EXPECT_EQ(peerIdentify(big, "%wx%h"), "40x30");
    EXPECT_EQ(GETTGAPELDEPTH(big.c_str()), 24);
    expectPeerReadsAsWeWrote(big);
    ASSERT_EQ(SCALEIMAGE((kTga + "utc16.tga").c_str(), dir.file("s16.tga").c_str(), 64, 64), 1);
    EXPECT_EQ(GETTGAPELDEPTH(dir.file("s16.tga").c_str()), 16);
    expectPeerReadsAsWeWrote(dir.file("s16.tga"));
    ASSERT_EQ(SCALEIMAGE((kTga + "ucm8.tga").c_str(), mapped.c_str(), 64, 32), 1);
    EXPECT_EQ(GETTGAPELDEPTH(mapped.c_str()), 8);
    EXPECT_EQ(peerIdentify(mapped, "%wx%h"), "64x32");
    expectPeerReadsAsWeWrote(mapped);
    // Nearest-pixel sampling keeps the colours of a colour-mapped picture.
    EXPECT_LE(distinctColours(peerRgb(mapped)), 5u);

    // A 4-bit source is widened for a TGA destination only.
    const std::string pcx4 = dir.file("four.pcx");
    ASSERT_EQ(TGA2PCX((kTga + "ucm8.tga").c_str(), pcx4.c_str(), 4), 1);
    ASSERT_EQ(SCALEIMAGE(pcx4.c_str(), dir.file("wide.tga").c_str(), 32, 32), 1);
    Bytes tga = readFile(dir.file("wide.tga"));
    ASSERT_GE(tga.size(), 18u);
    // Byte 2 is the image type, where 1 means colour-mapped, and byte 16 is the depth. The 16
    // colours are kept in a map and not turned into true colour.
    EXPECT_EQ(tga[2], 1);
    EXPECT_EQ(tga[16], 8);
    expectPeerReadsAsWeWrote(dir.file("wide.tga"));
    // The upper-case extension must select the PCX format too. Four planes show that the depth was
    // kept, and the comparison below shows that widening for TGA changed no colour.
    ASSERT_EQ(SCALEIMAGE(pcx4.c_str(), dir.file("still4.PCX").c_str(), 32, 32), 1);
    EXPECT_EQ(pcxShape(dir.file("still4.PCX")).planes, 4);
    EXPECT_EQ(peerRgb(dir.file("still4.PCX")), peerRgb(dir.file("wide.tga")));

    // Every failing step fails the whole.
    EXPECT_EQ(SCALEIMAGE(dir.file("missing.tga").c_str(), dir.file("x.tga").c_str(), 10, 10), 0);
    EXPECT_EQ(SCALEIMAGE((kTga + "utc24.tga").c_str(), dir.file("x.tga").c_str(), 0, 10), 0);
    EXPECT_EQ(SCALEIMAGE((kTga + "utc24.tga").c_str(), dir.file("no-such-folder/x.tga").c_str(), 10, 10), 0);
    EXPECT_EQ(SCALEIMAGE((kTga + "utc24.tga").c_str(), dir.file("x.unknown").c_str(), 10, 10), 0);
    // Two of the failing calls name this path as destination, so neither a missing source nor a
    // width of 0 may leave a file there.
    EXPECT_FALSE(fileExists(dir.file("x.tga")));
}

TEST(Tga2Pcx, KeepsTheDepthOrReducesToSixteenColours) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    struct Case {
        const char* source;
        int depth;
        PcxShape shape;
        // True where the conversion must lose nothing, so the pixels are compared directly.
        // Otherwise the number of colours and the size are checked.
        bool samePixels;
    } cases[] = {
        {"ucm8.tga", 8, {8, 1}, true},
        {"utc24.tga", 8, {8, 3}, true},
        {"utc16.tga", 8, {8, 3}, true},
        {"rgb24_top_left.tga", 4, {1, 4}, false},
        {"ucm8.tga", 4, {1, 4}, true},  // five colours: nothing to reduce
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " depth " + std::to_string(c.depth));
        // The cases share one output name, so each conversion must fully replace the file left by
        // the one before.
        const std::string out = dir.file("out.pcx");
        ASSERT_EQ(TGA2PCX((kTga + c.source).c_str(), out.c_str(), static_cast<std::int16_t>(c.depth)), 1);
        const PcxShape shape = pcxShape(out);
        EXPECT_EQ(shape.bits, c.shape.bits);
        EXPECT_EQ(shape.planes, c.shape.planes);
        const Bytes peer = peerRgb(out);
        if (c.samePixels) {
            EXPECT_EQ(peer, peerRgb(kTga + c.source));
        } else {
            EXPECT_LE(distinctColours(peer), 16u);
            // The one case that reaches this branch has a source of 64 x 64 pixels; another would
            // need its own size here.
            EXPECT_EQ(peer.size(), 64u * 64 * 3);
        }
    }
    EXPECT_EQ(TGA2PCX(dir.file("missing.tga").c_str(), dir.file("x.pcx").c_str(), 8), 0);
    EXPECT_EQ(TGA2PCX((kTga + "utc24.tga").c_str(), dir.file("no-such-folder/x.pcx").c_str(), 4), 0);
}

TEST(Tga4Bit, SixteenColoursInAnEightBitTga) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    const std::string out = dir.file("t04.tga");
    ASSERT_EQ(TGATO4BIT((kTga + "rgb24_top_left.tga").c_str(), out.c_str()), 0);
    Bytes file = readFile(out);
    // Header, full map of 256 entries and 4096 pixels: the file is 8-bit even though at most 16
    // colours are in use.
    ASSERT_GE(file.size(), 18u + 768 + 64 * 64);
    EXPECT_EQ(file[2], 1);
    EXPECT_EQ(file[16], 8);
    const Bytes peer = peerRgb(out);
    EXPECT_LE(distinctColours(peer), 16u);
    // The lower limit catches a reduction that collapses the picture to a few colours, which the
    // upper limit alone would accept.
    EXPECT_GE(distinctColours(peer), 8u);
    expectPeerReadsAsWeWrote(out);
    EXPECT_EQ(TGATO4BIT(dir.file("missing.tga").c_str(), out.c_str()), -1);
    EXPECT_EQ(TGATO4BIT((kTga + "utc24.tga").c_str(), dir.file("no-such-folder/x.tga").c_str()), -1);

    ASSERT_EQ(IMAGEXXXTOTGA((kTga + "color.png").c_str(), dir.file("png.tga").c_str()), 1);
    EXPECT_EQ(peerRgb(dir.file("png.tga")), peerRgb(kTga + "color.png"));
    expectPeerReadsAsWeWrote(dir.file("png.tga"));
    EXPECT_EQ(IMAGEXXXTOTGA(dir.file("missing.png").c_str(), dir.file("y.tga").c_str()), 0);
}

TEST(ShowImg, DrawsTheFileAtItsPlaceInFullSize) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    const std::string pcx = dir.file("pic.pcx");
    ASSERT_EQ(TGA2PCX((kTga + "rgb24_top_left.tga").c_str(), pcx.c_str(), 8), 1);
    const Bytes expected = peerRgb(pcx);
    ASSERT_EQ(expected.size(), 64u * 64 * 3);

    // The surface is larger than the 64 x 64 picture plus its offset, so a margin stays on all
    // sides to show drawing outside its place.
    auto surface = std::make_shared<gdi::Surface>(80, 80, gdi::PixelFormat::Rgb888);
    gdi::DC dc(surface);
    // The fill gives the margin a known colour for the checks after the loop.
    dc.fillRect(gdi::Rect{0, 0, 80, 80}, gdi::rgb(1, 2, 3));
    ASSERT_EQ(SHOWIMG(pcx.c_str(), 3, 4, &dc), 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Rows run from the top with three bytes per pixel: x = 2, y = 1 starts at (64 + 2) *
            // 3 = 198.
            const std::uint8_t* e = &expected[(static_cast<std::size_t>(y) * 64 + x) * 3];
            ASSERT_EQ(dc.getPixel(3 + x, 4 + y), gdi::rgb(e[0], e[1], e[2])) << x << "," << y;
        }
    }
    // These are neighbours of the picture's left, right and bottom edges; its last column is 3 +
    // 63 = 66, so 67 must be untouched.
    EXPECT_EQ(dc.getPixel(2, 4), gdi::rgb(1, 2, 3));
    EXPECT_EQ(dc.getPixel(3 + 64, 4 + 63), gdi::rgb(1, 2, 3));
    EXPECT_EQ(dc.getPixel(3, 4 + 64), gdi::rgb(1, 2, 3));

    EXPECT_EQ(SHOWIMG(dir.file("missing.pcx").c_str(), 0, 0, &dc), -1);
    // A short file draws nothing at all.
    Bytes cut = readFile(kTga + "utc24.tga");
    // Half the file keeps the header intact but lacks pixel data. Here that is an error, whereas
    // the TGA converters fill missing rows with zeros.
    cut.resize(cut.size() / 2);
    writeFile(dir.file("cut.tga"), cut);
    dc.fillRect(gdi::Rect{0, 0, 80, 80}, gdi::rgb(1, 2, 3));
    EXPECT_EQ(SHOWIMG(dir.file("cut.tga").c_str(), 0, 0, &dc), -1);
    // The surface was filled again before the call, so remains of the earlier picture cannot hide
    // a partial drawing. Every seventh pixel in both directions is sampled.
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 80; x += 7) ASSERT_EQ(dc.getPixel(x, y), gdi::rgb(1, 2, 3));
    EXPECT_EQ(SHOWIMG(pcx.c_str(), 0, 0, nullptr), -1);
}

TEST(LibraryShell, LoadAndExitEntries) {
    EXPECT_EQ(WEP(0), 1);
    EXPECT_NE(obutil::LibraryInstance(), nullptr);
}

TEST(LibraryShell, TheSharedLibraryExportsEveryFunctionByName) {
    const std::string path = std::string(CORVANE_BIN_DIR) + "/libobutil.so";
    // RTLD_NOW resolves the library's function references at once, so a missing dependency fails
    // here and not at a later call. RTLD_LOCAL keeps its symbols out of the global scope, and they
    // are looked up through the handle.
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    // The lookup uses plain names, so the exports need C linkage; a C++ function would be listed
    // under a mangled name and not be found.
    for (const char* name : {"GETTGAPELDEPTH", "CUTTGAFILE", "CREATEPALTABLE", "SETPALTABLE", "TGA8TO16",
                             "TGA32_24TO15", "SHOWIMG", "IMGINFO", "SCALEIMAGE", "TGA2PCX", "TGATO4BIT",
                             "IMAGEXXXTOTGA", "C888TO555", "C555TO888", "L2BIN", "BIN2L", "WEP"}) {
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    }
    // The compiler cannot check this signature against the library, so it must be kept equal to
    // the declaration by hand. The call shows that the symbol works as a function and not just
    // that the name exists.
    auto convert = reinterpret_cast<std::int16_t (*)(std::uint32_t)>(dlsym(lib, "C888TO555"));
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert(0xFFFFFF), 0x7FFF);
    // The function pointer is no longer valid after this, so the call has to come first.
    dlclose(lib);
}

}  // namespace
