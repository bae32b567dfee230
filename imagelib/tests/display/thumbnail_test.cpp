// CREATEICONFILE: thumbnail sizes and headers per display depth, which screen pixels are
// sampled and how they are converted, and screens wider than the old row buffer.
#include "imagelib/showtga.h"
#include "support.h"

namespace displaytest {
namespace {

class Thumbnail : public DisplayTest {};

// The colour map of an 8-bit thumbnail is the icon palette, blue, green, red per entry: entries 0 to
// 19 black, every component a multiple of 4 up to 252, and the rows the palette is known by.
void expectIconPaletteMap(const std::uint8_t* map) {
    struct Row {
        int entry;
        std::uint8_t red, green, blue;
    } rows[] = {
        {20, 0x18, 0x28, 0x00},  {21, 0x4C, 0x14, 0x08},  {22, 0x7C, 0x04, 0x1C},  {23, 0xAC, 0x00, 0x30},
        {32, 0x50, 0x4C, 0x00},  {64, 0x5C, 0x74, 0x00},  {128, 0x78, 0xC0, 0x20}, {192, 0x94, 0xFC, 0x54},
        {239, 0xB0, 0xCC, 0xFC}, {254, 0x84, 0xF4, 0xFC}, {255, 0xB4, 0xE0, 0xFC},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("icon palette entry " + std::to_string(r.entry));
        EXPECT_EQ(map[3 * r.entry], r.blue);
        EXPECT_EQ(map[3 * r.entry + 1], r.green);
        EXPECT_EQ(map[3 * r.entry + 2], r.red);
    }
    for (int i = 0; i < 20 * 3; ++i) EXPECT_EQ(map[i], 0) << "byte " << i;
    for (int i = 0; i < 768; ++i) EXPECT_TRUE(map[i] % 4 == 0 && map[i] <= 252) << "byte " << i;
}

struct SizeCase {
    int width, height, depth;
    std::size_t fileBytes;
    int imageType, bpp;
};

TEST_F(Thumbnail, SizeAndHeaderFollowTheDisplay) {
    const SizeCase cases[] = {
        {640, 480, 16, 18 + 9600, 2, 16},
        {640, 480, 15, 18 + 9600, 2, 16},
        {640, 480, 24, 18 + 9600, 2, 16},
        {640, 480, 8, 18 + 768 + 4800, 1, 8},
        {1600, 1200, 24, 18 + 200 * 150 * 2, 2, 16},  // a row of 4,800 bytes
        {645, 487, 16, 18 + 80 * 60 * 2, 2, 16},
    };
    for (const SizeCase& c : cases) {
        useDisplay(c.width, c.height, c.depth, c.depth == 15 ? 15 : 0);
        auto dc = makeDC(c.width, c.height);
        ASSERT_EQ(CREATEICONFILE(dc.get(), tmp.file("I0000001.ICN").c_str()), 0) << c.depth;
        const auto bytes = tmp.read("I0000001.ICN");
        ASSERT_EQ(bytes.size(), c.fileBytes) << c.width << "x" << c.height << "x" << c.depth;
        const obutil::TgaHeader h = obutil::parseTgaHeader(bytes.data());
        EXPECT_EQ(h.imageType, c.imageType);
        EXPECT_EQ(h.bitsPerPixel, c.bpp);
        EXPECT_EQ(h.width, c.width / 8);
        EXPECT_EQ(h.height, c.height / 8);
        EXPECT_EQ(h.descriptor, 0);
        EXPECT_EQ(h.idLength, 0);
        EXPECT_EQ(h.colorMapLength, c.imageType == 1 ? 256 : 0);
        EXPECT_EQ(h.colorMapEntrySize, c.imageType == 1 ? 24 : 0);
        if (c.imageType == 1) expectIconPaletteMap(bytes.data() + 18);
    }
}

// The screen pixel at (8i, height - 1 - 8k) becomes thumbnail pixel i of file row k (bottom first).
TEST_F(Thumbnail, SamplesEveryEighthPixelFromTheBottomAndWritesFifteenBits) {
    for (int depth : {15, 16, 24}) {
        useDisplay(64, 48, depth, depth == 15 ? 15 : 0);
        auto dc = makeDC(64, 48);
        dc->fillRect({0, 0, 64, 48}, gdi::rgb(8, 8, 8));
        dc->setPixel(16, 47, gdi::rgb(255, 0, 0));  // i = 2, k = 0
        dc->setPixel(17, 47, gdi::rgb(0, 0, 255));  // not sampled
        dc->setPixel(0, 7, gdi::rgb(0, 255, 0));    // i = 0, k = 5
        ASSERT_EQ(CREATEICONFILE(dc.get(), tmp.file("t.icn").c_str()), 0);
        const auto b = tmp.read("t.icn");
        auto px = [&](int i, int k) { return b[18 + 2 * (k * 8 + i)] | (b[18 + 2 * (k * 8 + i) + 1] << 8); };
        EXPECT_EQ(px(2, 0), 0x7C00) << depth;
        EXPECT_EQ(px(3, 0), 1 << 10 | 1 << 5 | 1) << depth;  // grey 8 in 5 bits
        EXPECT_EQ(px(0, 5), 0x03E0) << depth;
    }
}

TEST_F(Thumbnail, EightBitPixelsGoThroughTheIconPalette) {
    useDisplay(64, 48, 8);
    auto dc = makeDC(64, 48);
    auto palette = std::make_shared<gdi::Palette>(std::vector<gdi::PaletteEntry>{{0x78, 0xC0, 0x20, 0}});
    dc->selectPalette(palette, false);
    dc->realizePalette();
    dc->fillRect({0, 0, 64, 48}, gdi::rgb(0x78, 0xC0, 0x20));
    // The current palette is the system palette read after an 8-bit draw.
    const gdi::Palette& sys = gdi::Display::instance().systemPalette();
    for (int i = 0; i < 256; ++i)
        obutil::obutilState().CurrentPalette[i] = {sys.entry(i).red, sys.entry(i).green, sys.entry(i).blue, 0};
    ASSERT_EQ(CREATEICONFILE(dc.get(), tmp.file("t.icn").c_str()), 0);
    const auto b = tmp.read("t.icn");
    EXPECT_EQ(b[18 + 768], 128);  // icon palette entry 128 is 78 C0 20
    EXPECT_EQ(obutil::obutilState().IndexMap[dc->surface().row(0)[0]], 128);
}

TEST_F(Thumbnail, FailsWhenTheFileCannotBeCreated) {
    auto dc = makeDC(640, 480);
    EXPECT_EQ(CREATEICONFILE(dc.get(), tmp.file("no/such/dir/x.icn").c_str()), -1);
    EXPECT_EQ(CREATEICONFILE(dc.get(), nullptr), -1);
    // A thumbnail of 64 KB or more is refused before anything is written.
    useDisplay(2048, 2048, 16);
    auto big = makeDC(2048, 2048);
    EXPECT_EQ(CREATEICONFILE(big.get(), tmp.file("big.icn").c_str()), -1);
    EXPECT_FALSE(std::filesystem::exists(tmp.file("big.icn")));
}

}  // namespace
}  // namespace displaytest
