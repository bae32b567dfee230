// The reset of the per-file state: the globals of the open file and its view, the canvas's surfaces
// read again, the display's depth and size, the full clip, the canvas's animation out of sight.
#include "core/filestate.h"

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "imagelib/client/obutil.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/surface.h"

void ResetFileState() {
    gAutoShow = true;
    gFileSaved = false;
    gDeskImage.clear();
    gLiveVideoRec = 0;
    gKeyboardWindowCount = 0;
    gScreenObjectCount = 0;
    if (gCanvas) {
        gCanvas->setAutoRedraw(false);
        gWindowDC = gCanvas->hDC();
        gCanvas->setAutoRedraw(true);
        gBufferDC = gCanvas->hDC();
    }
    // The image library's depth; the virtual display's own while the library cannot be loaded.
    const int libraryDepth = obutil::GETPELDEPTH();
    gPelDepth = libraryDepth > 0 ? libraryDepth : gdi::Display::instance().depth();
    gScreenWidthPx = gdi::Display::instance().width();
    gScreenHeightPx = gdi::Display::instance().height();
    gFileName.clear();
    gScreenNo = 0;
    gFolderCount = 0;
    gScreenCount = 0;
    gFolderRec = 0;
    const int w = gCanvas ? gCanvas->scaleWidth() : gScreenWidthPx;
    const int h = gCanvas ? gCanvas->scaleHeight() : gScreenHeightPx;
    const int top = gCanvas ? gCanvas->scaleTop() : 0;
    gClipRect = RectRecord{0, 0, w - 1, h + top - 1};
    callLink(fileStoreLinks().hideAnimation);
    forms::DoEvents();
    ClearChangeFlags();
}
