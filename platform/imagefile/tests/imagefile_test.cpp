// Tests of the image-file library: reading the real TGA set to the pictures of their PNGs,
// writing TGA and PCX that ImageMagick's own tools read back to the same pixels, resizing,
// reduction and widening, and refusal of files and handles that are not images.
#include "platform/imagefile/imagefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/testdata.h"
#include "testsupport/command_output.h"

namespace fs = std::filesystem;

namespace {

// Ends in a slash so that file names can be appended directly.
const std::string kTga = testsupport::testdataPath("tga").string() + "/";

// Runs an ImageMagick tool and returns its standard output; a tool that fails fails the test that
// asked (and gives an empty answer).
std::vector<std::uint8_t> runPeer(const std::string& command) {
    const std::string out = testsupport::ToolOutput(command);
    return {out.begin(), out.end()};
}

// ImageMagick's reading of a file, turned upright by its origin: rows top first, R, G, B. A reading
// that fails or gives nothing fails the test, so two failed readings never compare equal.
std::vector<std::uint8_t> peerRgb(const std::string& file) {
    // The rgb: output has no header, just three bytes per pixel at depth 8, so it can be compared
    // byte for byte with what render returns.
    std::vector<std::uint8_t> rgb = runPeer("convert '" + file + "' -auto-orient -depth 8 rgb:-");
    if (rgb.empty()) ADD_FAILURE() << "ImageMagick read nothing from " << file;
    return rgb;
}

// A file that cannot be opened gives an empty vector; the tests check the length before they look
// at single bytes.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder that disappears with the object. Declare it before any Opened that reads from
// it. Two of them alive at once in one process would share a folder, and the first to go would
// delete the files of the other.
class TempDir {
public:
    TempDir() {
        // The process number keeps test programs that run side by side out of each other's files.
        path_ = fs::temp_directory_path() / ("imagefile_test_" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Releases the handle at the end of the scope, also when an ASSERT leaves the test early. Not to
// be copied: both copies would release the same number. A refused file leaves a negative handle,
// which has nothing to release.
struct Opened {
    imagefile::Handle h;
    explicit Opened(const std::string& path) : h(imagefile::open(path)) {}
    ~Opened() {
        if (h >= 0) imagefile::release(h);
    }
};

// Renders at the picture's own size, so neither sampling nor filtering alters the pixels and the
// result can be compared exactly.
std::vector<std::uint8_t> renderFull(imagefile::Handle h) {
    imagefile::Info info;
    EXPECT_TRUE(imagefile::information(h, info));
    std::vector<std::uint8_t> rgb;
    EXPECT_TRUE(imagefile::render(h, info.width, info.height, rgb));
    return rgb;
}

// Packs each pixel into one number, so (8, 16, 24) counts as 0x081018, and lets the set drop the
// repeats.
std::size_t distinctColours(const std::vector<std::uint8_t>& rgb) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return colours.size();
}

// One file of the set with the reading expected of it. For a refused file the size and bits are
// not looked at.
struct RealFile {
    const char* tga;
    const char* png;  // expected picture; nullptr: the file is refused
    int width, height, bits;
};

// The same reference picture stands behind several files, so differing depths, compression, colour
// maps and row orders must all lead to identical pixels.
const RealFile kRealFiles[] = {
    {"ubw8.tga", "bw.png", 128, 128, 8},
    {"cbw8.tga", "bw.png", 128, 128, 8},
    {"ucm8.tga", "color.png", 128, 128, 8},
    {"ccm8.tga", "color.png", 128, 128, 8},
    {"utc16.tga", "color.png", 128, 128, 16},
    {"ctc16.tga", "color.png", 128, 128, 16},
    {"utc24.tga", "color.png", 128, 128, 24},
    {"ctc24.tga", "color.png", 128, 128, 24},
    {"utc32.tga", "color.png", 128, 128, 32},
    {"ctc32.tga", "color.png", 128, 128, 32},
    {"monochrome8_bottom_left.tga", "monochrome8.png", 64, 64, 8},
    {"monochrome8_bottom_left_rle.tga", "monochrome8.png", 64, 64, 8},
    // 16-bit grey with alpha: ImageMagick's coder takes it for 5-5-5 colour, so it is refused.
    {"monochrome16_top_left.tga", nullptr, 64, 64, 16},
    {"monochrome16_top_left_rle.tga", nullptr, 64, 64, 16},
    {"rgb24_top_left.tga", "rgb24.0.png", 64, 64, 24},
    {"rgb24_bottom_left_rle.tga", "rgb24.0.png", 64, 64, 24},
    {"rgb24_top_left_colormap.tga", "rgb24.1.png", 64, 64, 8},
    {"rgb32_bottom_left.tga", "rgb32.0.png", 64, 64, 32},
    {"rgb32_top_left_rle.tga", "rgb32.0.png", 64, 64, 32},
    {"rgb32_top_left_rle_colormap.tga", "rgb32.1.png", 64, 64, 8},
};

TEST(ImageFileRead, RealTgaFilesGiveThePictureOfTheirPng) {
    SKIP_WITHOUT_TESTDATA("tga");
    for (const RealFile& f : kRealFiles) {
        SCOPED_TRACE(f.tga);
        Opened img(kTga + f.tga);
        if (!f.png) {
            // A refusal shows as a negative handle; Opened then releases nothing.
            EXPECT_LT(img.h, 0);
            continue;
        }
        ASSERT_GE(img.h, 0);
        imagefile::Info info;
        ASSERT_TRUE(imagefile::information(img.h, info));
        EXPECT_EQ(info.width, f.width);
        EXPECT_EQ(info.height, f.height);
        EXPECT_EQ(info.bitsPerPixel, f.bits);
        std::vector<std::uint8_t> expected = peerRgb(kTga + f.png);
        // Guards the comparison below: the reference must have the size the table states before
        // equal pixels mean anything.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(f.width) * f.height * 3);
        // Compared inside EXPECT_TRUE, so that a failure does not print both vectors; at 128 x 128
        // each holds 49152 bytes.
        EXPECT_TRUE(renderFull(img.h) == expected);
    }
    // Each Opened has gone out of scope with its turn of the loop, so a count above zero means
    // that a handle leaked, here or in a test that ran earlier in the same process.
    EXPECT_EQ(imagefile::openCount(), 0);
}

// Reads back files written by ImageMagick from one source picture. The palette cases demand exact
// pixels, which works only because the source picture fits in 256 colours; a replacement has to do
// so too.
TEST(ImageFileRead, PngAndPeerWrittenFormatsOpen) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    struct Case {
        const char* name;
        const char* peerOptions;
        int bits;
    } cases[] = {
        {"pal.pcx", "-type Palette", 8},
        {"true.pcx", "-type TrueColor", 24},
        {"pal.bmp", "-type Palette", 8},
        {"true.bmp", "-type TrueColor", 24},
        {"pic.gif", "", 8},
        {"pic.tif", "-type TrueColor", 24},
        {"pic.jpg", "-quality 100", 24},
    };
    const std::string source = kTga + "rgb24.0.png";
    const std::vector<std::uint8_t> expected = peerRgb(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = dir.file(c.name);
        // The peer picks the format from the extension of the output name, and the options settle
        // whether it stores a map or true colour.
        runPeer("convert '" + source + "' " + c.peerOptions + " '" + out + "'");
        Opened img(out);
        ASSERT_GE(img.h, 0);
        imagefile::Info info;
        ASSERT_TRUE(imagefile::information(img.h, info));
        EXPECT_EQ(info.width, 64);
        EXPECT_EQ(info.bitsPerPixel, c.bits);
        std::vector<std::uint8_t> rgb = renderFull(img.h);
        ASSERT_EQ(rgb.size(), expected.size());
        if (std::string(c.name).ends_with(".jpg")) {  // lossy
            int worst = 0;
            // The bytes are promoted to int before the subtraction, so a negative difference is
            // kept and std::abs sees its true size.
            for (std::size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(rgb[i] - expected[i]));
            // JPEG does not give pixels back exactly even at quality 100, so each channel may be
            // off by up to 63. A swapped channel order or a flipped picture should still exceed
            // that.
            EXPECT_LT(worst, 64);
        } else {
            EXPECT_TRUE(rgb == expected);
        }
    }
}

// A picture of many colours made by the peer, for reduction and resampling.
std::string makeGradient(const TempDir& dir) {
    std::string path = dir.file("gradient.png");
    // Stored as true colour so that it opens with 24 bits; the reduction test relies on that. The
    // size of 48 x 20 is the base of the 96 x 40 used in the resize test.
    runPeer("convert -size 48x20 gradient:red-blue -type TrueColor '" + path + "'");
    return path;
}

// One route through open, edit and save, with the header it should produce. The pair of header
// fields that belongs to the other format is left at 0 and not checked.
struct SaveCase {
    const char* label;
    const char* source;  // a file of the TGA set, or "" for the reduced gradient
    bool reduce;
    bool widen;
    const char* extension;
    int tgaType, tgaDepth;    // header expected of a TGA
    int pcxBits, pcxPlanes;   // header expected of a PCX
};

// GoogleTest finds this overload by the type of its argument and prints the label instead of the
// raw bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.label; }

class ImageFileSave : public ::testing::TestWithParam<SaveCase> {};

// Saves a picture and has it read twice, by ImageMagick and by our own reader. Both must return
// the pixels rendered before the save, so an error shared by our encoder and our reader still
// shows up.
TEST_P(ImageFileSave, PeersReadTheSamePixels) {
    const SaveCase& c = GetParam();
    // Cases built on the gradient need no test data and run even where the TGA set is not
    // installed.
    if (*c.source) {
        SKIP_WITHOUT_TESTDATA("tga");
    }
    TempDir dir;
    std::string source = *c.source ? kTga + c.source : makeGradient(dir);
    Opened img(source);
    ASSERT_GE(img.h, 0);
    if (c.reduce) {
        ASSERT_TRUE(imagefile::reduceTo16Colours(img.h));
    }
    if (c.widen) {
        ASSERT_TRUE(imagefile::widenTo8Bit(img.h));
    }
    // Taken after the edits and before the save: this is the picture that both readings below are
    // measured against.
    std::vector<std::uint8_t> mine = renderFull(img.h);
    if (c.reduce) {
        EXPECT_LE(distinctColours(mine), 16u);
    }

    const std::string out = dir.file(std::string("out.") + c.extension);
    ASSERT_TRUE(imagefile::save(img.h, out));
    const std::vector<std::uint8_t> bytes = readBytes(out);
    const std::string ext = c.extension;
    // The upper-case form is among the cases to show that save ignores the case of an extension.
    if (ext == "tga" || ext == "TGA") {
        ASSERT_GE(bytes.size(), 18u);
        EXPECT_EQ(bytes[0], 0);  // no identification field
        EXPECT_EQ(bytes[2], c.tgaType);
        EXPECT_EQ(bytes[16], c.tgaDepth);
        EXPECT_EQ(bytes[17], 0);  // bottom row first, no attribute bits
        if (c.tgaType == 1) {
            EXPECT_EQ(bytes[1], 1);
            // The map length is stored low byte first, so 256 appears as 00 01. It is expected
            // even for the reduced picture, whose palette has 16 colours at most.
            EXPECT_EQ(bytes[5] | bytes[6] << 8, 256);
            EXPECT_EQ(bytes[7], 24);
        }
    } else {
        ASSERT_GE(bytes.size(), 128u);
        EXPECT_EQ(bytes[0], 10);
        // The bits are those of one plane: a 16-colour picture shows 1 bit and 4 planes, a
        // true-colour one 8 bits and 3 planes.
        EXPECT_EQ(bytes[3], c.pcxBits);
        EXPECT_EQ(bytes[65], c.pcxPlanes);
    }
    EXPECT_TRUE(peerRgb(out) == mine);

    // Our own reader agrees with what was written.
    Opened back(out);
    ASSERT_GE(back.h, 0);
    EXPECT_TRUE(renderFull(back.h) == mine);
}

// The 32-bit source is expected back with depth 24, because alpha is not kept. A 16-bit source
// stays at 16 bits in TGA but becomes 3 planes of 8 bits in PCX. The labels become part of the
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageFileSave,
    ::testing::Values(SaveCase{"mapped8_tga", "ucm8.tga", false, false, "tga", 1, 8, 0, 0},
                      SaveCase{"true16_tga", "utc16.tga", false, false, "tga", 2, 16, 0, 0},
                      SaveCase{"true24_tga", "rgb24_top_left.tga", false, false, "TGA", 2, 24, 0, 0},
                      SaveCase{"true32_tga", "rgb32_bottom_left.tga", false, false, "tga", 2, 24, 0, 0},
                      SaveCase{"reduced_widened_tga", "", true, true, "tga", 1, 8, 0, 0},
                      SaveCase{"reduced_pcx", "", true, false, "pcx", 0, 0, 1, 4},
                      SaveCase{"mapped8_pcx", "monochrome8_bottom_left.tga", false, false, "pcx", 0, 0, 8, 1},
                      SaveCase{"true16_pcx", "utc16.tga", false, false, "PCX", 0, 0, 8, 3},
                      SaveCase{"true24_pcx", "rgb24_bottom_left_rle.tga", false, false, "pcx", 0, 0, 8, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// A 5 x 3 picture of fifteen colours (channels multiples of 8, exact in 15 bits) as a TGA of 8-bit
// colour-mapped, 15-bit or 24-bit pixels, stored bottom row first or top row first.
constexpr int kPicW = 5, kPicH = 3;
// Each position has its own colour: red tells the column, green the row, and blue mixes both.
// Pixel (4, 2) is (136, 176, 112). A flipped or shifted picture therefore cannot match. Fifteen
// colours also fit into 16, so a reduction has no reason to change any of them.
std::uint8_t picChannel(int x, int y, int c) {
    return static_cast<std::uint8_t>(c == 0 ? 8 + 32 * x : (c == 1 ? 16 + 80 * y : 8 * (3 * x + y)));
}
// Rows top first and R, G, B per pixel, the layout that render and peerRgb deliver.
std::vector<std::uint8_t> pictureRgb() {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x)
            for (int c = 0; c < 3; ++c) rgb.push_back(picChannel(x, y, c));
    return rgb;
}
// Builds the file by hand rather than with encodeTga, so the reader is tested apart from our
// encoder and also on rows stored top first, which the encoder does not write.
std::vector<std::uint8_t> pictureTga(int bits, bool topFirst) {
    std::vector<std::uint8_t> b(18, 0);
    b[1] = bits == 8 ? 1 : 0;
    b[2] = bits == 8 ? 1 : 2;
    // A map of exactly 15 entries; the high byte of the length stays 0.
    b[5] = bits == 8 ? kPicW * kPicH : 0;
    b[7] = bits == 8 ? 24 : 0;
    b[12] = kPicW;
    b[14] = kPicH;
    b[16] = static_cast<std::uint8_t>(bits);
    // Bit 0x20 of the descriptor says that the first stored row is the top one.
    b[17] = topFirst ? 0x20 : 0;
    // The map lists the pixels' colours row by row, blue first, so the entry for pixel (x, y) is y
    // * 5 + x, the index written below. It follows the upright picture even if the rows are stored
    // bottom first.
    if (bits == 8)
        for (int y = 0; y < kPicH; ++y)
            for (int x = 0; x < kPicW; ++x)
                for (int c = 2; c >= 0; --c) b.push_back(picChannel(x, y, c));
    for (int row = 0; row < kPicH; ++row) {
        // With the bottom row first, stored row 0 is picture row 2.
        const int y = topFirst ? row : kPicH - 1 - row;
        for (int x = 0; x < kPicW; ++x) {
            if (bits == 8) {
                b.push_back(static_cast<std::uint8_t>(y * kPicW + x));
            } else if (bits == 16) {
                // Pixel (1, 0) is (40, 16, 24), in five bits 5, 2 and 3, which pack to 0x1443 and
                // are stored as 43 14.
                const unsigned w = (picChannel(x, y, 0) >> 3) << 10 | (picChannel(x, y, 1) >> 3) << 5 |
                                   picChannel(x, y, 2) >> 3;
                b.push_back(static_cast<std::uint8_t>(w & 0xFF));
                b.push_back(static_cast<std::uint8_t>(w >> 8));
            } else {
                for (int c = 2; c >= 0; --c) b.push_back(picChannel(x, y, c));
            }
        }
    }
    return b;
}
// Readers stretch five bits over the full range, so a channel written as 136 is stored as 17 and
// comes back near 140. Shifted down by three, both are 17 again, which makes them comparable.
std::vector<std::uint8_t> fiveBits(std::vector<std::uint8_t> rgb) {
    for (std::uint8_t& v : rgb) v >>= 3;
    return rgb;
}

// Whichever row the source stores first, what we read and every file we write (also reduced to 16
// colours or widened to 8 bits) is the upright picture, by our reading and by ImageMagick's.
TEST(ImageFileWrite, BothOriginsComeOutUprightInEveryFormat) {
    TempDir dir;
    const std::vector<std::uint8_t> expected = pictureRgb();
    // Three depths, two row orders and two steps make 12 sources, each written in six formats. The
    // odd width of 5 also brings in the pad byte at the end of PCX lines.
    for (int bits : {8, 16, 24}) {
        for (bool topFirst : {false, true}) {
            for (int step = 0; step < 2; ++step) {  // as read, then reduced to 16 colours and widened
                const std::string label = std::to_string(bits) + "-bit, " + (topFirst ? "top" : "bottom") +
                                          " row first" + (step ? ", reduced and widened" : "");
                SCOPED_TRACE(label);
                const std::string source = dir.file("source.tga");
                const std::vector<std::uint8_t> tga = pictureTga(bits, topFirst);
                // The stream is a temporary, so it is closed at the end of the statement and the
                // file is complete before anyone reads it.
                std::ofstream(source, std::ios::binary)
                    .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
                // Only the 16-bit source loses precision, so it alone is compared in five bits;
                // everything else must match exactly.
                auto same = [bits](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
                    return bits == 16 ? fiveBits(a) == fiveBits(b) : a == b;
                };
                // ImageMagick judges the handmade file first, so a mistake in pictureTga is not
                // blamed on our reader.
                EXPECT_TRUE(same(peerRgb(source), expected)) << "the fixture itself";
                Opened img(source);
                ASSERT_GE(img.h, 0);
                if (step) {
                    // The mapped source already has few enough colours and is just relabelled,
                    // while the 16-bit and 24-bit sources go through the quantizer and must come
                    // out with the same fifteen colours.
                    ASSERT_TRUE(imagefile::reduceTo16Colours(img.h));
                    ASSERT_TRUE(imagefile::widenTo8Bit(img.h));
                }
                EXPECT_TRUE(same(renderFull(img.h), expected)) << "our reading";
                for (const char* name : {"out.tga", "out.pcx", "out.bmp", "out.png", "out.gif", "out.tif"}) {
                    SCOPED_TRACE(name);
                    ASSERT_TRUE(imagefile::save(img.h, dir.file(name)));
                    EXPECT_TRUE(same(peerRgb(dir.file(name)), expected));
                    // Opened inside the inner loop, so each handle is released before the next
                    // file is written.
                    Opened back(dir.file(name));
                    ASSERT_GE(back.h, 0);
                    EXPECT_TRUE(same(renderFull(back.h), expected)) << "read back by us";
                }
            }
        }
    }
}

TEST(ImageFileWrite, OtherExtensionsGoThroughImageMagick) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    // A colour-mapped source has at most 256 colours, so even the GIF can hold it without loss and
    // all four files can be compared exactly.
    Opened img(kTga + "rgb24_top_left_colormap.tga");
    ASSERT_GE(img.h, 0);
    const std::vector<std::uint8_t> mine = renderFull(img.h);
    for (const char* name : {"out.bmp", "out.PNG", "out.gif", "out.tif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(imagefile::save(img.h, dir.file(name)));
        EXPECT_TRUE(peerRgb(dir.file(name)) == mine);
    }
}

TEST(ImageFileEdit, ResizeKeepsTheMapOfMappedImagesAndResamplesTrueColour) {
    SKIP_WITHOUT_TESTDATA("tga");
    TempDir dir;
    {
        Opened img(kTga + "ucm8.tga");
        std::vector<std::uint8_t> before = renderFull(img.h);
        ASSERT_TRUE(imagefile::resize(img.h, 40, 30));
        imagefile::Info info;
        ASSERT_TRUE(imagefile::information(img.h, info));
        EXPECT_EQ(info.width, 40);
        EXPECT_EQ(info.height, 30);
        EXPECT_EQ(info.bitsPerPixel, 8);
        std::vector<std::uint8_t> after = renderFull(img.h);
        // Nearest-pixel sampling copies existing pixels, so the smaller picture may lose colours
        // but cannot gain any. A filter that blends neighbours would break this.
        EXPECT_LE(distinctColours(after), distinctColours(before));
        ASSERT_TRUE(imagefile::save(img.h, dir.file("small.tga")));
        // identify reads the size from the saved file, which shows that the new size reached the
        // header and not just the handle.
        EXPECT_EQ(runPeer("identify -format %wx%h '" + dir.file("small.tga") + "'"),
                  (std::vector<std::uint8_t>{'4', '0', 'x', '3', '0'}));
    }
    {
        Opened img(makeGradient(dir));
        // Twice the size in both directions, so the proportions are kept and new pixels have to be
        // interpolated.
        ASSERT_TRUE(imagefile::resize(img.h, 96, 40));
        std::vector<std::uint8_t> rgb = renderFull(img.h);
        ASSERT_EQ(rgb.size(), 96u * 40 * 3);
        // Still a gradient from red on the left to blue on the right.
        EXPECT_GT(rgb[0], 200);
        // The last pixel of the last row starts at byte (39 * 96 + 95) * 3 = 11517: little red
        // there, and two bytes on, much blue.
        EXPECT_LT(rgb[(39 * 96 + 95) * 3], 60);
        EXPECT_GT(rgb[(39 * 96 + 95) * 3 + 2], 200);
    }
}

TEST(ImageFileEdit, ReduceGivesFourBitsAndWidenEight) {
    TempDir dir;
    Opened img(makeGradient(dir));
    imagefile::Info info;
    ASSERT_TRUE(imagefile::information(img.h, info));
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_FALSE(imagefile::widenTo8Bit(img.h));  // true colour is not widened
    ASSERT_TRUE(imagefile::reduceTo16Colours(img.h));
    ASSERT_TRUE(imagefile::information(img.h, info));
    EXPECT_EQ(info.bitsPerPixel, 4);
    std::vector<std::uint8_t> rgb = renderFull(img.h);
    EXPECT_LE(distinctColours(rgb), 16u);
    // The lower bound catches a reduction that collapses the gradient into one or two colours,
    // which the upper bound alone would accept.
    EXPECT_GE(distinctColours(rgb), 4u);
    ASSERT_TRUE(imagefile::widenTo8Bit(img.h));
    ASSERT_TRUE(imagefile::information(img.h, info));
    EXPECT_EQ(info.bitsPerPixel, 8);
    // Widening may change the reported depth but not a single pixel.
    EXPECT_TRUE(renderFull(img.h) == rgb);
}

TEST(ImageFileRefuse, FilesThatAreNotImagesAndBadHandles) {
    TempDir dir;
    EXPECT_LT(imagefile::open(dir.file("missing.tga")), 0);
    // The name is opened as an ordinary file path, and there is no such file.
    EXPECT_LT(imagefile::open("label:hello"), 0);  // never handed to ImageMagick as a coder name
    {
        std::ofstream(dir.file("text.tga")) << "just some text, not an image at all\n";
        // The extension does not help: the second byte of the text is above 1, so it cannot be the
        // colour-map type of a TGA header, and no other signature fits.
        EXPECT_LT(imagefile::open(dir.file("text.tga")), 0);
    }
    {
        // A TGA header claiming 20000 x 20000 pixels is refused before anything is decoded.
        std::vector<char> header(18, 0);
        // Uncompressed true colour at 24 bits, so the header is plausible in itself and the size
        // alone is the ground for refusal: 20000 is 0x4E20, stored as 20 4E, and exceeds kMaxSide.
        header[2] = 2;
        header[12] = static_cast<char>(20000 & 0xFF);
        header[13] = static_cast<char>(20000 >> 8);
        header[14] = header[12];
        header[15] = header[13];
        header[16] = 24;
        std::ofstream(dir.file("huge.tga"), std::ios::binary).write(header.data(), header.size());
        EXPECT_LT(imagefile::open(dir.file("huge.tga")), 0);
    }
    imagefile::Info info;
    std::vector<std::uint8_t> rgb;
    // None of these numbers is open in this test, so each operation has to fail at the lookup
    // without touching a picture.
    EXPECT_FALSE(imagefile::information(1234, info));
    EXPECT_FALSE(imagefile::render(-1, 10, 10, rgb));
    EXPECT_FALSE(imagefile::resize(77, 10, 10));
    EXPECT_FALSE(imagefile::reduceTo16Colours(77));
    EXPECT_FALSE(imagefile::save(77, dir.file("x.tga")));
    EXPECT_FALSE(imagefile::release(77));

    // Placed here so that the checks above, which need no test data, have already run when the
    // rest is skipped.
    SKIP_WITHOUT_TESTDATA("tga");
    {
        // Short files are refused whole: nothing that was not in the file is ever drawn.
        runPeer("convert '" + kTga + "rgb24.0.png' -type TrueColor '" + dir.file("full.pcx") + "'");
        runPeer("convert '" + kTga + "rgb24.0.png' '" + dir.file("full.png") + "'");
        // Files cut to their first keep bytes. The header survives in each, so the format is
        // recognised and the refusal has to come from the decoding.
        struct Cut {
            std::string from;
            const char* name;
            std::size_t keep;
        } cuts[] = {{kTga + "utc24.tga", "cut.tga", 30000}, {kTga + "ctc24.tga", "cutrle.tga", 4000},
                    {kTga + "ucm8.tga", "cutmap.tga", 900}, {dir.file("full.pcx"), "cut.pcx", 700},
                    {dir.file("full.png"), "cut.png", 400}};
        for (const Cut& c : cuts) {
            SCOPED_TRACE(c.name);
            std::vector<std::uint8_t> bytes = readBytes(c.from);
            // Makes sure that the resize below really shortens the file; if keep were larger, it
            // would pad the file with zeros instead.
            ASSERT_GT(bytes.size(), c.keep);
            bytes.resize(c.keep);
            std::ofstream(dir.file(c.name), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            EXPECT_LT(imagefile::open(dir.file(c.name)), 0);
        }
    }

    Opened img(kTga + "utc24.tga");
    ASSERT_GE(img.h, 0);
    // Sides must lie between 1 and kMaxSide; the two calls try the nearest value outside at either
    // end.
    EXPECT_FALSE(imagefile::resize(img.h, 0, 10));
    EXPECT_FALSE(imagefile::resize(img.h, imagefile::kMaxSide + 1, 10));
    EXPECT_FALSE(imagefile::save(img.h, dir.file("picture.xyz")));
    // The temporary file cannot be created in a folder that does not exist, so save fails before
    // there is anything to rename.
    EXPECT_FALSE(imagefile::save(img.h, dir.file("no-such-folder/picture.tga")));

    // A failed save leaves the file that was there: here its temporary name is taken by a folder.
    std::ofstream(dir.file("keep.tga")) << "old";
    // The name must match the suffix that writeWhole appends. With a folder of that name in place
    // fopen fails, and the rename onto keep.tga is never reached.
    fs::create_directories(dir.file("keep.tga.part~"));
    EXPECT_FALSE(imagefile::save(img.h, dir.file("keep.tga")));
    std::vector<std::uint8_t> kept = readBytes(dir.file("keep.tga"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old");
}

}  // namespace
