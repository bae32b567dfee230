// Transition on the canvas: from its persistent bitmap to its window, the two device contexts of
// the core's canvas globals. Kept apart so that code using only the inner routines needs no core.
#include "core/base/globals.h"
#include "present/transitions/transition.h"

void Transition(int effect, int speed, int x1, int y1, int x2, int y2) {
    gdi::DC* buffer = gBufferDC;
    gdi::DC* window = gWindowDC;
    if (!buffer || !window) return;
    // The canvas may change during a yield (Escape leaves the presentation window, whose surfaces
    // go with it): the transition stops when its surfaces are no longer the canvas's.
    TransitionBetween(*buffer, *window, effect, speed, x1, y1, x2, y2,
                      [buffer, window] { return gBufferDC == buffer && gWindowDC == window; });
}
