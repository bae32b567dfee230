// Canvas editing on a 640 x 480 x 16 canvas: one step of a move's rubber band (erase, draw, position
// read-out; target under 0.2 ms), EndMove of a box on a screen of 200 objects (target under 5 ms), and the
// first NextObjectNumber of a file of 50,000 objects (target under 20 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/support/bench_canvas.h"
#include "bench/support/bench_files.h"
#include "core/base/settings.h"
#include "present/show/canvascontrols.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "editor/canvasedit.h"
#include "editor/editor_links.h"
#include "editor/objects.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"
#include "present/objectload.h"
#include "present/render.h"

namespace fs = std::filesystem;

namespace {

struct Controls : CanvasControls {
    void build(forms::Canvas* canvas) { buildCanvasControls(canvas); }
};

struct Scene {
    fs::path dir;
    std::unique_ptr<forms::Canvas> canvas;
    Controls controls;
};

void addObject(int kind, int x, int y, int w, int h, int level, const std::string& name, int screen = 1) {
    benchsupport::AppendObject({.kind = kind, .x = x, .y = y, .w = w, .h = h, .level = level, .name = name,
                                .screen = screen, .back = gdi::rgb(30 * level, 90, 160), .clickable = true});
}

Scene& scene() {
    static Scene s = [] {
        Scene sc;
        sc.dir = benchsupport::StartImageProgram("bench_editor", "corvane-bench-editor");
        dosfs::changeDirectory(sc.dir.string());
        sc.canvas = benchsupport::MakeCanvas640x480x16();
        sc.controls.build(sc.canvas.get());
        gButtonBevelWidth = 3;
        gButtonBezelOffset = 4;
        gDeskColor = static_cast<std::int32_t>(gdi::rgb(0, 128, 0));

        benchsupport::OpenWorkObjects(sc.dir, "E");
        // 200 objects over the screen: boxes and captioned buttons on three levels.
        for (int i = 0; i < 200; ++i) {
            const int x = 10 + (i % 20) * 31, y = 10 + (i / 20) * 46, level = 1 + i % 3;
            if (i % 2)
                addObject(15, x, y, 40, 24, level, "B" + std::to_string(i));
            else
                addObject(25, x, y, 30, 40, level, "");
        }
        benchsupport::OpenWorkFileAtFirstScreen();
        gEditMode = kMoveMode;
        DisplayScreen();
        return sc;
    }();
    return s;
}

// The object of list entry `index` made current as a press at (x, y) makes it, and its move begun.
void beginMove(int index, int x, int y) {
    d4go(gSTU.table, gScreenObjects[index - 1].recno);
    gHitObjectIndex = index;
    LoadObjectRecord();
    BeginMove(x, y);
}

int listed(long recno) {
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i)
        if (gScreenObjects[i].recno == recno) return static_cast<int>(i) + 1;
    return 0;
}

void BM_BandStep(benchmark::State& state) {
    scene();
    beginMove(HitTestObject(320, 240, 0), 320, 240);
    int step = 0;
    for (auto _ : state) {
        ++step;
        CanvasMouseMove(300 + (step & 15) * 3, 220 + (step & 7) * 2);
    }
    // Let go where it was pressed: the object stays where it was.
    CanvasMouseMove(320, 240);
    CanvasMouseUp(1);
}
BENCHMARK(BM_BandStep)->Unit(benchmark::kMicrosecond);

void BM_EndMove200Objects(benchmark::State& state) {
    scene();
    // The button in the middle of the screen, moved back and forth by 40 pixels over its neighbours.
    static const long button = gScreenObjects[HitTestObject(305, 250, 0) - 1].recno;
    for (auto _ : state) {
        state.PauseTiming();
        const int index = listed(button);
        const int x = gScreenObjects[index - 1].x1 + 5, y = gScreenObjects[index - 1].y1 + 5;
        beginMove(index, x, y);
        CanvasMouseMove(x < 320 ? x + 40 : x - 40, y);
        gDragMode = kDragNone;
        state.ResumeTiming();
        EndMove();
    }
    state.counters["objects"] = gScreenObjectCount;
    if (gScreenObjectCount != 200) state.SkipWithError(("the screen holds " + std::to_string(gScreenObjectCount) + " objects").c_str());
}
BENCHMARK(BM_EndMove200Objects)->Unit(benchmark::kMillisecond);

void BM_FirstNextObjectNumber50000(benchmark::State& state) {
    Scene& sc = scene();
    static const bool made = [&] {
        d4close(gSTU.table);
        gWorkName = "N";
        OpenObjectsTable(gWorkDir + gWorkName);
        for (int i = 0; i < 50000; ++i) addObject(i % 2 ? 15 : 25, i % 600, (i / 600) % 440, 20, 20, 1 + i % 9, "", 1 + i % 99);
        d4flush(gSTU.table);
        d4go(gSTU.table, 25000);
        return true;
    }();
    (void)made;
    (void)sc;
    for (auto _ : state) {
        ResetNextObjectNumber();
        benchmark::DoNotOptimize(NextObjectNumber());
    }
    if (gLastObjectNumber != 50001) state.SkipWithError("not the highest number plus one");
}
BENCHMARK(BM_FirstNextObjectNumber50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { benchsupport::RunBenchmarks(argc, argv); }
