// Surfaces and the display: pixel formats, conversion to screen words, the system palette,
// and the one display per process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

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

// Every 16-bit pixel: each channel widened to 8 bits by repeating its top bits below it.
TEST(Surface, ConvertsEverySixteenBitPixelByBitReplication) {
    for (PixelFormat format : {PixelFormat::Rgb555, PixelFormat::Rgb565}) {
        const bool wideGreen = format == PixelFormat::Rgb565;
        Surface s(256, 256, format);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                s.row(y)[2 * x] = static_cast<std::uint8_t>(x);
                s.row(y)[2 * x + 1] = static_cast<std::uint8_t>(y);
            }
        std::vector<std::uint32_t> out(256 * 256);
        s.toArgb32({0, 0, 256, 256}, out.data(), 256, nullptr);
        int wrong = 0;
        for (std::uint32_t w = 0; w < 65536; ++w) {
            const std::uint32_t r5 = wideGreen ? w >> 11 : (w >> 10) & 31;
            const std::uint32_t g = wideGreen ? (w >> 5) & 63 : (w >> 5) & 31;
            const std::uint32_t b5 = w & 31;
            const std::uint32_t r = (r5 << 3) | (r5 >> 2), b = (b5 << 3) | (b5 >> 2);
            const std::uint32_t g8 = wideGreen ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2);
            const std::uint32_t expected = 0xFF000000u | (r << 16) | (g8 << 8) | b;
            if (out[w] != expected && ++wrong <= 3)  // row: the high byte, column: the low byte
                ADD_FAILURE() << bitsPerPixel(format) << "-bit pixel " << std::hex << w << ": " << out[w] << " not "
                              << expected;
        }
        EXPECT_EQ(wrong, 0) << bitsPerPixel(format);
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
