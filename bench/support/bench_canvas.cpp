// The image library's program start-up and the 640 x 480 x 16 canvas for the benchmarks.
#include "bench/support/bench_canvas.h"

#include <cstdlib>

#include "bench/support/bench_files.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/gdi/dc.h"
#include "present/render.h"

namespace benchsupport {

std::filesystem::path StartImageProgram(const char* name, const std::string& label) {
    ::setenv("CORVANE_OBUTIL_SHM", "private", 1);
    // The environment variable is set first, so it is already in place when the application and
    // the library path are set up.
    StartApplication(name);
    obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
    return ScratchFolder(label);
}

std::unique_ptr<forms::Canvas> MakeCanvas640x480x16() {
    gdi::Display::instance().configure(640, 480, 16);
    obutil::SETPELDEPTH(0);
    gPelDepth = 16;
    gScreenWidthPx = 640;
    gScreenHeightPx = 480;
    InitButtonKinds();
    auto canvas = std::make_unique<forms::Canvas>();
    canvas->resize(640, 480);
    canvas->createSurfaces();
    // gCanvas only borrows the canvas. The returned unique_ptr owns it, so the caller must keep it
    // alive while drawing code goes through gCanvas.
    gCanvas = canvas.get();
    ReadCanvasSurfaces();
    return canvas;
}

}  // namespace benchsupport
