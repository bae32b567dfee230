// Logical palettes: entry access, nearest-colour matching, and the display's static colours.
#include "platform/gdi/palette.h"

#include <algorithm>

namespace gdi {

// Supplies the display's fixed colours and the Palette operations that copy, match and look up
// entries. Both copy calls clip to the palette's end and return the count copied. setEntries bumps
// the generation itself, whereas writes through the non-const entry() do not, so such callers must
// call touch().
const std::array<PaletteEntry, 20>& staticColors() {
    static const std::array<PaletteEntry, 20> colors = {{
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    }};
    return colors;
}

int Palette::getEntries(int first, int count, PaletteEntry* out) const {
    if (first < 0 || count <= 0 || first >= size()) return 0;
    // With 256 entries, first 250 and count 10, only 6 are copied.
    const int n = std::min(count, size() - first);
    std::copy_n(entries_.begin() + first, n, out);
    return n;
}

int Palette::setEntries(int first, int count, const PaletteEntry* in) {
    if (first < 0 || count <= 0 || first >= size()) return 0;
    const int n = std::min(count, size() - first);
    std::copy_n(in, n, entries_.begin() + first);
    touch();
    return n;
}

int Palette::nearestIndex(ColorRef c) const {
    const int r = redOf(c), g = greenOf(c), b = blueOf(c);
    int best = 0;
    // -1 means nothing compared yet, as 0 is a real distance.
    long bestDistance = -1;
    for (int i = 0; i < size(); ++i) {
        const PaletteEntry& e = entries_[i];
        const long dr = e.red - r, dg = e.green - g, db = e.blue - b;
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equals; an exact match ends the scan.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return best;
}

ColorRef Palette::colorOf(int index) const {
    if (index < 0 || index >= size()) return 0;
    const PaletteEntry& e = entries_[index];
    return rgb(e.red, e.green, e.blue);
}

}  // namespace gdi
