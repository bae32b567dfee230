// Device contexts: clip regions, fills and frames with exclusive edges, pen mixes, lines,
// ellipses, raster operations, block transfers and device-independent bitmaps.
#include <gtest/gtest.h>

#include <set>

#include "platform/gdi/dc.h"

namespace {

using namespace gdi;

// Draws on small in-memory surfaces and checks the exact pixels read back. Most tests take a DC on
// a surface of its own from makeDC and expect a new surface to read as 0 (black) everywhere.
// Several then gather the changed pixels with pixelsNot, so stray pixels fail a test just as
// missing ones do. The palette tests also work on the one Display shared by the process, so they
// reset its system palette before and after use.
std::unique_ptr<DC> makeDC(int w, int h, PixelFormat f = PixelFormat::Rgb888) {
    return std::make_unique<DC>(std::make_shared<Surface>(w, h, f));
}

// The set of pixels that differ from colour c.
std::set<std::pair<int, int>> pixelsNot(const DC& dc, ColorRef c) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x)
            if (dc.getPixel(x, y) != c) out.insert({x, y});
    return out;
}

TEST(Region, SubtractLeavesFramePiecesThatCoverExactlyTheRest) {
    Region r(Rect{0, 0, 10, 10});
    r.subtract({3, 3, 6, 6});
    int area = 0;
    // A pixel covered by two pieces would be counted twice and a gap would be missed out, so the
    // sum checks that the pieces tile the 91 remaining pixels.
    for (const Rect& a : r.rects()) area += a.width() * a.height();
    EXPECT_EQ(area, 100 - 9);
    EXPECT_FALSE(r.contains(3, 3));
    EXPECT_FALSE(r.contains(5, 5));
    // The cut-out covers columns 3 to 5 only, because its right edge is exclusive, so column 6
    // still belongs to the region.
    EXPECT_TRUE(r.contains(6, 5));
    EXPECT_TRUE(r.contains(2, 9));
    EXPECT_EQ(r.bounds(), (Rect{0, 0, 10, 10}));
}

TEST(DC, FillAndFrameStopBeforeRightAndBottomEdges) {
    auto dc = makeDC(8, 8);
    dc->fillRect({2, 3, 5, 6}, rgb(255, 0, 0));
    const auto filled = pixelsNot(*dc, 0);
    // Columns 2 to 4 and rows 3 to 5 are filled, 3 x 3 pixels.
    EXPECT_EQ(filled.size(), 9u);
    EXPECT_TRUE(filled.count({2, 3}) && filled.count({4, 5}));
    EXPECT_FALSE(filled.count({5, 5}) || filled.count({4, 6}));

    auto frame = makeDC(8, 8);
    frame->frameRect({1, 1, 5, 4}, Brush{Brush::Solid, rgb(0, 255, 0)});
    const auto framed = pixelsNot(*frame, 0);
    // The outline covers columns 1 to 4 and rows 1 to 3: 12 pixels less the two inner ones, (2, 2)
    // and (3, 2).
    EXPECT_EQ(framed.size(), 10u);  // 4 x 3 outline
    EXPECT_FALSE(framed.count({2, 2}));
    EXPECT_TRUE(framed.count({4, 3}));
}

TEST(DC, DrawingKeepsToTheClipRegion) {
    auto dc = makeDC(10, 10);
    dc->selectClipRect({2, 2, 8, 8});
    dc->excludeClipRect({4, 4, 6, 6});
    dc->fillRect({0, 0, 10, 10}, rgb(1, 2, 3));
    // The clip is a 6 x 6 square with a 2 x 2 hole, so 32 of the 100 pixels asked for are painted.
    EXPECT_EQ(pixelsNot(*dc, 0).size(), 36u - 4u);
    EXPECT_EQ(dc->getPixel(4, 4), 0u);
    EXPECT_EQ(dc->getPixel(1, 2), 0u);
    // No pen was selected, so this line uses the pen a DC starts with. Row 3 passes above the
    // hole, and (2, 3) held the fill colour until now, so a 0 there shows that the line was drawn.
    dc->moveTo(0, 3);
    dc->lineTo(10, 3);
    EXPECT_EQ(dc->getPixel(1, 3), 0u);
    EXPECT_EQ(dc->getPixel(2, 3), 0u);  // black pen over the fill
    dc->resetClip();
    // (0, 0) lay outside the clip, so this write can only show once the clip is reset.
    dc->setPixel(0, 0, rgb(9, 9, 9));
    EXPECT_EQ(dc->getPixel(0, 0), rgb(9, 9, 9));
}

TEST(DC, LinesLeaveOutTheirLastPoint) {
    auto dc = makeDC(10, 10);
    dc->selectPen({Pen::Solid, 1, rgb(255, 255, 255)});
    dc->moveTo(1, 1);
    dc->lineTo(5, 1);
    dc->lineTo(5, 4);
    dc->lineTo(2, 7);
    // Each line starts at the end of the one before, so a corner is drawn by the next segment: (1,
    // 1) to (4, 1), then (5, 1) to (5, 3), then (5, 4), (4, 5) and (3, 6). The final end (2, 7)
    // stays empty.
    const std::set<std::pair<int, int>> expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2},
                                                    {5, 3}, {5, 4}, {4, 5}, {3, 6}};
    EXPECT_EQ(pixelsNot(*dc, 0), expected);
    // The position moves to the end point even though that point is not drawn.
    EXPECT_EQ(dc->currentX(), 2);
    EXPECT_EQ(dc->currentY(), 7);
}

TEST(DC, XorPenTwiceRestoresThePicture) {
    auto dc = makeDC(16, 16, PixelFormat::Rgb565);
    dc->fillRect({0, 0, 16, 16}, rgb(200, 40, 8));
    dc->setRop2(R2_XORPEN);
    dc->selectPen({Pen::Solid, 1, rgb(100, 100, 100)});
    // The second pass XORs the same pen word into the same columns, which cancels the first.
    // Ending at y = 16 covers all of rows 0 to 15, as the last point is left out.
    for (int pass = 0; pass < 2; ++pass)
        for (int x = 0; x < 16; x += 4) {
            dc->moveTo(x, 0);
            dc->lineTo(x, 16);
        }
    // A 5-6-5 pixel cannot hold 200 in red: it stores 25, which reads back as 206. The comparison
    // therefore needs the colour as the surface gives it back, not the one passed in.
    EXPECT_TRUE(pixelsNot(*dc, dc->nearestColor(rgb(200, 40, 8))).empty());
    // (200, 40, 8) is the 5-6-5 word 11001 001010 00001 = 0xC941; R2_NOT stores its complement 0x36BE,
    // shown with each field's high bits repeated below it.
    const std::uint8_t* word = dc->surface().row(0);
    // The low byte of a pixel comes first in memory. word points into the live surface, so the
    // later read through it sees the inverted pixel.
    EXPECT_EQ(word[0] | word[1] << 8, 0xC941);
    dc->setRop2(R2_NOT);
    // With its last point left out, this line is the single pixel (0, 0).
    dc->moveTo(0, 0);
    dc->lineTo(1, 0);
    EXPECT_EQ(word[0] | word[1] << 8, 0x36BE);
    // 0x36BE holds the fields 6, 53 and 30. Red becomes 6 * 8 plus its top bits, 48 + 1 = 49;
    // green 212 + 3 = 215; blue 240 + 7 = 247.
    EXPECT_EQ(dc->getPixel(0, 0), rgb(49, 215, 247));
}

TEST(DC, RasterOperationsFollowTheirTruthTables) {
    // Each code's byte is the function's value over pattern 0xF0, source 0xCC, destination 0xAA.
    for (std::uint32_t code = 0; code < 256; ++code) {
        // The three bytes run through all eight combinations of a pattern, source and destination
        // bit, from 1, 1, 1 in bit 7 to 0, 0, 0 in bit 0. One call thus reads out a whole truth
        // table, and the result must equal the code byte, which sits in bits 16 to 23.
        EXPECT_EQ(DC::rop3(code << 16, 0xF0, 0xCC, 0xAA) & 0xFF, code) << code;
    }
    // 0x1234 XOR 0x00FF is 0x12CB. The mask keeps the low 16 bits, since an inverting operation
    // also sets the bits above them.
    EXPECT_EQ(DC::rop3(SRCINVERT, 0, 0x1234, 0x00FF) & 0xFFFF, 0x12CBu);
    EXPECT_EQ(DC::rop3(NOTSRCCOPY, 0, 0x00F0, 0x1234) & 0xFFFF, 0xFF0Fu);
    EXPECT_EQ(DC::rop3(PATCOPY, 0x4321, 0x00F0, 0x1234) & 0xFFFF, 0x4321u);
    // The same idea with two inputs: 1100 for the pen and 1010 for the destination cover all four
    // combinations. The modes count from 1, so a mode's table is its number less one; R2_XORPEN is
    // 7 and gives 0110.
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode)
        EXPECT_EQ(DC::rop2Apply(mode, 0xC, 0xA) & 0xF, static_cast<std::uint32_t>(mode - 1)) << mode;
}

TEST(DC, BitBltCopiesOverlappingAreasAndConvertsFormats) {
    auto dc = makeDC(8, 1);
    for (int x = 0; x < 8; ++x) dc->setPixel(x, 0, rgb(x * 10, 0, 0));
    // Source and destination share pixels 2 to 4. A plain left-to-right copy in place would
    // overwrite pixel 2 before reading it, and pixel 4 would get 0 instead of 20.
    dc->bitBlt(2, 0, 5, 1, dc.get(), 0, 0, SRCCOPY);  // scroll right by 2
    for (int x = 2; x < 7; ++x) EXPECT_EQ(dc->getPixel(x, 0), rgb((x - 2) * 10, 0, 0));
    EXPECT_EQ(dc->getPixel(7, 0), rgb(70, 0, 0));

    auto wide = makeDC(4, 4, PixelFormat::Rgb565);
    wide->fillRect({0, 0, 4, 4}, rgb(255, 0, 255));
    auto deep = makeDC(4, 4, PixelFormat::Rgb888);
    deep->bitBlt(0, 0, 4, 4, wide.get(), 2, 2, SRCCOPY);  // only 2 x 2 of the source exists
    EXPECT_EQ(deep->getPixel(0, 0), rgb(255, 0, 255));
    EXPECT_EQ(deep->getPixel(2, 2), 0u);
    // DSTINVERT does not use a source, so a null source DC is accepted here, while SRCCOPY below
    // must report failure.
    deep->bitBlt(0, 0, 1, 1, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(deep->getPixel(0, 0), rgb(0, 255, 0));
    EXPECT_FALSE(deep->bitBlt(0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(DC, StretchDIBitsHonoursRowOrderAndMirroring) {
    // A 2 x 3 8-bit image whose rows are colours 0, 1, 2 as stored.
    std::vector<std::uint8_t> bits = {0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0};
    BitmapInfo info;
    info.width = 2;
    info.bitCount = 8;
    info.colors = {0x0000FF, 0x00FF00, 0xFF0000};  // blue, green, red as 0x00RRGGBB
    struct Case {
        int infoHeight, dy, dh;
        ColorRef top, bottom;
    } cases[] = {
        {3, 0, 3, rgb(255, 0, 0), rgb(0, 0, 255)},    // bottom-up: stored row 0 is the bottom
        {-3, 0, 3, rgb(0, 0, 255), rgb(255, 0, 0)},   // top-down
        {3, 2, -3, rgb(0, 0, 255), rgb(255, 0, 0)},   // mirrored bottom-up: upright again for top-first data
    };
    for (const Case& c : cases) {
        auto dc = makeDC(2, 3);
        info.height = c.infoHeight;
        // With dy 2 and dh -3 the picture runs upwards from row 2 to row 0, so it still fills the
        // surface. The return value is the number of source rows, 3.
        EXPECT_EQ(dc->stretchDIBits(0, c.dy, 2, c.dh, 0, 0, 2, 3, bits.data(), info, DIB_RGB_COLORS, SRCCOPY), 3);
        EXPECT_EQ(dc->getPixel(1, 0), c.top) << c.infoHeight << " " << c.dh;
        EXPECT_EQ(dc->getPixel(1, 2), c.bottom);
    }
    auto big = makeDC(4, 6);
    info.height = -3;
    // Doubling both sides turns each source pixel into a 2 x 2 block, so row 1 still shows stored
    // row 0 and row 5 shows stored row 2.
    big->stretchDIBits(0, 0, 4, 6, 0, 0, 2, 3, bits.data(), info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(big->getPixel(3, 1), rgb(0, 0, 255));
    EXPECT_EQ(big->getPixel(0, 5), rgb(255, 0, 0));
}

TEST(DC, EightBitDrawingMapsThroughTheRealisedPalette) {
    Display& d = Display::instance();
    // The slot numbers expected below hold only if no earlier palette still occupies the free
    // slots.
    d.resetSystemPalette();
    auto dc = makeDC(4, 4, PixelFormat::Indexed8);
    auto logical = std::make_shared<Palette>(std::vector<PaletteEntry>{{12, 34, 56, 0}, {200, 100, 50, 0}});
    dc->selectPalette(logical, false);
    EXPECT_EQ(dc->realizePalette(), 2);
    dc->fillRect({0, 0, 4, 4}, rgb(201, 99, 50));
    // The two entries take the first free slots, 10 and 11. The fill colour is in neither, so it
    // goes to the nearest, slot 11, and reads back as that slot's colour.
    EXPECT_EQ(dc->surface().row(0)[0], 11);
    EXPECT_EQ(dc->getPixel(0, 0), rgb(200, 100, 50));
    EXPECT_EQ(dc->nearestColor(rgb(10, 30, 60)), rgb(12, 34, 56));
    // A DC with the default palette reaches only the static colours.
    auto plain = makeDC(1, 1, PixelFormat::Indexed8);
    EXPECT_EQ(plain->nearestColor(rgb(12, 34, 56)), rgb(0, 0, 0));
    d.resetSystemPalette();
}

TEST(DC, EllipseFitsItsBoxAndIsSymmetric) {
    auto dc = makeDC(12, 10);
    dc->selectPen({Pen::Solid, 1, rgb(255, 255, 255)});
    dc->selectBrush({Brush::Solid, rgb(255, 0, 0)});
    dc->ellipse(1, 1, 11, 9);
    const auto drawn = pixelsNot(*dc, 0);
    // The starting values lie outside the 12 x 10 surface, so the first pixel drawn replaces them.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (auto [x, y] : drawn) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        EXPECT_TRUE(drawn.count({11 - x, y})) << x << "," << y;  // mirror about x = 5.5
        EXPECT_TRUE(drawn.count({x, 9 - y}));
    }
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(maxX, 10);
    EXPECT_EQ(minY, 1);
    EXPECT_EQ(maxY, 8);
    EXPECT_EQ(dc->getPixel(6, 5), rgb(255, 0, 0));
    EXPECT_EQ(dc->getPixel(1, 5), rgb(255, 255, 255));

    // An arc whose ends meet is the whole outline, without the inside.
    auto outline = makeDC(12, 10);
    outline->selectPen({Pen::Solid, 1, rgb(255, 255, 255)});
    outline->arc(1, 1, 11, 9, 0, 0, 0, 0);
    std::set<std::pair<int, int>> white;
    // The ellipse also has red inside pixels; only its white pen pixels can be compared with the
    // arc.
    for (auto p : drawn)
        if (dc->getPixel(p.first, p.second) == rgb(255, 255, 255)) white.insert(p);
    EXPECT_EQ(pixelsNot(*outline, 0), white);
    EXPECT_EQ(outline->getPixel(6, 5), 0u);
}

}  // namespace

namespace {

TEST(DC, HatchedBrushesLeaveOrFillTheGapsByBackgroundMode) {
    for (int mode : {gdi::TRANSPARENT, gdi::OPAQUE}) {
        auto dc = makeDC(16, 16);
        dc->fillRect({0, 0, 16, 16}, gdi::rgb(9, 9, 9));
        dc->setBkMode(mode);
        dc->setBkColor(gdi::rgb(0, 0, 255));
        // (0, 5) and (8, 3) lie on vertical hatch lines eight pixels apart. (3, 3) lies in a gap,
        // which keeps the earlier fill in transparent mode and takes the background colour in
        // opaque mode.
        dc->fillRect({0, 0, 16, 16}, gdi::Brush{gdi::Brush::Hatched, gdi::rgb(255, 0, 0), gdi::Brush::Cross});
        EXPECT_EQ(dc->getPixel(0, 5), gdi::rgb(255, 0, 0));
        EXPECT_EQ(dc->getPixel(8, 3), gdi::rgb(255, 0, 0));
        EXPECT_EQ(dc->getPixel(3, 3), mode == gdi::OPAQUE ? gdi::rgb(0, 0, 255) : gdi::rgb(9, 9, 9));
    }
}

}  // namespace

namespace {

TEST(DC, AnimatedPaletteEntriesRecolourWhatIsDrawnInThem) {
    gdi::Display::instance().resetSystemPalette();
    auto dc = makeDC(4, 1, gdi::PixelFormat::Indexed8);
    // Entries 0 and 2 have equal colours, so only the reserved flag keeps them from sharing a
    // slot.
    auto palette = std::make_shared<gdi::Palette>(std::vector<gdi::PaletteEntry>{
        {200, 10, 10, gdi::PC_RESERVED}, {10, 200, 10, 0}, {200, 10, 10, gdi::PC_RESERVED}});
    dc->selectPalette(palette, false);
    dc->realizePalette();
    dc->fillRect({0, 0, 2, 1}, gdi::rgb(200, 10, 10));
    dc->fillRect({2, 0, 4, 1}, gdi::rgb(10, 200, 10));
    const gdi::PaletteEntry dark[3] = {{20, 1, 1, 0}, {0, 0, 0, 0}, {30, 1, 1, 0}};
    EXPECT_EQ(dc->animatePalette(0, 3, dark), 2);  // the entry not marked reserved stays
    // Nothing is redrawn: the surface stores slot numbers, and the colour behind the slot has
    // changed. The fill had matched the first of the two equal entries, hence 20 and not 30.
    EXPECT_EQ(dc->getPixel(0, 0), gdi::rgb(20, 1, 1));
    EXPECT_EQ(dc->getPixel(3, 0), gdi::rgb(10, 200, 10));
    // Reserved entries never share a slot, so the third entry kept a slot of its own.
    EXPECT_EQ(gdi::Display::instance().systemPalette().colorOf(12), gdi::rgb(30, 1, 1));
    gdi::Display::instance().resetSystemPalette();
}

}  // namespace
