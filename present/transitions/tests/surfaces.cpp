// Test canvases: two 24-bit surfaces with device contexts, read and written pixel by pixel.
#include "surfaces.h"

#include <algorithm>
#include <cstring>

namespace {
// Three bytes a pixel, lowest byte first: bytes 1, 2, 0 read as 1 + 2 * 256 = 513.
std::uint32_t readPixel(const gdi::Surface& s, int x, int y) {
    const std::uint8_t* p = s.row(y) + x * 3;
    return p[0] | (p[1] << 8) | (p[2] << 16);
}
// Bits above the low 24 are dropped, so a larger value would not read back equal.
void writePixel(gdi::Surface& s, int x, int y, std::uint32_t v) {
    std::uint8_t* p = s.row(y) + x * 3;
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
}
}  // namespace

TestCanvas::TestCanvas(int w, int h)
    : width(w),
      height(h),
      bufferSurface(std::make_shared<gdi::Surface>(w, h, gdi::PixelFormat::Rgb888)),
      windowSurface(std::make_shared<gdi::Surface>(w, h, gdi::PixelFormat::Rgb888)),
      buffer(std::make_unique<gdi::DC>(bufferSurface)),
      window(std::make_unique<gdi::DC>(windowSurface)) {
    clearWindow();
}

void TestCanvas::composeUnique() {
    // Numbering starts at 1 to keep 0 for the blank window. At 640 x 480 the last pixel gets
    // 307200, well within 24 bits, so no two pixels share a value.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) writePixel(*bufferSurface, x, y, static_cast<std::uint32_t>(y * width + x + 1));
    clearWindow();
}

// Right and bottom are exclusive, and the rectangle is clipped to the canvas: left -3 and right 2
// fill columns 0 and 1. An empty rectangle writes nothing.
void TestCanvas::fillBuffer(const gdi::Rect& r, std::uint32_t value) {
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x) writePixel(*bufferSurface, x, y, value);
}

void TestCanvas::clearWindow() {
    // Uses the stride rather than width * 3, so any padding at the row ends is counted and the
    // last rows are cleared too.
    std::memset(windowSurface->bits(), 0, static_cast<std::size_t>(windowSurface->stride()) * height);
}

std::uint32_t TestCanvas::bufferPixel(int x, int y) const { return readPixel(*bufferSurface, x, y); }
std::uint32_t TestCanvas::windowPixel(int x, int y) const { return readPixel(*windowSurface, x, y); }
