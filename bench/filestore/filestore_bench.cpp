// Open, save and restructure of a file set with 10,000 folders and 50,000 objects, and one step to the
// next folder under a search view of 10,000 folders.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/bench_files.h"
#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/commondialog.h"
#include "platform/forms/msgbox.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 10000;
constexpr int kObjects = 50000;

// Answers No, and the next Save As with savePath.
class SilentPrompter : public benchsupport::SilentPrompter {
public:
    // The path serves a single dialog: it is cleared as it is handed over, so any later dialog is
    // cancelled until savePath is set again.
    int commonDialog(forms::CommonDialogRequest& request) override {
        if (savePath.empty()) return forms::kDialogCancel;
        request.fileName = savePath;
        savePath.clear();
        return forms::kDialogOk;
    }
    std::string savePath;
};

SilentPrompter gPrompter;
fs::path gDir;

// Builds BIG in a scratch folder once: folders with an image and two data columns, objects on 20 screens.
void MakeBigFileSet() {
    // gDir doubles as the mark that the file set exists, so each benchmark can call this first and
    // only one of them builds.
    if (!gDir.empty()) return;
    gDir = benchsupport::StartFileSetProgram("filestore_bench", "corvane-filestore-bench", &gPrompter);

    NewFile();
    auto addObject = [](int kind, long num, long folder, int screen, const char* options, long width) {
        d4append_blank(gSTU.table);
        f4assign_int(gSTU.dbObjType, kind);
        f4assign_long(gSTU.dbObjNum, num);
        f4assign_long(gSTU.dbOwnFID, folder);
        f4assign_int(gSTU.dbOwnScrn, screen);
        f4assign(gSTU.dbOptions, options);
        f4assign_long(gSTU.dbCommon2N, width);
        f4assign(gSTU.dbObjName, "OBJECT" + std::to_string(num));
    };
    addObject(5, 1, 0, 1, "", 0);
    addObject(10, 2, 0, 1, "2", 20);
    addObject(10, 3, 0, 1, "1", 8);
    // Since 20 divides 10,000, the objects of one folder all share a screen: objects 4, 10004,
    // 20004, 30004 and 40004 go to folder 5, screen 5. Folders 2 to 4 get four objects instead of
    // five, because numbers 1 to 3 are taken by the global objects above.
    for (long n = 4; n <= kObjects; ++n) addObject(40, n, 1 + n % kFolders, 1 + static_cast<int>(n % 20), "", 0);
    // Ids start at 2 because the new file already has the row of its first folder.
    for (long id = 2; id <= kFolders; ++id) {
        d4append_blank(gDBF.table);
        f4assign_long(gDBF.dbOwnFID, id);
        f4assign(gDBF.dbGotoFID, "FOLDER" + std::to_string(id));
    }
    d4flush(gSTU.table);
    d4flush(gDBF.table);
    gStuChanged = gDbfChanged = gRestructure = true;
    // This answers the Save As dialog of the save below and has to be set before it, or the dialog
    // is cancelled and BIG is not written.
    gPrompter.savePath = (gDir / "BIG.STU").string();
    SaveFile();
    ClearChangeFlags();
    CloseFile();
}

// The name goes without an extension, unlike the .STU path given to the Save As dialog.
const std::string BigPath() { return (gDir / "BIG").string(); }

void BM_OpenFileSet(benchmark::State& state) {
    MakeBigFileSet();
    for (auto _ : state) {
        // Only the open is timed. Clearing the flags and closing happen while the clock is
        // stopped, and leave the next pass a closed file to open.
        OpenFile(BigPath());
        state.PauseTiming();
        if (!gFileOpen) state.SkipWithError("open failed");
        ClearChangeFlags();
        CloseFile();
        state.ResumeTiming();
    }
}

void BM_SaveFileSet(benchmark::State& state) {
    MakeBigFileSet();
    OpenFile(BigPath());
    for (auto _ : state) {
        // The flags are raised again on each pass, so no pass depends on what the save before it
        // left in them.
        gStuChanged = gScrChanged = gDbfChanged = gDefChanged = true;
        if (!SaveFile()) state.SkipWithError("save failed");
    }
    ClearChangeFlags();
    CloseFile();
}

void BM_SaveWithRestructure(benchmark::State& state) {
    MakeBigFileSet();
    OpenFile(BigPath());
    for (auto _ : state) {
        // The file stays open between passes, so the figure holds no reopening.
        gStuChanged = gRestructure = true;
        if (!SaveFile()) state.SkipWithError("save failed");
    }
    ClearChangeFlags();
    CloseFile();
}

// Arg 0: a view of every folder; arg 1: a view of every tenth folder (names ending in 7).
void BM_NextFolderInSearchView(benchmark::State& state) {
    MakeBigFileSet();
    OpenFile(BigPath());
    // The folder name is a fixed-width field padded with blanks, so without TRIM the last
    // character would be a blank and not the 7 of FOLDER7 or FOLDER17.
    relate4query_set(gFolderView, state.range(0) == 0 ? "dbOwnFID > 0" : "RIGHT(TRIM(dbGotoFID), 1) = \"7\"");
    gViewFolderCount = -1;
    GoToFileFolderScreen("", "<FIRST>", "");
    // One step is tried before the timing: it must reach a later record and, in the filtered view,
    // a name ending in 7, or the figure would measure something else.
    const long first = gFolderRec;
    GoToFileFolderScreen("", "<NEXT>", "");
    const std::string name = TrimBlanks(gFolderName);
    if (!gFileOpen || gFolderRec <= first || (state.range(0) == 1 && name.back() != '7'))
        state.SkipWithError("the view does not step");
    long steps = 0;
    for (auto _ : state) {
        ++steps;
        GoToFileFolderScreen("", "<NEXT>", "");
        // The ten-record margin keeps both views from stepping past their end. The full view turns
        // back at record 9990; the filtered one goes from 9987 to 9997 and then turns back.
        if (gFolderRec >= kFolders - 10) {
            state.PauseTiming();
            GoToFileFolderScreen("", "<FIRST>", "");
            state.ResumeTiming();
        }
    }
    state.counters["steps"] = static_cast<double>(steps);
    relate4query_set(gFolderView, "");
    ClearChangeFlags();
    CloseFile();
}

// The count is fixed at five because one pass handles the whole file set, and letting the library
// choose would repeat that work far more often.
BENCHMARK(BM_OpenFileSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveFileSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveWithRestructure)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NextFolderInSearchView)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
