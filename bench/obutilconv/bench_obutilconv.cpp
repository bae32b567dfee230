// CUTTGAFILE on a 640 x 480 15-bit picture against ImageMagick reducing the same file to the
// same 256 colours with Floyd-Steinberg dithering (read, remap, write a TGA), in one run.
#include <benchmark/benchmark.h>

#include <Magick++.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "imagelib/convert_exports.h"
#include "imagelib/state.h"

namespace {

// The comma operator makes the constant true whatever setenv returns; what matters is that the
// call runs before main.
const bool kPrivateState = (setenv("CORVANE_OBUTIL_SHM", "private", 1), true);

// Owns a folder named after the process id, so parallel runs do not collide. Construction writes
// the source picture and loads the palette, which both benchmarks rely on; destruction removes the
// folder with the outputs.
struct Files {
    std::string dir, source, ours, theirs;
    Files() {
        dir = (std::filesystem::temp_directory_path() / ("bench_obutilconv_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        source = dir + "/src15.tga";
        ours = dir + "/ours.tga";
        theirs = dir + "/theirs.tga";
        writeSource();
        const std::string pal = std::string(CORVANE_BIN_DIR) + "/default.pal";
        if (SETPALTABLE(pal.c_str()) != 0) std::fprintf(stderr, "cannot load %s\n", pal.c_str());
    }
    ~Files() { std::filesystem::remove_all(dir); }

    // A photograph-like picture: smooth gradients in all three channels with a little texture.
    void writeSource() const {
        const int w = 640, h = 480;
        // The TGA header: type 2, 16 bits per pixel, sizes low byte first, so 480 is stored as E0
        // 01.
        std::vector<std::uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, w & 0xFF, w >> 8, h & 0xFF, h >> 8, 16, 0};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The gradient reaches 31 at the right edge, where the checkerboard's extra 1
                // makes 32; the mask wraps that to 0 and keeps it out of the neighbouring field.
                const int r = (x * 31 / (w - 1) + ((x ^ y) & 1)) & 31;
                const int g = (y * 31 / (h - 1) + ((x * y) % 3 == 0)) & 31;
                const int bl = ((x + y) * 31 / (w + h - 2)) & 31;
                // At x 320, y 240 the channels are 15, 16 and 15, giving 0x3E0F, stored as 0F 3E.
                const unsigned word = r << 10 | g << 5 | bl;
                b.push_back(word & 0xFF);
                b.push_back(word >> 8);
            }
        }
        std::FILE* f = std::fopen(source.c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
};

// Built on first use by whichever benchmark runs first, then shared until the program ends.
Files& files() {
    static Files f;
    return f;
}

void BM_CutTgaFile(benchmark::State& state) {
    Files& f = files();
    for (auto _ : state) {
        // 8 is the one result taken as success here.
        if (CUTTGAFILE(f.source.c_str(), f.ours.c_str()) != 8) state.SkipWithError("CUTTGAFILE failed");
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_CutTgaFile)->Unit(benchmark::kMillisecond);

void BM_ImageMagickRemap(benchmark::State& state) {
    // Must come before the palette is read below, because constructing the files is what loads the
    // table.
    Files& f = files();
    Magick::InitializeMagick(nullptr);
    // The palette of the table, as a 256 x 1 image to remap to.
    const obutil::ObutilState& s = obutil::obutilState();
    std::vector<std::uint8_t> rgb;
    // Flattened to three bytes per entry; the 256 x 1 image reads 768 bytes from this buffer.
    for (const auto& e : s.CurrentPalette) rgb.insert(rgb.end(), {e.red, e.green, e.blue});
    Magick::Image palette(256, 1, "RGB", MagickCore::CharPixel, rgb.data());
    for (auto _ : state) {
        Magick::Image image;
        image.read("TGA:" + f.source);
        // Set before map, whose second argument turns dithering on and which uses the method
        // chosen here.
        image.quantizeDitherMethod(MagickCore::FloydSteinbergDitherMethod);
        image.map(palette, true);
        // Writing is part of the timed work because CUTTGAFILE is handed an output file too.
        image.write("TGA:" + f.theirs);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_ImageMagickRemap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
