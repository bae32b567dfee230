// The presenting-side tests' canvas, file set, button rows and fake timer clock.
#include "show_fixture.h"

#include <fstream>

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

// Prepares the presenting-side cases and replaces real time by a counted one. The clock holds a
// slot for the link timer and one for the time-out timer; an observer tells it of restarts, follow
// finds stops by polling, and advance jumps from event to event and calls the handlers itself.
// SetUp brings the globals, the links and the button actions to a known state and opens the work
// table. A case then adds rows, opens the file set and presents or runs buttons. TearDown stops
// the timers before the clock goes and closes the file set last.
FakeTimerClock::FakeTimerClock() {
    slots_ = {{&frmTools().tmrLink, 0, false, &linkSlices}, {&frmTools().tmrTimeOut, 0, false, &timeOutSlices}};
    // A restart of a timer that is already running cannot be seen by polling, so the observer
    // resets its count. It captures this, and the slots point at this object's own vectors, so the
    // clock must not be moved or copied.
    SetTimerRestartObserver([this](forms::Timer& t) {
        for (Slot& s : slots_)
            if (s.timer == &t) {
                s.start = now_;
                s.running = t.running();
            }
    });
    // Takes in timers that were already running when the clock was made.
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
        // Repeated in each round, because a handler can start or stop either timer.
        follow();
        Slot* next = nullptr;
        // Picks the earliest event; on a tie the link timer, first in the list, goes first. With
        // steady intervals of 500 and 1300, advance(1500) fires at 500, 1000, 1300 and 1500, as an
        // event due exactly at the end still counts.
        for (Slot& s : slots_)
            if (s.running && (!next || s.start + s.timer->interval() < next->start + next->timer->interval()))
                next = &s;
        if (!next || next->start + next->timer->interval() > end) break;
        // Time, count and log are updated before the handler runs: it then reads the event's own
        // time, and a restart or a new interval set inside it is not overwritten.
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
    // The earlier prompter is kept so that TearDown can put it back; answers belongs to this
    // fixture and ends with it.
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
    ownSettings.reset();
    forms::setPrompter(previousPrompter);
    StopPresentationTimers();
    frmTools().tmrDisplayEffect.setEnabled(false);
    clock.reset();
    buttonActions() = ButtonActions{};
    fileStoreLinks() = DefaultFileStoreLinks();
    CloseWorkFileSet(canvas, dir);
}

long ShowTest::AddButton(const TestButton& b) {
    TestObject o;
    o.kind = b.kind;
    o.x1 = b.x1, o.y1 = b.y1, o.x2 = b.x2, o.y2 = b.y2;
    o.attr = b.attr;
    o.fgc = gdi::rgb(255, 255, 0);
    o.bgc = gdi::rgb(192, 192, 192);
    o.name = b.name;
    o.screen = b.screen;
    o.options = b.options;
    o.clickOK = b.clickOK;
    o.bevelWid = 3;
    o.bevelShade = 60;
    o.link = b.link;
    o.linkDelay = b.linkDelay;
    o.common1C = b.file;
    o.common2C = b.folder;
    o.common3C = b.target;
    o.common1N = b.speed;
    o.common2N = b.timeOut;
    o.common3N = b.effect;
    // Numbers run from 1 in the order of adding, so they stay unique within a case.
    return AppendTestObject(o, nextObjNum++);
}

void ShowTest::OpenFileSet(int screens) { OpenWorkFolders(screens); }

void ShowTest::UseOwnSettingsAndDatabase() {
    fs::create_directories(dir / "config" / "corvane");
    std::ofstream(dir / "config" / "corvane" / "ob.ini") << "[Misc]\r\nUseIcons=0\r\n";
    ownSettings = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (dir / "config").string());
    SetSettingsFatalHook([] {});
    d4initUndo(gDbHandle);
    // The old table handles belong to the context just closed, so they are dropped before a new
    // one is made.
    gSTU = ObjectsTable{};
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);
}

void ShowTest::MakeCurrent(long recno) {
    // LoadObjectRecord reads the row the table stands on, so the move comes first.
    d4go(gSTU.table, recno);
    LoadObjectRecord();
}

void ShowTest::Present() {
    gPreviewing = true;
    DisplayScreen();
}

gdi::ColorRef ShowTest::Window(int x, int y) const { return gWindowDC->getPixel(x, y); }
