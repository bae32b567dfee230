// Block transfers of a DC: BitBlt between DCs with any three-operand raster operation (format
// conversion when the two surfaces differ), and StretchDIBits of device-independent bitmaps.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"

namespace gdi {

namespace {

// Bits 16 to 23 of a raster operation are a truth table indexed by pattern, source and destination
// bit. 0xCC picks the entries with source 1 and 0x33 those with source 0; if both halves agree,
// the source has no influence. For SRCCOPY (0xCC) they are 0x33 and 0, so it is needed; for
// PATCOPY (0xF0) both are 0x30.
bool usesSource(std::uint32_t rop) {
    const std::uint32_t t = (rop >> 16) & 0xFF;
    return ((t & 0xCC) >> 2) != (t & 0x33);
}

// The same comparison for the destination bit, whose entries alternate. SRCCOPY gives 0x44 on both
// sides and needs no read; DSTINVERT (0x55) gives 0 and 0x55.
bool usesDestination(std::uint32_t rop) {
    const std::uint32_t t = (rop >> 16) & 0xFF;
    return ((t & 0xAA) >> 1) != (t & 0x55);
}

}  // namespace

// A plain copy between surfaces of one format: whole row pieces, clipped to both surfaces.
void DC::copyRows(int x, int y, int w, int h, const DC& src, int sx, int sy) {
    // Keep the part of the rectangle that lies inside the source.
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    // Moves the destination along with the cut: sy = -3, y = 20, h = 10 become 0, 23 and 7, so the
    // rows without a source are left untouched.
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    w = std::min(w, src.width() - sx);
    h = std::min(h, src.height() - sy);
    if (w <= 0 || h <= 0) return;
    const int bpp = bytesPerPixel(format());
    // Compares the surfaces and not the DCs, because two DCs may draw on the same one.
    const bool self = &src.surface() == surface_.get();
    std::vector<std::uint8_t> copy;
    if (self) {  // overlapping copy within one surface: read the source first
        copy.resize(static_cast<std::size_t>(w) * bpp * h);
        for (int j = 0; j < h; ++j)
            std::memcpy(copy.data() + static_cast<std::size_t>(j) * w * bpp, src.surface().row(sy + j) + sx * bpp,
                        static_cast<std::size_t>(w) * bpp);
    }
    // The clip rectangles are the sole limit on the destination here, so they must lie within the
    // surface.
    for (const Rect& c : clip_.rects()) {
        const int l = std::max(x, c.left), t = std::max(y, c.top);
        const int r = std::min(x + w, c.right), b = std::min(y + h, c.bottom);
        // Needed because a negative width would turn into a huge size_t in memcpy; an empty range
        // of rows simply ends the loop below.
        if (r <= l) continue;
        for (int yy = t; yy < b; ++yy) {
            const std::uint8_t* from = self ? copy.data() + static_cast<std::size_t>(yy - y) * w * bpp + (l - x) * bpp
                                            : src.surface().row(sy + yy - y) + (sx + l - x) * bpp;
            std::memcpy(surface_->row(yy) + l * bpp, from, static_cast<std::size_t>(r - l) * bpp);
        }
    }
}

bool DC::bitBlt(int x, int y, int w, int h, const DC* src, int sx, int sy, std::uint32_t rop) {
    if (w <= 0 || h <= 0) return true;
    const bool needSource = usesSource(rop);
    // Operations without a source may pass a null src. This is the one case that reports failure;
    // an empty size counts as done.
    if (needSource && !src) return false;
    const std::uint32_t mask = pixelMask();
    const std::uint32_t pattern = brush_.style == Brush::Null ? 0 : pixelOf(brush_.color);

    const bool sameFormat = src && src->format() == format();
    // Compares the truth table alone, as the other bits of the code do not change the result.
    if (needSource && sameFormat && (rop & 0x00FF0000) == (SRCCOPY & 0x00FF0000)) {
        copyRows(x, y, w, h, *src, sx, sy);
        return true;
    }
    // The source rectangle is read before anything is written, so overlapping copies work.
    std::vector<std::uint32_t> source;
    if (needSource) {
        source.assign(static_cast<std::size_t>(w) * h, 0);
        std::vector<bool> valid;
        for (int j = 0; j < h; ++j) {
            const int syy = sy + j;
            for (int i = 0; i < w; ++i) {
                const int sxx = sx + i;
                std::uint32_t v = 0;
                if (sxx >= 0 && syy >= 0 && sxx < src->width() && syy < src->height()) {
                    v = src->readPixel(sxx, syy);
                    if (!sameFormat) v = pixelOf(src->colorOfPixel(v));
                } else {
                    // The marker cannot collide with a pixel, since the formats handled here use
                    // at most 24 bits.
                    v = 0xFFFFFFFFu;  // outside the source: the destination pixel stays
                }
                source[static_cast<std::size_t>(j) * w + i] = v;
            }
        }
    }
    // Copies within one format have already returned through copyRows, so this is true just for
    // copies that convert.
    const bool plainCopy = (rop & 0x00FF0000) == (SRCCOPY & 0x00FF0000);
    for (const Rect& c : clip_.rects()) {
        const int l = std::max(x, c.left), t = std::max(y, c.top);
        const int r = std::min(x + w, c.right), b = std::min(y + h, c.bottom);
        for (int yy = t; yy < b; ++yy) {
            for (int xx = l; xx < r; ++xx) {
                std::uint32_t s = 0;
                if (needSource) {
                    s = source[static_cast<std::size_t>(yy - y) * w + (xx - x)];
                    if (s == 0xFFFFFFFFu) continue;
                }
                if (plainCopy) {
                    writePixel(xx, yy, s);
                    continue;
                }
                const std::uint32_t d = usesDestination(rop) ? readPixel(xx, yy) : 0;
                // rop3 works on whole 32-bit words, and an inversion also sets bits above the
                // pixel; the mask removes them.
                writePixel(xx, yy, rop3(rop, pattern, s, d) & mask);
            }
        }
    }
    return true;
}

// Returns the number of destination rows in which a pixel was drawn, 0 for bitmaps it does not
// accept. A negative dw or dh mirrors the picture, running left or up from dx, dy; a negative
// info.height means the rows are stored from the top down.
int DC::stretchDIBits(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, const void* bits,
                      const BitmapInfo& info, int usage, std::uint32_t rop) {
    if (!bits || info.width <= 0 || info.height == 0 || dw == 0 || dh == 0 || sw <= 0 || sh <= 0) return 0;
    const int bpp = info.bitCount;
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
    const int srcW = info.width, srcH = std::abs(info.height);
    const bool topDown = info.height < 0;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which makes 4 words
    // or 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(srcW) * bpp + 31) / 32) * 4;
    const auto* base = static_cast<const std::uint8_t*>(bits);
    const std::uint32_t mask = pixelMask();
    const std::uint32_t pattern = brush_.style == Brush::Null ? 0 : pixelOf(brush_.color);
    const bool plainCopy = (rop & 0x00FF0000) == (SRCCOPY & 0x00FF0000);

    // Device pixels of the 256 colour-table entries.
    std::uint32_t lut[256] = {};
    if (bpp == 8) {
        // The look-ups below read translation_, so it has to be brought up to date first.
        if (usage == DIB_PAL_COLORS && format() == PixelFormat::Indexed8) rebuildTranslation();
        for (int i = 0; i < 256 && i < static_cast<int>(info.colors.size()); ++i) {
            const std::uint32_t q = info.colors[i];
            if (usage == DIB_PAL_COLORS) {
                // With DIB_PAL_COLORS an entry is a palette index in its low 16 bits and not a
                // colour.
                const int index = static_cast<int>(q & 0xFFFF);
                if (format() == PixelFormat::Indexed8)
                    lut[i] = index < static_cast<int>(translation_.size()) ? translation_[index] : 0;
                else
                    lut[i] = pixelOf(palette_->colorOf(index));
            } else {
                lut[i] = pixelOf(rgb((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF));
            }
        }
        // Filling the rest with black lets a pixel byte of any value be looked up without a check.
        if (info.colors.size() < 256) {
            const std::uint32_t black = pixelOf(0);
            for (std::size_t i = info.colors.size(); i < 256; ++i) lut[i] = black;
        }
    }
    auto sourcePixel = [&](const std::uint8_t* row, int col) -> std::uint32_t {
        switch (bpp) {
            case 8: return lut[row[col]];
            case 16: {
                const std::uint32_t w = row[2 * col] | (std::uint32_t(row[2 * col + 1]) << 8);
                if (format() == PixelFormat::Rgb555) return w & 0x7FFF;
                const int r = (w >> 10) & 31, g = (w >> 5) & 31, b = w & 31;
                // Widens 5 bits to 8 by repeating the top bits, so 31 becomes 255 and not 248, and
                // 16 becomes 132.
                return pixelOf(rgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2));
            }
            default: {
                const std::uint8_t* p = row + col * (bpp / 8);
                return pixelOf(rgb(p[2], p[1], p[0]));
            }
        }
    };

    const int rows = std::abs(dh), cols = std::abs(dw);
    const int ystep = dh > 0 ? 1 : -1, xstep = dw > 0 ? 1 : -1;
    // Destination columns covered, as an ascending range, for clipping.
    const int xlo = dw > 0 ? dx : dx - cols + 1, xhi = xlo + cols;
    // Each destination column takes the source column under its centre: 4 columns shrunk to 2 use
    // columns 1 and 3, and 2 stretched to 4 use 0, 0, 1, 1. The 64-bit arithmetic keeps the
    // product from overflowing.
    std::vector<int> srcCol(cols);
    for (int i = 0; i < cols; ++i)
        srcCol[i] = sx + static_cast<int>((2LL * i + 1) * sw / (2LL * cols));
    // dw == sw also rules out mirroring, as sw is positive, and makes srcCol[i] equal sx + i, so
    // the source can be read in sequence.
    const bool fastEightBit = bpp == 8 && plainCopy && dw == sw;
    int drawn = 0;
    for (int j = 0; j < rows; ++j) {
        const int yy = dy + j * ystep;
        if (yy < 0 || yy >= height()) continue;
        const int upright = sy + static_cast<int>((2LL * j + 1) * sh / (2LL * rows));
        if (upright < 0 || upright >= srcH) continue;
        // Bottom-up bitmaps store the last row first: with 10 rows, the top one is row 9 in
        // memory.
        const int memoryRow = topDown ? upright : srcH - 1 - upright;
        const std::uint8_t* srow = base + static_cast<std::size_t>(memoryRow) * stride;
        bool any = false;
        if (fastEightBit) {  // a plain copy at the source's own width: one table look-up per pixel
            std::uint8_t* drow = surface_->row(yy);
            for (const Rect& c : clip_.rects()) {
                if (yy < c.top || yy >= c.bottom) continue;
                // Also keeps sx + xx - dx within the source row: with dx = 10 and sx = -2, drawing
                // starts at column 12.
                const int l = std::max({xlo, c.left, dx - sx}), r = std::min({xhi, c.right, dx - sx + srcW});
                if (r <= l) continue;
                const std::uint8_t* from = srow + (sx + l - dx);
                any = true;
                switch (format()) {
                    case PixelFormat::Indexed8:
                        for (int i = 0; i < r - l; ++i) drow[l + i] = static_cast<std::uint8_t>(lut[from[i]]);
                        break;
                    case PixelFormat::Rgb555:
                    case PixelFormat::Rgb565: {
                        std::uint8_t* d = drow + 2 * l;
                        for (int i = 0; i < r - l; ++i) {
                            const std::uint32_t v = lut[from[i]];
                            d[2 * i] = static_cast<std::uint8_t>(v);
                            d[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
                        }
                        break;
                    }
                    case PixelFormat::Rgb888: {
                        std::uint8_t* d = drow + 3 * l;
                        for (int i = 0; i < r - l; ++i) {
                            const std::uint32_t v = lut[from[i]];
                            d[3 * i] = static_cast<std::uint8_t>(v);
                            d[3 * i + 1] = static_cast<std::uint8_t>(v >> 8);
                            d[3 * i + 2] = static_cast<std::uint8_t>(v >> 16);
                        }
                        break;
                    }
                }
            }
            // Counted once per row, however many clip rectangles it crosses.
            if (any) ++drawn;
            continue;
        }
        for (const Rect& c : clip_.rects()) {
            if (yy < c.top || yy >= c.bottom) continue;
            const int l = std::max(xlo, c.left), r = std::min(xhi, c.right);
            for (int xx = l; xx < r; ++xx) {
                // Turns the column back into its index in srcCol; when mirrored, index 0 is at dx
                // and the indexes grow to the left.
                const int i = xstep > 0 ? xx - dx : dx - xx;
                const int col = srcCol[i];
                if (col < 0 || col >= srcW) continue;
                const std::uint32_t s = sourcePixel(srow, col);
                any = true;
                if (plainCopy) writePixel(xx, yy, s);
                else writePixel(xx, yy, rop3(rop, pattern, s, readPixel(xx, yy)) & mask);
            }
        }
        if (any) ++drawn;
    }
    return drawn;
}

}  // namespace gdi
