// Place Image and Place Text: the place window found by name, the optional clearing by a redraw of its
// rectangle, the drawing into the persistent bitmap (presenting) or the window (Try It), then the
// transition over the window, and the drawn area brought into agreement on both surfaces.
#include "present/show/place_actions.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "common/fileutil.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/dc.h"
#include "present/canvasmetrics.h"
#include "present/render.h"
#include "present/show/findobject.h"
#include "present/transitions/transition.h"

namespace {

constexpr int kPlaceWindowKind = 3;
constexpr int kLineSpacing = 1;  // line pitch = line height x this

void refuse(const std::string& text) { forms::MsgBox(text, forms::MB_OK | forms::MB_ICONEXCLAMATION); }

struct Area {
    int x1, y1, x2, y2;  // window coordinates, inclusive
};

// The part of the area that lies on the canvas; empty (x2 < x1) when none.
Area onCanvas(Area a) {
    a.x1 = std::max(a.x1, 0);
    a.y1 = std::max(a.y1, 0);
    a.x2 = std::min(a.x2, CanvasWidth() - 1);
    a.y2 = std::min(a.y2, CanvasHeight() - 1);
    return a;
}

// After drawing: presenting, the transition shows the window's rectangle and the rest of what was
// drawn follows from the bitmap; in Try It mode the drawn area goes into the bitmap.
void showPlaced(const ObjectRecord& button, const ObjectRecord& window, Area drawn) {
    const int top = VerticalOrigin();
    drawn = onCanvas(drawn);
    if (gPreviewing) {
        Transition(button.commonN[0], button.commonN[1], window.x1, window.y1 - top, window.x2, window.y2 - top);
        if (drawn.x2 >= drawn.x1 && drawn.y2 >= drawn.y1 && gCanvas && gCanvas->bufferSurfacePtr() &&
            gWindowDC && gBufferDC)
            gWindowDC->bitBlt(drawn.x1, drawn.y1, drawn.x2 - drawn.x1 + 1, drawn.y2 - drawn.y1 + 1, gBufferDC,
                              drawn.x1, drawn.y1, gdi::SRCCOPY);
    } else if (drawn.x2 >= drawn.x1 && drawn.y2 >= drawn.y1) {
        CopyRegionToBuffer(drawn.x1, drawn.y1, drawn.x2, drawn.y2);
    }
    if (gCanvas && drawn.x2 >= drawn.x1 && drawn.y2 >= drawn.y1)
        gCanvas->refresh(gdi::Rect{drawn.x1, drawn.y1, drawn.x2 + 1, drawn.y2 + 1});
}

}  // namespace

void PlaceImageAction() {
    ButtonRowGuard guard;
    const ObjectRecord button = gSTU.object;
    if (!FindObjectOnScreen(button.winName, kPlaceWindowKind)) {
        refuse("Selected Placement Window Not Found");
        return;
    }
    const ObjectRecord window = gSTU.object;
    if (OptionDigit(button.options, 1) == '1') RefreshRegion(window.x1, window.y1, window.x2, window.y2, true);
    const int top = VerticalOrigin();
    const std::string file = dosfs::hostPath(TrimBlanks(button.fileName));
    gdi::DC* target = gPreviewing ? gBufferDC : gDrawDC;
    Area drawn{window.x1, window.y1 - top, window.x1 - 1, window.y1 - top - 1};
    std::int16_t info[3] = {0, 0, 0};
    if (target && obutil::showtga(target, static_cast<std::int16_t>(window.x1), static_cast<std::int16_t>(window.y1 - top),
                                  0, file.c_str(), 3) == 0 &&
        obutil::IMGINFO(file.c_str(), info) == 0)
        drawn = Area{window.x1, window.y1 - top, window.x1 + info[0] - 1, window.y1 - top + info[1] - 1};
    showPlaced(button, window, drawn);
}

void PlaceTextAction() {
    ButtonRowGuard guard;
    const ObjectRecord button = gSTU.object;
    if (!FindObjectOnScreen(button.winName, kPlaceWindowKind)) {
        refuse("Selected Placement Window Not Found");
        return;
    }
    if (OptionDigit(button.options, 1) == '1') {
        const std::string name = TrimBlanks(gSTU.object.objName);
        const ObjectRecord cleared = gSTU.object;
        RefreshRegion(cleared.x1, cleared.y1, cleared.x2, cleared.y2, true);
        // The redraw moved the current object: the window is looked up again.
        if (!FindObjectOnScreen(name, kPlaceWindowKind)) {
            refuse("Selected Placement Window Not Found");
            return;
        }
        if (TrimBlanks(button.fileName).empty()) return;
    }
    const ObjectRecord window = gSTU.object;
    const int top = VerticalOrigin();
    Area drawn{window.x1, window.y1 - top, window.x1 - 1, window.y1 - top - 1};
    std::ifstream in(dosfs::hostPath(TrimBlanks(button.fileName)), std::ios::binary);
    if (TrimBlanks(button.fileName).empty() || !in) {
        refuse("Invalid File Name Specified");
    } else if (gDrawDC) {
        const std::string face = TrimBlanks(window.fntName);
        const auto size = static_cast<std::int16_t>(window.fntSize);
        const auto style = static_cast<std::int16_t>(window.fntStyle);
        std::int16_t metrics[2] = {0, 0}, extent[2] = {0, 0};
        obutil::TextDimensions(gDrawDC, face.c_str(), size, style, TrimBlanks(window.objName).c_str(), metrics, extent);
        const int lineHeight = std::max<int>(1, extent[1]);
        gdi::DC* target = gPreviewing ? gBufferDC : gDrawDC;
        const int shadow = button.commonN[2];
        const auto colour = static_cast<std::uint32_t>(window.objFGC) & 0xFFFFFFu;
        std::string line;
        for (int n = 0; target && std::getline(in, line); ++n) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const int y = window.y1 - top + n * lineHeight * kLineSpacing;
            if (y >= CanvasHeight()) break;  // this line and every later one would lie below the canvas
            if (shadow > 0)
                obutil::DisplayText(target, face.c_str(), size, style, static_cast<std::int16_t>(window.x1 + shadow),
                                    static_cast<std::int16_t>(y + shadow), 0, line.c_str());
            obutil::DisplayText(target, face.c_str(), size, style, static_cast<std::int16_t>(window.x1),
                                static_cast<std::int16_t>(y), colour, line.c_str());
            drawn.x2 = CanvasWidth() - 1;
            drawn.y2 = y + lineHeight - 1 + std::max(shadow, 0);
        }
    }
    showPlaced(button, window, drawn);
}
