// Device-context state: clip regions, selected objects, palette selection and realisation,
// colour to device-pixel mapping, and the raster-operation arithmetic shared by every drawer.
#include "platform/gdi/dc.h"

#include <algorithm>
#include <utility>

namespace gdi {

// ---- Region ----------------------------------------------------------------------------------

Region::Region(const Rect& r) {
    // An empty rectangle is not stored, so an empty region is simply one with no rectangles.
    if (!r.empty()) rects_.push_back(r);
}

// Clips each rectangle separately. Parts of disjoint rectangles stay disjoint, so nothing has to
// be merged afterwards.
void Region::intersect(const Rect& r) {
    std::vector<Rect> out;
    for (const Rect& a : rects_) {
        Rect c{std::max(a.left, r.left), std::max(a.top, r.top), std::min(a.right, r.right),
               std::min(a.bottom, r.bottom)};
        if (!c.empty()) out.push_back(c);
    }
    rects_ = std::move(out);
}

void Region::subtract(const Rect& r) {
    // An empty cut lying inside a rectangle would pass the overlap test below and split it for
    // nothing.
    if (r.empty()) return;
    std::vector<Rect> out;
    for (const Rect& a : rects_) {
        // Edges are half-open, so rectangles that merely touch do not overlap and are kept whole.
        if (r.right <= a.left || r.left >= a.right || r.bottom <= a.top || r.top >= a.bottom) {
            out.push_back(a);
            continue;
        }
        // Up to four pieces: above, below, left and right of the cut.
        const int midTop = std::max(a.top, r.top), midBottom = std::min(a.bottom, r.bottom);
        // The pieces above and below take the full width, those at the sides just the rows of the
        // cut, so they never overlap. Cutting {3,4,6,8} from {0,0,10,10} leaves {0,0,10,4},
        // {0,8,10,10}, {0,4,3,8} and {6,4,10,8}.
        if (a.top < r.top) out.push_back({a.left, a.top, a.right, r.top});
        if (r.bottom < a.bottom) out.push_back({a.left, r.bottom, a.right, a.bottom});
        if (a.left < r.left) out.push_back({a.left, midTop, r.left, midBottom});
        if (r.right < a.right) out.push_back({r.right, midTop, a.right, midBottom});
    }
    rects_ = std::move(out);
}

void Region::offset(int dx, int dy) {
    for (Rect& a : rects_) a = {a.left + dx, a.top + dy, a.right + dx, a.bottom + dy};
}

// The enclosing box can include points outside the region, so it cannot replace contains() as a
// test for a single pixel.
Rect Region::bounds() const {
    if (rects_.empty()) return {};
    Rect b = rects_.front();
    for (const Rect& a : rects_) {
        b.left = std::min(b.left, a.left);
        b.top = std::min(b.top, a.top);
        b.right = std::max(b.right, a.right);
        b.bottom = std::max(b.bottom, a.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    for (const Rect& a : rects_)
        if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) return true;
    return false;
}

// ---- DC --------------------------------------------------------------------------------------

PalettePtr defaultPalette() {
    // Built once, on the first call. Later calls return the same object, which lets
    // animatePalette() recognise it by comparing pointers.
    static const PalettePtr palette = [] {
        std::vector<PaletteEntry> entries(staticColors().begin(), staticColors().end());
        return std::make_shared<Palette>(std::move(entries));
    }();
    return palette;
}

// A null surface is replaced by a 1 x 1 one, because the accessors and resetClip() dereference
// surface_ without a check.
DC::DC(SurfacePtr surface, Display* display)
    : surface_(surface ? std::move(surface) : std::make_shared<Surface>(1, 1, Display::instance().format())),
      display_(display ? display : &Display::instance()),
      palette_(defaultPalette()) {
    resetClip();
}

std::unique_ptr<DC> DC::createCompatible(const DC& other) {
    return std::make_unique<DC>(std::make_shared<Surface>(1, 1, other.format()), other.display_);
}

SurfacePtr DC::createCompatibleBitmap(int width, int height) const {
    return std::make_shared<Surface>(width, height, format());
}

// Null changes nothing and returns null. Otherwise the clip is reset to the new bitmap, since the
// old clip could reach beyond it and the drawing loops rely on the clip to stay inside the pixel
// rows.
SurfacePtr DC::selectBitmap(SurfacePtr bitmap) {
    if (!bitmap) return nullptr;
    SurfacePtr old = std::move(surface_);
    surface_ = std::move(bitmap);
    resetClip();
    return old;
}

void DC::resetClip() { clip_ = Region(Rect{0, 0, surface_->width(), surface_->height()}); }

void DC::selectClipRect(const Rect& r) {
    clip_ = Region(r);
    // Keeps the clip within the surface. Drawers that have passed the clip test write to the row
    // without any further bounds check.
    clip_.intersect({0, 0, surface_->width(), surface_->height()});
}

void DC::selectClipRegion(const Region& r) {
    clip_ = r;
    clip_.intersect({0, 0, surface_->width(), surface_->height()});
}

// This and intersectClipRect() can only shrink the clip, so they need no new intersection with the
// surface.
void DC::excludeClipRect(const Rect& r) { clip_.subtract(r); }
void DC::intersectClipRect(const Rect& r) { clip_.intersect(r); }

Pen DC::selectPen(const Pen& p) { return std::exchange(pen_, p); }
Brush DC::selectBrush(const Brush& b) { return std::exchange(brush_, b); }
// Out-of-range modes are clamped rather than refused: 0 becomes 1 and 20 becomes 16. The previous
// mode is returned so that the caller can restore it.
int DC::setRop2(int mode) { return std::exchange(rop2_, std::clamp(mode, 1, 16)); }
ColorRef DC::setTextColor(ColorRef c) { return std::exchange(textColor_, c); }
ColorRef DC::setBkColor(ColorRef c) { return std::exchange(bkColor_, c); }
int DC::setBkMode(int mode) { return std::exchange(bkMode_, mode == TRANSPARENT ? TRANSPARENT : OPAQUE); }
int DC::setMapMode(int) { return 1; }

FontPtr DC::selectFont(FontPtr f) {
    if (!f) f = Font::systemFont();
    FontPtr old = std::exchange(font_, std::move(f));
    // font_ stays null until a font is first needed, so the system font stands in for it as the
    // previous selection.
    return old ? old : Font::systemFont();
}

const Font& DC::font() const {
    if (!font_) font_ = Font::systemFont();
    return *font_;
}

PalettePtr DC::selectPalette(PalettePtr palette, bool background) {
    if (!palette) palette = defaultPalette();
    PalettePtr old = std::exchange(palette_, std::move(palette));
    paletteBackground_ = background;
    // Forces the next colour lookup to rebuild the translation. Without this, a new palette
    // allocated at the address of a freed one could be mistaken for the one already translated.
    translatedFor_ = nullptr;
    return old;
}

// Passes translation_ to the display and then records which palette, at which generation, the
// mapping belongs to. rebuildTranslation() compares these values before it replaces anything.
int DC::realizePalette() {
    if (format() != PixelFormat::Indexed8) return 0;
    const int changed = display_->realizePalette(*palette_, paletteBackground_, translation_);
    translatedFor_ = palette_.get();
    translatedLogical_ = palette_->generation();
    translatedSystem_ = ~0ull;  // realised: keep this mapping until the next realisation
    return changed;
}

int DC::animatePalette(int first, int count, const PaletteEntry* entries) {
    // The default palette is shared by every DC, so its entries are not animated through one of
    // them.
    if (!entries || first < 0 || count <= 0 || palette_ == defaultPalette()) return 0;
    const bool realised = format() == PixelFormat::Indexed8 && translatedFor_ == palette_.get() &&
                          translatedSystem_ == ~0ull;
    Palette& sys = display_->systemPalette();
    int changed = 0;
    // The source array is indexed from 0 while the palette is indexed from first: with first = 10,
    // entry 12 takes entries[2]. Indices past the end of the palette are ignored.
    for (int i = first; i < first + count && i < palette_->size(); ++i) {
        PaletteEntry& e = palette_->entry(i);
        if (!(e.flags & PC_RESERVED)) continue;
        e = PaletteEntry{entries[i - first].red, entries[i - first].green, entries[i - first].blue, e.flags};
        if (realised && i < static_cast<int>(translation_.size())) {
            // Pixels hold system indices, so recolouring the slot changes what existing pixels
            // show without rewriting them. The slot keeps its own flags.
            PaletteEntry& slot = sys.entry(translation_[i]);
            slot = PaletteEntry{e.red, e.green, e.blue, slot.flags};
        }
        ++changed;
    }
    if (changed && realised) {
        sys.touch();
        // If the edits moved the generation on, rebuildTranslation() would otherwise take the
        // mapping for stale and replace it with nearest matches.
        translatedLogical_ = palette_->generation();  // the realised mapping still holds
    }
    return changed;
}

// An unrealised palette maps each entry to the nearest colour of the system palette.
void DC::rebuildTranslation() const {
    const Palette& sys = display_->systemPalette();
    // ~0ull is also the initial value of translatedSystem_, but translatedFor_ is null then, so a
    // new DC does not count as realised. A realised mapping ignores changes of the system
    // generation.
    const bool realised = translatedSystem_ == ~0ull && translatedFor_ == palette_.get() &&
                          translatedLogical_ == palette_->generation();
    if (realised) return;
    if (translatedFor_ == palette_.get() && translatedLogical_ == palette_->generation() &&
        translatedSystem_ == sys.generation())
        return;
    // At least 256 entries, with those beyond the palette's size left at 0.
    translation_.assign(static_cast<std::size_t>(std::max(palette_->size(), 256)), 0);
    for (int i = 0; i < palette_->size(); ++i) {
        const PaletteEntry& e = palette_->entry(i);
        // An explicit entry carries a system index in its red field, so no colour matching takes
        // place.
        translation_[i] = (e.flags & PC_EXPLICIT) ? e.red
                                                   : static_cast<std::uint8_t>(sys.nearestIndex(rgb(e.red, e.green, e.blue)));
    }
    translatedFor_ = palette_.get();
    translatedLogical_ = palette_->generation();
    translatedSystem_ = sys.generation();
}

// The bits a pixel value may use. Raster operations that invert also set the bits above them, and
// callers cut those off with this mask.
std::uint32_t DC::pixelMask() const {
    switch (format()) {
        case PixelFormat::Indexed8: return 0xFF;
        case PixelFormat::Rgb555: return 0x7FFF;
        case PixelFormat::Rgb565: return 0xFFFF;
        case PixelFormat::Rgb888: return 0xFFFFFF;
    }
    return 0xFFFF;
}

std::uint32_t DC::pixelOf(ColorRef c) const {
    const std::uint32_t r = redOf(c), g = greenOf(c), b = blueOf(c);
    switch (format()) {
        case PixelFormat::Indexed8: {
            // An empty logical palette has no entry to choose, so the colour is matched directly
            // against the system palette.
            if (palette_->size() == 0) return display_->systemPalette().nearestIndex(c);
            rebuildTranslation();
            // Two steps: the nearest logical entry, then the system index it maps to. The
            // translation must be current before it is read.
            return translation_[palette_->nearestIndex(c)];
        }
        case PixelFormat::Rgb555: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        // The low bits of each channel are dropped: rgb(255, 128, 0) gives 31, 32 and 0, packed as
        // 0xFC00.
        case PixelFormat::Rgb565: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        case PixelFormat::Rgb888: return (r << 16) | (g << 8) | b;
    }
    return 0;
}

ColorRef DC::colorOfPixel(std::uint32_t p) const {
    // Repeats the top bits in the low ones so that full intensity survives: 31 becomes 255 and 16
    // becomes 132. A plain shift would turn white into 248.
    auto e5 = [](std::uint32_t v) { return static_cast<int>((v << 3) | (v >> 2)); };
    auto e6 = [](std::uint32_t v) { return static_cast<int>((v << 2) | (v >> 4)); };
    switch (format()) {
        case PixelFormat::Indexed8: return display_->systemPalette().colorOf(static_cast<int>(p & 0xFF));
        case PixelFormat::Rgb555: return rgb(e5((p >> 10) & 31), e5((p >> 5) & 31), e5(p & 31));
        case PixelFormat::Rgb565: return rgb(e5((p >> 11) & 31), e6((p >> 5) & 63), e5(p & 31));
        case PixelFormat::Rgb888: return rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    return 0;
}

// Does no bounds check, so x and y must lie on the surface. Multi-byte pixels are stored low byte
// first, and writePixel() must keep to the same layout.
std::uint32_t DC::readPixel(int x, int y) const {
    const std::uint8_t* row = surface_->row(y);
    switch (format()) {
        case PixelFormat::Indexed8: return row[x];
        case PixelFormat::Rgb555:
        case PixelFormat::Rgb565: return row[2 * x] | (std::uint32_t(row[2 * x + 1]) << 8);
        case PixelFormat::Rgb888:
            return row[3 * x] | (std::uint32_t(row[3 * x + 1]) << 8) | (std::uint32_t(row[3 * x + 2]) << 16);
    }
    return 0;
}

void DC::writePixel(int x, int y, std::uint32_t v) {
    std::uint8_t* row = surface_->row(y);
    switch (format()) {
        case PixelFormat::Indexed8: row[x] = static_cast<std::uint8_t>(v); break;
        case PixelFormat::Rgb555:
        case PixelFormat::Rgb565:
            row[2 * x] = static_cast<std::uint8_t>(v);
            row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            break;
        case PixelFormat::Rgb888:
            row[3 * x] = static_cast<std::uint8_t>(v);
            row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
            break;
    }
}

std::uint32_t DC::rop3(std::uint32_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    // The table is read bit by bit: bit number 4p + 2s + d holds the result for that combination
    // of operand bits. The cases below are shortcuts that give the same result as the loop.
    const std::uint32_t table = (code >> 16) & 0xFF;
    switch (table) {
        case 0xCC: return s;
        case 0x66: return s ^ d;
        case 0x55: return ~d;
        case 0xF0: return p;
        case 0x33: return ~s;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x5A: return p ^ d;
        case 0x00: return 0;
        case 0xFF: return ~0u;
        default: break;
    }
    std::uint32_t out = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((table >> i) & 1)) continue;
        // Each set table bit adds the positions where the operands match its combination. SRCERASE
        // has table 0x44, bits 2 and 6, which together give s & ~d. The result is not cut to the
        // pixel width.
        out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return out;
}

std::uint32_t DC::rop2Apply(int mode, std::uint32_t pen, std::uint32_t d) {
    // Mode minus one is itself a four-bit truth table, indexed by 2 * pen + d. R2_MASKPEN is 9, so
    // the table is 8 and bit 3 alone is set, giving pen & d.
    const int table = std::clamp(mode, 1, 16) - 1;
    switch (table) {
        case 12: return pen;
        case 6: return pen ^ d;
        case 5: return ~d;
        case 10: return d;
        default: break;
    }
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        if (!((table >> i) & 1)) continue;
        out |= ((i & 2) ? pen : ~pen) & ((i & 1) ? d : ~d);
    }
    return out;
}

ColorRef DC::getPixel(int x, int y) const {
    // Checked against the surface and not the clip, so pixels that are clipped out can still be
    // read.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0xFFFFFFFFu;
    return colorOfPixel(readPixel(x, y));
}

void DC::setPixel(int x, int y, ColorRef c) {
    // The clip lies within the surface, so this test also keeps the write in bounds. The colour is
    // stored directly, without ROP2.
    if (!clip_.contains(x, y)) return;
    writePixel(x, y, pixelOf(c));
}

}  // namespace gdi
