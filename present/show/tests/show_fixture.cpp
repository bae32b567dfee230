// The presenting-side tests' canvas, file set, button rows and fake timer clock.
#include "show_fixture.h"


#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/dc.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/tests/canvas_setup.h"
#include "core/tools.h"

namespace fs = std::filesystem;

FakeTimerClock::FakeTimerClock() {
    slots_ = {{&frmTools().tmrLink, 0, false, &linkSlices}, {&frmTools().tmrTimeOut, 0, false, &timeOutSlices}};
    SetTimerRestartObserver([this](forms::Timer& t) {
        for (Slot& s : slots_)
            if (s.timer == &t) {
                s.start = now_;
                s.running = t.running();
            }
    });
    follow();
}

FakeTimerClock::~FakeTimerClock() { SetTimerRestartObserver(nullptr); }

// Stops are seen on the timer itself; a start by code that does not tell counts from now.
void FakeTimerClock::follow() {
    for (Slot& s : slots_) {
        const bool running = s.timer->running();
        if (running && !s.running) s.start = now_;
        s.running = running;
    }
}

void FakeTimerClock::advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    for (;;) {
        follow();
        Slot* next = nullptr;
        for (Slot& s : slots_)
            if (s.running && (!next || s.start + s.timer->interval() < next->start + next->timer->interval()))
                next = &s;
        if (!next || next->start + next->timer->interval() > end) break;
        now_ = next->start + next->timer->interval();
        next->start = now_;  // a repeating timer counts again from its event
        next->slices->push_back(next->timer->interval());
        if (next->timer->onTimer) next->timer->onTimer();
    }
    now_ = end;
    follow();
}

void ShowTest::SetUp() {
    dir = MakeTestCaseFolder("corvane-show");
    previousPrompter = forms::setPrompter(&answers);
    canvas = MakeCurrentCanvas();
    gDrawDC = gWindowDC;

    gDeskColor = static_cast<std::int32_t>(gdi::rgb(0, 128, 0));
    gDeskImage.clear();
    gBackgroundPath = dir.string();
    gButtonBevelWidth = 3;
    gButtonBezelOffset = 4;
    gUseDBBevelWidth = false;
    gPreviewing = false;
    gDataEntry = false;
    gEditMode = 8;
    gUseIcons = 0;
    gNextEffect = gNextSpeed = 0;
    gActionState = kActionIdle;
    gCancelled = false;
    gBookmark = Bookmark{};
    gLinkButton.clear();
    gTimeOutButton.clear();
    gTimeOutRemaining = gTimeOutValue = 0;
    gFadeLoopDelay = 1000;

    InitButtonKinds();
    InstallButtonExecution();
    fileStoreLinks().displayScreen = [] { DisplayScreen(); };  // navigation draws through the renderer
    clock = std::make_unique<FakeTimerClock>();
    buttonActions() = ButtonActions{};
    buttonActions().SoundAction = [this] {
        ran.push_back(TrimBlanks(gSTU.object.objName) + "@" + std::to_string(clock->now()));
    };

    ASSERT_TRUE(OpenWorkObjectsTable(dir));
}

void ShowTest::TearDown() {
    forms::setPrompter(previousPrompter);
    StopPresentationTimers();
    frmTools().tmrDisplayEffect.setEnabled(false);
    clock.reset();
    buttonActions() = ButtonActions{};
    fileStoreLinks() = DefaultFileStoreLinks();
    if (gDbHandle) d4initUndo(gDbHandle);
    gDbHandle = 0;
    gSTU = ObjectsTable{};
    gSCR = ScreensTable{};
    gDBF = FoldersTable{};
    gFolderView = 0;
    gFileOpen = false;
    gPreviewing = false;
    gScreenObjects.clear();
    gCanvas = nullptr;
    gWindowDC = gBufferDC = gDrawDC = nullptr;
    canvas.reset();
    dosfs::changeDirectory(fs::temp_directory_path().string());
    fs::remove_all(dir);
}

long ShowTest::AddButton(const TestButton& b) {
    EXPECT_EQ(d4append_blank(gSTU.table), 0);
    f4assign_int(gSTU.dbObjType, b.kind);
    f4assign_long(gSTU.dbObjNum, nextObjNum++);
    f4assign_int(gSTU.dbX1, b.x1);
    f4assign_int(gSTU.dbY1, b.y1);
    f4assign_int(gSTU.dbX2, b.x2);
    f4assign_int(gSTU.dbY2, b.y2);
    f4assign_int(gSTU.dbLevel, 3);
    f4assign_int(gSTU.dbObjAttr, b.attr);
    f4assign_long(gSTU.dbObjFGC, static_cast<long>(gdi::rgb(255, 255, 0)));
    f4assign_long(gSTU.dbObjBGC, static_cast<long>(gdi::rgb(192, 192, 192)));
    f4assign(gSTU.dbObjName, b.name);
    f4assign_long(gSTU.dbOwnFID, 0);
    f4assign_int(gSTU.dbOwnScrn, b.screen);
    f4assign(gSTU.dbOptions, b.options);
    f4assign_int(gSTU.dbShowName, 1);
    f4assign_int(gSTU.dbClickOK, b.clickOK);
    f4assign(gSTU.dbFntName, "Arial");
    f4assign_int(gSTU.dbFntSize, 10);
    f4assign_int(gSTU.dbBevelWid, 3);
    f4assign_int(gSTU.dbBevelSha, 60);
    f4assign(gSTU.dbLinkButt, b.link);
    f4assign_long(gSTU.dbLinkDel, b.linkDelay);
    f4assign(gSTU.dbCommon1C, b.file);
    f4assign(gSTU.dbCommon2C, b.folder);
    f4assign(gSTU.dbCommon3C, b.target);
    f4assign_long(gSTU.dbCommon1N, b.speed);
    f4assign_long(gSTU.dbCommon2N, b.timeOut);
    f4assign_long(gSTU.dbCommon3N, b.effect);
    f4assign_long(gSTU.dbDrawSpee, 1);
    f4assign_long(gSTU.dbEraseSpe, 1);
    d4flush(gSTU.table);
    return d4recno(gSTU.table);
}

void ShowTest::OpenFileSet(int screens) {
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
    gScreenCount = screens;
}

void ShowTest::MakeCurrent(long recno) {
    d4go(gSTU.table, recno);
    LoadObjectRecord();
}

void ShowTest::Present() {
    gPreviewing = true;
    DisplayScreen();
}

gdi::ColorRef ShowTest::Window(int x, int y) const { return gWindowDC->getPixel(x, y); }
