// Screen backgrounds: the background text of the current folder and screen, a colour or an image
// (with its pre-converted .b16/.b04 variants) painted into gDrawDC, else the desk colour; the canvas
// beyond the display the desk colour. A decoded background image is kept for the next screen that
// shows the same unchanged file.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/dc.h"
#include "present/canvasmetrics.h"
#include "core/drawservices.h"
#include "core/base/services.h"
#include "present/render.h"

namespace {

// The last background image as the image library drew it: the pixels it set, over a surface of the
// target's format. Only kept above 8 bits, where drawing leaves no palette behind.
struct DecodedBackground {
    std::string file;
    std::int64_t size = -1, modified = -1;
    gdi::PixelFormat format{};
    int origin = 0, width = 0, height = 0;
    std::unique_ptr<gdi::DC> dc;
    gdi::Rect drawn;  // the part of the surface the image covers
};
DecodedBackground gDecoded;

bool fileStamp(const std::string& name, std::int64_t& size, std::int64_t& modified) {
    const auto found = dosfs::findFiles(name);
    if (found.size() != 1) return false;
    size = found.front().size;
    modified = found.front().modified;
    return true;
}

// Draws the image into a scratch DC twice, over two different fills: a pixel the image set comes
// out the same both times. The bounds of those pixels are what a later copy takes.
bool decodeBackground(const std::string& name, gdi::DC& target, int origin) {
    const int w = target.width(), h = target.height();
    auto first = std::make_unique<gdi::DC>(target.createCompatibleBitmap(w, h));
    auto second = std::make_unique<gdi::DC>(target.createCompatibleBitmap(w, h));
    obutil::SETDLLCLIPAREA(0, 0, static_cast<std::int16_t>(w - 1), static_cast<std::int16_t>(h - 1));
    std::fill_n(first->surface().bits(), static_cast<std::size_t>(first->surface().stride()) * h, 0x00);
    std::fill_n(second->surface().bits(), static_cast<std::size_t>(second->surface().stride()) * h, 0xFF);
    const bool ok = obutil::SHOWTGA(first.get(), 0, static_cast<std::int16_t>(-origin), 0, name.c_str(), 0) == 0 &&
                    obutil::SHOWTGA(second.get(), 0, static_cast<std::int16_t>(-origin), 0, name.c_str(), 0) == 0;
    const RectRecord& c = gClipRect;
    obutil::SETDLLCLIPAREA(static_cast<std::int16_t>(c.left), static_cast<std::int16_t>(c.top - origin),
                           static_cast<std::int16_t>(c.right), static_cast<std::int16_t>(c.bottom - origin));
    if (!ok) return false;
    gdi::Rect drawn{w, h, 0, 0};
    const int bpp = gdi::bytesPerPixel(target.format());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* a = first->surface().row(y);
        const std::uint8_t* b = second->surface().row(y);
        for (int x = 0; x < w; ++x)
            if (std::equal(a + x * bpp, a + (x + 1) * bpp, b + x * bpp)) {
                drawn.left = std::min(drawn.left, x);
                drawn.right = std::max(drawn.right, x + 1);
                drawn.top = std::min(drawn.top, y);
                drawn.bottom = std::max(drawn.bottom, y + 1);
            }
    }
    gDecoded.dc = std::move(first);
    gDecoded.drawn = drawn;
    return true;
}

// SHOWTGA of a background at the screen's top-left; true when it counts as drawn.
bool showBackgroundImage(const std::string& name) {
    const int origin = VerticalOrigin();
    if (gPelDepth <= 8) {
        const std::int16_t flags = gPelDepth == 8 ? 4 : 0;
        return obutil::SHOWTGA(gDrawDC, 0, static_cast<std::int16_t>(-origin), 0, name.c_str(), flags) == 0;
    }
    std::int64_t size = 0, modified = 0;
    if (!fileStamp(name, size, modified)) return false;
    const bool cached = gDecoded.dc && gDecoded.file == name && gDecoded.size == size &&
                        gDecoded.modified == modified && gDecoded.format == gDrawDC->format() &&
                        gDecoded.origin == origin && gDecoded.width == gDrawDC->width() &&
                        gDecoded.height == gDrawDC->height();
    if (!cached) {
        gDecoded = DecodedBackground{};
        if (!decodeBackground(name, *gDrawDC, origin)) return false;
        gDecoded.file = name;
        gDecoded.size = size;
        gDecoded.modified = modified;
        gDecoded.format = gDrawDC->format();
        gDecoded.origin = origin;
        gDecoded.width = gDrawDC->width();
        gDecoded.height = gDrawDC->height();
    }
    const gdi::Rect& d = gDecoded.drawn;
    if (!d.empty()) gDrawDC->bitBlt(d.left, d.top, d.width(), d.height(), gDecoded.dc.get(), d.left, d.top, gdi::SRCCOPY);
    return true;
}

// A background "COLOR" followed by a decimal RGB value; false for anything else.
bool backgroundColour(const std::string& background, gdi::ColorRef& colour) {
    if (background.rfind("COLOR", 0) != 0 || background.size() < 6) return false;
    const unsigned char next = background[5];
    if (next != ' ' && !std::isdigit(next)) return false;
    colour = static_cast<gdi::ColorRef>(std::strtoul(background.c_str() + 5, nullptr, 10)) & 0xFFFFFFu;
    return true;
}

// The image file a background names: under the background path without a directory, and a base name
// of pre-converted variants when it does not end in ".TGA".
std::string backgroundImageFile(const std::string& background) {
    std::string name = background;
    if (name.find('\\') == std::string::npos) name = gBackgroundPath + "\\" + name;
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".TGA") == 0) return name;
    // The variant is looked for by its exact name (any letter case): a "?" or "*" in a stored name is
    // part of the name, never a pattern that could find another background's file.
    if (gPelDepth > 8) {
        const std::string deep = dosfs::hostPath(name + ".b16");
        if (dosfs::exists(deep) && !dosfs::directoryExists(deep)) return name + ".b16";
    }
    return name + ".b04";
}

// The colour of a canvas without a background: the desk colour with a file open, else white.
gdi::ColorRef deskColour() {
    return gFileOpen ? static_cast<gdi::ColorRef>(gDeskColor) & 0xFFFFFFu : gdi::rgb(255, 255, 255);
}

// The background of the current screen in the window rectangle of gDrawDC.
void paintBackground(const gdi::Rect& rect) {
    const std::string background = CurrentBackground();
    gdi::ColorRef colour = 0;
    if (!background.empty() && backgroundColour(background, colour)) {
        gDrawDC->fillRect(rect, colour);
        return;
    }
    bool drawn = false;
    if (!background.empty()) {
        // The image is limited to the rectangle by the clip.
        const RectRecord saved = gClipRect;
        const int top = VerticalOrigin();
        SetDrawClip(std::max(saved.left, rect.left), std::max(saved.top, rect.top + top),
                    std::min(saved.right, rect.right - 1), std::min(saved.bottom, rect.bottom - 1 + top));
        drawn = showBackgroundImage(dosfs::hostPath(backgroundImageFile(background)));
        SetDrawClip(saved.left, saved.top, saved.right, saved.bottom);
    }
    if (!drawn) gDrawDC->fillRect(rect, deskColour());
}

// A canvas larger than the display (the main window on a large monitor) has a part right of and below
// the display that no screen covers: it shows the desk colour whatever the background drew there, so
// that nothing of an earlier screen stays beside or below the picture.
void paintBeyondDisplay(const gdi::Rect& rect) {
    const gdi::Display& d = gdi::Display::instance();
    const int top = VerticalOrigin();
    const gdi::Rect display{0, -top, d.width(), d.height() - top};
    const gdi::Rect strips[] = {
        {std::max(rect.left, display.right), rect.top, rect.right, rect.bottom},
        {rect.left, std::max(rect.top, display.bottom), std::min(rect.right, display.right), rect.bottom},
    };
    for (const gdi::Rect& strip : strips)
        if (!strip.empty()) gDrawDC->fillRect(strip, deskColour());
}

}  // namespace

std::string CurrentBackground() {
    std::string background;
    if (gFolderId > 0 && gScreenNo > 0 && gSCR.table) {
        if (gSCR.tagScrnOrder) d4tag_select(gSCR.table, gSCR.tagScrnOrder);
        if (d4seek(gSCR.table, OwnScreenKey(gFolderId, gScreenNo)) == r4success)
            background = UpperCase(TrimBlanks(FieldText(gSCR.dbBackGrnd)));
    }
    if (background.empty()) background = gDeskImage;
    return background;
}

void DrawBackground(int x1, int y1, int x2, int y2) {
    if (!gDrawDC) return;
    const gdi::Rect rect{x1, y1, x2 + 1, y2 + 1};
    paintBackground(rect);
    paintBeyondDisplay(rect);
}
