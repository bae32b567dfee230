// SHOWTGA: header limits and refusals, vertical clipping in both row orders, the 8-bit path
// with its palette flags, the 15-bit path in each device layout, and files that end early.
#include "support.h"

namespace displaytest {
namespace {

using gdi::rgb;

// Whether any pixel of dc differs from colour c.
bool anyPixelNot(const gdi::DC& dc, gdi::ColorRef c) {
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x)
            if (dc.getPixel(x, y) != c) return true;
    return false;
}

class ShowTga : public DisplayTest {};

struct LimitCase {
    const char* name;
    Tga tga;
    int result;
    bool draws;
};

TEST_F(ShowTga, SizeLimitsAndRefusedKinds) {
    auto flat = [](int w, int h) { return mapped8(w, h, [](int, int) { return 7; }); };
    Tga type3 = flat(2, 2);
    type3.imageType = 3;
    Tga rle = flat(2, 2);
    rle.imageType = 9;
    Tga noMap = flat(2, 2);
    noMap.colorMapType = 0;
    Tga map16 = flat(2, 2);
    map16.entrySize = 16;
    Tga mapped16 = flat(2, 2);
    mapped16.bpp = 16;
    Tga true24 = true15(2, 2, [](int, int) { return 0x7FFF; });
    true24.bpp = 24;
    true24.pixels.resize(12, 0xFF);
    Tga true32 = true24;
    true32.bpp = 32;
    const LimitCase cases[] = {
        {"1024x768 8-bit", flat(1024, 768), 0, true},
        {"1025 wide", flat(1025, 1), -1, false},
        {"769 high", flat(1, 769), -1, false},
        {"grey type 3", type3, -1, false},
        {"run-length type 9", rle, -1, false},
        {"type 1 without map", noMap, -1, false},
        {"16-bit map entries", map16, -1, false},
        {"16 bits colour-mapped", mapped16, -1, false},
        {"24-bit true colour", true24, 0, false},
        {"32-bit true colour", true32, -1, false},
    };
    SETDLLCLIPAREA(0, 0, 1023, 767);
    for (const LimitCase& c : cases) {
        auto dc = makeDC(1100, 800);
        EXPECT_EQ(show(*dc, c.tga, 0, 0), c.result) << c.name;
        EXPECT_EQ(anyPixelNot(*dc, 0), c.draws) << c.name;
    }
    EXPECT_EQ(SHOWTGA(nullptr, 0, 0, 0, tmp.file("missing.tga").c_str(), 3), -1);
    EXPECT_EQ(show(*makeDC(4, 4), Tga{}, 0, 0) , 0);  // a 1 x 1 image with an all-zero map
}

TEST_F(ShowTga, SixteenBitFileOnEightBitDisplayDrawsNothing) {
    useDisplay(640, 480, 8);
    auto dc = makeDC(8, 8);
    EXPECT_EQ(show(*dc, true15(4, 4, [](int, int) { return 0x7FFF; }), 0, 0), 0);
    EXPECT_FALSE(anyPixelNot(*dc, 0));
}

// Rows carry their file row number; the clip top lies 10 rows into the image.
TEST_F(ShowTga, VerticalClipSkipsTheRowsAboveTheClipInBothRowOrders) {
    for (bool sixteen : {false, true}) {
        for (bool topFirst : {false, true}) {
            SCOPED_TRACE(std::string(sixteen ? "15-bit" : "8-bit") + (topFirst ? " top first" : " bottom first"));
            const int h = 30;
            // Picture row p (0 = top) holds value p + 1 whatever the order in the file.
            auto pictureRow = [&](int fileRow) { return topFirst ? fileRow : h - 1 - fileRow; };
            Tga t = sixteen ? true15(3, h, [&](int, int r) { return pictureRow(r) + 1; }, topFirst)
                            : mapped8(3, h, [&](int, int r) { return pictureRow(r) + 1; }, topFirst);
            SETDLLCLIPAREA(0, 20, 639, 35);
            auto dc = makeDC(8, 60);
            EXPECT_EQ(show(*dc, t, 1, 10), 0);
            for (int y = 0; y < 60; ++y) {
                const int p = y - 10;  // picture row at this screen row
                const bool visible = y >= 20 && y <= 35 && p >= 0 && p < h;
                const gdi::ColorRef expected = visible ? dc->nearestColor(mapped8Colour(p + 1)) : 0;
                if (sixteen && visible) {
                    // 5-6-5 display: the file's blue bits become the device's blue bits.
                    EXPECT_EQ(word(*dc, 2, y), static_cast<unsigned>(p + 1)) << y;
                } else {
                    EXPECT_EQ(dc->getPixel(2, y), expected) << y;
                }
            }
        }
    }
}

TEST_F(ShowTga, ImagesWhollyOutsideTheClipDrawNothing) {
    SETDLLCLIPAREA(0, 100, 639, 200);
    auto dc = makeDC(20, 300);
    const Tga t = mapped8(4, 10, [](int, int) { return 9; });
    EXPECT_EQ(show(*dc, t, 0, 90), 0);   // bottom row 99 lies above the clip top
    EXPECT_EQ(show(*dc, t, 0, 201), 0);  // starts below the clip bottom
    EXPECT_FALSE(anyPixelNot(*dc, 0));
    EXPECT_EQ(show(*dc, t, 0, 91), 0);   // its last row touches the clip top
    EXPECT_NE(dc->getPixel(0, 100), 0u);
    EXPECT_EQ(dc->getPixel(0, 99), 0u);
}

TEST_F(ShowTga, EightBitRowsArePaddedAndComeOutUpright) {
    for (bool topFirst : {false, true}) {
        // 3 pixels wide, so the rows need one byte of padding; picture row p, column x holds 10p + x.
        const int h = 4;
        Tga t = mapped8(3, h, [&](int x, int r) { return 10 * (topFirst ? r : h - 1 - r) + x; }, topFirst);
        auto dc = makeDC(6, 6);
        EXPECT_EQ(show(*dc, t, 2, 1), 0);
        for (int p = 0; p < h; ++p)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(dc->getPixel(2 + x, 1 + p), dc->nearestColor(mapped8Colour(10 * p + x)))
                    << topFirst << " " << x << "," << p;
        EXPECT_EQ(dc->getPixel(5, 1), 0u);
        EXPECT_EQ(dc->getPixel(1, 1), 0u);
    }
}

TEST_F(ShowTga, FifteenBitWordsInEachDeviceLayout) {
    // One pixel red 3, green 17, blue 30.
    const unsigned w555 = 0x8000 | 3 << 10 | 17 << 5 | 30;  // bit 15 set: ignored, kept where words pass as they are
    struct Case {
        int screenDepth, request;
        gdi::PixelFormat format;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {16, 15, gdi::PixelFormat::Rgb555, {static_cast<std::uint8_t>(w555), static_cast<std::uint8_t>(w555 >> 8)}},
        {16, 16, gdi::PixelFormat::Rgb565, {static_cast<std::uint8_t>(3 << 11 | 17 << 6 | 30),
                                            static_cast<std::uint8_t>((3 << 11 | 17 << 6 | 30) >> 8)}},
        {24, 0, gdi::PixelFormat::Rgb888, {30 * 8, 17 * 8, 3 * 8}},
        // The colour-layout test of the device setup: 5-5-5 words put into a 5-6-5 screen as they are.
        {16, 15, gdi::PixelFormat::Rgb565, {static_cast<std::uint8_t>(w555), static_cast<std::uint8_t>(w555 >> 8)}},
    };
    for (const Case& c : cases) {
        useDisplay(640, 480, c.screenDepth, c.request);
        auto dc = makeDC(4, 2, c.format);
        EXPECT_EQ(show(*dc, true15(2, 1, [&](int, int) { return w555; }), 1, 1), 0);
        const std::uint8_t* px = dc->surface().row(1) + 2 * gdi::bytesPerPixel(c.format);
        EXPECT_EQ(std::vector<std::uint8_t>(px, px + c.bytes.size()), c.bytes) << c.screenDepth << "/" << c.request;
    }
}

TEST_F(ShowTga, EightBitDisplayRealisesTheImagePaletteAndReadsItBack) {
    useDisplay(640, 480, 8);
    auto dc = makeDC(8, 8);
    EXPECT_EQ(OKTOSETPALETTE(), 1);
    EXPECT_EQ(show(*dc, mapped8(2, 2, [](int x, int r) { return 40 + 2 * r + x; }), 0, 0, 3), 0);
    EXPECT_EQ(OKTOSETPALETTE(), 0);
    for (int i = 40; i < 44; ++i) {
        const int x = (i - 40) % 2, p = 1 - (i - 40) / 2;
        EXPECT_EQ(dc->getPixel(x, p), mapped8Colour(i)) << i;  // exact: the colours are in the system palette
    }
    // The system palette as realised is the library's current palette now.
    const obutil::PaletteQuad& e = obutil::obutilState().CurrentPalette[dc->surface().row(0)[0]];
    EXPECT_EQ(gdi::rgb(e.red, e.green, e.blue), mapped8Colour(42));
    // Without flag 1 the default palette stays, and the image maps to the static colours.
    auto plain = makeDC(4, 4);
    EXPECT_EQ(show(*plain, mapped8(1, 1, [](int, int) { return 255; }), 0, 0, 0), 0);
    EXPECT_EQ(plain->palette(), gdi::defaultPalette());
}

TEST_F(ShowTga, FlagFourDeletesThePaletteItReplaces) {
    useDisplay(640, 480, 8);
    auto dc = makeDC(4, 4);
    std::weak_ptr<gdi::Palette> previous;
    {
        auto p = std::make_shared<gdi::Palette>(std::vector<gdi::PaletteEntry>(4));
        previous = p;
        dc->selectPalette(p, false);
    }
    EXPECT_EQ(show(*dc, mapped8(1, 1, [](int, int) { return 3; }), 0, 0, 4), 0);
    EXPECT_TRUE(previous.expired());
    EXPECT_EQ(dc->palette(), gdi::defaultPalette());
}

TEST_F(ShowTga, DuringAFadeTheLibraryKeepsThePaletteUntilFadeCleanup) {
    useDisplay(640, 480, 8);
    auto window = makeDC(4, 4), buffer = makeDC(4, 4);
    SETFADEFLAG(1);
    EXPECT_EQ(show(*buffer, mapped8(1, 1, [](int, int) { return 77; }), 0, 0, 3), 0);
    const gdi::PalettePtr created = obutil::obutilProcessState().CreatedPalette;
    ASSERT_TRUE(created);
    EXPECT_EQ(buffer->palette(), created);
    EXPECT_EQ(SAMEPAL(), 0);
    EXPECT_EQ(FADECLEANUP(window.get(), buffer.get()), 0);
    EXPECT_EQ(window->palette(), created);
    EXPECT_EQ(buffer->palette(), gdi::defaultPalette());
    EXPECT_FALSE(obutil::obutilProcessState().CreatedPalette);
    EXPECT_EQ(obutil::obutilState().FadeFlag, 0);
    // Outside a fade the DC keeps the palette and the library forgets it at once.
    EXPECT_EQ(show(*buffer, mapped8(1, 1, [](int, int) { return 78; }), 0, 0, 3), 0);
    EXPECT_FALSE(obutil::obutilProcessState().CreatedPalette);
}

TEST_F(ShowTga, LongAndWideColourMapsAreReadWholeAndNeverPastTheirEnd) {
    struct Case {
        const char* name;
        int entries, entrySize;
    } cases[] = {{"300 entries of 24 bits", 300, 24}, {"256 entries of 32 bits", 256, 32}, {"10 entries", 10, 24}};
    for (const Case& c : cases) {
        Tga t;
        t.width = 2;
        t.height = 1;
        t.colorMapLength = c.entries;
        t.entrySize = c.entrySize;
        for (int i = 0; i < c.entries; ++i) {
            t.colorMap.insert(t.colorMap.end(), {static_cast<std::uint8_t>(i / 2), static_cast<std::uint8_t>(255 - i),
                                                 static_cast<std::uint8_t>(i)});
            if (c.entrySize == 32) t.colorMap.push_back(0xAB);
        }
        t.pixels = {5, 200};
        auto dc = makeDC(2, 1, gdi::PixelFormat::Rgb888);
        EXPECT_EQ(show(*dc, t, 0, 0), 0) << c.name;
        EXPECT_EQ(dc->getPixel(0, 0), mapped8Colour(5)) << c.name;
        // Entries the map does not hold are black.
        EXPECT_EQ(dc->getPixel(1, 0), c.entries > 200 ? mapped8Colour(200) : 0u) << c.name;
    }
}

TEST_F(ShowTga, AFileThatEndsEarlyPaintsOnlyWhatItHeld) {
    for (bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen ? "15-bit" : "8-bit");
        useDisplay(640, 480, 24);
        Tga t = sixteen ? true15(4, 6, [](int, int) { return 0x7C00; }) : mapped8(4, 6, [](int, int) { return 1; });
        t.pixels.resize(t.pixels.size() / 2 + (sixteen ? 2 : 1));  // three rows and one pixel
        auto dc = makeDC(4, 6, gdi::PixelFormat::Rgb888);
        dc->fillRect({0, 0, 4, 6}, rgb(1, 2, 3));
        obutil::clearDebugMessage();
        EXPECT_EQ(show(*dc, t, 0, 0), 0);
        EXPECT_EQ(obutil::lastDebugMessage(), sixteen ? "Error Reading 16 Bit TGA Shower" : "Error Reading TGA8 File");
        // Bottom-first file: the rows read are the bottom three and one pixel of the fourth.
        const gdi::ColorRef drawn = sixteen ? rgb(248, 0, 0) : mapped8Colour(1);
        for (int y = 0; y < 6; ++y) {
            EXPECT_EQ(dc->getPixel(3, y), y >= 3 ? drawn : (y == 2 ? (sixteen ? 0u : mapped8Colour(0)) : rgb(1, 2, 3))) << y;
        }
        EXPECT_EQ(dc->getPixel(0, 2), drawn);
    }
}

}  // namespace
}  // namespace displaytest
