// Fuzzes SHOWTGA's reader and workers: the first bytes choose the display depth, flags,
// position and clip area; the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "imagelib/display_exports.h"
#include "imagelib/showtga.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

// Turns six leading bytes into display settings, position, clip area and flags, then draws the
// remaining bytes as the file. Bytes 2 to 4 are signed, so position and clip top can lie off the
// surface: 0xFE in byte 2 gives x = -16.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool init = [] { return setenv("CORVANE_OBUTIL_SHM", "private", 1) == 0; }();
    (void)init;
    if (size < 6) return 0;
    static const int depths[4] = {8, 15, 16, 24};
    const int depth = depths[data[0] & 3];
    const int request = (data[0] & 4) ? 15 : 16;
    const int flags = data[1] & 7;
    const int x = static_cast<std::int8_t>(data[2]) * 8, y = static_cast<std::int8_t>(data[3]) * 8;
    const int clipTop = static_cast<std::int8_t>(data[4]) * 4, clipBottom = clipTop + data[5] * 4;
    gdi::Display::instance().configure(640, 480, depth);
    SETPELDEPTH(static_cast<std::int16_t>(request));
    SETDLLCLIPAREA(0, static_cast<std::int16_t>(clipTop), 639, static_cast<std::int16_t>(clipBottom));
    SETFADEFLAG(data[1] >> 7);
    // Surfaces outlive a run, one for each depth choice. Each is created after configure has set
    // its depth, and later runs draw over what earlier ones left.
    static std::unique_ptr<gdi::DC> dcs[4];
    auto& dc = dcs[data[0] & 3];
    if (!dc) dc = std::make_unique<gdi::DC>(gdi::Display::instance().createSurface(640, 480));
    obutil::MemorySource source(data + 6, size - 6);
    obutil::showTga(source, dc.get(), x, y, flags);
    return 0;
}
