// SHOWTGA of 640 x 480 8-bit and 15-bit files into a display surface, against ImageMagick
// decoding the same files into pixels.
#include <Magick++.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "imagelib/display_exports.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

namespace {

// The initialiser runs before main, so the variable is in place before a benchmark calls the image
// library.
const bool privateState = [] { return setenv("CORVANE_OBUTIL_SHM", "private", 1) == 0; }();

// Builds the file in memory, an 18-byte header, then the colour table if mapped, then the pixels.
// The mapped file has 18 + 768 + 307200 = 307986 bytes, the other 18 + 614400 = 614418.
std::string writeTga(bool mapped) {
    const int w = 640, h = 480;
    std::vector<std::uint8_t> b(18, 0);
    b[1] = mapped ? 1 : 0;
    // TGA type 1 is uncompressed colour-mapped, type 2 uncompressed true colour.
    b[2] = mapped ? 1 : 2;
    if (mapped) {
        // The high byte of the little-endian table length: 1 here and 0 in the byte before make
        // 256.
        b[6] = 1;  // 256 entries
        b[7] = 24;
    }
    // Sizes are stored low byte first: 640 is 0x0280, so 0x80 and then 0x02.
    b[12] = w & 0xFF;
    b[13] = w >> 8;
    b[14] = h & 0xFF;
    b[15] = h >> 8;
    b[16] = mapped ? 8 : 16;
    // A fixed seed gives the same picture in each run, which keeps results comparable.
    std::mt19937 rng(7);
    if (mapped)
        for (int i = 0; i < 768; ++i) b.push_back(static_cast<std::uint8_t>(rng()));
    // Smooth content with some noise, as pictures have.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned v = (x / 3 + y / 2 + (rng() & 3)) & 0xFF;
            if (mapped) {
                b.push_back(static_cast<std::uint8_t>(v));
            } else {
                // Five bits per channel, red on top. At x 300, y 100 without noise, v is 150, so
                // the fields are 18, 18 and 6 and the word is 0x4A46, stored as 46 4A.
                const unsigned word = ((v >> 3) << 10) | (((x >> 4) & 31) << 5) | ((y >> 4) & 31);
                b.push_back(static_cast<std::uint8_t>(word));
                b.push_back(static_cast<std::uint8_t>(word >> 8));
            }
        }
    const std::string path = "/tmp/obutil-bench-" + std::to_string(getpid()) + (mapped ? "-8.tga" : "-16.tga");
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    return path;
}

// The first call writes both files, whichever is asked for, and callers make it before their timed
// loop.
const std::string& file(bool mapped) {
    static const std::string eight = writeTga(true), sixteen = writeTga(false);
    return mapped ? eight : sixteen;
}

void ShowTga(benchmark::State& state, bool mapped, int depth) {
    // The display gets its depth before the surface is created from it, so each benchmark draws at
    // the depth it names.
    gdi::Display::instance().configure(640, 480, depth);
    SETPELDEPTH(0);
    SETDLLCLIPAREA(0, 0, 639, 479);
    gdi::DC dc(gdi::Display::instance().createSurface(640, 480));
    const std::string& path = file(mapped);
    for (auto _ : state) {
        if (SHOWTGA(&dc, 0, 0, 0, path.c_str(), 0) != 0) state.SkipWithError("SHOWTGA failed");
        benchmark::DoNotOptimize(dc.surface().bits());
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void Magick(benchmark::State& state, bool mapped) {
    Magick::InitializeMagick(nullptr);
    const std::string& path = file(mapped);
    // Three bytes per pixel, one for each letter of "BGR"; allocated once, outside the timing.
    std::vector<std::uint8_t> pixels(640 * 480 * 3);
    for (auto _ : state) {
        // A new image in each iteration makes the library read and decode the file again.
        Magick::Image image;
        image.read(path);
        image.write(0, 0, 640, 480, "BGR", Magick::CharPixel, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    // Items are pixels, as in ShowTga, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}

BENCHMARK_CAPTURE(ShowTga, eight_bit_on_16, true, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowTga, eight_bit_on_8, true, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowTga, fifteen_bit_on_16, false, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowTga, fifteen_bit_on_24, false, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Magick, eight_bit, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Magick, fifteen_bit, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
