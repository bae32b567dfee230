// The Capture button's action: the image field named by the button is found on the screen and an image
// is captured from the board or imported into it by the editor's acquisition, reached through a hook.
#pragma once

#include <functional>

struct CaptureActionLinks {
    // The editor's AcquireImageIntoField(action) on the current object (5 capture, 7 import): -1 when an
    // image was stored. Empty: nothing is acquired (0).
    std::function<int(int action)> acquireImageIntoField;
};
CaptureActionLinks& captureActionLinks();

// By option 1: 1 capture (only with the capture board VIDEO CLIPPER/PRIME TIME), 2 scan (nothing),
// 3 import.
void CaptureAction();
// Makes the last image field of the screen with the button's field name (trimmed, any case) the current
// object and acquires into it; gResult takes the result. The button is the current object again afterwards.
void CaptureIntoImageField(int action);
