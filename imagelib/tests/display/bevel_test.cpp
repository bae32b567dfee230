// SHADOWBEVEL: which pixels each band changes and by how much at each display depth, the
// limits of the channels, the 8-bit palette search, and bands longer than 1024 pixels.
#include "support.h"

namespace displaytest {
namespace {

class Bevel : public DisplayTest {};

// A 5-5-5 display filled with channels (10, 10, 10): the change of red at each pixel.
TEST_F(Bevel, BandsAndMitresOnAFifteenBitDisplay) {
    useDisplay(640, 480, 16, 15);
    auto dc = makeDC(40, 40, gdi::PixelFormat::Rgb555);
    const unsigned grey = 10 << 10 | 10 << 5 | 10;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            dc->surface().row(y)[2 * x] = static_cast<std::uint8_t>(grey);
            dc->surface().row(y)[2 * x + 1] = static_cast<std::uint8_t>(grey >> 8);
        }
    SHADOWBEVEL(dc.get(), 10, 10, 30, 30, 2, 12);  // 12 / 8: one step per channel
    auto red = [&](int x, int y) { return static_cast<int>((word(*dc, x, y) >> 10) & 31) - 10; };
    const struct {
        int x, y, change;
    } cases[] = {
        {10, 10, +1}, {20, 10, +1}, {11, 11, +1}, {28, 11, +1},  // top band
        {29, 11, 0},                                               // second row of the top right mitre
        {30, 10, 0},                                               // top right: top band and right band
        {20, 30, -1}, {20, 29, -1}, {27, 30, -1},                  // bottom band
        {28, 30, -1},                                              // right band only (bottom stops at x2 - w - 1)
        {30, 20, -1}, {28, 20, -1}, {29, 12, -1},                  // right band
        {10, 20, +1}, {11, 20, +1},                                // left band
        {10, 30, 0},                                               // bottom left: both
        {20, 20, 0},  {9, 20, 0},   {31, 20, 0},  {20, 31, 0},    // inside and outside
    };
    for (const auto& c : cases) EXPECT_EQ(red(c.x, c.y), c.change) << c.x << "," << c.y;
}

TEST_F(Bevel, StepsAreScaledAndChannelsHeldInRange) {
    struct Case {
        int depth, request, step;
        gdi::ColorRef before, after;
    } cases[] = {
        {16, 15, 7, gdi::rgb(80, 80, 80), gdi::rgb(82, 82, 82)},     // 7 / 8 = 0: nothing
        {16, 15, 16, gdi::rgb(248, 0, 80), gdi::rgb(255, 16, 99)},   // +2: 31 stays 31
        {16, 15, -16, gdi::rgb(8, 0, 80), gdi::rgb(0, 0, 66)},       // -2: 0 stays 0
        {16, 16, 8, gdi::rgb(0, 248, 0), gdi::rgb(8, 251, 8)},       // 5-6-5: green 31 of its top five bits stays 31
        {24, 0, 7, gdi::rgb(10, 250, 0), gdi::rgb(17, 255, 7)},      // 24 bits: every byte + step
    };
    for (const Case& c : cases) {
        useDisplay(640, 480, c.depth, c.request);
        auto dc = makeDC(8, 8, c.depth == 24 ? gdi::PixelFormat::Rgb888
                                              : (c.request == 15 ? gdi::PixelFormat::Rgb555 : gdi::PixelFormat::Rgb565));
        dc->fillRect({0, 0, 8, 8}, c.before);
        SHADOWBEVEL(dc.get(), 0, 0, 7, 7, 1, static_cast<std::int16_t>(c.step));
        EXPECT_EQ(dc->getPixel(3, 0), c.after) << c.depth << " step " << c.step;
    }
}

TEST_F(Bevel, WidthZeroChangesOnlyTheRightColumn) {
    useDisplay(640, 480, 24);
    auto dc = makeDC(10, 10);
    dc->fillRect({0, 0, 10, 10}, gdi::rgb(100, 100, 100));
    SHADOWBEVEL(dc.get(), 2, 2, 6, 6, 0, 20);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(dc->getPixel(x, y), x == 6 && y >= 2 && y <= 6 ? gdi::rgb(80, 80, 80) : gdi::rgb(100, 100, 100))
                << x << "," << y;
}

TEST_F(Bevel, EightBitPixelsMoveToTheNearestBrighterPaletteColour) {
    useDisplay(640, 480, 8);
    auto dc = makeDC(8, 8);
    auto palette = std::make_shared<gdi::Palette>(
        std::vector<gdi::PaletteEntry>{{100, 100, 100, 0}, {120, 120, 120, 0}, {80, 80, 80, 0}});
    dc->selectPalette(palette, false);
    dc->realizePalette();
    dc->fillRect({0, 0, 8, 8}, gdi::rgb(100, 100, 100));
    const gdi::Palette& sys = gdi::Display::instance().systemPalette();
    for (int i = 0; i < 256; ++i)
        obutil::obutilState().CurrentPalette[i] = {sys.entry(i).red, sys.entry(i).green, sys.entry(i).blue, 0};
    SHADOWBEVEL(dc.get(), 0, 0, 7, 7, 1, 20);
    EXPECT_EQ(dc->getPixel(3, 0), gdi::rgb(120, 120, 120));  // top: brighter
    EXPECT_EQ(dc->getPixel(7, 4), gdi::rgb(80, 80, 80));     // right: darker
    EXPECT_EQ(dc->getPixel(3, 3), gdi::rgb(100, 100, 100));
}

TEST_F(Bevel, BandsLongerThan1024PixelsAreAdjustedWhole) {
    useDisplay(1600, 1200, 24);
    auto dc = makeDC(1600, 1200);
    dc->fillRect({0, 0, 1600, 1200}, gdi::rgb(100, 100, 100));
    SHADOWBEVEL(dc.get(), 0, 0, 1500, 1100, 2, 10);
    EXPECT_EQ(dc->getPixel(1400, 0), gdi::rgb(110, 110, 110));
    EXPECT_EQ(dc->getPixel(1500, 1050), gdi::rgb(90, 90, 90));
    EXPECT_EQ(dc->getPixel(0, 1090), gdi::rgb(110, 110, 110));
}

}  // namespace
}  // namespace displaytest
