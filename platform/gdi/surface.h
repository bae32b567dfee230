// The virtual display and its pixel surfaces: the picture memory that every drawing
// call of the system writes into and that the forms layer shows on the real screen.
// Knows nothing of windows; the canvas widget converts a surface to the screen's format.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {
class Display;
}
extern "C" gdi::Display* corvane_gdi_display();

namespace gdi {

// A colour in the order the stored files and settings use: 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;
constexpr ColorRef rgb(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(ColorRef c) { return c & 0xFF; }
constexpr int greenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int blueOf(ColorRef c) { return (c >> 16) & 0xFF; }

// Rectangles follow the display's edge rule: left/top inclusive, right/bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

// Pixel layouts of the display depths: 8-bit palette indices, 5-5-5 and 5-6-5 words, 24-bit B,G,R bytes.
enum class PixelFormat { Indexed8, Rgb555, Rgb565, Rgb888 };
int bitsPerPixel(PixelFormat f);   // 8, 15, 16, 24
int bytesPerPixel(PixelFormat f);  // 1, 2, 2, 3
PixelFormat formatForDepth(int depth);  // 8, 15, 16, 24 (anything else: Rgb565)

class Palette;

// A rectangle of pixels in one format. Rows are 4-byte aligned, top row first.
class Surface {
public:
    Surface(int width, int height, PixelFormat format);
    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }
    int stride() const { return stride_; }
    std::uint8_t* row(int y) { return bits_.data() + static_cast<std::size_t>(y) * stride_; }
    const std::uint8_t* row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * stride_; }
    std::uint8_t* bits() { return bits_.data(); }
    const std::uint8_t* bits() const { return bits_.data(); }

    // Converts the area r (clipped to the surface) to 0xFFRRGGBB words, as the screen shows them.
    // An 8-bit surface is shown through the palette given (normally the system palette).
    void toArgb32(const Rect& r, std::uint32_t* dst, int dstStridePixels, const Palette* palette) const;

private:
    int width_, height_;
    PixelFormat format_;
    int stride_;
    std::vector<std::uint8_t> bits_;
};

// The one virtual display: its size and depth come from the settings (default 640x480, 16 bits).
class Display {
public:
    static Display& instance();
    void configure(int width, int height, int depth);
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    PixelFormat format() const { return formatForDepth(depth_); }
    // The hardware palette of an 8-bit display (256 entries); drawing in 8 bits maps through it.
    Palette& systemPalette();
    std::unique_ptr<Surface> createSurface(int width, int height) const;

    // Realises a logical palette into the system palette and fills translation (logical index ->
    // system index). Foreground: every slot but the 20 static ones is free for it; background:
    // only the slots no palette took since the last foreground realisation. Entries marked
    // PC_EXPLICIT name a system index; PC_NOCOLLAPSE and PC_RESERVED entries never share a slot.
    // An entry that finds no slot maps to the nearest system colour. Returns the number of
    // system entries changed.
    int realizePalette(const Palette& logical, bool background, std::vector<std::uint8_t>& translation);
    // Gives back the free slots and the static colours (a fresh 8-bit display).
    void resetSystemPalette();

private:
    friend Display* ::corvane_gdi_display();
    Display();
    int width_ = 640, height_ = 480, depth_ = 16;
    std::unique_ptr<Palette> systemPalette_;
    std::vector<bool> slotTaken_;
};

}  // namespace gdi
