// Surfaces and the display: pixel formats, conversion to screen words, the system palette,
// and the one display per process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/surface.h"

namespace {

using namespace gdi;

struct FormatCase {
    PixelFormat format;
    std::vector<std::uint8_t> pixel;  // bytes of one pixel
    std::uint32_t argb;
};

TEST(Surface, ConvertsEachFormatToScreenWords) {
    const FormatCase cases[] = {
        {PixelFormat::Rgb555, {0x1F, 0x7C}, 0xFFFF00FF},  // red 31, blue 31
        {PixelFormat::Rgb555, {0xE0, 0x03}, 0xFF00FF00},
        {PixelFormat::Rgb565, {0x00, 0xF8}, 0xFFFF0000},
        {PixelFormat::Rgb565, {0xE0, 0x07}, 0xFF00FF00},
        {PixelFormat::Rgb565, {0x10, 0x84}, 0xFF848284},  // 16, 32, 16
        {PixelFormat::Rgb888, {0x11, 0x22, 0x33}, 0xFF332211},
    };
    for (const auto& c : cases) {
        Surface s(3, 2, c.format);
        std::copy(c.pixel.begin(), c.pixel.end(), s.row(1) + bytesPerPixel(c.format));
        std::uint32_t out[6] = {};
        s.toArgb32({0, 0, 3, 2}, out, 3, nullptr);
        EXPECT_EQ(out[4], c.argb) << bitsPerPixel(c.format);
        EXPECT_EQ(out[0], 0xFF000000u);
    }
}

TEST(Surface, RowsAreFourByteAlignedAndAreaIsClipped) {
    Surface s(3, 3, PixelFormat::Indexed8);
    EXPECT_EQ(s.stride(), 4);
    EXPECT_EQ(Surface(5, 1, PixelFormat::Rgb888).stride(), 16);
    s.row(0)[0] = 1;
    s.row(2)[2] = 2;
    Palette p(std::vector<PaletteEntry>{{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}});
    std::uint32_t out[16];
    std::fill(std::begin(out), std::end(out), 0x12345678u);
    // A rectangle reaching outside the surface: pixels land relative to its top-left.
    s.toArgb32({-1, -1, 3, 3}, out, 4, &p);
    EXPECT_EQ(out[0], 0x12345678u);  // outside: untouched
    EXPECT_EQ(out[1 * 4 + 1], 0xFFFF0000u);
    EXPECT_EQ(out[3 * 4 + 3], 0xFF0000FFu);
}

TEST(Display, SystemPaletteHoldsStaticColoursAndRealisesLogicalPalettes) {
    Display& d = Display::instance();
    d.configure(64, 48, 8);
    d.resetSystemPalette();
    EXPECT_EQ(d.systemPalette().colorOf(0), rgb(0, 0, 0));
    EXPECT_EQ(d.systemPalette().colorOf(255), rgb(255, 255, 255));
    EXPECT_EQ(d.systemPalette().colorOf(249), rgb(255, 0, 0));

    Palette logical(std::vector<PaletteEntry>{{0, 0, 0, 0}, {10, 20, 30, 0}, {40, 50, 60, 0}, {10, 20, 30, 0}});
    std::vector<std::uint8_t> map;
    EXPECT_EQ(d.realizePalette(logical, false, map), 2);
    EXPECT_EQ(map[0], 0);                // black matches the static black
    EXPECT_EQ(map[1], 10);               // first free slot
    EXPECT_EQ(map[2], 11);
    EXPECT_EQ(map[3], 10);               // a repeated colour shares its slot
    EXPECT_EQ(d.realizePalette(logical, false, map), 0);  // already there

    // A background palette takes only slots nobody holds.
    Palette other(std::vector<PaletteEntry>{{1, 2, 3, 0}});
    std::vector<std::uint8_t> bgMap;
    d.realizePalette(other, true, bgMap);
    EXPECT_EQ(bgMap[0], 12);
    EXPECT_EQ(d.systemPalette().colorOf(10), rgb(10, 20, 30));
    d.configure(640, 480, 16);
    d.resetSystemPalette();
}

TEST(Display, OneDisplayPerProcessIsExported) {
    // Shared libraries with their own copy of the drawing code find the program's display here.
    auto getter = reinterpret_cast<Display* (*)()>(dlsym(RTLD_DEFAULT, "corvane_gdi_display"));
    ASSERT_NE(getter, nullptr);
    EXPECT_EQ(getter(), &Display::instance());
}

TEST(Display, RefusesUnknownDepths) {
    EXPECT_THROW(Display::instance().configure(640, 480, 32), std::invalid_argument);
    EXPECT_EQ(Display::instance().depth(), 16);
    EXPECT_EQ(Display::instance().createSurface(4, 4)->format(), PixelFormat::Rgb565);
}

}  // namespace
