// The temp folder, the current canvas and the work file set of the renderer's and the presenting
// side's tests.
#include "present/tests/canvas_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/surface.h"
#include "platform/xbase/kit.h"
#include "present/render.h"

namespace fs = std::filesystem;

// Builds and takes down the surroundings that the drawing tests share, all of it held in program
// globals. The order of use is folder, canvas, objects table, rows, then OpenWorkFolders, which
// marks the file as open; CloseWorkFileSet reverses it. The canvas belongs to the caller while
// gCanvas and the drawing contexts just refer to it, so the caller has to keep it until closing.
fs::path MakeTestCaseFolder(const std::string& prefix) {
    // A static initialiser runs once per process, so the library path is set at the first test
    // case and not again.
    static const bool library = [] {
        obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
        return true;
    }();
    (void)library;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised names contain slashes: Render/BoxFaces_Draw/Solid becomes
    // Render_BoxFaces_Draw_Solid, which stays a single folder level.
    for (char& c : name)
        if (c == '/') c = '_';
    // The process number keeps test programs that run at the same time out of each other's
    // folders.
    const fs::path dir = fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    dosfs::changeDirectory(dir.string());
    return dir;
}

std::unique_ptr<forms::Canvas> MakeCurrentCanvas() {
    gdi::Display::instance().configure(640, 480, 16);
    obutil::SETPELDEPTH(0);
    gPelDepth = 16;
    auto canvas = std::make_unique<forms::Canvas>();
    canvas->resize(640, 480);
    canvas->createSurfaces();
    // ReadCanvasSurfaces works on the current canvas, so gCanvas is set and the old contexts are
    // dropped before it is called.
    gCanvas = canvas.get();
    gWindowDC = gBufferDC = gDrawDC = nullptr;
    ReadCanvasSurfaces();
    return canvas;
}

bool OpenWorkObjectsTable(const fs::path& dir) {
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
    // The trailing slash is needed because folder and name are simply joined: gWorkDir + "T".
    gWorkDir = dir.string() + "/";
    gWorkName = "T";
    gFileDir = gWorkDir;
    gFileName = "T";
    gFileOpen = false;
    gFolderId = 0;
    gFolderRec = 0;
    gScreenNo = 0;
    return OpenObjectsTable(gWorkDir + gWorkName);
}

long AppendTestObject(const TestObject& o, long num) {
    // An EXPECT and not an ASSERT, since a function that returns a value cannot use the latter.
    EXPECT_EQ(d4append_blank(gSTU.table), 0);
    f4assign_int(gSTU.dbObjType, o.kind);
    // The number comes from the parameter; o.objNum is not read here.
    f4assign_long(gSTU.dbObjNum, num);
    f4assign_int(gSTU.dbX1, o.x1);
    f4assign_int(gSTU.dbY1, o.y1);
    f4assign_int(gSTU.dbX2, o.x2);
    f4assign_int(gSTU.dbY2, o.y2);
    f4assign_int(gSTU.dbLevel, o.level);
    f4assign_int(gSTU.dbObjAttr, o.attr);
    f4assign_long(gSTU.dbObjFGC, static_cast<long>(o.fgc));
    f4assign_long(gSTU.dbObjBGC, static_cast<long>(o.bgc));
    f4assign(gSTU.dbObjName, o.name);
    f4assign_long(gSTU.dbOwnFID, o.owner);
    f4assign_int(gSTU.dbOwnScrn, o.screen);
    f4assign(gSTU.dbOptions, o.options);
    f4assign_int(gSTU.dbModAct, o.modAct);
    f4assign_int(gSTU.dbShowName, o.showName);
    f4assign_int(gSTU.dbClickOK, o.clickOK);
    f4assign(gSTU.dbFntName, "Arial");
    f4assign_int(gSTU.dbFntSize, 10);
    f4assign_int(gSTU.dbBevelWid, o.bevelWid);
    f4assign_int(gSTU.dbBevelSha, o.bevelShade);
    f4assign_int(gSTU.dbShadowDe, o.shadow);
    f4assign(gSTU.dbLinkButt, o.link);
    f4assign_long(gSTU.dbLinkDel, o.linkDelay);
    f4assign(gSTU.dbCommon1C, o.common1C);
    f4assign(gSTU.dbCommon2C, o.common2C);
    f4assign(gSTU.dbCommon3C, o.common3C);
    f4assign_long(gSTU.dbCommon1N, o.common1N);
    f4assign_long(gSTU.dbCommon2N, o.common2N);
    f4assign_long(gSTU.dbCommon3N, o.common3N);
    f4assign_long(gSTU.dbDrawDel, o.drawDel);
    f4assign_int(gSTU.dbDrawFade, static_cast<int>(o.drawFade));
    f4assign_long(gSTU.dbEraseDel, o.eraseDel);
    f4assign_long(gSTU.dbDrawSpee, 1);
    f4assign_long(gSTU.dbEraseSpe, 1);
    f4assign(gSTU.dbButtImg, o.buttImg);
    d4flush(gSTU.table);
    return d4recno(gSTU.table);
}

void OpenWorkFolders(int screens) {
    // A failed ASSERT leaves just this function, so the caller goes on with gFileOpen still false.
    ASSERT_TRUE(OpenFoldersTable(gWorkDir + gWorkName));
    ASSERT_TRUE(OpenScreensTable(gWorkDir + gWorkName));
    d4go(gDBF.table, 1);
    f4assign(gDBF.dbGotoFID, "FOLDER1");
    d4flush(gDBF.table);
    gFileOpen = true;
    gFolderId = 1;
    gFolderRec = 1;
    gFolderName = "FOLDER1";
    gScreenNo = 1;
    // Sets the count alone; no screen rows are appended here.
    gScreenCount = screens;
}

void CloseWorkFileSet(std::unique_ptr<forms::Canvas>& canvas, const fs::path& dir) {
    if (gDbHandle) d4initUndo(gDbHandle);
    gDbHandle = 0;
    // The handles refer to tables of the context closed above, so they are reset with it.
    gSTU = ObjectsTable{};
    gSCR = ScreensTable{};
    gDBF = FoldersTable{};
    gFolderView = 0;
    gFileOpen = false;
    gPreviewing = false;
    gScreenObjects.clear();
    // The globals are cleared before the canvas is released, so none of them points at a destroyed
    // one.
    gCanvas = nullptr;
    gWindowDC = gBufferDC = gDrawDC = nullptr;
    canvas.reset();
    // Leaves the folder before removing it, so the current directory does not vanish.
    dosfs::changeDirectory(fs::temp_directory_path().string());
    fs::remove_all(dir);
}
