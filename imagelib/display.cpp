// The display-state exports: depth and channel layout, clip area, palette and fade flags,
// the saved system palette and the hand-over of a faded-in palette to the window.
#include <cstring>

#include "imagelib/display_exports.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

using obutil::obutilState;

namespace {

// Fills both icon tables from the same 256 three-byte entries. IconColorMap gets each entry with
// its first and third bytes swapped, while IconSearchPalette keeps the source order and adds a
// zero fourth value.
void prepareIconPalettes(obutil::ObutilState& s) {
    const std::uint8_t* rgb = obutil::IconPalette();
    for (int i = 0; i < 256; ++i) {
        // For i = 1, source bytes 3, 4, 5 land at positions 5, 4, 3.
        s.IconColorMap[3 * i] = rgb[3 * i + 2];
        s.IconColorMap[3 * i + 1] = rgb[3 * i + 1];
        s.IconColorMap[3 * i + 2] = rgb[3 * i];
        s.IconSearchPalette[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
    }
    s.IconPaletteReady = 1;
}

}  // namespace

OBUTIL_EXPORT std::int16_t SETPELDEPTH(std::int16_t request) {
    obutil::ObutilState& s = obutilState();
    const gdi::Display& display = gdi::Display::instance();
    s.DisplayDepth = static_cast<std::int16_t>(display.depth());
    // The request matters only when the display itself reports 16; at other depths the display
    // alone decides.
    if (s.DisplayDepth == 16 && request == 16) {
        s.Layout = {11, 6, 0, 31, 31, 31, 31, 31, 31};
    } else if ((s.DisplayDepth == 16 && request == 15) || s.DisplayDepth == 15) {
        // A 5-5-5 display always has the 5-5-5 layout, whatever was asked.
        s.Layout = {10, 5, 0, 31, 31, 31, 31, 31, 31};
        // A 16-bit display asked for 15 is recorded as 15, so GETPELDEPTH then returns 15 and not
        // the depth the display reported.
        s.DisplayDepth = 15;
    }
    switch (s.DisplayDepth) {
        case 4:
        case 8: s.PixelBytes = 1; break;
        case 15:
        case 16: s.PixelBytes = 2; break;
        case 24: s.PixelBytes = 3; break;
        default: break;
    }
    s.ScreenWidth = static_cast<std::int16_t>(display.width());
    s.ScreenHeight = static_cast<std::int16_t>(display.height());
    prepareIconPalettes(s);
    return 0;
}

OBUTIL_EXPORT std::int16_t GETPELDEPTH() { return obutilState().DisplayDepth; }

OBUTIL_EXPORT std::int16_t SETDLLCLIPAREA(std::int16_t left, std::int16_t top, std::int16_t right,
                                          std::int16_t bottom) {
    obutil::ObutilState& s = obutilState();
    s.ClipArea[0] = left;
    s.ClipArea[1] = top;
    s.ClipArea[2] = right;
    s.ClipArea[3] = bottom;
    return 0;
}

OBUTIL_EXPORT std::int16_t OKTOSETPALETTE() { return obutilState().PaletteFlag; }

// Returns the value just stored, whereas SETFADEFLAG returns 0.
OBUTIL_EXPORT std::int16_t SETPALETTEFLAG(std::int16_t value) {
    obutilState().PaletteFlag = value;
    return value;
}

OBUTIL_EXPORT std::int16_t SETFADEFLAG(std::int16_t value) {
    obutilState().FadeFlag = value;
    return 0;
}

// Packs the library's CurrentPalette into three bytes per entry, red first, so entry 2 fills bytes
// 6 to 8. The display is not queried.
OBUTIL_EXPORT std::int16_t SAVESYSPAL() {
    obutil::ObutilState& s = obutilState();
    for (int i = 0; i < 256; ++i) {
        s.SavedPalette[3 * i] = s.CurrentPalette[i].red;
        s.SavedPalette[3 * i + 1] = s.CurrentPalette[i].green;
        s.SavedPalette[3 * i + 2] = s.CurrentPalette[i].blue;
    }
    return 0;
}

// Gives 0 for a recorded depth of 8 and -1 for any other. It reads what SETPELDEPTH stored, so
// that call has to come first.
OBUTIL_EXPORT std::int16_t SAMEPAL() { return obutilState().DisplayDepth == 8 ? 0 : -1; }

OBUTIL_EXPORT std::int16_t FADECLEANUP(OBHDC destHandle, OBHDC sourceHandle) {
    // Cleared before the handles are checked, so the fade flag drops even when a context is null.
    obutilState().FadeFlag = 0;
    auto* dest = static_cast<gdi::DC*>(destHandle);
    auto* source = static_cast<gdi::DC*>(sourceHandle);
    if (!dest || !source) return 0;
    // Selecting the default palette into the source hands back the one it held, which the next
    // line gives to the destination.
    gdi::PalettePtr composed = source->selectPalette(gdi::defaultPalette(), false);
    gdi::PalettePtr previous = dest->selectPalette(composed, false);
    // Must follow the selection, since realizing acts on the palette currently selected in the
    // context.
    dest->realizePalette();
    obutil::obutilProcessState().CreatedPalette.reset();  // the window owns it now
    previous.reset();                                     // the window's old palette is deleted
    return 0;
}

OBUTIL_EXPORT std::int16_t SETCANVASPALETTE(std::int16_t) { return 0; }
