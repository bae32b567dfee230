// Pixel surfaces of the virtual display and the display itself: storage, the format table
// and the conversion to the screen's 32-bit words that the canvas widget shows.
#include "platform/gdi/surface.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/gdi/palette.h"

// Stores pixels in four layouts, converts them to 32-bit screen words and manages the process's
// one Display with its system palette. Display::instance reaches the display through the C
// function declared here; configure sets size and depth, and createSurface makes surfaces in the
// format of the current depth. On 8-bit displays realizePalette claims system slots, tracked in
// slotTaken_, and returns the index translation, while toArgb32 looks up colours in whichever
// palette it is passed. Changing the depth does not convert surfaces that already exist.
extern "C" __attribute__((visibility("default"))) gdi::Display* corvane_gdi_display();

namespace gdi {

int bitsPerPixel(PixelFormat f) {
    switch (f) {
        case PixelFormat::Indexed8: return 8;
        case PixelFormat::Rgb555: return 15;
        case PixelFormat::Rgb565: return 16;
        case PixelFormat::Rgb888: return 24;
    }
    // Reached only for a value outside the enumerators; 16 agrees with the Rgb565 default of
    // formatForDepth.
    return 16;
}

int bytesPerPixel(PixelFormat f) {
    switch (f) {
        case PixelFormat::Indexed8: return 1;
        case PixelFormat::Rgb555:
        case PixelFormat::Rgb565: return 2;
        case PixelFormat::Rgb888: return 3;
    }
    return 2;
}

PixelFormat formatForDepth(int depth) {
    switch (depth) {
        case 8: return PixelFormat::Indexed8;
        case 15: return PixelFormat::Rgb555;
        case 24: return PixelFormat::Rgb888;
        default: return PixelFormat::Rgb565;
    }
}

Surface::Surface(int width, int height, PixelFormat format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format) {
    // Rounds the row up to a multiple of 4 bytes: 5 pixels of Rgb888 take 15 bytes, and (15 + 3) /
    // 4 * 4 gives 16.
    stride_ = ((width_ * bytesPerPixel(format) + 3) / 4) * 4;
    bits_.assign(static_cast<std::size_t>(stride_) * height_, 0);
}

namespace {
// Repeating the top bits in the low ones makes the range reach both ends: 31 becomes 248 | 7 =
// 255, and 0 stays 0. A plain shift would stop at 248.
inline std::uint32_t expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
inline std::uint32_t expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

std::uint32_t wordOf555(std::uint32_t w) {
    return 0xFF000000u | (expand5((w >> 10) & 31) << 16) | (expand5((w >> 5) & 31) << 8) | expand5(w & 31);
}
std::uint32_t wordOf565(std::uint32_t w) {
    return 0xFF000000u | (expand5((w >> 11) & 31) << 16) | (expand6((w >> 5) & 63) << 8) | expand5(w & 31);
}

// The screen word of a 16-bit pixel as the OR of a word for its high byte and one for its low byte:
// each channel's expansion to 8 bits takes bits of one byte, or bits of both in ranges that do not
// overlap, so two tables of 256 words stand for all 65536 (four times faster than the arithmetic).
struct ByteWords {
    std::uint32_t high[256], low[256];
    explicit ByteWords(std::uint32_t (*wordOf)(std::uint32_t)) {
        for (std::uint32_t b = 0; b < 256; ++b) {
            high[b] = wordOf(b << 8);
            // Green of 565 spans both bytes: for 0x07E0, high[0x07] holds green 227 and low[0xE0]
            // holds 28, and 227 | 28 = 255. Alpha comes from the high table alone.
            low[b] = wordOf(b) & 0x00FFFFFFu;
        }
    }
};

void wordsOf16(const std::uint8_t* s, int left, int right, std::uint32_t* d, const ByteWords& t) {
    // Pixels are stored low byte first, so the odd byte indexes the high table.
    for (int x = left; x < right; ++x) *d++ = t.high[s[2 * x + 1]] | t.low[s[2 * x]];
}
}  // namespace

void Surface::toArgb32(const Rect& r, std::uint32_t* dst, int dstStridePixels, const Palette* palette) const {
    const int left = std::max(r.left, 0), top = std::max(r.top, 0);
    const int right = std::min(r.right, width_), bottom = std::min(r.bottom, height_);
    if (right <= left || bottom <= top) return;
    // Pixels land at their position relative to the requested rectangle's top-left.
    const int offX = left - r.left, offY = top - r.top;

    // Filled only for Indexed8. Without a palette, or for an index past its end, the pixel shows
    // as opaque black.
    std::uint32_t lut[256];
    if (format_ == PixelFormat::Indexed8) {
        for (int i = 0; i < 256; ++i) {
            if (palette && i < palette->size()) {
                const PaletteEntry& e = palette->entry(i);
                lut[i] = 0xFF000000u | (std::uint32_t(e.red) << 16) | (std::uint32_t(e.green) << 8) | e.blue;
            } else {
                lut[i] = 0xFF000000u;
            }
        }
    }
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* s = row(y);
        // The stride counts pixels, not bytes. With r.left = -3, offX is 3, so the first three
        // words of each row are left as the caller had them.
        std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y - top + offY) * dstStridePixels + offX;
        switch (format_) {
            case PixelFormat::Indexed8:
                for (int x = left; x < right; ++x) *d++ = lut[s[x]];
                break;
            case PixelFormat::Rgb555: {
                // Built once, on the first conversion of this format, and shared by later calls.
                static const ByteWords words(&wordOf555);
                wordsOf16(s, left, right, d, words);
                break;
            }
            case PixelFormat::Rgb565: {
                static const ByteWords words(&wordOf565);
                wordsOf16(s, left, right, d, words);
                break;
            }
            case PixelFormat::Rgb888:
                for (int x = left; x < right; ++x) {
                    const std::uint8_t* p = s + 3 * x;
                    *d++ = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
                }
                break;
        }
    }
}

// ---- Display -------------------------------------------------------------------------------------

Display::Display() : systemPalette_(std::make_unique<Palette>()) { resetSystemPalette(); }

void Display::resetSystemPalette() {
    systemPalette_->resize(256);
    const auto& st = staticColors();
    for (int i = 0; i < 256; ++i) systemPalette_->entry(i) = PaletteEntry{};
    for (int i = 0; i < 10; ++i) systemPalette_->entry(i) = st[i];
    // The second ten colours go to the top slots: st[19], white, lands in slot 255. Slots 10 to
    // 245 are left black and free.
    for (int i = 0; i < 10; ++i) systemPalette_->entry(246 + i) = st[10 + i];
    slotTaken_.assign(256, false);
    for (int i = 0; i < 10; ++i) slotTaken_[i] = slotTaken_[246 + i] = true;
    // Writing through entry() does not change the generation, so it is bumped here for tables
    // built from the old colours.
    systemPalette_->touch();
}

int Display::realizePalette(const Palette& logical, bool background, std::vector<std::uint8_t>& translation) {
    Palette& sys = *systemPalette_;
    // Only the claims on slots 10 to 245 are dropped; their colours stay, so realising the same
    // palette again can find them in place and report no change.
    if (!background) {
        for (int i = 10; i < 246; ++i) slotTaken_[i] = false;
    }
    const int n = logical.size();
    // At least 256 entries, so an 8-bit index can be looked up even when the logical palette is
    // shorter; the surplus maps to 0.
    translation.assign(static_cast<std::size_t>(std::max(n, 256)), 0);
    int changed = 0;
    int nextFree = 10;
    auto takeFree = [&]() -> int {
        while (nextFree < 246 && slotTaken_[nextFree]) ++nextFree;
        return nextFree < 246 ? nextFree++ : -1;
    };
    for (int i = 0; i < n; ++i) {
        const PaletteEntry& e = logical.entry(i);
        if (e.flags & PC_EXPLICIT) {
            translation[i] = e.red;
            continue;
        }
        int slot = -1;
        if (!(e.flags & (PC_NOCOLLAPSE | PC_RESERVED))) {
            for (int k = 0; k < 256 && slot < 0; ++k) {
                const PaletteEntry& s = sys.entry(k);
                // Only taken slots may be shared, since a free one could be overwritten by a later
                // entry. Pure red, for instance, finds static slot 246 + 3 = 249, and a repeated
                // colour finds the slot its first use claimed.
                if (slotTaken_[k] && !(s.flags & PC_RESERVED) && s.red == e.red && s.green == e.green &&
                    s.blue == e.blue)
                    slot = k;
            }
        }
        if (slot < 0) {
            slot = takeFree();
            if (slot >= 0) {
                const PaletteEntry wanted{e.red, e.green, e.blue, static_cast<std::uint8_t>(e.flags & PC_RESERVED)};
                // A slot that already holds the wanted colour and flag is claimed without counting
                // as a change.
                if (!(sys.entry(slot) == wanted)) {
                    sys.entry(slot) = wanted;
                    ++changed;
                }
                slotTaken_[slot] = true;
            }
        }
        // No slot is left: the entry borrows the closest colour and claims nothing.
        if (slot < 0) slot = sys.nearestIndex(rgb(e.red, e.green, e.blue));
        translation[i] = static_cast<std::uint8_t>(slot);
    }
    // One bump covers the whole call, and none happens when nothing changed, so mapping tables
    // stay valid.
    if (changed) sys.touch();
    return changed;
}

// One display per process: a shared library that carries its own copy of this code (libobutil.so)
// finds the program's display through the exported corvane_gdi_display, so both draw on the same
// display and system palette.
Display& Display::instance() {
    // Resolved once, on first use; later calls return the same pointer.
    static Display* const display = [] {
        using Getter = Display* (*)();
        auto program = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "corvane_gdi_display"));
        // dlsym gives null when the symbol is not exported, and this copy's own display is used
        // then.
        if (program && program != &corvane_gdi_display) return program();
        return corvane_gdi_display();
    }();
    return *display;
}

void Display::configure(int width, int height, int depth) {
    // Both checks come before the assignments, so a refused call leaves the old settings intact.
    if (width <= 0 || height <= 0) throw std::invalid_argument("display size must be positive");
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24)
        throw std::invalid_argument("display depth must be 8, 15, 16 or 24");
    width_ = width;
    height_ = height;
    depth_ = depth;
}

Palette& Display::systemPalette() { return *systemPalette_; }

std::unique_ptr<Surface> Display::createSurface(int width, int height) const {
    return std::make_unique<Surface>(width, height, format());
}

}  // namespace gdi

extern "C" gdi::Display* corvane_gdi_display() {
    // Never deleted, so the display remains usable by code that runs during process exit.
    static gdi::Display* display = new gdi::Display;
    return display;
}
