// DisplayScreen on a real canvas: drawing order, the screen object list and its hit test,
// backgrounds and their variants, presenting, partial redraws and the editing aids.
#include <filesystem>

#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/gdi/dc.h"
#include "present/render.h"
#include "core/tools.h"
#include "present/transitions/transition.h"
#include "render_fixture.h"

namespace {

// Draws small screens through DisplayScreen and its helpers, then checks the pixels, the screen
// object list and the globals they leave behind. Box and Button describe objects that a test adds
// before OpenFileSet; backgrounds follow, and then the draw. gPreviewing selects presenting
// instead of editing, and gEditMode 8 stands for Try It. Tests that watch a draw from inside hook
// the callbacks in renderLinks, which are shared, and clear them again before their captured
// locals go away. Colours are compared through Shown, as the canvas may round them.
constexpr gdi::ColorRef kRed = gdi::rgb(255, 0, 0), kBlue = gdi::rgb(0, 0, 255), kWhite = gdi::rgb(255, 255, 255);
constexpr gdi::ColorRef kGreen = gdi::rgb(0, 128, 0), kYellow = gdi::rgb(255, 255, 0);

// The default level of 3 leaves room below for boxes that must be painted earlier.
TestObject Box(int x1, int y1, int x2, int y2, gdi::ColorRef fill, int level = 3) {
    TestObject o;
    o.kind = 25;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.bgc = fill;
    o.level = level;
    return o;
}

TestObject Button(int x1, int y1, int x2, int y2, const std::string& name) {
    TestObject o;
    o.kind = 15;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.bgc = gdi::rgb(192, 192, 192);
    o.name = name;
    o.showName = 0;
    return o;
}

using Render = RenderTest;

TEST_F(Render, HigherLevelPaintsOverLowerWhateverItsPlace) {
    // The level-2 box lies above and left of the level-1 box and is appended first.
    AddObject(Box(10, 10, 60, 60, kRed, 2));
    AddObject(Box(40, 40, 100, 100, kBlue, 1));
    OpenFileSet();
    DisplayScreen();
    // The point (50, 50) lies in both boxes, which overlap from 40 to 60, so it shows which was
    // painted last. The point (90, 90) lies only in the blue one.
    EXPECT_EQ(Window(50, 50), Shown(kRed));
    EXPECT_EQ(Window(90, 90), Shown(kBlue));
    EXPECT_EQ(Buffer(50, 50), Shown(kRed)) << "the editing draw is copied to the persistent bitmap";
}

TEST_F(Render, ListIsSortedByLevelThenRowThenColumn) {
    struct Case {
        int level, x, y;
    } rows[] = {{2, 5, 5}, {1, 300, 20}, {1, 100, 20}, {1, 50, 400}, {9, 0, 0}, {1, 10, 20}};
    for (const Case& c : rows) AddObject(Box(c.x, c.y, c.x + 5, c.y + 5, kRed, c.level));
    OpenFileSet();
    BuildScreenObjectList();
    ASSERT_EQ(gScreenObjects.size(), 6u);
    ASSERT_EQ(gScreenObjectCount, 6);
    // Level 1 comes first: row 20 with columns 10, 100 and 300, then row 400 with column 50. The
    // level 2 box at 5 and the level 9 box at 0 follow, although they lie higher up on the screen.
    const int wantX[] = {10, 100, 300, 50, 5, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gScreenObjects[i].x1, wantX[i]) << "entry " << i;
}

TEST_F(Render, ListHoldsGlobalAndOwnFolderObjectsButNotDeletedOrOtherScreens) {
    TestObject local = Box(1, 1, 5, 5, kRed);
    // An object with an owner belongs to that folder only. The file is opened at folder 1, so this
    // one is listed and the one owned by folder 2 is not.
    local.owner = 1;
    TestObject otherFolder = Box(2, 2, 6, 6, kRed);
    otherFolder.owner = 2;
    TestObject deleted = Box(3, 3, 7, 7, kRed);
    deleted.modAct = 1;
    TestObject otherScreen = Box(4, 4, 8, 8, kRed);
    otherScreen.screen = 2;
    const long global = AddObject(Box(0, 0, 4, 4, kRed));
    const long own = AddObject(local);
    AddObject(otherFolder);
    AddObject(deleted);
    AddObject(otherScreen);
    OpenFileSet();
    DisplayScreen();
    ASSERT_EQ(gScreenObjects.size(), 2u);
    EXPECT_EQ(gScreenObjects[0].recno, global);
    EXPECT_EQ(gScreenObjects[1].recno, own);
    // The point (6, 6) lies in all three unlisted boxes and outside both listed ones, which end at
    // 4 and 5. Desk colour here therefore shows that none of the three was drawn.
    EXPECT_EQ(Window(6, 6), Shown(kGreen)) << "a deleted object is never drawn";
}

TEST_F(Render, HitTestPicksTheSmallestObjectUnderThePoint) {
    AddObject(Box(0, 0, 4000, 3000, kRed, 1));  // larger than any 24-bit area limit
    AddObject(Box(100, 100, 300, 300, kBlue, 2));
    AddObject(Box(150, 150, 200, 200, kYellow, 1));
    AddObject(Box(150, 150, 200, 200, kWhite, 3));  // same area, later in the list
    OpenFileSet();
    BuildScreenObjectList();
    const auto hit = [](int x, int y) {
        // The hit test returns a position counted from 1, with 0 for no hit, hence the
        // subtraction. Right edge and level are packed into one number that tells the four boxes
        // apart: the white one gives 200 * 10000 + 3.
        const int i = HitTestObject(x, y, 0);
        return i ? gScreenObjects[i - 1].x2 * 10000 + gScreenObjects[i - 1].level : 0;
    };
    EXPECT_EQ(hit(2000, 2000), 4000 * 10000 + 1) << "a huge object is still hit";
    EXPECT_EQ(hit(120, 120), 300 * 10000 + 2);
    // Yellow and white cover the same rectangle. White has the higher level, so it sorts later and
    // lies on top, which is the one a user sees and expects to hit.
    EXPECT_EQ(hit(175, 175), 200 * 10000 + 3) << "the later entry wins a tie";
    EXPECT_EQ(hit(150, 200), 200 * 10000 + 3) << "edges are inside";
    EXPECT_EQ(HitTestObject(5000, 5000, 0), 0);
}

TEST_F(Render, HitTestButtonFilterPassesDataFieldsOnlyInTryItDataEntry) {
    AddObject(Box(0, 0, 200, 200, kRed));
    AddObject(Button(10, 10, 100, 100, "GO"));
    TestObject field;
    field.kind = 10;
    field.x1 = 120, field.y1 = 120, field.x2 = 180, field.y2 = 140;
    field.options = "2";
    field.common2N = 10;
    AddObject(field);
    OpenFileSet();
    BuildScreenObjectList();
    // A third argument of -1 limits the hit test to buttons, so the box beneath is passed over.
    EXPECT_EQ(gScreenObjects[HitTestObject(50, 50, -1) - 1].kind, 15);
    EXPECT_EQ(HitTestObject(5, 5, -1), 0) << "a box is not a button";
    // Both the field and the box lie under this point, and neither passes the filter yet.
    EXPECT_EQ(HitTestObject(130, 130, -1), 0);
    // The field passes only when data entry is on and the edit mode is 8. The last check turns
    // back just the mode, to show that data entry alone is not enough.
    gDataEntry = true;
    gEditMode = 8;
    EXPECT_EQ(gScreenObjects[HitTestObject(130, 130, -1) - 1].kind, 10);
    gEditMode = 2;
    EXPECT_EQ(HitTestObject(130, 130, -1), 0) << "data entry outside Try It";
}

TEST_F(Render, ListEditsKeepTheCountAndTheCurrentEntry) {
    AddObject(Box(0, 0, 10, 10, kRed));
    AddObject(Box(20, 0, 30, 10, kRed));
    OpenFileSet();
    BuildScreenObjectList();
    AppendScreenObject(5, 5, 9, 9, 99, 1, 25, "X");
    SortScreenObjects();
    // The new entry starts at row 5, below the two boxes at row 0, so only its level of 1 against
    // their 3 can bring it to the front. It exists in the list alone; no table row is added for
    // it.
    EXPECT_EQ(gScreenObjects.front().recno, 99);
    // Position 1 is the entry just sorted to the front. Removing it resets the position to 0,
    // which turns the second call into one that does nothing.
    gHitObjectIndex = 1;
    RemoveScreenObject();
    EXPECT_EQ(gScreenObjectCount, 2);
    EXPECT_EQ(gHitObjectIndex, 0);
    RemoveScreenObject();
    EXPECT_EQ(gScreenObjectCount, 2) << "no current entry: nothing removed";
}

// ---- backgrounds ---------------------------------------------------------------------------------

struct BackgroundCase {
    // Becomes the last part of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // When empty, no background row is added at all.
    std::string background;
    bool fileOpen;
    // The full colour, before it is rounded to what the canvas can show.
    gdi::ColorRef expected;
};

class Backgrounds : public RenderTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(Backgrounds, FillTheCanvas) {
    const BackgroundCase& c = GetParam();
    OpenFileSet();
    if (!c.background.empty()) SetBackground(c.background);
    // Set after OpenFileSet, so that a case can pretend no file is open although the tables are.
    gFileOpen = c.fileOpen;
    DisplayScreen();
    // Two opposite corners and the centre stand for the whole canvas.
    for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {320, 240}}) {
        EXPECT_EQ(Window(x, y), Shown(c.expected)) << x << "," << y;
        EXPECT_EQ(Buffer(x, y), Shown(c.expected)) << x << "," << y;
    }
}

// The number after COLOR is decimal with red in the lowest byte: 255 is red, 65280 = 255 * 256 is
// green and 16711680 = 255 * 65536 is blue.
INSTANTIATE_TEST_SUITE_P(
    Render, Backgrounds,
    ::testing::Values(BackgroundCase{"ColourPureRed", "COLOR 255", true, kRed},
                      BackgroundCase{"ColourBlue", "COLOR 16711680", true, kBlue},
                      BackgroundCase{"ColourWithoutBlank", "COLOR65280", true, gdi::rgb(0, 255, 0)},
                      BackgroundCase{"LowerCaseStored", "color 255", true, kRed},
                      BackgroundCase{"BlankTakesDeskColour", "", true, kGreen},
                      BackgroundCase{"MissingImageTakesDeskColour", "NOSUCH.TGA", true, kGreen},
                      BackgroundCase{"NoFileIsWhite", "", false, kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Render, BackgroundImageSitsAtTheScreensTopLeftUnscaled) {
    WriteTga("SKY.TGA", 64, 48, kBlue);
    OpenFileSet();
    SetBackground("sky.tga");
    DisplayScreen();
    EXPECT_EQ(Window(0, 0), Shown(kBlue));
    EXPECT_EQ(Window(63, 47), Shown(kBlue));
    EXPECT_EQ(Window(64, 10), Shown(kWhite)) << "beyond the image the canvas keeps what it had";
    // With the canvas starting lower on the screen, the image still starts at screen row 0.
    canvas->setScaleTop(40);
    canvas->createSurfaces();  // DisplayScreen reads the new surfaces' device contexts
    DisplayScreen();
    // The picture has 48 rows and the canvas begins at screen row 40, so 48 - 40 = 8 rows remain
    // visible, canvas rows 0 to 7.
    EXPECT_EQ(Window(0, 7), Shown(kBlue));
    EXPECT_NE(Window(0, 8), Shown(kBlue));
}

TEST_F(Render, CanvasBeyondTheDisplayShowsTheDeskColourWhateverTheScreenBefore) {
    // The main window's canvas starts at screen row 20: its last 20 rows lie below the 480-row display.
    canvas->setScaleTop(20);
    canvas->createSurfaces();
    WriteTga("SKY.TGA", 640, 480, kBlue);
    OpenFileSet();
    SetBackground("COLOR 255", 1, 1);
    SetBackground("SKY.TGA", 1, 2);
    gScreenCount = 2;
    const struct {
        int x, y;
    } beyond[] = {{0, 460}, {320, 470}, {639, 479}};
    DisplayScreen();
    // The last canvas row still on the display is 479 - 20 = 459; the points in beyond all lie
    // below it.
    EXPECT_EQ(Window(639, 459), Shown(kRed));
    for (const auto& p : beyond) EXPECT_EQ(Window(p.x, p.y), Shown(kGreen)) << p.x << "," << p.y;
    // The next screen's picture covers the display only; nothing of the red screen stays around it.
    gScreenNo = 2;
    DisplayScreen();
    EXPECT_EQ(Window(639, 459), Shown(kBlue));
    for (const auto& p : beyond) {
        EXPECT_EQ(Window(p.x, p.y), Shown(kGreen)) << p.x << "," << p.y;
        // The buffer is checked as well, since red left there would come back with a later copy to
        // the window.
        EXPECT_EQ(Buffer(p.x, p.y), Shown(kGreen)) << p.x << "," << p.y;
    }
}

TEST_F(Render, BlankBackgroundTakesTheDeskImage) {
    WriteTga("DESK.TGA", 16, 16, kBlue);
    gDeskImage = "DESK.TGA";
    OpenFileSet();
    DisplayScreen();
    EXPECT_EQ(Window(3, 3), Shown(kBlue));
    // The row is added between two draws of the same screen, which is thus seen first without and
    // then with a background of its own.
    SetBackground("COLOR 255");
    DisplayScreen();
    EXPECT_EQ(Window(3, 3), Shown(kRed)) << "the screen's own background wins";
}

TEST_F(Render, BaseNameTakesTheSixteenColourVariantOnlyWhenTheDeepOneIsMissing) {
    const std::string deep = WriteTga("HILLS.b16", 8, 8, kBlue);
    WriteTga("HILLS.b04", 8, 8, kRed);
    OpenFileSet();
    SetBackground("HILLS");
    DisplayScreen();
    EXPECT_EQ(Window(2, 2), Shown(kBlue)) << "above 8 bits: .b16";
    // Removing the file between two draws also shows that the choice of variant is made again, not
    // remembered from the first draw.
    std::filesystem::remove(deep);
    DisplayScreen();
    EXPECT_EQ(Window(2, 2), Shown(kRed)) << ".b04 when .b16 is missing";
}

TEST_F(Render, ABackgroundsVariantsAreFoundByTheirExactNamesNeverAsAPattern) {
    WriteTga("SUNS.b16", 8, 8, kBlue);  // another background that "SUN?" would match as a pattern
    // The question mark is part of the real file name, so the host file system has to allow it. No
    // SUN?.b16 exists under that exact name, which leaves the .b04 file as the right answer.
    WriteTga("SUN?.b04", 8, 8, kRed);
    OpenFileSet();
    SetBackground("SUN?");
    DisplayScreen();
    EXPECT_EQ(Window(2, 2), Shown(kRed));
}

TEST_F(Render, BackgroundWithDirectoryIsNotLookedUpUnderTheBackgroundPath) {
    std::filesystem::create_directories(dir / "other");
    WriteTga("other/PIC.TGA", 8, 8, kBlue);
    // A decoy in the folder that gBackgroundPath points to: red would mean the directory in the
    // stored name was dropped.
    WriteTga("PIC.TGA", 8, 8, kRed);
    OpenFileSet();
    // Upper case and backslashes must still find the lower-case host folder through the drive
    // mapping.
    SetBackground("R:\\OTHER\\PIC.TGA");
    DisplayScreen();
    EXPECT_EQ(Window(1, 1), Shown(kBlue));
}

TEST_F(Render, KeptBackgroundFollowsAChangedFile) {
    WriteTga("SKY.TGA", 16, 16, kBlue);
    OpenFileSet();
    SetBackground("SKY.TGA");
    DisplayScreen();
    // The second draw gives the renderer a chance to use a kept picture before the file changes.
    DisplayScreen();
    EXPECT_EQ(Window(5, 5), Shown(kBlue));
    WriteTga("SKY.TGA", 20, 16, kRed);
    DisplayScreen();
    EXPECT_EQ(Window(5, 5), Shown(kRed));
    // Column 19 lies outside the old 16-pixel width, so it shows that the new size is taken over
    // along with the new colour.
    EXPECT_EQ(Window(19, 5), Shown(kRed));
}

TEST_F(Render, RegionRedrawPaintsTheImageOnlyInsideTheRegion) {
    WriteTga("SKY.TGA", 64, 48, kBlue);
    OpenFileSet();
    SetBackground("SKY.TGA");
    for (int pass = 0; pass < 2; ++pass) {  // decoding during the redraw, then the kept image
        if (pass == 1) DisplayScreen();
        // Wipes the window so that any blue found afterwards comes from the region redraw and not
        // from an earlier draw.
        gWindowDC->fillRect(gdi::Rect{0, 0, 640, 480}, kWhite);
        gDrawDC = gWindowDC;
        RedrawRegion(10, 10, 20, 20, true);
        EXPECT_EQ(Window(10, 10), Shown(kBlue)) << pass;
        EXPECT_EQ(Window(20, 20), Shown(kBlue)) << pass;
        // The region includes both its corners, so 20 is painted and 21 is not. The picture itself
        // reaches column 63, so only the region can stop it here.
        EXPECT_EQ(Window(21, 15), Shown(kWhite)) << pass;
        EXPECT_EQ(Window(9, 15), Shown(kWhite)) << pass;
    }
}

// ---- presenting ----------------------------------------------------------------------------------

TEST_F(Render, PresentingComposesInTheBufferAndRevealsIt) {
    AddObject(Box(10, 10, 60, 60, kRed));
    TestObject later = Box(100, 100, 150, 150, kBlue);
    // With a delay the object is neither drawn nor listed by this draw, so it cannot be hit
    // either.
    later.drawDel = 5000;
    AddObject(later);
    TestObject faded = Box(200, 200, 250, 250, kBlue);
    faded.drawFade = 25;
    AddObject(faded);
    OpenFileSet();
    gPreviewing = true;
    DisplayScreen();
    EXPECT_EQ(WindowBytes(), BufferBytes()) << "effect None reveals the whole composition";
    EXPECT_EQ(Window(30, 30), Shown(kRed));
    EXPECT_EQ(Window(120, 120), Shown(kGreen)) << "an object with an appear delay waits";
    EXPECT_EQ(Window(220, 220), Shown(kBlue)) << "an appear effect without delay runs after the screen's";
    // The red box and the faded one; the delayed box is missing.
    ASSERT_EQ(gScreenObjects.size(), 2u);
    EXPECT_EQ(HitTestObject(120, 120, 0), 0);
    // The drawing target must point at the window again once the composition is done, or later
    // drawing would stay unseen in the buffer.
    EXPECT_EQ(gDrawDC, gWindowDC);
}

TEST_F(Render, PresentingAtEightBitsRevealsTheCompositionThroughItsPalette) {
    // Comes first because it replaces the surfaces and the display's palette.
    UseDepth(8);
    WriteTga8("SKY.TGA", 640, 480, kBlue);
    AddObject(Box(10, 10, 60, 60, kRed));
    OpenFileSet();
    SetBackground("SKY.TGA");
    gPreviewing = true;
    DisplayScreen();
    EXPECT_EQ(WindowBytes(), BufferBytes());
    EXPECT_EQ(Window(300, 300), Shown(kBlue));
    EXPECT_EQ(Window(30, 30), Shown(kRed));
}

TEST_F(Render, EditingRedrawStartsDataEntryOnlyInTryIt) {
    OpenFileSet();
    int begun = 0;
    renderLinks().beginDataFieldEdit = [&] { ++begun; };
    // Of the three draws that follow, the first is in edit mode 2 and the third is presenting, so
    // only the middle one may start data entry.
    gDataEntry = true;
    DisplayScreen();
    gEditMode = 8;
    DisplayScreen();
    gPreviewing = true;
    DisplayScreen();
    // The callback refers to a local variable, so it must be gone before the test returns.
    renderLinks().beginDataFieldEdit = nullptr;
    EXPECT_EQ(begun, 1);
}

TEST_F(Render, PresentingDropsTheOldScreensTimeOut) {
    TestObject go = Button(10, 10, 80, 40, "NEXT");
    go.common2N = 2000;
    AddObject(go);
    OpenFileSet();
    // Stands for a time-out that the previous screen left running.
    frmTools().tmrTimeOut.setInterval(3000);
    frmTools().tmrTimeOut.setEnabled(true);
    gTimeOutRemaining = 3000;
    gPreviewing = true;
    int armed = 0;
    renderLinks().armGotoTimeOut = [&] {
        EXPECT_FALSE(frmTools().tmrTimeOut.enabled()) << "disarmed before the new buttons arm";
        ++armed;
    };
    DisplayScreen();
    renderLinks().armGotoTimeOut = nullptr;
    EXPECT_EQ(armed, 1);
    // The hook replaces the real arming, so nothing starts the timer again and it must still be
    // off at the end.
    EXPECT_FALSE(frmTools().tmrTimeOut.enabled());
}

TEST_F(Render, OnlyTheFirstAutomaticVideoButtonRunsAndOnlyWhilePresenting) {
    struct Video {
        const char* name;
        const char* options;
        int y;
    } videos[] = {{"MANUAL", "0", 10}, {"FIRST", "1", 100}, {"SECOND", "1", 200}};
    for (const Video& v : videos) {
        TestObject o = Button(10, v.y, 80, v.y + 30, v.name);
        o.kind = 60;
        o.options = v.options;
        AddObject(o);
    }
    OpenFileSet();
    std::vector<std::string> ran;
    // The stored name may be padded with blanks, so it is cut at the first one; a name without a
    // blank is kept whole.
    renderLinks().executeButton = [&] { ran.push_back(gSTU.object.objName.substr(0, gSTU.object.objName.find(' '))); };
    // While editing, no video button may run, not even the automatic ones.
    DisplayScreen();
    EXPECT_TRUE(ran.empty());
    gPreviewing = true;
    DisplayScreen();
    renderLinks().executeButton = nullptr;
    EXPECT_EQ(ran, std::vector<std::string>{"FIRST"});
}

// A screen drawn anew from inside a presenting DisplayScreen (a timer's Goto at one of its yields).
class ScreenDrawnDuringDisplay : public RenderTest, public ::testing::WithParamInterface<const char*> {};

// Starts a second DisplayScreen from a callback inside the first, either while the buttons are
// drawn or during the transition. The outer call must then give up its remaining work, or the
// appearing box would be listed twice and the video would run twice.
TEST_P(ScreenDrawnDuringDisplay, LeavesTheRestToTheNewerDraw) {
    const std::string when = GetParam();
    TestObject go = Button(10, 10, 80, 40, "NEXT");
    go.common2N = 5000;
    AddObject(go);
    TestObject faded = Box(200, 200, 250, 250, kBlue);
    faded.drawFade = 25;
    AddObject(faded);
    TestObject video = Button(10, 300, 80, 330, "VIDEO");
    video.kind = 60;
    video.options = "1";
    AddObject(video);
    OpenFileSet();
    gPreviewing = true;
    bool nested = false;
    auto drawAgain = [&] {
        // The inner draw calls the same hooks, so without this guard it would start itself again
        // without end.
        if (nested) return;
        nested = true;
        gNextEffect = 0;
        DisplayScreen();
    };
    if (when == "drawing") renderLinks().armGotoTimeOut = drawAgain;
    // The pause function is installed for both cases but acts only in the transition case. The
    // earlier one is put back after the draw.
    const TransitionPauseFunction previous =
        SetTransitionPause([&](int) { if (when == "transition") drawAgain(); });
    int videos = 0;
    renderLinks().executeButton = [&] { ++videos; };
    // An effect other than None is needed here, as the pause function is called from within a
    // transition.
    gNextEffect = 1;
    DisplayScreen();
    SetTransitionPause(previous);
    renderLinks().armGotoTimeOut = nullptr;
    renderLinks().executeButton = nullptr;
    ASSERT_TRUE(nested);
    // The button, the appearing box and the video button make three.
    EXPECT_EQ(gScreenObjects.size(), 3u) << "the appearing box is listed once";
    EXPECT_EQ(videos, 1) << "the automatic Video button runs once";
    EXPECT_EQ(WindowBytes(), BufferBytes());
    EXPECT_EQ(Window(220, 220), Shown(kBlue));
}

INSTANTIATE_TEST_SUITE_P(Render, ScreenDrawnDuringDisplay, ::testing::Values("drawing", "transition"));

TEST_F(Render, ARegionRedrawStopsWhenAnotherScreenIsDrawnMeanwhile) {
    // The appearing box's redraw draws the Goto button, whose time-out arming stands for a timer's
    // Goto to screen 2; the red box after it belongs to the screen that was left.
    TestObject faded = Box(190, 190, 270, 270, kBlue, 1);
    faded.drawFade = 25;
    AddObject(faded);
    TestObject go = Button(200, 200, 260, 230, "NEXT");
    go.common2N = 5000;
    AddObject(go);
    AddObject(Box(200, 240, 260, 260, kRed));
    OpenFileSet();
    gPreviewing = true;
    int arms = 0;
    renderLinks().armGotoTimeOut = [&] {
        // The first arming comes from the composition of the screen itself. The second comes from
        // the redraw for the appearing box, and only that one moves to screen 2.
        if (++arms != 2) return;
        gScreenNo = 2;
        DisplayScreen();
    };
    DisplayScreen();
    renderLinks().armGotoTimeOut = nullptr;
    ASSERT_EQ(arms, 2);
    EXPECT_TRUE(gScreenObjects.empty());
    // Both ends count, so 190 to 270 makes 81 columns and 81 rows. Screen 2 has no objects, so
    // blue, red or button pixels here would be remains of the screen that was left.
    EXPECT_EQ(CountWindow(190, 190, 270, 270, kGreen), 81 * 81);
}

TEST_F(Render, InvisibleButtonAndWindowOutlinesAreAbsentWhilePresenting) {
    TestObject invisible = Button(10, 10, 90, 40, "HIDDEN");
    invisible.attr = 3;
    invisible.fgc = kYellow;
    AddObject(invisible);
    TestObject video;
    video.kind = 2;
    video.x1 = 100, video.y1 = 10, video.x2 = 200, video.y2 = 60;
    video.bgc = kRed;
    AddObject(video);
    OpenFileSet();
    DisplayScreen();
    // The points lie on the left edges at x = 10 and x = 100, as only outlines are expected and a
    // point inside would miss them.
    EXPECT_EQ(Window(10, 20), Shown(kYellow)) << "outlined while editing";
    EXPECT_EQ(Window(100, 30), Shown(kRed));
    gPreviewing = true;
    DisplayScreen();
    EXPECT_EQ(Window(10, 20), Shown(kGreen));
    EXPECT_EQ(Window(100, 30), Shown(kGreen));
}

// ---- partial redraws and editing aids ------------------------------------------------------------

TEST_F(Render, RefreshRegionRedrawsOnlyOverlappingObjects) {
    const long box = AddObject(Box(10, 10, 60, 60, kRed));
    AddObject(Box(200, 10, 260, 60, kRed));
    OpenFileSet();
    DisplayScreen();
    // Both rows turn blue in the table; only the refreshed region shows it.
    for (long r : {box, box + 1}) {
        // Relies on rows being appended one after the other, so the second box has the next record
        // number.
        d4go(gSTU.table, r);
        f4assign_long(gSTU.dbObjBGC, static_cast<long>(kBlue));
    }
    d4flush(gSTU.table);
    // Puts the table on a known row, so the check at the end can tell whether the refresh restored
    // it.
    d4go(gSTU.table, box);
    // The region ends at 100 and the second box starts at 200, so that box keeps its old red on
    // the window although its row already says blue.
    RefreshRegion(0, 0, 100, 100, true);
    EXPECT_EQ(Window(30, 30), Shown(kBlue));
    EXPECT_EQ(Buffer(30, 30), Shown(kBlue));
    EXPECT_EQ(Window(230, 30), Shown(kRed));
    EXPECT_EQ(d4recno(gSTU.table), box) << "the objects-table row is kept";
}

TEST_F(Render, UpdateListedObjectListsStoresAndDrawsANewObject) {
    AddObject(Box(300, 300, 350, 350, kRed, 1));
    OpenFileSet();
    DisplayScreen();
    // A new row, as object creation makes it: blank, then the current object stored into it.
    ASSERT_EQ(d4append_blank(gSTU.table), 0);
    const long recno = d4recno(gSTU.table);
    ObjectRecord& o = gSTU.object;
    o = ObjectRecord{};
    o.objType = 25;
    o.x1 = 10, o.y1 = 10, o.x2 = 50, o.y2 = 50;
    o.objAttr = 2;
    o.objBGC = static_cast<std::int32_t>(kBlue);
    o.level = 1;
    o.ownScrn = 1;
    o.objName = "NEW";
    // Zero means the object is not in the list yet, which makes the update append it instead of
    // changing an entry.
    gHitObjectIndex = 0;
    gStuChanged = false;
    UpdateListedObject();
    ASSERT_EQ(gScreenObjects.size(), 2u);
    // Both boxes have level 1, so the row decides: 10 comes before 300.
    EXPECT_EQ(gScreenObjects[0].recno, recno) << "sorted in";
    EXPECT_EQ(gHitObjectIndex, 1) << "the current entry follows the object";
    EXPECT_EQ(f4int(gSTU.dbX2), 50);
    EXPECT_TRUE(gStuChanged);
    EXPECT_EQ(Window(30, 30), Shown(kBlue));
    EXPECT_EQ(Buffer(30, 30), Shown(kBlue));
}

TEST_F(Render, MoveObjectRedrawRepaintsTheOldPlaceAroundTheNewOne) {
    const long box = AddObject(Box(10, 10, 60, 60, kRed));
    OpenFileSet();
    DisplayScreen();
    d4go(gSTU.table, box);
    f4assign_int(gSTU.dbX1, 40);
    f4assign_int(gSTU.dbX2, 90);
    d4flush(gSTU.table);
    // The list keeps its own copy of the coordinates, so it is rebuilt after the row has changed.
    // The object's row is then selected again for the redraw.
    BuildScreenObjectList();
    d4go(gSTU.table, box);
    MoveObjectRedraw(10, 10, 60, 60, 40, 10, 90, 60);
    EXPECT_EQ(Window(20, 30), Shown(kGreen)) << "the old place shows the background";
    // Column 50 lies in both the old place, 10 to 60, and the new one, 40 to 90, so it still shows
    // red from the first draw.
    EXPECT_EQ(Window(50, 30), Shown(kRed)) << "inside the new rectangle nothing is redrawn";
    EXPECT_EQ(gSTU.object.x1, 40);
}

TEST_F(Render, GridToggledTwiceRestoresEveryPixel) {
    AddObject(Box(10, 10, 60, 60, kRed));
    OpenFileSet();
    SetBackground("COLOR 8421504");
    DisplayScreen();
    const auto window = WindowBytes(), buffer = BufferBytes();
    ToggleGridDisplay();
    EXPECT_TRUE(gGridVisible);
    EXPECT_NE(WindowBytes(), window);
    // Row 30 is not a grid row and column 41 is not a grid column, so only the line at x = 40 can
    // make these two differ. Both lie inside the red box, so the grid is seen over objects too.
    EXPECT_NE(Window(40, 30), Window(41, 30)) << "a grid column at x = 40";
    EXPECT_EQ(Window(40, 30), Buffer(40, 30));
    ToggleGridDisplay();
    EXPECT_FALSE(gGridVisible);
    EXPECT_EQ(WindowBytes(), window);
    EXPECT_EQ(BufferBytes(), buffer);
}

TEST_F(Render, GridIsNeverDrawnWhilePresenting) {
    OpenFileSet();
    gPreviewing = true;
    DisplayScreen();
    const auto window = WindowBytes();
    // The request is ignored as a whole: the flag stays off too, so no grid appears once
    // presenting ends.
    ToggleGridDisplay();
    EXPECT_FALSE(gGridVisible);
    EXPECT_EQ(WindowBytes(), window);
}

TEST_F(Render, RubberBandDrawnTwiceLeavesNoTrace) {
    OpenFileSet();
    DisplayScreen();
    const auto window = WindowBytes();
    // The band is drawn through the current drawing target, so that has to be the window for the
    // checks below.
    gDrawDC = gWindowDC;
    DrawRubberBand(100, 100, 50, 30);
    EXPECT_NE(Window(100, 100), Shown(kGreen));
    // A width of 50 from 100 ends at column 149 and a height of 30 ends at row 129, so column 150
    // is just outside.
    EXPECT_NE(Window(149, 129), Shown(kGreen));
    EXPECT_EQ(Window(150, 129), Shown(kGreen));
    DrawRubberBand(100, 100, 50, 30);
    EXPECT_EQ(WindowBytes(), window);
    DrawRubberBand(100, 100, -20, -10);  // drawn back from the start point, 2 pixels further out
    // This point tests the left side of the band, and the next one its top side.
    EXPECT_NE(Window(77, 95), Shown(kGreen));
    EXPECT_NE(Window(90, 87), Shown(kGreen));
}

}  // namespace
