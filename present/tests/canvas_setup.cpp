// The temp folder and the current canvas of the renderer's and the presenting side's tests.
#include "present/tests/canvas_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/filestore.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/surface.h"
#include "platform/xbase/kit.h"
#include "present/render.h"

namespace fs = std::filesystem;

fs::path MakeTestCaseFolder(const std::string& prefix) {
    static const bool library = [] {
        obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
        return true;
    }();
    (void)library;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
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
    gCanvas = canvas.get();
    gWindowDC = gBufferDC = gDrawDC = nullptr;
    ReadCanvasSurfaces();
    return canvas;
}

bool OpenWorkObjectsTable(const fs::path& dir) {
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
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
