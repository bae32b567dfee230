// DISPLAYTEXT and TEXTDIMENSIONS: the height from the point size, style bits, trimmed face
// names, the cell's top-left at (x, y), and the system font left selected.
#include "support.h"

namespace displaytest {
namespace {

class Text : public DisplayTest {};

// The expected numbers come from a font built here by hand, so the library's size conversion is
// checked against the font's own metrics, not against fixed pixel counts.
TEST_F(Text, PointSizeGivesTheCharacterHeight) {
    auto dc = makeDC(100, 100);
    for (int size : {9, 12, 24}) {
        std::int16_t metrics[2] = {}, extent[2] = {};
        EXPECT_EQ(TEXTDIMENSIONS(dc.get(), "Arial", static_cast<std::int16_t>(size), 0, "Hello", metrics, extent), 0);
        gdi::LogFont lf;
        lf.faceName = "Arial";
        // Points become pixels at 4/3, in integer arithmetic: 9 gives 12, 12 gives 16 and 24 gives
        // 32. The negative sign asks for character height instead of cell height.
        lf.height = -(size * 4 / 3);
        const auto font = gdi::Font::create(lf);
        EXPECT_EQ(metrics[1], font->metrics().height) << size;
        EXPECT_EQ(metrics[0], font->metrics().aveCharWidth);
        EXPECT_EQ(extent[0], font->textExtent("Hello").cx);
        EXPECT_EQ(extent[1], font->metrics().height);
        EXPECT_EQ(dc->font().logFont().faceName, "System");
    }
    // The extent starts at -1 so that a width of 0 for empty text proves the call stored it.
    std::int16_t metrics[2] = {}, extent[2] = {-1, -1};
    TEXTDIMENSIONS(dc.get(), "Arial", 12, 0, "", metrics, extent);
    EXPECT_EQ(extent[0], 0);
}

TEST_F(Text, StyleBitsAndBlanksAroundTheFaceName) {
    auto dc = makeDC(10, 10);
    // Size and text are fixed, so two widths can differ only through face or style.
    auto measure = [&](const char* face, int style) {
        std::int16_t m[2], e[2];
        TEXTDIMENSIONS(dc.get(), face, 20, static_cast<std::int16_t>(style), "Wide Words", m, e);
        return e[0];
    };
    EXPECT_EQ(measure("  Times New Roman  ", 0), measure("Times New Roman", 0));
    // Without this check, the comparison above would also pass if face names were ignored.
    EXPECT_NE(measure("Times New Roman", 0), measure("Courier New", 0));
    EXPECT_GT(measure("Arial", 1), measure("Arial", 0));  // bold is wider
    EXPECT_EQ(measure("   ", 0), measure("", 0));
    // Style 3 asks for bold italic.
    DISPLAYTEXT(dc.get(), "Arial", 20, 3, 0, 0, 0, "x");
    gdi::LogFont lf;
    lf.faceName = "Arial";
    // 20 * 4 / 3 truncates to 26.
    lf.height = -26;
    lf.weight = 700;
    lf.italic = true;
    EXPECT_GT(gdi::Font::create(lf)->textExtent("Wide Words").cx, 0);
}

TEST_F(Text, TextIsDrawnInItsColourWithTheCellAtXY) {
    // At 24 bits each colour component is kept whole, so drawn pixels can be compared exactly.
    useDisplay(640, 480, 24);
    auto dc = makeDC(200, 80);
    dc->setBkMode(gdi::TRANSPARENT);
    dc->setTextColor(gdi::rgb(1, 1, 1));
    EXPECT_EQ(DISPLAYTEXT(dc.get(), "Arial", 18, 0, 30, 20, gdi::rgb(255, 128, 0), "TH"), 0);
    std::int16_t m[2], e[2];
    TEXTDIMENSIONS(dc.get(), "Arial", 18, 0, "TH", m, e);
    // Both minimums start beyond the 200 x 80 surface, so the first inked pixel replaces them.
    int top = 1000, left = 1000, inked = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            const gdi::ColorRef c = dc->getPixel(x, y);
            if (c == 0) continue;
            EXPECT_EQ(c, gdi::rgb(255, 128, 0));
            EXPECT_TRUE(x >= 30 && x < 30 + e[0] && y >= 20 && y < 20 + e[1]) << x << "," << y;
            top = std::min(top, y);
            left = std::min(left, x);
            ++inked;
        }
    EXPECT_GT(inked, 30);
    EXPECT_LE(top - 20, e[1] / 4);  // the caps start near the top of the cell, not at the baseline
    EXPECT_LE(left - 30, 3);
    EXPECT_EQ(dc->textColor(), gdi::rgb(1, 1, 1));  // restored
    EXPECT_EQ(dc->font().logFont().faceName, "System");
}

}  // namespace
}  // namespace displaytest
