// SHADOWBEVEL: gives a rectangle a raised or sunken edge by brightening and darkening bands
// of the pixels already drawn, at the display depth (8-bit through a per-call colour cache).
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagelib/display_exports.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

namespace {

// Draws the bevel as bands one pixel thick, the top and left ones shifted by step and the bottom
// and right ones by -step. Each band is copied from the device context into a bitmap of its own,
// changed in a packed buffer and copied back, so a later band sees what earlier ones left. The
// colour cache is shared by the bands of one call and holds good only while the palette and the
// size of step stay the same.
struct BevelWork {
    gdi::DC& dc;
    obutil::ObutilState& s;
    std::int16_t cache[512];
};

void adjustBrightness(BevelWork& w, std::uint8_t* bits, int count, int step, int bytesPerPixel) {
    const obutil::ObutilState& s = w.s;
    switch (s.DisplayDepth) {
        case 15:
        case 16: {
            if (bytesPerPixel != 2) return;
            // The step is given on the 0 to 255 scale and cut to channel units, rounding toward
            // zero: 24 becomes 3, -20 becomes -2, and anything from -7 to 7 changes nothing at
            // this depth.
            const int d = step / 8;
            const obutil::ChannelLayout& L = s.Layout;
            auto channel = [d](unsigned p, int shift, int mask, int max) {
                const int c = static_cast<int>((p >> shift) & mask) + d;
                return static_cast<unsigned>(std::clamp(c, 0, max));
            };
            for (int i = 0; i < count; ++i) {
                const unsigned p = bits[2 * i] | (bits[2 * i + 1] << 8);
                const unsigned v = (channel(p, L.redShift, L.redMask, L.redMax) << L.redShift) |
                                   (channel(p, L.greenShift, L.greenMask, L.greenMax) << L.greenShift) |
                                   (channel(p, L.blueShift, L.blueMask, L.blueMax) << L.blueShift);
                bits[2 * i] = static_cast<std::uint8_t>(v);
                bits[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
            }
            break;
        }
        case 24:
            if (bytesPerPixel != 3) return;
            for (int i = 0; i < count * 3; ++i) bits[i] = static_cast<std::uint8_t>(std::clamp(bits[i] + step, 0, 255));
            break;
        case 8:
            if (bytesPerPixel != 1) return;
            for (int i = 0; i < count; ++i) {
                const int v = bits[i];
                // One call uses both step and -step, so the cache has two halves: colour 5 is kept
                // at 5 when brightening and at 261 when darkening.
                const int key = step >= 0 ? v : 256 + v;
                if (w.cache[key] < 0) {
                    const obutil::PaletteQuad& e = s.CurrentPalette[v];
                    w.cache[key] = static_cast<std::int16_t>(obutil::NearestPaletteIndex(
                        std::clamp(e.red + step, 0, 255), std::clamp(e.green + step, 0, 255),
                        std::clamp(e.blue + step, 0, 255), s.CurrentPalette));
                }
                bits[i] = static_cast<std::uint8_t>(w.cache[key]);
            }
            break;
        default: break;  // 4 bits: left as they are
    }
}

// Adjusts the band between (xa, ya) and (xb, yb) (one row or one column, ends inclusive, in any order).
void adjustBand(BevelWork& w, int xa, int ya, int xb, int yb, int step) {
    // Ordering the ends keeps both sizes at 1 or more; ends 12 and 10 give a width of 3.
    if (xb < xa) std::swap(xa, xb);
    if (yb < ya) std::swap(ya, yb);
    const int bw = xb - xa + 1, bh = yb - ya + 1;
    const int count = bw * bh;
    // The working bitmap is sized to the band: a band of any length is handled whole.
    std::unique_ptr<gdi::DC> memory = gdi::DC::createCompatible(w.dc);
    memory->selectBitmap(w.dc.createCompatibleBitmap(bw, bh));
    memory->bitBlt(0, 0, bw, bh, &w.dc, xa, ya, gdi::SRCCOPY);
    gdi::Surface& band = memory->surface();
    const int bpp = gdi::bytesPerPixel(band.format());
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(count) * bpp);
    // Rows are packed without gaps, so adjustBrightness can treat the band as one run of count
    // pixels.
    for (int r = 0; r < bh; ++r) std::memcpy(bits.data() + static_cast<std::size_t>(r) * bw * bpp, band.row(r), bw * bpp);
    adjustBrightness(w, bits.data(), count, step, bpp);
    for (int r = 0; r < bh; ++r) std::memcpy(band.row(r), bits.data() + static_cast<std::size_t>(r) * bw * bpp, bw * bpp);
    w.dc.bitBlt(xa, ya, bw, bh, memory.get(), 0, 0, gdi::SRCCOPY);
}

}  // namespace

OBUTIL_EXPORT std::int16_t SHADOWBEVEL(OBHDC dcHandle, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                                       std::int16_t y2, std::int16_t width, std::int16_t step) {
    auto* dc = static_cast<gdi::DC*>(dcHandle);
    if (!dc) return 0;
    BevelWork w{*dc, obutil::obutilState(), {}};
    // -1 marks an entry not yet matched; the zeros from the initialiser would pass for palette
    // index 0.
    std::fill(std::begin(w.cache), std::end(w.cache), static_cast<std::int16_t>(-1));
    const int bw = width;
    for (int k = 0; k < bw; ++k) adjustBand(w, x1, y1 + k, x2 - k, y1 + k, step);            // top
    // Stops at x2 - bw - 1 because the right side takes bw + 1 columns down to y2, which would
    // otherwise be shifted twice. With x1 = 0, x2 = 20 and width 3, the bottom ends at column 16
    // and the right side covers 17 to 20.
    for (int k = 0; k < bw; ++k) adjustBand(w, x1 + k, y2 - k, x2 - bw - 1, y2 - k, -step);  // bottom
    for (int j = 0; j <= bw; ++j) adjustBand(w, x2 - bw + j, y1 + bw - j, x2 - bw + j, y2, -step);  // right
    for (int j = 0; j < bw; ++j) adjustBand(w, x1 + j, y1 + bw, x1 + j, y2 - j, step);      // left
    return 0;
}
