// DisplayScreen of a 640 x 480 x 16 screen with a full-screen background image and 50 objects (boxes,
// framed boxes, circles, texts and captioned buttons), while editing and while presenting (effect None).
// The background is decoded on the first draw and kept; the target is under 5 ms per screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/bench_canvas.h"
#include "bench/support/bench_files.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"
#include "present/render.h"

namespace fs = std::filesystem;

namespace {

struct Scene {
    fs::path dir;
    std::unique_ptr<forms::Canvas> canvas;
};

void writeBackground(const fs::path& file) {
    benchsupport::WriteTga16(file, 640, 480, [](int x, int y) {
        return static_cast<std::uint16_t>(((x / 20) & 31) << 10 | ((y / 15) & 31) << 5 | 12);
    });
}

void addObject(int kind, int x, int y, int w, int h, int level, const std::string& name, const std::string& text,
               int attr, long frame) {
    benchsupport::AppendObject({.kind = kind, .x = x, .y = y, .w = w, .h = h, .level = level, .name = name, .text = text,
                                .attr = attr, .back = gdi::rgb(40 * level, 100, 160), .fontSize = 12, .bevelShade = 40,
                                .shadowDepth = 1, .frame = frame});
}

Scene& scene() {
    static Scene s = [] {
        Scene sc;
        sc.dir = benchsupport::StartImageProgram("bench_render", "corvane-bench-render");
        sc.canvas = benchsupport::MakeCanvas640x480x16();
        dosfs::setDrive('R', sc.dir.string());
        gBackgroundPath = "R:";
        gButtonBevelWidth = 3;
        gButtonBezelOffset = 4;
        gFrameWidth = 4;
        writeBackground(sc.dir / "BACK.TGA");

        benchsupport::OpenWorkObjects(sc.dir, "B");
        // 50 objects: 20 buttons, 10 boxes (half framed), 10 circles, 10 texts, over three levels.
        for (int i = 0; i < 50; ++i) {
            const int x = 20 + (i % 8) * 75, y = 20 + (i / 8) * 70, level = 1 + i % 3;
            switch (i % 5) {
            case 0:
            case 1: addObject(15, x, y, 70, 30, level, "Next " + std::to_string(i), "", 2, 0); break;
            case 2: addObject(25, x, y, 60, 50, level, "", "", 2, i % 2 ? 4 : 0); break;
            case 3: addObject(35, x, y, 50, 50, level, "", "", 2, 0); break;
            default: addObject(40, x, y, 70, 20, level, "", "Caption " + std::to_string(i), 2, 0); break;
            }
        }
        benchsupport::OpenWorkFileAtFirstScreen("BACK.TGA");
        return sc;
    }();
    return s;
}

void BM_DisplayScreenEditing(benchmark::State& state) {
    scene();
    gPreviewing = false;
    DisplayScreen();  // decodes the background once
    // The corner is background only: the image's own colour there, not the desk colour.
    if (gWindowDC->getPixel(639, 479) != gWindowDC->nearestColor(gdi::rgb(248, 248, 96)))
        state.SkipWithError("the background image was not drawn");
    for (auto _ : state) DisplayScreen();
    state.counters["objects"] = gScreenObjectCount;
}
BENCHMARK(BM_DisplayScreenEditing)->Unit(benchmark::kMillisecond);

void BM_DisplayScreenPresenting(benchmark::State& state) {
    scene();
    gPreviewing = true;
    DisplayScreen();
    for (auto _ : state) DisplayScreen();
    gPreviewing = false;
    state.counters["objects"] = gScreenObjectCount;
}
BENCHMARK(BM_DisplayScreenPresenting)->Unit(benchmark::kMillisecond);

// What the kept background saves: the image library decoding the 640 x 480 background once.
void BM_ShowTgaBackground(benchmark::State& state) {
    Scene& sc = scene();
    const std::string file = (sc.dir / "BACK.TGA").string();
    for (auto _ : state) benchmark::DoNotOptimize(obutil::SHOWTGA(gWindowDC, 0, 0, 0, file.c_str(), 0));
}
BENCHMARK(BM_ShowTgaBackground)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { benchsupport::RunBenchmarks(argc, argv); }
