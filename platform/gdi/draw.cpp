// Drawing primitives of a DC: filled, framed and inverted rectangles, pen lines with their
// mixes, rectangles, ellipses and arcs, all clipped to the DC's region with exclusive edges.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/gdi/dc.h"

namespace gdi {

namespace {

bool hatchSet(Brush::Hatch h, int x, int y) {
    // The pattern repeats every 8 pixels and is anchored to the surface origin, not to the shape,
    // so neighbouring fills join up without a seam.
    const int mx = x & 7, my = y & 7;
    switch (h) {
        case Brush::Horizontal: return my == 0;
        case Brush::Vertical: return mx == 0;
        case Brush::FDiagonal: return ((mx - my) & 7) == 0;
        // Both terms are at most 7, so this picks the pixels from (0, 7) up to (7, 0).
        case Brush::BDiagonal: return ((mx + my) & 7) == 7;
        case Brush::Cross: return mx == 0 || my == 0;
        case Brush::DiagCross: return ((mx - my) & 7) == 0 || ((mx + my) & 7) == 7;
    }
    return false;
}

}  // namespace

// Unlike fillRect(), this applies the current ROP2. Both colours are converted once before the
// loops, because on 8-bit surfaces each conversion is a palette search.
void DC::fillSpanBrush(int y, int x0, int x1, const Brush& b) {
    if (b.style == Brush::Null || x1 <= x0) return;
    const std::uint32_t mask = pixelMask();
    const std::uint32_t fore = pixelOf(b.color);
    const std::uint32_t back = pixelOf(bkColor_);
    // The clip rectangles are disjoint, so each pixel is mixed at most once. With an XOR mix, a
    // second pass would undo the first.
    for (const Rect& c : clip_.rects()) {
        if (y < c.top || y >= c.bottom) continue;
        const int a = std::max(x0, c.left), e = std::min(x1, c.right);
        for (int x = a; x < e; ++x) {
            std::uint32_t value;
            if (b.style == Brush::Hatched) {
                if (hatchSet(b.hatch, x, y)) value = fore;
                else if (bkMode_ == OPAQUE) value = back;
                else continue;
            } else {
                value = fore;
            }
            // A plain copy needs no read of the destination. Other mixes may set bits above the
            // pixel format, hence the mask.
            writePixel(x, y, rop2_ == R2_COPYPEN ? value : (rop2Apply(rop2_, value, readPixel(x, y)) & mask));
        }
    }
}

void DC::fillRect(const Rect& r, const Brush& b) {
    if (r.empty() || b.style == Brush::Null) return;
    // fillSpanBrush() reads rop2_, so the hatched branch needs the temporary change. The old mode
    // must be put back on the way out.
    const int saved = std::exchange(rop2_, R2_COPYPEN);  // filling copies the brush whatever the mix
    if (b.style == Brush::Solid) {
        const std::uint32_t v = pixelOf(b.color);
        for (const Rect& c : clip_.rects()) {
            const int l = std::max(r.left, c.left), t = std::max(r.top, c.top);
            const int rr = std::min(r.right, c.right), bb = std::min(r.bottom, c.bottom);
            // This clip rectangle does not meet r. Going on would fill and copy a negative width.
            if (rr <= l || bb <= t) continue;
            // The first row pixel by pixel, the others copied from it.
            std::uint8_t* first = surface_->row(t);
            switch (format()) {
                case PixelFormat::Indexed8: std::fill(first + l, first + rr, static_cast<std::uint8_t>(v)); break;
                case PixelFormat::Rgb555:
                case PixelFormat::Rgb565:
                    for (int x = l; x < rr; ++x) {
                        first[2 * x] = static_cast<std::uint8_t>(v);
                        first[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                    }
                    break;
                case PixelFormat::Rgb888:
                    for (int x = l; x < rr; ++x) {
                        first[3 * x] = static_cast<std::uint8_t>(v);
                        first[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                        first[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
                    }
                    break;
            }
            const int bpp = bytesPerPixel(format());
            // Copies just the bytes from l to rr, so pixels of the row outside the clip rectangle
            // stay untouched.
            for (int y = t + 1; y < bb; ++y)
                std::memcpy(surface_->row(y) + l * bpp, first + l * bpp, static_cast<std::size_t>(rr - l) * bpp);
        }
    } else {
        for (int y = r.top; y < r.bottom; ++y) fillSpanBrush(y, r.left, r.right, b);
    }
    rop2_ = saved;
}

void DC::frameRect(const Rect& r, const Brush& b) {
    if (r.empty()) return;
    fillRect({r.left, r.top, r.right, r.top + 1}, b);
    fillRect({r.left, r.bottom - 1, r.right, r.bottom}, b);
    // The sides leave out the top and bottom rows, which are already filled. In a frame one or two
    // rows high nothing is left for them.
    fillRect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, b);
    fillRect({r.right - 1, r.top + 1, r.right, r.bottom - 1}, b);
}

// DSTINVERT has truth table 0x55, which depends on the destination alone, so no source DC is
// passed.
void DC::invertRect(const Rect& r) { bitBlt(r.left, r.top, r.width(), r.height(), nullptr, 0, 0, DSTINVERT); }

void DC::penPixel(int x, int y) {
    if (pen_.style == Pen::Null) return;
    const std::uint32_t v = pixelOf(pen_.color), mask = pixelMask();
    const int w = std::max(pen_.width, 1);
    // Centres the square on the point, with the extra pixel of an even width to the right and
    // below: width 3 covers x - 1 to x + 1, width 2 covers x and x + 1.
    const int x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
    for (int yy = y0; yy < y0 + w; ++yy)
        for (int xx = x0; xx < x0 + w; ++xx)
            if (clip_.contains(xx, yy))
                writePixel(xx, yy, rop2_ == R2_COPYPEN ? v : (rop2Apply(rop2_, v, readPixel(xx, yy)) & mask));
}

void DC::hLinePen(int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) penPixel(x, y);
}

void DC::moveTo(int x, int y) {
    curX_ = x;
    curY_ = y;
}

// Integer error stepping that works in all directions, with dy held negative. From (0, 0) to (3,
// 1) it draws (0, 0), (1, 0) and (2, 1), then stops at the end point. A line of zero length draws
// nothing.
void DC::lineTo(int x1, int y1) {
    int x = curX_, y = curY_;
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int err = dx + dy;
    while (x != x1 || y != y1) {
        penPixel(x, y);
        // Saved before err changes, so both tests judge the same error and a diagonal step can
        // move x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    curX_ = x1;
    curY_ = y1;
}

void DC::rectangle(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1) return;
    const bool outline = pen_.style != Pen::Null;
    // The interior leaves out the outline pixels, so that under a mix such as XOR they are not
    // combined with both brush and pen. The inset is 1 whatever the pen width.
    const int inset = outline ? 1 : 0;
    for (int y = top + inset; y < bottom - inset; ++y) fillSpanBrush(y, left + inset, right - inset, brush_);
    if (!outline) return;
    hLinePen(top, left, right);
    // In a rectangle one row high the top line is also the bottom line, and drawing it twice would
    // cancel out under XOR. The column test below does the same for a width of 1.
    if (bottom - 1 > top) hLinePen(bottom - 1, left, right);
    for (int y = top + 1; y < bottom - 1; ++y) {
        penPixel(left, y);
        if (right - 1 > left) penPixel(right - 1, y);
    }
}

// Rows of the ellipse inscribed in [left, right) x [top, bottom): per row the span [x0, x1).
std::vector<std::pair<int, int>> DC::ellipseSpans(int left, int top, int right, int bottom) const {
    std::vector<std::pair<int, int>> spans;
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return spans;
    const double cx = left + w / 2.0, cy = top + h / 2.0, a = w / 2.0, b = h / 2.0;
    spans.reserve(h);
    for (int y = top; y < bottom; ++y) {
        // Measured at the centre of the pixel row and scaled to -1..1 over the height.
        const double dy = (y + 0.5 - cy) / b;
        const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        // Takes the pixels whose centres lie within the half width. In a 4 x 4 box at the origin,
        // row 0 has half = 1.32 and gives [1, 3), while row 1 has half = 1.94 and gives [0, 4).
        int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
        int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        if (x1 <= x0) {  // the thin ends of a row keep the middle pixel
            x0 = static_cast<int>(std::floor(cx - 0.5 + 1e-9));
            if (x0 < left) x0 = left;
            x1 = x0 + 1;
        }
        // Exactly one span is added per row, so callers can take spans[i] as row top + i.
        spans.emplace_back(std::max(x0, left), std::min(x1, right));
    }
    return spans;
}

namespace {
// Whether pixel x of row i lies on the outline of the spans.
bool onOutline(const std::vector<std::pair<int, int>>& s, std::size_t i, int x) {
    if (x == s[i].first || x == s[i].second - 1) return true;
    // The first and last rows have no neighbour on one side, so all their pixels belong to the
    // outline.
    if (i == 0 || i + 1 == s.size()) return true;
    auto inside = [&](std::size_t k) { return x >= s[k].first && x < s[k].second; };
    // Where the ellipse widens quickly, the end pixels alone would leave gaps. Pixels with nothing
    // directly above or below them close these.
    return !inside(i - 1) || !inside(i + 1);
}
}  // namespace

void DC::ellipse(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const auto spans = ellipseSpans(left, top, right, bottom);
    const bool outline = pen_.style != Pen::Null;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int y = top + static_cast<int>(i);
        for (int x = spans[i].first; x < spans[i].second; ++x) {
            // Each pixel goes to either pen or brush. With a null pen the brush also takes the
            // edge pixels. Filling one pixel at a time does not break a hatch, as the pattern
            // depends on surface coordinates.
            if (outline && onOutline(spans, i, x)) penPixel(x, y);
            else fillSpanBrush(y, x, x + 1, brush_);
        }
    }
}

void DC::arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const auto spans = ellipseSpans(left, top, right, bottom);
    const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    constexpr double twoPi = 6.283185307179586;
    auto angleOf = [&](double x, double y) {
        // y is negated because device rows grow downwards, so angles increase counter-clockwise on
        // screen. The result is brought into 0 to 2 pi.
        double a = std::atan2(-(y - cy), x - cx);
        return a < 0 ? a + twoPi : a;
    };
    const bool whole = xs == xe && ys == ye;
    const double a0 = angleOf(xs, ys);
    double sweep = angleOf(xe, ye) - a0;
    // The arc passes angle zero: from 270 to 90 degrees the difference is -180, so the sweep
    // becomes 180.
    if (sweep <= 0) sweep += twoPi;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int y = top + static_cast<int>(i);
        for (int x = spans[i].first; x < spans[i].second; ++x) {
            if (!onOutline(spans, i, x)) continue;
            if (!whole) {
                // The angle of the pixel centre is measured from the start ray, in the same
                // direction as the sweep. With a start at 270 degrees, a pixel at 45 lies 135
                // along and is drawn if the sweep is 180.
                double d = angleOf(x + 0.5, y + 0.5) - a0;
                if (d < 0) d += twoPi;
                if (d > sweep) continue;
            }
            penPixel(x, y);
        }
    }
}

}  // namespace gdi
