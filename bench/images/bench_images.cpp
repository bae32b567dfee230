// Screen icons, the screen chooser, image acquisition and the capture board on a 640 x 480 x 16 canvas:
// one icon of a screen with a background image and 20 objects (target 10 ms), the Global marks of 10
// screens spread over 10,000 folders (1 s), the overview of 10,000 folders opened (100 ms) and scrolled by
// one column (20 ms), a 1920 x 1080 JPEG converted for a 640 x 480 field at depth 16 (150 ms) and 8
// (300 ms) beside ImageMagick's own convert of it, and a 640 x 480 frame decoded and laid into the
// overlay (5 ms).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/support/bench_canvas.h"
#include "bench/support/bench_files.h"
#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/navigation.h"
#include "core/screenicons.h"
#include "editor/images/acquire.h"
#include "editor/screens/frmScreens.h"
#include "editor/screens/screens_commands.h"
#include "imagelib/client/obutil.h"
#include "platform/boards/capture_source.h"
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

void writeTga16(const fs::path& file, int w, int h, gdi::ColorRef colour) {
    // Each channel keeps its upper five bits, with red at bits 10 to 14, green at 5 to 9 and blue
    // at 0 to 4. For rgb(90, 140, 200) that is 11, 17 and 25, or 11833. The gradient adds one for
    // every 20 pixels, up to 31 at a width of 640, and carries from blue into green; the mask
    // keeps bit 15 clear.
    const int word = ((gdi::redOf(colour) >> 3) << 10) | ((gdi::greenOf(colour) >> 3) << 5) | (gdi::blueOf(colour) >> 3);
    // A gradient, so that the picture is not one colour.
    benchsupport::WriteTga16(file, w, h, [&](int x, int) { return std::uint16_t((word + x / 20) & 0x7FFF); });
}

Scene& scene() {
    static Scene s = [] {
        // The settings variable is set before the program is started, so that the settings of the
        // machine do not affect the figures.
        Scene sc;
        ::setenv("CORVANE_INI", "/nonexistent/corvane.ini", 1);
        sc.dir = benchsupport::StartImageProgram("bench_images", "corvane-bench-images");
        // The palette is copied because gProgramDir is pointed at the scratch folder below.
        fs::copy_file(fs::path(CORVANE_BIN_DIR) / "default.pal", sc.dir / "default.pal");
        dosfs::changeDirectory(sc.dir.string());
        sc.canvas = benchsupport::MakeCanvas640x480x16();
        InitColorNames();
        gProgramDir = sc.dir.string();
        gIconPath = sc.dir.string();
        gBackgroundPath = sc.dir.string();
        gDeskColor = static_cast<std::int32_t>(gdi::rgb(0, 128, 0));
        gButtonBevelWidth = 3;
        gButtonBezelOffset = 4;
        gUseIcons = 2;

        benchsupport::OpenWorkObjects(sc.dir, "I");
        // 20 objects on screen 1: boxes, texts and captioned buttons.
        for (int i = 0; i < 20; ++i) {
            // The objects stand in a grid of five columns and four rows. Object 7 lies at x 260, y
            // 140 on level 4, and is a text because 7 % 3 is 1. In all there are seven boxes,
            // seven texts and six buttons.
            const int x = 20 + (i % 5) * 120, y = 30 + (i / 5) * 110, level = 1 + (i + 1) % 5;
            if (i % 3 == 0)
                benchsupport::AppendObject({.kind = 25, .x = x, .y = y, .w = 90, .h = 70, .level = level, .clickable = true});
            else if (i % 3 == 1)
                benchsupport::AppendObject({.kind = 40, .x = x, .y = y, .w = 100, .h = 20, .level = level,
                                            .name = "T" + std::to_string(i), .text = "Caption " + std::to_string(i),
                                            .clickable = true});
            else
                benchsupport::AppendObject({.kind = 15, .x = x, .y = y, .w = 80, .h = 30, .level = level,
                                            .name = "Go " + std::to_string(i), .clickable = true});
        }
        // The background has to be in the folder before the work file is opened with its name on
        // the next line.
        writeTga16(sc.dir / "HILLS.b16", 640, 480, gdi::rgb(90, 140, 200));
        benchsupport::OpenWorkFileAtFirstScreen("HILLS");
        return sc;
    }();
    return s;
}

// 10,000 folders in the folders table (made once), their view counted again.
void tenThousandFolders() {
    // Several benchmarks need these folders in the one shared table. The static makes the first
    // caller append them and the others find them, whichever benchmarks are chosen to run.
    static const bool made = [] {
        for (long id = 2; id <= 10000; ++id) {
            d4append_blank(gDBF.table);
            f4assign_long(gDBF.dbOwnFID, id);
            f4assign(gDBF.dbGotoFID, "F" + std::to_string(id));
        }
        d4flush(gDBF.table);
        // -1 marks the stored count as out of date; without it the view would keep the count from
        // before the folders were added.
        gViewFolderCount = -1;
        return true;
    }();
    (void)made;
}

void emptyScreensTable() {
    // With no tag selected the walk follows record order, so it meets each row whatever the index
    // tags hold.
    d4tag_select(gSCR.table, 0);
    for (int rc = d4top(gSCR.table); rc == r4success && !d4eof(gSCR.table); rc = d4skip(gSCR.table, 1))
        d4delete(gSCR.table);
    // Deleting only marks a row, and d4RecCount still counts marked rows. Packing removes them, so
    // the row count checked by the Global marks benchmark starts from nothing.
    d4pack(gSCR.table);
}

void BM_IconOfAScreenWithABackgroundAnd20Objects(benchmark::State& state) {
    Scene& sc = scene();
    const gdi::Display& d = gdi::Display::instance();
    gdi::DC bitmap(gdi::SurfacePtr(d.createSurface(d.width(), d.height())));
    // The icon is drawn off screen, in a bitmap of the display's size. The former target is put
    // back after the loop because the bitmap is local, and gDrawDC would otherwise point to a
    // destroyed object.
    gdi::DC* const keep = gDrawDC;
    gDrawDC = &bitmap;
    gSCR.record = ScreenRecord{1, 1, 1, 0, 1, "HILLS"};
    const std::string file = (sc.dir / "I0000001.ICN").string();
    for (auto _ : state) MakeScreenIcon(file);
    gDrawDC = keep;
    // An icon is a TGA file: a header of 18 bytes and two bytes for each of 80 x 60 pixels, 9618
    // bytes in all.
    if (fs::file_size(file) != 18 + 80 * 60 * 2) state.SkipWithError("the icon is not 80 x 60 at 15 bits");
    state.counters["objects"] = static_cast<double>(gScreenObjects.size());
}
BENCHMARK(BM_IconOfAScreenWithABackgroundAnd20Objects)->Unit(benchmark::kMillisecond);

void BM_GlobalMarksOf10ScreensOver10000Folders(benchmark::State& state) {
    scene();
    tenThousandFolders();
    gScreenCount = 10;
    long rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass starts again from ten rows, one for each screen, under folder 0, which stands
        // for all folders. Without this, later passes would find the rows of the first already
        // made and have less to do.
        emptyScreensTable();
        for (int screen = 1; screen <= 10; ++screen) SetScreenRegen(0, screen, 1);
        state.ResumeTiming();
        SelectScreensForIcons();
        state.PauseTiming();
        rows = d4RecCount(gSCR.table);
        state.ResumeTiming();
    }
    // The ten Global marks must have become one row for each folder and screen: 10 x 10,000.
    if (rows != 100000) state.SkipWithError(("made " + std::to_string(rows) + " rows").c_str());
    state.counters["rows"] = static_cast<double>(rows);
}
// Three passes are enough for an operation that makes 100,000 rows.
BENCHMARK(BM_GlobalMarksOf10ScreensOver10000Folders)->Unit(benchmark::kMillisecond)->Iterations(3);

// The overview's first 6 columns and 10 rows have icons.
void overviewIcons() {
    static const bool made = [] {
        // The Global marks benchmark leaves its 100,000 rows in this table, so they are cleared
        // before the icon rows are added.
        emptyScreensTable();
        std::int32_t id = 0;
        for (long folder = 1; folder <= 6; ++folder)
            for (int screen = 1; screen <= 10; ++screen) {
                // The number ties the table row to its file: folder 2, screen 3 is the 13th,
                // stored in dbIconID and named I0000013.ICN.
                ++id;
                char name[32];
                std::snprintf(name, sizeof name, "I%07ld.ICN", static_cast<long>(id));
                // The colour varies with folder and screen, and its parts stay within a byte: red
                // reaches 240 and green 200.
                writeTga16(scene().dir / name, 80, 60, gdi::rgb(int(folder * 40), screen * 20, 100));
                d4append_blank(gSCR.table);
                f4assign_long(gSCR.dbOwnFID, folder);
                f4assign_int(gSCR.dbOwnScrn, screen);
                f4assign_long(gSCR.dbIconID, id);
            }
        d4flush(gSCR.table);
        return true;
    }();
    (void)made;
}

void BM_OverviewOf10000FoldersOpens(benchmark::State& state) {
    scene();
    tenThousandFolders();
    overviewIcons();
    gScreenCount = 10;
    for (auto _ : state) {
        gViewFolderCount = -1;  // the view counted afresh, as after a search
        frmScreens chooser;
        // The mode has to be set before Form_Load, which builds the chooser for it.
        gScreensMode = "Overview";
        chooser.Form_Load();
        if (chooser.totalColumns() != 10000) state.SkipWithError("not 10,000 columns");
        state.PauseTiming();
        // Unloading is left out of the time, but the chooser's construction and its destruction at
        // the end of the pass are in it.
        chooser.Form_Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OverviewOf10000FoldersOpens)->Unit(benchmark::kMillisecond);

void BM_OverviewOf10000FoldersScrollsOneColumn(benchmark::State& state) {
    scene();
    tenThousandFolders();
    overviewIcons();
    gScreenCount = 10;
    // One chooser serves the whole run, so loading it is outside the timed loop.
    frmScreens chooser;
    gScreensMode = "Overview";
    chooser.Form_Load();
    int to = 1;
    for (auto _ : state) {
        chooser.hsbIcons->setValue(to);
        // The position alternates between 1 and 2 so that each pass moves by one column; a scroll
        // bar given the value it already has reports no change, and nothing would be redrawn.
        to = to == 1 ? 2 : 1;
    }
    state.counters["images read"] = chooser.imagesDrawn();
    chooser.Form_Unload();
}
BENCHMARK(BM_OverviewOf10000FoldersScrollsOneColumn)->Unit(benchmark::kMillisecond);

const std::string& jpeg() {
    // The picture is made on first use. The command's result is not looked at here; a caller that
    // depends on the picture checks that the file exists.
    static const std::string file = [] {
        const std::string f = (scene().dir / "photo.jpg").string();
        std::system(("convert -size 1920x1080 gradient:'#3366CC-#CC6633' -quality 90 '" + f + "' 2>/dev/null").c_str());
        return f;
    }();
    return file;
}

void convertAtDepth(benchmark::State& state, int depth) {
    scene();
    // The check also creates the JPEG, which keeps that work outside the timed loop.
    if (!fs::exists(jpeg())) {
        state.SkipWithError("ImageMagick's convert could not make the JPEG");
        return;
    }
    // The depth is a global that the rest of the program shares, so it goes back to 16, the depth
    // of the canvas, after the loop.
    gPelDepth = depth;
    gSTU.object.options = "1";
    for (auto _ : state) {
        // Each conversion leaves a file, and its name comes back; an empty name means failure. The
        // file is removed with the clock stopped, so that results do not pile up in the scratch
        // folder.
        const std::string processed = ConvertImageFile(jpeg(), 640, 480);
        state.PauseTiming();
        if (processed.empty()) state.SkipWithError("the conversion failed");
        else dosfs::removeFile(dosfs::hostPath(processed));
        state.ResumeTiming();
    }
    gPelDepth = 16;
}
void BM_Jpeg1920x1080IntoA640x480FieldAtDepth16(benchmark::State& state) { convertAtDepth(state, 16); }
void BM_Jpeg1920x1080IntoA640x480FieldAtDepth8(benchmark::State& state) { convertAtDepth(state, 8); }
BENCHMARK(BM_Jpeg1920x1080IntoA640x480FieldAtDepth16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg1920x1080IntoA640x480FieldAtDepth8)->Unit(benchmark::kMillisecond);

// The peer: ImageMagick's own program scaling the same JPEG into a 640 x 480 TGA (its start included).
void BM_PeerImageMagickConvertOfTheJpeg(benchmark::State& state) {
    scene();
    // The exclamation mark in the size below makes convert ignore the proportions. Without it a
    // 1920 x 1080 picture would come out at 640 x 360, with fewer pixels than the field.
    const std::string out = (scene().dir / "peer.tga").string();
    for (auto _ : state)
        if (std::system(("convert '" + jpeg() + "' -resize 640x480! '" + out + "' 2>/dev/null").c_str()) != 0)
            state.SkipWithError("convert failed");
}
BENCHMARK(BM_PeerImageMagickConvertOfTheJpeg)->Unit(benchmark::kMillisecond);

void BM_CaptureFrame640x480DecodedIntoTheOverlay(benchmark::State& state) {
    scene();
    // The frames come from a source of colour bars, so no capture board is needed.
    auto source = boards::CaptureSource::openBars(640, 480);
    if (!source) {
        state.SkipWithError("no bars");
        return;
    }
    // Pacing is turned off so that the loop measures decoding and drawing and not the wait for the
    // next frame.
    source->setPaced(false);
    // The overlay is slightly smaller than the 640 x 480 frame, so drawing into its rectangle
    // includes scaling.
    QImage overlay(630, 470, QImage::Format_RGB32);
    for (auto _ : state) {
        source->decodeNext();
        const QImage frame = source->latest();
        // The painter lives for one pass; its destruction at the end of the pass finishes the
        // drawing within the measured time.
        QPainter p(&overlay);
        p.drawImage(overlay.rect(), frame);
    }
}
BENCHMARK(BM_CaptureFrame640x480DecodedIntoTheOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { benchsupport::RunBenchmarks(argc, argv); }
