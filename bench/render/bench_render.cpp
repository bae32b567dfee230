// DisplayScreen of a 640 x 480 x 16 screen with a full-screen background image and 50 objects (boxes,
// framed boxes, circles, texts and captioned buttons), while editing and while presenting (effect None).
// The background is decoded on the first draw and kept; the target is under 5 ms per screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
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
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = 640 & 0xFF, tga[13] = 640 >> 8, tga[14] = 480 & 0xFF, tga[15] = 480 >> 8;
    tga[16] = 16, tga[17] = 0x20;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint16_t w = static_cast<std::uint16_t>(((x / 20) & 31) << 10 | ((y / 15) & 31) << 5 | 12);
            tga.push_back(static_cast<std::uint8_t>(w & 0xFF));
            tga.push_back(static_cast<std::uint8_t>(w >> 8));
        }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
}

void addObject(int kind, int x, int y, int w, int h, int level, const std::string& name, const std::string& text,
               int attr, long frame) {
    d4append_blank(gSTU.table);
    f4assign_int(gSTU.dbObjType, kind);
    f4assign_long(gSTU.dbObjNum, d4recno(gSTU.table));
    f4assign_int(gSTU.dbX1, x);
    f4assign_int(gSTU.dbY1, y);
    f4assign_int(gSTU.dbX2, x + w - 1);
    f4assign_int(gSTU.dbY2, y + h - 1);
    f4assign_int(gSTU.dbLevel, level);
    f4assign_int(gSTU.dbObjAttr, attr);
    f4assign_long(gSTU.dbObjFGC, static_cast<long>(gdi::rgb(255, 255, 0)));
    f4assign_long(gSTU.dbObjBGC, static_cast<long>(gdi::rgb(40 * level, 100, 160)));
    f4assign(gSTU.dbObjName, name);
    f4assign_int(gSTU.dbOwnScrn, 1);
    f4assign_int(gSTU.dbShowName, 1);
    f4assign(gSTU.dbFntName, "Arial");
    f4assign_int(gSTU.dbFntSize, 12);
    f4assign_int(gSTU.dbBevelSha, 40);
    f4assign_int(gSTU.dbShadowDe, 1);
    f4assign(gSTU.dbCommon1C, text);
    f4assign_long(gSTU.dbCommon1N, frame);
}

Scene& scene() {
    static Scene s = [] {
        Scene sc;
        static int argc = 1;
        static char name[] = "bench_render";
        static char* argv[] = {name, nullptr};
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("CORVANE_OBUTIL_SHM", "private", 1);
        if (!forms::haveApplication()) forms::initApplication(argc, argv);
        obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
        sc.dir = fs::temp_directory_path() / ("corvane-bench-render-" + std::to_string(::getpid()));
        fs::remove_all(sc.dir);
        fs::create_directories(sc.dir);
        gdi::Display::instance().configure(640, 480, 16);
        obutil::SETPELDEPTH(0);
        gPelDepth = 16;
        InitButtonKinds();
        sc.canvas = std::make_unique<forms::Canvas>();
        sc.canvas->resize(640, 480);
        sc.canvas->createSurfaces();
        gCanvas = sc.canvas.get();
        ReadCanvasSurfaces();
        dosfs::setDrive('R', sc.dir.string());
        gBackgroundPath = "R:";
        gButtonBevelWidth = 3;
        gButtonBezelOffset = 4;
        gFrameWidth = 4;
        writeBackground(sc.dir / "BACK.TGA");

        gDbHandle = d4init_v();
        code4exclusive(gDbHandle, 1);
        gWorkDir = sc.dir.string() + "/";
        gWorkName = "B";
        OpenObjectsTable(gWorkDir + gWorkName);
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
        d4flush(gSTU.table);
        OpenFoldersTable(gWorkDir + gWorkName);
        OpenScreensTable(gWorkDir + gWorkName);
        d4append_blank(gSCR.table);
        f4assign_long(gSCR.dbOwnFID, 1);
        f4assign_int(gSCR.dbOwnScrn, 1);
        f4assign(gSCR.dbBackGrnd, "BACK.TGA");
        d4flush(gSCR.table);
        gFileOpen = true;
        gFolderId = gFolderRec = 1;
        gScreenNo = gScreenCount = 1;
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(scene().dir);
    std::fflush(nullptr);
    std::_Exit(0);
}
