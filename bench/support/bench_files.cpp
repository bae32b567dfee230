// Scratch folders, start-up, object rows and TGA pictures for the benchmarks.
#include "bench/support/bench_files.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"

namespace fs = std::filesystem;

namespace benchsupport {

namespace {

// The list is a function-local static, built on first use. ScratchFolder touches it before
// registering the exit handler, so at a normal exit the handler runs before the vector is
// destroyed.
std::vector<fs::path>& scratchFolders() {
    static std::vector<fs::path> folders;
    return folders;
}

// Both the exit handler and RunBenchmarks call this; clearing the list makes a second call do
// nothing. Errors go to an error_code, because an exception leaving an exit handler would
// terminate the program.
void removeScratchFolders() {
    for (const fs::path& dir : scratchFolders()) {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    scratchFolders().clear();
}

}  // namespace

void StartApplication(const char* name) {
    // QApplication needs argc and argv to stay valid for its whole life, hence static storage. A
    // name longer than 63 characters is cut to fit.
    static char program[64];
    static char* argv[] = {program, nullptr};
    static int argc = 1;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (forms::haveApplication()) return;
    std::snprintf(program, sizeof program, "%s", name);
    forms::initApplication(argc, argv);
}

fs::path ScratchFolder(const std::string& label) {
    // The process id keeps simultaneous runs apart: label "seek" in process 4321 gives
    // "seek-4321". Asking for the same label again in one process empties that folder.
    const fs::path dir = fs::temp_directory_path() / (label + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The handler is registered when the list is empty, so it must be tested before the push
    // below.
    if (scratchFolders().empty()) std::atexit(removeScratchFolders);
    scratchFolders().push_back(dir);
    return dir;
}

void UseScratchSettings(const fs::path& dir) {
    fs::create_directories(dir / "config" / "corvane");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // XDG_CONFIG_HOME points to it.
    std::ofstream(dir / "config" / "corvane" / "ob.ini") << "[Misc]\r\nUseIcons=0\r\n";
    ::setenv("XDG_CONFIG_HOME", (dir / "config").string().c_str(), 1);
}

void RunBenchmarks(int argc, char** argv, const std::function<void()>& thenRun) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // thenRun comes before the clean-up, so it can still use the files in the scratch folders.
    if (thenRun) thenRun();
    benchmark::Shutdown();
    // _Exit skips exit handlers and need not flush stdio buffers, so the folders are removed and
    // the streams flushed by hand first.
    removeScratchFolders();
    std::fflush(nullptr);
    std::_Exit(0);
}

fs::path StartFileSetProgram(const char* name, const std::string& label, forms::Prompter* prompter) {
    StartApplication(name);
    const fs::path dir = ScratchFolder(label);
    UseScratchSettings(dir);
    SetSettingsFatalHook([] {});
    forms::setPrompter(prompter);
    SetProgramEndHandler([] {});
    dosfs::changeDirectory(dir.string());
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
    return dir;
}

void OpenWorkObjects(const fs::path& dir, const std::string& name) {
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
    // The trailing slash lets gWorkDir + gWorkName form a path: "/tmp/a" and "SET" give
    // "/tmp/a/SET".
    gWorkDir = dir.string() + "/";
    gWorkName = name;
    OpenObjectsTable(gWorkDir + gWorkName);
}

void OpenWorkFileAtFirstScreen(const std::string& background) {
    d4flush(gSTU.table);
    OpenFoldersTable(gWorkDir + gWorkName);
    OpenScreensTable(gWorkDir + gWorkName);
    if (!background.empty()) {
        d4append_blank(gSCR.table);
        f4assign_long(gSCR.dbOwnFID, 1);
        f4assign_int(gSCR.dbOwnScrn, 1);
        f4assign(gSCR.dbBackGrnd, background);
        d4flush(gSCR.table);
    }
    gFileOpen = true;
    gFolderId = gFolderRec = 1;
    gScreenNo = gScreenCount = 1;
}

void AppendObject(const ObjectRow& row) {
    d4append_blank(gSTU.table);
    f4assign_int(gSTU.dbObjType, row.kind);
    // The object number is the record number, so this relies on the blank row just appended being
    // the current one.
    f4assign_long(gSTU.dbObjNum, d4recno(gSTU.table));
    f4assign_int(gSTU.dbX1, row.x);
    f4assign_int(gSTU.dbY1, row.y);
    // The far corner is inclusive: x = 10 and w = 100 store 109, not 110.
    f4assign_int(gSTU.dbX2, row.x + row.w - 1);
    f4assign_int(gSTU.dbY2, row.y + row.h - 1);
    f4assign_int(gSTU.dbLevel, row.level);
    f4assign_int(gSTU.dbObjAttr, row.attr);
    f4assign_long(gSTU.dbObjFGC, static_cast<long>(row.fore));
    f4assign_long(gSTU.dbObjBGC, static_cast<long>(row.back));
    f4assign(gSTU.dbObjName, row.name);
    f4assign_long(gSTU.dbOwnFID, row.owner);
    f4assign_int(gSTU.dbOwnScrn, row.screen);
    f4assign_int(gSTU.dbShowName, 1);
    f4assign_int(gSTU.dbClickOK, row.clickable ? 1 : 0);
    f4assign(gSTU.dbFntName, "Arial");
    f4assign_int(gSTU.dbFntSize, row.fontSize);
    f4assign_int(gSTU.dbBevelSha, row.bevelShade);
    f4assign_int(gSTU.dbShadowDe, row.shadowDepth);
    f4assign(gSTU.dbCommon1C, row.text);
    f4assign_long(gSTU.dbCommon1N, row.frame);
}

void WriteTga16(const fs::path& file, int w, int h, const std::function<std::uint16_t(int x, int y)>& word) {
    std::string tga(18, '\0');
    // An 18-byte header with type 2, uncompressed true colour. Sizes are little-endian, so 640
    // (0x0280) is stored as 0x80, 0x02, and neither side may exceed 65535. Descriptor 0x20 puts
    // the origin at the top left, matching the row order of the loop.
    tga[2] = 2;
    tga[12] = char(w & 0xFF), tga[13] = char(w >> 8), tga[14] = char(h & 0xFF), tga[15] = char(h >> 8);
    tga[16] = 16, tga[17] = 0x20;
    tga.reserve(18 + std::size_t(w) * std::size_t(h) * 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint16_t v = word(x, y);
            // Pixels are stored low byte first: 0x7C00 becomes 0x00, 0x7C.
            tga.push_back(char(v & 0xFF));
            tga.push_back(char(v >> 8));
        }
    std::ofstream(file, std::ios::binary) << tga;
}

}  // namespace benchsupport
