// The drawing clip: gDrawDC's clip region, the image library's clip area and gClipRect kept in step.
#include "present/drawclip.h"

#include "core/fileset.h"
#include "core/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/gdi/dc.h"
#include "present/canvasmetrics.h"
#include "present/objectload.h"

void SetDrawClip(int x1, int y1, int x2, int y2) {
    const int top = VerticalOrigin();
    if (gDrawDC) {
        gdi::Region clip(gdi::Rect{x1, y1, x2 + 1, y2 + 1});
        const RectRecord& ex = gExcludeRect;
        // An all-zero rectangle means that nothing is excluded; taken literally, its inclusive
        // corners would cut out the pixel at 0,0.
        if (!(ex.left == 0 && ex.top == 0 && ex.right == 0 && ex.bottom == 0))
            clip.subtract(gdi::Rect{ex.left, ex.top, ex.right + 1, ex.bottom + 1});
        // The region and the library's clip area are moved up by the vertical origin, while
        // gClipRect keeps the unshifted values. A caller can therefore save gClipRect and pass it
        // back here unchanged.
        clip.offset(0, -top);
        gDrawDC->selectClipRegion(clip);
    }
    obutil::SETDLLCLIPAREA(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1 - top),
                           static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2 - top));
    gClipRect = RectRecord{x1, y1, x2, y2};
}

void ResetDrawClip() {
    const int top = VerticalOrigin();
    const int w = CanvasWidth(), h = CanvasHeight();
    if (gDrawDC) {
        // In canvas coordinates the bottom lies at h + top, so after the shift the clip still
        // reaches the last row h - 1. Unlike SetDrawClip, this leaves gExcludeRect out of account.
        gdi::Region clip(gdi::Rect{0, 0, w, h + top});
        clip.offset(0, -top);
        gDrawDC->selectClipRegion(clip);
    }
    obutil::SETDLLCLIPAREA(0, 0, static_cast<std::int16_t>(w - 1), static_cast<std::int16_t>(h + top - 1));
    gClipRect = RectRecord{0, 0, w - 1, h + top - 1};
}

int NeedsBackgroundRedraw() {
    const ObjectRecord& o = gSTU.object;
    if (o.objAttr != 2) return 1;
    if (o.objType == 25) return 0;
    if (IsButtonKind(o.objType) && TrimBlanks(o.buttImg).empty()) return 0;
    return 1;
}
