// Test canvases for the transition and display-effect tests: a composed bitmap whose every pixel
// differs from its neighbours and from the blank window, so that a revealed pixel is recognisable.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/dc.h"

struct TestCanvas {
    TestCanvas(int width, int height);
    // Every buffer pixel gets its own non-zero value; the window is cleared to 0.
    void composeUnique();
    void fillBuffer(const gdi::Rect& r, std::uint32_t value);
    void clearWindow();
    std::uint32_t bufferPixel(int x, int y) const;
    std::uint32_t windowPixel(int x, int y) const;
    // The window shows the composed pixel (the window starts at 0, which no composed pixel is).
    bool revealed(int x, int y) const { return windowPixel(x, y) != 0 && windowPixel(x, y) == bufferPixel(x, y); }

    int width, height;
    std::shared_ptr<gdi::Surface> bufferSurface, windowSurface;
    std::unique_ptr<gdi::DC> buffer, window;
};
