// Text output of a DC: the rasterised text laid with its cell's top-left at the point given,
// in the text colour, over the background colour when the background mode is opaque.
#include <algorithm>

#include "platform/gdi/dc.h"

namespace gdi {

void DC::textOut(int x, int y, const std::string& text) {
    const TextMask mask = font().render(text);
    if (mask.width <= 0) return;
    if (bkMode_ == OPAQUE) fillRect({x, y, x + mask.width, y + mask.height}, bkColor_);
    const std::uint32_t ink = pixelOf(textColor_);
    for (int j = 0; j < mask.height; ++j) {
        const int yy = y + j;
        for (const Rect& c : clip_.rects()) {
            if (yy < c.top || yy >= c.bottom) continue;
            const int from = std::max(x, c.left), to = std::min(x + mask.width, c.right);
            const std::uint8_t* a = mask.alpha.data() + static_cast<std::size_t>(j) * mask.width;
            for (int xx = from; xx < to; ++xx)
                if (a[xx - x]) writePixel(xx, yy, ink);
        }
    }
}

}  // namespace gdi
