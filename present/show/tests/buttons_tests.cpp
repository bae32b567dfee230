// Button execution against a small file set: link chains and delays served in timer slices, Goto
// with bookmark and time-outs on a fake clock, the pressed and raised faces, nested runs, and the
// cancel requests of Escape and the right button.
#include <gtest/gtest.h>

#include "common/fileutil.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "core/tools.h"
#include "present/transitions/transition.h"
#include "show_fixture.h"

namespace {

// Fixture for tests that run buttons through the mouse and key handlers and then read what
// happened. A test adds its buttons, opens the file set and draws the screen, in that order,
// because Click looks a button up on the drawn screen. Runs are logged in ran as "name@time" on
// the fake clock, so "B@0" means that B ran before the clock moved.
class ButtonTest : public ShowTest {
protected:
    // Draws the screen (editing or presenting) and runs the named button as a click on it would.
    void Click(const std::string& name) {
        // A failed ASSERT here leaves only Click, so the test itself goes on. The lookup leaves a
        // one-based position in gHitObjectIndex, hence the - 1 on the next line.
        ASSERT_TRUE(FindButtonOnScreen(name)) << name;
        const ScreenObject& e = gScreenObjects[gHitObjectIndex - 1];
        // The press goes to the middle of the button, and its coordinates are worked out before
        // the action starts, so e is not read after an action that may have changed screens.
        ASSERT_TRUE(ButtonMouseDown(forms::kLeftButton, (e.x1 + e.x2) / 2, (e.y1 + e.y2) / 2));
    }
    // Reads the window row by row with both edges included: (20, 20, 120, 60) gives 101 x 41 =
    // 4,141 colours. Two results are comparable only for the same rectangle.
    std::vector<gdi::ColorRef> Pixels(int x1, int y1, int x2, int y2) const {
        std::vector<gdi::ColorRef> v;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) v.push_back(Window(x, y));
        return v;
    }
};

// The clock is never advanced, so all three runs must happen inside the one Click. The blanks
// around " C " show that a link name is trimmed before it is looked up.
TEST_F(ButtonTest, ZeroDelayChainRunsEveryLinkInOneExecution) {
    AddButton({.name = "A", .x1 = 10, .link = "b"});
    AddButton({.name = "B", .x1 = 100, .x2 = 180, .link = " C "});
    AddButton({.name = "C", .x1 = 200, .x2 = 280});
    OpenFileSet(1);
    DisplayScreen();
    Click("A");
    EXPECT_EQ(ran, (std::vector<std::string>{"A@0", "B@0", "C@0"}));
    EXPECT_EQ(gActionState, kActionIdle);
    EXPECT_FALSE(frmTools().tmrLink.running());
}

// A long delay is cut into full slices of 65,535 ms and a remainder: 200,000 is 3 x 65,535 =
// 196,605 plus 3,395. The cases 65,535 and 65,536 stand on both sides of the limit, where a second
// slice of 1 ms first appears.
TEST_F(ButtonTest, LinkDelaysAreServedInSlicesOfAtMost65535) {
    struct Case {
        long delay;
        std::vector<int> slices;
    };
    const Case cases[] = {
        {100000, {65535, 34465}},
        {65535, {65535}},
        {65536, {65535, 1}},
        {200000, {65535, 65535, 65535, 3395}},
        {250, {250}},
    };
    AddButton({.name = "A", .link = "B"});
    const long b = AddButton({.name = "B", .x1 = 100, .x2 = 180});
    OpenFileSet(1);
    DisplayScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // The delay is written straight into record 1, which is A, the first button added. The
        // screen is not drawn again, so the run has to take the new delay from the table.
        d4go(gSTU.table, 1);
        f4assign_long(gSTU.dbLinkDel, c.delay);
        d4flush(gSTU.table);
        ran.clear();
        clock->linkSlices.clear();
        // The clock runs on from case to case, so B is expected relative to this start: the second
        // case starts at 100,000 and its B runs at 165,535.
        const std::int64_t start = clock->now();
        Click("A");
        ASSERT_EQ(ran.size(), 1u);
        // Stopping 1 ms short and then stepping by 1 pins the run to the exact millisecond, also
        // when the delay was served in several slices.
        clock->advance(c.delay - 1);
        EXPECT_EQ(ran.size(), 1u) << "the link must not run early";
        clock->advance(1);
        ASSERT_EQ(ran.size(), 2u);
        EXPECT_EQ(ran[1], "B@" + std::to_string(start + c.delay));
        EXPECT_EQ(clock->linkSlices, c.slices);
        EXPECT_FALSE(frmTools().tmrLink.running());
        (void)b;
    }
}

// Both screens have a HELLO, so only the position tells which one ran: x1 is 300 on screen 2 and
// 100 on screen 1. The link must therefore be looked up after the move.
TEST_F(ButtonTest, GotoLinkRunsTheButtonOfTheDestinationScreen) {
    AddButton({.kind = 15, .name = "NEXT", .link = "HELLO", .target = "<NEXT>"});
    AddButton({.name = "HELLO", .x1 = 100, .x2 = 180, .screen = 1});
    AddButton({.name = "HELLO", .x1 = 300, .x2 = 380, .screen = 2});
    OpenFileSet(2);
    DisplayScreen();
    Click("NEXT");
    EXPECT_EQ(gScreenNo, 2);
    ASSERT_EQ(ran, (std::vector<std::string>{"HELLO@0"}));
    EXPECT_EQ(gSTU.object.x1, 300) << "looked up on the new screen";
}

// Covers both ways to a link: A looks for its target after 500 ms on the timer, Z at once. The
// 1,000 ms step lets A's lookup happen before Z is clicked.
TEST_F(ButtonTest, AMissingLinkButtonIsSkippedSilently) {
    AddButton({.name = "A", .link = "NOWHERE", .linkDelay = 500});
    AddButton({.name = "Z", .x1 = 100, .x2 = 180, .link = "NOWHERE"});
    OpenFileSet(1);
    DisplayScreen();
    Click("A");
    clock->advance(1000);
    Click("Z");
    EXPECT_EQ(ran, (std::vector<std::string>{"A@0", "Z@1000"}));
    EXPECT_TRUE(answers.prompts.empty());
}

// SLOW is added first, so taking the first time-out found would fail. The click at 2,000 moves the
// end of the wait from 3,000 to 5,000, which is checked at 4,999 and 5,000.
TEST_F(ButtonTest, ShortestTimeOutWinsAndAClickRestartsIt) {
    AddButton({.kind = 15, .name = "SLOW", .target = "3", .timeOut = 5000});
    AddButton({.kind = 15, .name = "FAST", .x1 = 100, .x2 = 180, .target = "2", .timeOut = 3000});
    OpenFileSet(3);
    Present();
    EXPECT_EQ(TrimBlanks(gTimeOutButton), "FAST");
    clock->advance(2000);
    ButtonMouseDown(forms::kLeftButton, 600, 400);  // empty canvas: only the restart
    clock->advance(2999);
    EXPECT_EQ(gScreenNo, 1) << "the click restarted the 3,000 ms wait";
    clock->advance(1);
    EXPECT_EQ(gScreenNo, 2);
    // Only slices that ran to their end are listed, so the 2,000 ms cut off by the click leave no
    // entry.
    EXPECT_EQ(clock->timeOutSlices, (std::vector<int>{3000}));
}

// 70,000 - 65,535 = 4,465: the end of the first slice must arm the timer again and not yet run the
// button.
TEST_F(ButtonTest, TimeOutsAboveTheTimerLimitReArmWithTheRemainder) {
    AddButton({.kind = 15, .name = "LATER", .target = "2", .timeOut = 70000});
    OpenFileSet(2);
    Present();
    clock->advance(69999);
    EXPECT_EQ(gScreenNo, 1);
    clock->advance(1);
    EXPECT_EQ(gScreenNo, 2);
    EXPECT_EQ(clock->timeOutSlices, (std::vector<int>{65535, 4465}));
}

// The key comes at 66,000, 465 ms into the second slice. The wait starts again from 70,000 and not
// from the 4,465 of that slice, so the move is due at 136,000.
TEST_F(ButtonTest, AKeyRestartsALongTimeOutFromItsFullValue) {
    AddButton({.kind = 15, .name = "LATER", .target = "2", .timeOut = 70000});
    OpenFileSet(2);
    Present();
    clock->advance(66000);  // one slice of 65,535 ms has passed: 4,465 ms were left
    // False means that the key was not used up by the show, yet it still counts as activity and
    // restarts the wait.
    EXPECT_FALSE(ButtonKeyDown('A'));
    EXPECT_EQ(gTimeOutRemaining, 70000);
    clock->advance(69999);
    EXPECT_EQ(gScreenNo, 1);
    clock->advance(1);
    EXPECT_EQ(gScreenNo, 2);
    // The first entry is from before the key and the other two make up the full new wait. The
    // interrupted slice of 4,465 is not listed.
    EXPECT_EQ(clock->timeOutSlices, (std::vector<int>{65535, 65535, 4465}));
}

// A surviving old time-out would move to screen 3 after 3,000 ms. Staying on screen 2 until 7,999
// rules that out, and at 8,000 the new screen's own button moves back to 1.
TEST_F(ButtonTest, ANewScreenDropsTheOldScreensTimeOut) {
    AddButton({.kind = 15, .name = "AWAY", .target = "3", .timeOut = 3000});
    AddButton({.kind = 15, .name = "GO", .x1 = 100, .x2 = 180, .target = "2"});
    AddButton({.kind = 15, .name = "BACK", .screen = 2, .target = "1", .timeOut = 8000});
    OpenFileSet(3);
    Present();
    Click("GO");
    ASSERT_EQ(gScreenNo, 2);
    EXPECT_EQ(TrimBlanks(gTimeOutButton), "BACK") << "the new screen's own time-out, not the old 3,000 ms one";
    clock->advance(7999);
    EXPECT_EQ(gScreenNo, 2);
    clock->advance(1);
    EXPECT_EQ(gScreenNo, 1);
}

// DisplayScreen draws without starting a presentation, so the button's time-out must be left alone
// even though it is on the drawn screen.
TEST_F(ButtonTest, TimeOutsAreNeverArmedWhileEditing) {
    AddButton({.kind = 15, .name = "AWAY", .target = "2", .timeOut = 1000});
    OpenFileSet(2);
    DisplayScreen();
    EXPECT_FALSE(frmTools().tmrTimeOut.running());
    clock->advance(5000);
    EXPECT_EQ(gScreenNo, 1);
}

// A links to itself, so a link timer that was left running would show up as a second A in the log.
TEST_F(ButtonTest, EndingThePresentationStopsLinksAndTimeOuts) {
    AddButton({.kind = 15, .name = "AWAY", .target = "2", .timeOut = 1000});
    AddButton({.name = "A", .x1 = 100, .x2 = 180, .link = "A", .linkDelay = 500});
    OpenFileSet(2);
    Present();
    Click("A");
    ASSERT_TRUE(frmTools().tmrLink.running());
    gPreviewing = false;
    StopPresentationTimers();
    // 5,000 ms is well past both the link's 500 and the time-out's 1,000, so either timer would
    // have acted by now.
    clock->advance(5000);
    EXPECT_EQ(gScreenNo, 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"A@0"}));
}

// A Goto with option "1" stores the place it leaves as the bookmark, and one with a blank target
// goes to the bookmark. SWAP does both, so it must read the old bookmark before it stores the new
// one, or it would go to the screen it is already on.
TEST_F(ButtonTest, BookmarkAndBlankDestination) {
    AddButton({.kind = 15, .name = "MARK", .target = "3", .options = "1"});
    AddButton({.kind = 15, .name = "RETURN", .x1 = 100, .x2 = 180, .screen = 3});
    AddButton({.kind = 15, .name = "SWAP", .x1 = 200, .x2 = 280, .screen = 3, .options = "1"});
    AddButton({.kind = 15, .name = "BLANK", .x1 = 300, .x2 = 380, .screen = 2});
    OpenFileSet(3);
    gScreenNo = 2;
    DisplayScreen();
    Click("BLANK");  // no bookmark yet: three blanks, nothing moves
    EXPECT_EQ(gScreenNo, 2);
    gScreenNo = 1;
    DisplayScreen();
    Click("MARK");
    EXPECT_EQ(gScreenNo, 3);
    EXPECT_EQ(gBookmark.screen, 1);
    EXPECT_EQ(TrimBlanks(gBookmark.folder), "FOLDER1");
    Click("RETURN");
    EXPECT_EQ(gScreenNo, 1);
    gScreenNo = 3;
    DisplayScreen();
    // Set by hand so that the old bookmark (2) and the screen left (3) differ and cannot be
    // confused in the checks below.
    gBookmark.screen = 2;
    Click("SWAP");  // goes to the old bookmark, leaves where it came from as the new one
    EXPECT_EQ(gScreenNo, 2);
    EXPECT_EQ(gBookmark.screen, 3);
}

TEST_F(ButtonTest, GotoHandsItsTransitionToTheNextScreen) {
    // "Top to Bottom" at speed 3: one pause of 2 units after each of the 480 rows.
    AddButton({.kind = 15, .name = "GO", .target = "2", .speed = 3, .effect = 1});
    OpenFileSet(2);
    Present();
    std::vector<int> pauses;
    // The hook holds a reference to the local pauses, so the previous one is put back right after
    // the click, before the test ends.
    const auto previousPause = SetTransitionPause([&](int units) { pauses.push_back(units); });
    Click("GO");
    SetTransitionPause(previousPause);
    EXPECT_EQ(gScreenNo, 2);
    // Round brackets make this 480 entries of value 2, one for each row.
    EXPECT_EQ(pauses, std::vector<int>(480, 2));
    EXPECT_EQ(gNextEffect, 0) << "consumed by the draw";
}

// The replaced SoundAction runs between the pressed and the raised drawing, which is the only
// moment when the pressed face can be read. This hook does not write to ran.
TEST_F(ButtonTest, SolidSoundButtonIsPressedDuringItsActionAndRaisedAfter) {
    AddButton({.name = "PLAY", .x1 = 20, .y1 = 20, .x2 = 120, .y2 = 60});
    OpenFileSet(1);
    Present();
    const auto raised = Pixels(20, 20, 120, 60);
    std::vector<gdi::ColorRef> during;
    buttonActions().SoundAction = [&] { during = Pixels(20, 20, 120, 60); };
    Click("PLAY");
    EXPECT_NE(during, raised) << "drawn pressed while the action runs";
    EXPECT_EQ(Pixels(20, 20, 120, 60), raised);
}

// A successful Goto draws a new screen over its pressed button. When the file is not found the old
// screen stays, so the button has to be raised explicitly.
TEST_F(ButtonTest, GotoWhoseMoveFailedIsRaisedAgain) {
    AddButton({.kind = 15, .name = "ELSEWHERE", .x1 = 20, .y1 = 20, .x2 = 120, .y2 = 60, .file = "NOFILE", .target = "1"});
    OpenFileSet(1);
    Present();
    const auto raised = Pixels(20, 20, 120, 60);
    Click("ELSEWHERE");
    ASSERT_EQ(answers.prompts, (std::vector<std::string>{"File 'NOFILE' Not Found"}));
    EXPECT_EQ(Pixels(20, 20, 120, 60), raised);
}

// An inner run must put back the state it found, running, and not set it to idle, or the outer
// action would look finished while it still works. The pointer follows the same rule: hourglass
// until the outer run ends.
TEST_F(ButtonTest, NestedExecutionGivesBackTheStateItFound) {
    AddButton({.name = "OUTER"});
    AddButton({.name = "INNER", .x1 = 100, .x2 = 180});
    OpenFileSet(1);
    DisplayScreen();
    int stateAfterInner = -1;
    buttonActions().SoundAction = [&] {
        // Copied before the inner run, which loads its own button into gSTU.object.
        const std::string name = TrimBlanks(gSTU.object.objName);
        ran.push_back(name);
        // INNER comes through this same hook and must stop here, or it would start itself again
        // without end.
        if (name != "OUTER") return;
        ASSERT_TRUE(FindButtonOnScreen("INNER"));
        // Runs the button that the lookup above has just selected, without going through the mouse
        // handler.
        ExecuteButton();
        stateAfterInner = gActionState;
        EXPECT_EQ(gCanvas->mousePointer(), forms::Pointer::Hourglass);
    };
    Click("OUTER");
    EXPECT_EQ(ran, (std::vector<std::string>{"OUTER", "INNER"}));
    EXPECT_EQ(stateAfterInner, kActionRunning);
    EXPECT_EQ(gActionState, kActionIdle);
    EXPECT_EQ(gCanvas->mousePointer(), forms::Pointer::Default);
}

// Each request is made from inside the action, as a user would while it runs. It must set
// gCancelled, close the playing MPEG once and drop the link, and the flag must be down again after
// the run so that the next case starts fresh.
TEST_F(ButtonTest, CancelRequestsWhileAnActionRuns) {
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"Escape", [] { ButtonKeyDown(27); }},
        {"right button", [] { ButtonMouseDown(forms::kRightButton, 5, 5); }},
    };
    AddButton({.name = "LONG", .link = "NEXT"});
    AddButton({.name = "NEXT", .x1 = 100, .x2 = 180});
    OpenFileSet(1);
    DisplayScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int mpegClosed = 0;
        bool stopped = false;
        buttonActions().mpegPlaying = [] { return true; };
        buttonActions().mpegClose = [&] { ++mpegClosed; };
        // The hooks refer to locals of this pass through the loop, so they are set anew for each
        // case.
        buttonActions().SoundAction = [&] {
            const std::string name = TrimBlanks(gSTU.object.objName);
            ran.push_back(name);
            if (name != "LONG") return;
            c.request();
            ButtonMouseDown(forms::kLeftButton, 140, 25);  // other clicks are ignored while it runs
            stopped = gCancelled;  // what a waiting action polls
        };
        ran.clear();
        Click("LONG");
        EXPECT_TRUE(stopped);
        EXPECT_EQ(mpegClosed, 1);
        EXPECT_EQ(ran, (std::vector<std::string>{"LONG"})) << "the immediate link is dropped";
        EXPECT_FALSE(gCancelled);
    }
}

// The pick state is set by hand, with no button running. gResult starts at -1, so that the 0 for
// no choice can only come from the request.
TEST_F(ButtonTest, EscapeAndTheRightButtonEndTheImageFieldPickWithNoChoice) {
    struct Case {
        const char* what;
        std::function<bool()> request;
    };
    const Case cases[] = {
        {"Escape", [] { return ButtonKeyDown(27); }},
        {"right button", [] { return ButtonMouseDown(forms::kRightButton, 5, 5); }},
    };
    OpenFileSet(1);
    DisplayScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gActionState = kActionPickImage;
        gCancelled = false;
        gResult = -1;
        EXPECT_TRUE(c.request());
        EXPECT_TRUE(gCancelled);
        EXPECT_EQ(gResult, 0) << "no field chosen";
        // Both globals are put back, so that the pick does not reach into the next case or test.
        gActionState = kActionIdle;
        gCancelled = false;
    }
}

// Escape returns true only while there is a link to drop. Beeps are counted as a difference
// because beepCount is a running total, and the second Escape must leave it at 5.
TEST_F(ButtonTest, EscapeWhileIdleDropsAPendingLinkWithFiveBeeps) {
    AddButton({.name = "A", .link = "B", .linkDelay = 2000});
    AddButton({.name = "B", .x1 = 100, .x2 = 180});
    OpenFileSet(1);
    DisplayScreen();
    Click("A");
    const int beeps = forms::beepCount();
    EXPECT_TRUE(ButtonKeyDown(27));
    EXPECT_EQ(forms::beepCount() - beeps, 5);
    clock->advance(5000);
    EXPECT_EQ(ran, (std::vector<std::string>{"A@0"}));
    EXPECT_FALSE(ButtonKeyDown(27)) << "nothing pending: no beeps";
    EXPECT_EQ(forms::beepCount() - beeps, 5);
}

// The notice does not end the chain: B still runs as the link. MODE is not in ran because only
// sound buttons are logged there.
TEST_F(ButtonTest, DisplayModeButtonOnlyShowsItsNotice) {
    AddButton({.kind = 70, .name = "MODE", .link = "B"});
    AddButton({.name = "B", .x1 = 100, .x2 = 180});
    OpenFileSet(1);
    DisplayScreen();
    Click("MODE");
    EXPECT_EQ(answers.prompts, (std::vector<std::string>{"This Feature is only Available for the DOS Executables"}));
    EXPECT_EQ(ran, (std::vector<std::string>{"B@0"}));
}

// Kind 185 has a row in the dispatch table, but its available() is false. The run then passes over
// the action without a message and still follows the link.
TEST_F(ButtonTest, KindsWithoutTheirActionYetDoNothingVisibleAndStillLink) {
    AddButton({.kind = 185, .name = "MENU", .link = "B"});
    AddButton({.name = "B", .x1 = 100, .x2 = 180});
    OpenFileSet(1);
    DisplayScreen();
    const ButtonDispatch* row = DispatchOfKind(185);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->action, "MenuAction");
    EXPECT_FALSE(row->available());
    Click("MENU");
    EXPECT_EQ(ran, (std::vector<std::string>{"B@0"}));
    EXPECT_TRUE(answers.prompts.empty());
}

// Click also asserts that the press is taken, so a button with clickOK 0 is found and uses up the
// press, but its action does not start.
TEST_F(ButtonTest, ButtonsThatDoNotTakeClicksAreNotRun) {
    AddButton({.name = "DEAF", .clickOK = 0});
    OpenFileSet(1);
    DisplayScreen();
    Click("DEAF");
    EXPECT_TRUE(ran.empty());
}

}  // namespace
