// Text: face-name substitution, the font cache, metrics and extents, and text drawn with its
// cell's top-left at the point given.
#include <gtest/gtest.h>

#include "platform/gdi/dc.h"

namespace {

using namespace gdi;

// Follows a font from its name to drawn pixels. Font::create turns a LogFont into a shared font,
// which is asked for metrics and extents and is then selected into a DC to draw. The drawing test
// checks where the ink lies, not exact glyph shapes.
TEST(Fonts, WindowsFacesMapToMetricCompatibleFamilies) {
    // Letter case and outer spaces do not matter, and an empty or unknown name falls back to the
    // sans family.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},          {"  times new roman ", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},    {"System", "Liberation Sans"},
        {"", "Liberation Sans"},               {"No Such Face 123", "Liberation Sans"},
    };
    for (auto [face, family] : cases) EXPECT_EQ(substituteFace(face), family) << face;
    EXPECT_GE(Font::systemFont()->metrics().weight, 700);
}

TEST(Fonts, CacheGivesOneFontPerFaceSizeAndStyle) {
    LogFont lf;
    lf.faceName = "Arial";
    // A negative height gives the character size without the cell's extra space, so -16 yields a
    // pixel size of 16.
    lf.height = -16;
    const auto a = Font::create(lf), b = Font::create(lf);
    EXPECT_EQ(a.get(), b.get());
    lf.weight = 700;
    // The font in a is still held, so the new one cannot have reused its address and the pointers
    // can be compared.
    EXPECT_NE(Font::create(lf).get(), a.get());
    EXPECT_EQ(a->pixelSize(), 16);
    // A positive height asks for the cell height.
    lf.height = 20;
    lf.weight = 400;
    EXPECT_NEAR(Font::create(lf)->metrics().height, 20, 1);
}

TEST(Fonts, ExtentsFollowTheFace) {
    LogFont mono;
    mono.faceName = "Courier New";
    mono.height = -20;
    const auto m = Font::create(mono);
    EXPECT_EQ(m->textExtent("iiii").cx, m->textExtent("WWWW").cx);
    // Copying keeps the height, so the two faces differ in name only.
    LogFont sans = mono;
    sans.faceName = "Arial";
    const auto s = Font::create(sans);
    EXPECT_LT(s->textExtent("iiii").cx, s->textExtent("WWWW").cx);
    EXPECT_EQ(s->textExtent("").cx, 0);
    EXPECT_EQ(s->textExtent("x").cy, s->metrics().height);
    EXPECT_GT(s->metrics().aveCharWidth, 0);
}

TEST(Text, DrawsInsideItsCellFromTheTopLeft) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        DC dc(std::make_shared<Surface>(200, 60, PixelFormat::Rgb888));
        LogFont lf;
        lf.faceName = "Arial";
        lf.height = -24;
        dc.selectFont(Font::create(lf));
        dc.setTextColor(rgb(255, 255, 0));
        dc.setBkColor(rgb(0, 0, 255));
        dc.setBkMode(mode);
        dc.textOut(20, 10, "Hg");
        const Size e = dc.textExtent("Hg");
        int inked = 0, topHalf = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                const ColorRef c = dc.getPixel(x, y);
                const bool inCell = x >= 20 && x < 20 + e.cx && y >= 10 && y < 10 + e.cy;
                if (!inCell) {
                    EXPECT_EQ(c, 0u) << x << "," << y;
                }
                // textOut writes the plain text colour wherever the mask is not zero, without
                // blending, so an exact match finds all the ink.
                if (c == rgb(255, 255, 0)) {
                    ++inked;
                    if (y < 10 + e.cy / 2) ++topHalf;
                }
                // In opaque mode the cell is filled with blue before the text, so a pixel in it is
                // blue or yellow but never black.
                if (inCell && mode == OPAQUE) {
                    EXPECT_NE(c, 0u);
                }
            }
        EXPECT_GT(inked, 20);
        EXPECT_GT(topHalf, 10);  // the cap of the H lies in the upper half of the cell
    }
}

}  // namespace
