// Screen rendering, first version: the background of the canvas without a file, painted white into
// the persistent bitmap and copied into the window surface.
#include "present/render.h"

#include "core/globals.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"

void DisplayScreen() {
    if (!gCanvas) return;
    gCanvas->setAutoRedraw(true);
    gdi::DC* buffer = gCanvas->hDC();
    gdi::Surface& s = gCanvas->bufferSurface();
    buffer->fillRect(gdi::Rect{0, 0, s.width(), s.height()}, gdi::rgb(255, 255, 255));
    gCanvas->copyBufferToWindow();
    forms::setFormPointer(gCanvas, forms::Pointer::Default);
    gCanvas->setMousePointer(forms::Pointer::Default);
}
