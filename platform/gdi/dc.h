// Device contexts: a target surface with the drawing state that GDI-style code expects (clip
// region, pen, brush, ROP2, text colour, background mode, font, palette) and every drawing
// call of the system: fills, frames, lines, ellipses, block transfers and text.
// Coordinates are device pixels; rectangles are left/top inclusive, right/bottom exclusive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/surface.h"

namespace gdi {

using PalettePtr = std::shared_ptr<Palette>;
using SurfacePtr = std::shared_ptr<Surface>;
using FontPtr = std::shared_ptr<const Font>;

// Raster operations of block transfers (three-operand codes; the byte at bits 16-23 is the
// truth table over pattern 0xF0, source 0xCC and destination 0xAA).
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCPAINT = 0x00EE0086;
constexpr std::uint32_t SRCAND = 0x008800C6;
constexpr std::uint32_t SRCINVERT = 0x00660046;
constexpr std::uint32_t SRCERASE = 0x00440328;
constexpr std::uint32_t NOTSRCCOPY = 0x00330008;
constexpr std::uint32_t NOTSRCERASE = 0x001100A6;
constexpr std::uint32_t MERGECOPY = 0x00C000CA;
constexpr std::uint32_t MERGEPAINT = 0x00BB0226;
constexpr std::uint32_t PATCOPY = 0x00F00021;
constexpr std::uint32_t PATPAINT = 0x00FB0A09;
constexpr std::uint32_t PATINVERT = 0x005A0049;
constexpr std::uint32_t DSTINVERT = 0x00550009;
constexpr std::uint32_t BLACKNESS = 0x00000042;
constexpr std::uint32_t WHITENESS = 0x00FF0062;

// Pen mixes (ROP2), 1..16.
enum Rop2 : int {
    R2_BLACK = 1, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT, R2_XORPEN,
    R2_NOTMASKPEN, R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN, R2_COPYPEN, R2_MERGEPENNOT,
    R2_MERGEPEN, R2_WHITE
};

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

struct Pen {
    enum Style { Solid, Null } style = Solid;
    int width = 1;
    ColorRef color = 0;
};

struct Brush {
    enum Style { Solid, Null, Hatched } style = Solid;
    ColorRef color = 0;
    enum Hatch { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross } hatch = Horizontal;
};

// A clip region: disjoint rectangles.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);
    const std::vector<Rect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    void intersect(const Rect& r);
    void subtract(const Rect& r);
    void offset(int dx, int dy);
    Rect bounds() const;
    bool contains(int x, int y) const;

private:
    std::vector<Rect> rects_;
};

// A device-independent bitmap as handed to stretchDIBits: width, height (negative: top row
// first), 8, 16 (5-5-5), 24 or 32 bits per pixel, rows padded to 4 bytes, a colour table for
// 8 bits (entries 0x00RRGGBB as stored blue, green, red, 0; or palette indices).
struct BitmapInfo {
    int width = 0;
    int height = 0;
    int bitCount = 8;
    std::vector<std::uint32_t> colors;  // RGB quads as stored: byte 0 blue, 1 green, 2 red
};
constexpr int DIB_RGB_COLORS = 0;
constexpr int DIB_PAL_COLORS = 1;

// The default palette: the 20 static colours. Stock object, shared by every DC.
PalettePtr defaultPalette();

class DC {
public:
    // A DC drawing into surface (shared with its owner), on display (nullptr: the process's display).
    explicit DC(SurfacePtr surface, Display* display = nullptr);
    // A memory DC like other: same display, a 1 x 1 surface of its format until a bitmap is selected.
    static std::unique_ptr<DC> createCompatible(const DC& other);
    // A bitmap for DCs like this one.
    SurfacePtr createCompatibleBitmap(int width, int height) const;

    Surface& surface() { return *surface_; }
    const Surface& surface() const { return *surface_; }
    SurfacePtr surfacePtr() const { return surface_; }
    SurfacePtr selectBitmap(SurfacePtr bitmap);  // returns the one replaced
    Display& display() const { return *display_; }
    PixelFormat format() const { return surface_->format(); }
    int width() const { return surface_->width(); }
    int height() const { return surface_->height(); }

    // ---- clip ---------------------------------------------------------------------------
    void selectClipRect(const Rect& r);  // the clip becomes r (within the surface)
    void selectClipRegion(const Region& r);
    void excludeClipRect(const Rect& r);
    void intersectClipRect(const Rect& r);
    void resetClip();  // the whole surface
    const Region& clipRegion() const { return clip_; }
    Rect clipBox() const { return clip_.bounds(); }

    // ---- drawing state --------------------------------------------------------------------
    Pen selectPen(const Pen& p);
    Brush selectBrush(const Brush& b);
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    int setRop2(int mode);
    int rop2() const { return rop2_; }
    ColorRef setTextColor(ColorRef c);
    ColorRef textColor() const { return textColor_; }
    ColorRef setBkColor(ColorRef c);
    ColorRef bkColor() const { return bkColor_; }
    int setBkMode(int mode);
    int bkMode() const { return bkMode_; }
    int setMapMode(int mode);  // only one unit per pixel exists; returns the previous mode (1)
    FontPtr selectFont(FontPtr f);  // returns the one replaced
    const Font& font() const;

    // ---- palette --------------------------------------------------------------------------
    // Selects a logical palette; returns the one replaced. background: realised only into free slots.
    PalettePtr selectPalette(PalettePtr palette, bool background);
    const PalettePtr& palette() const { return palette_; }
    // Realises the selected palette into the system palette of an 8-bit display; returns the
    // number of system entries it changed (0 on other displays).
    int realizePalette();
    // Changes entries of the selected palette that are marked PC_RESERVED, and on an 8-bit display
    // the system palette slots they were realised into, so that what is drawn in them changes
    // colour at once (palette fades). Returns the number of entries changed.
    int animatePalette(int first, int count, const PaletteEntry* entries);
    // The device pixel value that shows colour c (through the selected palette on 8 bits).
    std::uint32_t pixelOf(ColorRef c) const;
    // The colour a device pixel value shows.
    ColorRef colorOfPixel(std::uint32_t pixel) const;
    ColorRef nearestColor(ColorRef c) const { return colorOfPixel(pixelOf(c)); }

    // ---- drawing --------------------------------------------------------------------------
    ColorRef getPixel(int x, int y) const;  // CLR_INVALID (0xFFFFFFFF) outside the surface
    void setPixel(int x, int y, ColorRef c);
    void fillRect(const Rect& r, const Brush& b);
    void fillRect(const Rect& r, ColorRef c) { fillRect(r, Brush{Brush::Solid, c}); }
    void frameRect(const Rect& r, const Brush& b);  // one pixel wide, inside r
    void invertRect(const Rect& r);
    void rectangle(int left, int top, int right, int bottom);  // pen outline, brush inside
    void ellipse(int left, int top, int right, int bottom);
    // Outline of the ellipse in the box, counter-clockwise from the start ray to the end ray
    // (equal rays: the whole ellipse).
    void arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void moveTo(int x, int y);
    void lineTo(int x, int y);  // the last point is not drawn
    int currentX() const { return curX_; }
    int currentY() const { return curY_; }

    // Block transfer from src (nullptr for operations without a source) with a raster operation.
    bool bitBlt(int x, int y, int w, int h, const DC* src, int sx, int sy, std::uint32_t rop);
    // Draws a device-independent bitmap, stretched from the source rectangle (upright image
    // coordinates, top row 0) to the destination (a negative width or height mirrors).
    // Returns the number of rows drawn.
    int stretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const void* bits,
                      const BitmapInfo& info, int usage, std::uint32_t rop);

    // Text at (x, y), the top-left of its cell, in the text colour; the cell is filled with the
    // background colour first when the background mode is OPAQUE.
    void textOut(int x, int y, const std::string& text);
    Size textExtent(const std::string& text) const { return font().textExtent(text); }
    TextMetrics textMetrics() const { return font().metrics(); }

    // Applies a raster operation to one device pixel value (pattern, source, destination).
    static std::uint32_t rop3(std::uint32_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d);
    static std::uint32_t rop2Apply(int mode, std::uint32_t pen, std::uint32_t d);

private:
    void rebuildTranslation() const;
    void copyRows(int x, int y, int w, int h, const DC& src, int sx, int sy);
    std::uint32_t pixelMask() const;
    void writePixel(int x, int y, std::uint32_t value);
    std::uint32_t readPixel(int x, int y) const;
    void penPixel(int x, int y);  // one pen dot (pen width square) with ROP2, clipped
    void fillSpanBrush(int y, int x0, int x1, const Brush& b);  // [x0, x1), clipped
    void hLinePen(int y, int x0, int x1);
    std::vector<std::pair<int, int>> ellipseSpans(int left, int top, int right, int bottom) const;

    SurfacePtr surface_;
    Display* display_;
    Region clip_;
    Pen pen_;
    Brush brush_{Brush::Solid, rgb(255, 255, 255)};
    int rop2_ = R2_COPYPEN;
    ColorRef textColor_ = 0;
    ColorRef bkColor_ = rgb(255, 255, 255);
    int bkMode_ = OPAQUE;
    mutable FontPtr font_;  // nullptr: the system font, looked up when text is first used
    PalettePtr palette_;
    bool paletteBackground_ = false;
    int curX_ = 0, curY_ = 0;
    // Logical palette index -> system palette index (8-bit displays), and when it was built.
    mutable std::vector<std::uint8_t> translation_;
    mutable std::uint64_t translatedLogical_ = ~0ull, translatedSystem_ = ~0ull;
    mutable const Palette* translatedFor_ = nullptr;
};

}  // namespace gdi
