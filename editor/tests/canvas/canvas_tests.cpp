// The mode actions of the canvas: snapping, moving, resizing from each quadrant, a data field's width,
// copying by click and by selection to other screens, and the colour each click changes.
#include <QLineEdit>
#include <QMouseEvent>
#include <QApplication>
#include <fstream>

#include "common/fileutil.h"
#include "core/drawservices.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "editor/canvasedit.h"
#include "editor/editor_links.h"
#include "editor/objects.h"
#include "editor/tests/support/editor_fixture.h"
#include "imagelib/client/obutil.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"

namespace {

// Builds object rows with Make and AddObject, draws them with DisplayScreen, then feeds presses,
// moves and releases to the canvas handlers and reads the stored rows back with Row. What a press
// does is settled by globals, chiefly gEditMode, gActionState and gGridVisible, so each test sets
// those it depends on before the first press. Rows that a test adds or puts back are drawn before
// they are pressed. Questions to the author land in prompter, whose answers are queued before the
// drag that asks them, and the screen chooser and the field colour dialog are replaced through
// editorLinks.
constexpr gdi::ColorRef kRed = gdi::rgb(255, 0, 0);

// The defaults give a global object, owner 0, on screen 1, with a red background. Kind 10 also
// needs a digit count and a bevel: 10 digits and a bevel of 2 are what the width tests compute
// with, and the count comes back from a stored row as commonN[1].
TestObject Make(int kind, int x1, int y1, int x2, int y2, const std::string& name = "", long owner = 0, int screen = 1) {
    TestObject o;
    o.kind = kind;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.bgc = kRed;
    o.name = name;
    o.owner = owner;
    o.screen = screen;
    if (kind == 10) {
        o.options = "2";
        o.common2N = 10;
        o.bevelWid = 2;
    }
    return o;
}

using Rect4 = std::array<int, 4>;
// The right and bottom edges are the last pixels inside the object, so 100 to 199 is 100 pixels
// wide.
Rect4 RectOf(const ObjectRecord& o) { return {o.x1, o.y1, o.x2, o.y2}; }

class Canvas : public EditorTest {
protected:
    // Puts a row back at a rectangle and draws the screen again.
    void Place(long recno, const Rect4& r) {
        // LoadObjectRecord fills gSTU.object from the row the table stands on, so d4go comes
        // first. Loading before the four assignments keeps the row's other fields as they were
        // when the whole record is stored again.
        d4go(gSTU.table, recno);
        LoadObjectRecord();
        gSTU.object.x1 = r[0], gSTU.object.y1 = r[1], gSTU.object.x2 = r[2], gSTU.object.y2 = r[3];
        StoreObjectRecord();
        DisplayScreen();
    }
    // Calls the handlers directly with one move between press and release, so no confinement of
    // the pointer comes in between: limits on the result seen through Drag are those of the
    // handlers themselves.
    void Drag(int x, int y, int toX, int toY) {
        CanvasMouseDown(1, x, y);
        CanvasMouseMove(toX, toY);
        CanvasMouseUp(1);
    }
};

// ---- presses while an action runs or waits ---------------------------------------------------

TEST_F(Canvas, WhileAnActionRunsOrWaitsForAnImageFieldPressesOnlyCancelOrPick) {
    const long box = AddObject(Make(25, 10, 10, 100, 100));
    const long field = AddObject(Make(5, 200, 10, 300, 100, "Photo"));
    OpenFileSet();
    DisplayScreen();
    gEditMode = kMoveMode;
    // The press at (50, 50) lies inside the box and the mode is move, so in the idle state it
    // would begin a drag. The state alone has to hold it back.
    gActionState = kActionRunning;
    CanvasMouseDown(1, 50, 50);
    EXPECT_EQ(gDragMode, kDragNone) << "no drag while a button action runs";
    EXPECT_FALSE(gCancelled);
    CanvasMouseDown(2, 50, 50);
    EXPECT_TRUE(gCancelled) << "the right button asks the action to stop";

    gActionState = kActionPickImage;
    gCancelled = false;
    // Starts at 0 so that the -1 of a successful pick can be told from an untouched value. It is
    // not reset before the right button below, where the leftover -1 serves the same purpose for
    // the 0.
    gResult = 0;
    CanvasMouseDown(1, 50, 50);  // a box: no pick
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(d4recno(gSTU.table), box);
    CanvasMouseDown(1, 250, 50);
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gResult, -1) << "an image field was picked";
    EXPECT_EQ(d4recno(gSTU.table), field);
    EXPECT_EQ(TrimBlanks(gSTU.object.objName), "Photo");
    gCancelled = false;
    CanvasMouseDown(2, 250, 50);
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gResult, 0) << "the right button gives up the pick";
    // The state is a global and would otherwise stay at the pick after this test ends.
    gActionState = kActionIdle;
}

// ---- grid -------------------------------------------------------------------------------------

TEST_F(Canvas, SnapGoesToTheNearestGridLineWithinTheScreen) {
    struct Case {
        int step;
        bool snap;
        int in, out;
    } cases[] = {
        {40, true, 19, 0},   {40, true, 20, 40},  {40, true, 21, 40}, {40, true, 59, 40},
        {40, true, 60, 80},  {40, true, 630, 600},  // 640 is the screen's edge: one column back
        {25, true, 12, 0},   {25, true, 13, 25},  {40, false, 33, 33},
        {3, true, 7, 10},    // a width below 5 counts as 5
        {0, true, 12, 10},   // so does none at all
    };
    // Half a step rounds up: with 40, 19 goes to 0 and 20 to 40; with 25 the half is 12.5, so 12
    // goes to 0 and 13 to 25. A result on the screen's edge steps back one line: 630 rounds to 640
    // and ends at 600.
    for (const Case& c : cases) {
        gGridColWidth = gGridRowHeight = c.step;
        gSnapToCol = gSnapToRow = c.snap;
        int x = c.in, y = c.in;
        // SnapToGrid writes its results into its arguments, so x and y are made anew for each
        // case.
        SnapToGrid(x, y);
        EXPECT_EQ(x, c.out) << c.step << " " << c.in;
        EXPECT_EQ(y, c.out) << c.step << " " << c.in;
    }
    gGridRowHeight = 40;
    // gSnapToRow is still true from the last case, so only the columns are off here. That shows
    // the two directions are switched separately: x stays at 33 while y rounds to 480 and steps
    // back to 440.
    gSnapToCol = false;
    int x = 33, y = 470;
    SnapToGrid(x, y);
    EXPECT_EQ(x, 33);
    EXPECT_EQ(y, 440) << "480 is the screen's bottom";
}

// ---- move -------------------------------------------------------------------------------------

TEST_F(Canvas, MoveTakesTheBandsOriginClampedToTheTopLeftAndSnapped) {
    const long box = AddObject(Make(25, 100, 100, 149, 129));
    OpenFileSet();
    struct Case {
        int toX, toY;
        bool grid;
        Rect4 result;
    } cases[] = {
        {60, 40, false, {50, 30, 99, 59}},
        {5, 5, false, {0, 0, 49, 29}},           // not off the top or left
        {630, 460, false, {620, 450, 669, 479}},  // partly off the right and bottom
        {77, 103, true, {80, 80, 129, 109}},      // origin (67, 93) to the nearest grid corner
    };
    gEditMode = kMoveMode;
    for (const Case& c : cases) {
        // A finished drag is stored in the row, so each case first puts the box back. The press at
        // (110, 110) then holds it 10 pixels in from its corner: released at (60, 40), the origin
        // is (50, 30) and the size is unchanged.
        Place(box, {100, 100, 149, 129});
        gGridVisible = c.grid;
        CanvasMouseDown(1, 110, 110);
        ASSERT_EQ(gDragMode, kDragMove);
        EXPECT_TRUE(canvas->pointerConfined());
        EXPECT_EQ(canvas->confinement().left, 10) << "the pointer keeps the grab offset from the left";
        EXPECT_EQ(canvas->confinement().top, 10);
        CanvasMouseMove(c.toX, c.toY);
        CanvasMouseUp(1);
        EXPECT_FALSE(canvas->pointerConfined());
        EXPECT_EQ(gDragMode, kDragNone);
        EXPECT_EQ(RectOf(Row(box)), c.result) << c.toX << "," << c.toY;
        // The move has to reach the list of objects on the screen as well as the table; if only
        // the row changed, the two would disagree about where the box is.
        EXPECT_EQ(gScreenObjects[0].x1, c.result[0]);
        // Turned off again so that the grid applies to one case only and is not left on for
        // whatever runs next.
        gGridVisible = false;
    }
}

// Goes through Qt's event delivery instead of calling the handlers. The press at (110, 110)
// confines the pointer to no less than 10 from the left and top, so a release at (-40, -70) leaves
// the box's origin at (0, 0).
TEST_F(Canvas, RealMouseEventsAreClampedToTheConfinement) {
    const long box = AddObject(Make(25, 100, 100, 149, 129));
    OpenFileSet();
    DisplayScreen();
    // Joins the canvas's mouse events to the editing handlers; the events sent below depend on it
    // to have any effect on the box.
    ConnectCanvasEditing(canvas.get());
    gEditMode = kMoveMode;
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // Qt reports no single button for a move and gives the held ones in the buttons argument,
        // whereas a release names its button but no longer lists it as held.
        QMouseEvent e(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &e);
    };
    send(QEvent::MouseButtonPress, {110, 110}, Qt::LeftButton);
    send(QEvent::MouseMove, {-40, -70}, Qt::LeftButton);  // far above and left of the canvas
    send(QEvent::MouseButtonRelease, {-40, -70}, Qt::NoButton);
    EXPECT_EQ(RectOf(Row(box)), (Rect4{0, 0, 49, 29}));
}

// ---- resize -----------------------------------------------------------------------------------

TEST_F(Canvas, ResizeKeepsTheCornerOppositeThePressedQuadrant) {
    // 100 x 50 pixels; the centre is (150, 125).
    const long box = AddObject(Make(25, 100, 100, 199, 149));
    OpenFileSet();
    struct Case {
        int pressX, pressY, toX, toY;
        Rect4 result;
    } cases[] = {
        {120, 110, 60, 80, {60, 80, 199, 149}},     // top left: the bottom right stays
        {150, 125, 60, 80, {60, 80, 199, 149}},     // the centre counts as top left
        {180, 110, 250, 90, {100, 90, 250, 149}},   // top right
        {120, 140, 80, 170, {80, 100, 199, 170}},   // bottom left
        {180, 140, 300, 200, {100, 100, 300, 200}}, // bottom right
        {180, 140, 70, 70, {70, 70, 100, 100}},     // dragged past the anchor
        {180, 140, 110, 250, {100, 100, 199, 250}}, // within 15 of the anchor across: the width stays
        {180, 140, 116, 116, {100, 100, 116, 116}}, // 16 away: the band follows
    };
    gEditMode = kResizeMode;
    // The moving corner goes to the pointer itself, not by the distance dragged: pressed at (120,
    // 110) and released at (60, 80), the top left becomes (60, 80). When the pointer passes the
    // anchor, the edges change places so that x1 and y1 remain the smaller: anchor (100, 100) and
    // pointer (70, 70) give 70 to 100. Each direction is judged by itself, so at (110, 250) the
    // width is kept while the height follows.
    for (const Case& c : cases) {
        Place(box, {100, 100, 199, 149});
        CanvasMouseDown(1, c.pressX, c.pressY);
        ASSERT_EQ(gDragMode, kDragResize);
        CanvasMouseMove(c.toX, c.toY);
        CanvasMouseUp(1);
        EXPECT_EQ(RectOf(Row(box)), c.result) << c.pressX << "," << c.pressY << " to " << c.toX << "," << c.toY;
    }
}

// The moving corner is snapped first and its distance from the anchor is tested afterwards. Here
// 130 becomes 120, too near 110, and 120 + 15 gives 135, where without the grid the old size would
// be kept. The anchor itself is not snapped and stays at 110. In the second drag both distances
// are large, so (190, 250) simply becomes (200, 240).
TEST_F(Canvas, WithTheGridAResizedCornerNearItsAnchorIsPushedOn) {
    const long box = AddObject(Make(25, 110, 110, 209, 159));
    OpenFileSet();
    DisplayScreen();
    gEditMode = kResizeMode;
    gGridVisible = true;
    // The corner (130, 130) snaps to the grid line 120, 10 from the anchor: 15 further on.
    Drag(200, 150, 130, 130);
    EXPECT_EQ(RectOf(Row(box)), (Rect4{110, 110, 135, 135}));
    Place(box, {110, 110, 209, 159});
    Drag(200, 150, 190, 250);
    EXPECT_EQ(RectOf(Row(box)), (Rect4{110, 110, 200, 240}));
}

// Kind 2 covers both sorts of video window, and options decides: "1" is refused and "2" is
// resized. Each refused drag gives exactly one beep and leaves the row alone.
TEST_F(Canvas, TextsAnimationAndMpegWindowsAreNotResized) {
    TestObject avi = Make(2, 300, 10, 400, 100);
    avi.options = "2";
    TestObject mpeg = Make(2, 300, 200, 400, 300);
    mpeg.options = "1";
    const long refused[] = {AddObject(Make(40, 10, 10, 90, 30)), AddObject(Make(83, 10, 200, 200, 320)), AddObject(mpeg)};
    const long aviRow = AddObject(avi);
    OpenFileSet();
    DisplayScreen();
    gEditMode = kResizeMode;
    // The count runs on from earlier beeps, so the test compares with its value at this point.
    const int beeps = forms::beepCount();
    for (const long r : refused) {
        const ObjectRecord before = Row(r);
        Drag(before.x1 + 2, before.y1 + 2, before.x1 - 30, before.y1 - 5);
        EXPECT_EQ(RectOf(Row(r)), RectOf(before)) << r;
    }
    EXPECT_EQ(forms::beepCount(), beeps + 3);
    Drag(302, 12, 250, 5);
    EXPECT_EQ(RectOf(Row(aviRow)), (Rect4{250, 5, 400, 100})) << "an AVI window is resized";
}

TEST_F(Canvas, AnImageFieldIsResizedOnlyWhenTheAuthorAgrees) {
    TestObject field = Make(5, 100, 100, 199, 199, "Photo");
    const long row = AddObject(field);
    OpenFileSet();
    DisplayScreen();
    gEditMode = kResizeMode;
    // Only the first drag has an answer queued. The second finds the queue used up and goes
    // through, which shows that the field can still be resized after a refusal.
    prompter.answers = {forms::IDCANCEL};
    Drag(190, 190, 250, 250);
    EXPECT_EQ(prompter.questions.back().prompt, "Resize Image Field: Photo");
    EXPECT_EQ(prompter.questions.back().flags, forms::MB_OKCANCEL);
    EXPECT_EQ(RectOf(Row(row)), (Rect4{100, 100, 199, 199}));
    EXPECT_EQ(Row(row).modAct, 0);
    Drag(190, 190, 250, 250);
    EXPECT_EQ(RectOf(Row(row)), (Rect4{100, 100, 250, 250}));
    EXPECT_EQ(Row(row).modAct, 2) << "its images are rescaled at the next Save";
}

// The image is rescaled to the button's new size: 100 to 179 by 100 to 149 is 80 x 50, from 40 x
// 20. The second button names a file that is no image, so the author's Yes is followed by a
// failure message; the file must keep its contents, yet the button's own rectangle still changes.
TEST_F(Canvas, AButtonImageIsRescaledWhenAskedAndKeptWhenTheRescaleFails) {
    const std::string file = WriteTga("face.tga", 40, 20, kRed);
    const std::string image = "R:\\FACE.TGA", junk = "R:\\JUNK.TGA";  // drive R is the test's folder
    TestObject button = Make(15, 100, 100, 139, 119, "Go");
    button.buttImg = image;
    const long row = AddObject(button);
    { std::ofstream(dir / "junk.tga") << "not an image"; }
    TestObject other = Make(15, 300, 100, 339, 119, "Other");
    other.buttImg = junk;
    const long otherRow = AddObject(other);
    OpenFileSet();
    DisplayScreen();
    gEditMode = kResizeMode;
    prompter.answers = {forms::IDYES};
    Drag(130, 115, 179, 149);
    EXPECT_EQ(prompter.questions.back().prompt, "Resize Button Image '" + image + "'");
    EXPECT_EQ(prompter.questions.back().flags, forms::MB_YESNO);
    std::int16_t info[3] = {0, 0, 0};
    // Reads the size back from the file on disk, by its real path and not the drive R name the
    // button holds. A return of 0 means the header was read; the test stops otherwise, since info
    // would then prove nothing.
    ASSERT_EQ(obutil::IMGINFO(file.c_str(), info), 0);
    EXPECT_EQ(info[0], 80);
    EXPECT_EQ(info[1], 50);

    prompter.answers = {forms::IDYES};
    Drag(330, 115, 379, 149);
    EXPECT_EQ(prompter.questions.back().prompt, "Could not Resize Button Image '" + junk + "'");
    std::ifstream kept(dir / "junk.tga");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not an image");
    EXPECT_EQ(RectOf(Row(otherRow)), (Rect4{300, 100, 379, 149})) << "the button itself is resized";
    (void)row;
}

// ---- data-field width -------------------------------------------------------------------------

TEST_F(Canvas, ADataFieldsWidthIsSetInCharactersOfItsDigits) {
    // "Name": 4 characters of 7 and one average of 6, so the divider is at 133; 10 digits of 7 and two
    // bevels of 2 end the field at 207.
    const long row = AddObject(Make(10, 100, 100, 207, 120, "Name"));
    OpenFileSet();
    DisplayScreen();
    gEditMode = kResizeMode;
    QLineEdit* box = controls.txtDataField;
    CanvasMouseDown(1, 190, 110);
    // In resize mode a press on a data field drags its width in whole characters rather than a
    // corner, so the height is not touched.
    ASSERT_EQ(gDragMode, kDragDataFieldWidth);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->text(), "10");
    EXPECT_EQ(box->maxLength(), 3);
    // The divider at 133 plus one bevel of 2. The count is measured from here: a pointer at 240 is
    // 105 away, and 105 / 7 gives 15 digits.
    EXPECT_EQ(box->x(), 135);
    EXPECT_EQ(box->height(), kCharHeight + 2 * 3) << "the field's value box: one line of its font, 3 above and below";
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(200, 200, 200));
    EXPECT_EQ(canvas->confinement(), (gdi::Rect{133, 110, 640, 111})) << "the field's middle row, right of the label";
    CanvasMouseMove(240, 110);
    EXPECT_EQ(box->text(), "15");
    CanvasMouseUp(1);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(Row(row).commonN[1], 15);
    EXPECT_EQ(Row(row).x2, 133 + 15 * 7 + 4);
    EXPECT_TRUE(prompter.questions.empty());

    // Narrower: the author is warned; Cancel keeps the width, OK takes it.
    prompter.answers = {forms::IDCANCEL, forms::IDOK};
    // Both rounds drag to 170, which is (170 - 135) / 7 = 5 digits. The first is cancelled and
    // leaves 15, so the second still shortens the field and asks again; two questions in all prove
    // that the cancelled width was not stored.
    for (int round = 0; round < 2; ++round) {
        CanvasMouseDown(1, 200, 110);
        CanvasMouseMove(170, 110);
        CanvasMouseUp(1);
    }
    EXPECT_EQ(prompter.questions.size(), 2u);
    EXPECT_EQ(prompter.questions[0].prompt, "Warning: Field has been Shortened.  Data May be Truncated");
    EXPECT_EQ(prompter.questions[0].flags, forms::MB_OKCANCEL | forms::MB_ICONEXCLAMATION);
    EXPECT_EQ(Row(row).commonN[1], 5);
    EXPECT_EQ(Row(row).x2, 133 + 5 * 7 + 4);

    // Typed past what a character column holds: 254.
    CanvasMouseDown(1, 150, 110);
    // No move follows the press, so the count can only come from the text box, which is read at
    // the release. Its limit of three characters lets 999 in, and the stored value is then cut to
    // 254.
    box->setText("999");
    CanvasMouseUp(1);
    EXPECT_EQ(Row(row).commonN[1], 254);
}

// The pointer's distance is divided by the width of a digit, so a measured width of 0 has to be
// raised to 1 before the division.
TEST_F(Canvas, ADigitOfNoWidthCountsAsOnePixel) {
    SetTextMeasure([](const std::string&, int, int, const std::string&) { return TextMeasurement{0, 0, 0, 0}; });
    AddObject(Make(10, 100, 100, 207, 120, "Name"));
    OpenFileSet();
    DisplayScreen();
    gEditMode = kResizeMode;
    CanvasMouseDown(1, 150, 110);
    CanvasMouseMove(160, 110);
    EXPECT_EQ(controls.txtDataField->text(), "59") << "160 less the box's left edge 101, in digits of 1 pixel";
    CanvasMouseUp(1);
}

// ---- copy -------------------------------------------------------------------------------------

class Copy : public Canvas {
protected:
    // Replaces the screen chooser by one that marks the rows listed in marked, the way the copy
    // expects to find them: dbFlag set to 1 in the screen table. The list is read when the chooser
    // is called, so a test may fill it after SetUp. The marks are made even when pickAccepted is
    // false, which leaves the return value alone to stop the copy.
    void SetUp() override {
        Canvas::SetUp();
        editorLinks().pickMultipleScreens = [this] {
            ++picks;
            for (const long r : marked) {
                d4go(gSCR.table, r);
                f4assign_int(gSCR.dbFlag, 1);
            }
            d4flush(gSCR.table);
            return pickAccepted;
        };
    }
    // Record numbers in the screen table, not screen numbers; they follow the order of the
    // SetBackground calls in each test.
    std::vector<long> marked;
    bool pickAccepted = true;
    int picks = 0;
};

// A band of up to 4 x 4 pixels is a click. The copy keeps the box's size and has its top left at
// the press: 10 to 40 becomes 20 to 50. A band 5 wide is already a selection, and an empty one
// ends without a copy, a message or the chooser.
TEST_F(Copy, AClickDuplicatesTheObjectUnderItOnThisScreen) {
    const long box = AddObject(Make(25, 10, 10, 40, 40, "Box"));
    OpenFileSet();
    DisplayScreen();
    gEditMode = kCopyMode;
    Drag(20, 20, 23, 23);  // 4 x 4: a click
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(RectOf(Row(2)), (Rect4{20, 20, 50, 50}));
    EXPECT_EQ(picks, 0) << "nothing lies wholly inside the click";
    EXPECT_TRUE(prompter.questions.empty());
    Drag(100, 100, 104, 100);  // 5 wide, nothing inside
    EXPECT_EQ(RowCount(), 2);
    EXPECT_TRUE(prompter.questions.empty());
    (void)box;
}

TEST_F(Copy, ObjectsWhollyInsideGoToEachMarkedScreenGlobalsOncePerScreenNumber) {
    const long global = AddObject(Make(25, 10, 10, 40, 40, "G"));
    TestObject localField = Make(10, 50, 10, 90, 30, "F", 1);
    localField.owner = 0;  // fields are global
    const long field = AddObject(localField);
    const long local = AddObject(Make(25, 10, 50, 40, 80, "L", 1));
    AddObject(Make(25, 70, 50, 200, 200, "Partly"));
    OpenFileSet();
    // The order of these four calls fixes the row numbers that marked refers to. Row 1 is the
    // screen being shown and is not marked.
    SetBackground("", 1, 1);
    SetBackground("", 1, 2);  // row 2
    SetBackground("", 2, 2);  // row 3
    SetBackground("", 2, 1);  // row 4
    DisplayScreen();
    marked = {2, 3, 4};
    gEditMode = kCopyMode;
    // Copies are appended, so the rows after this count are exactly the new ones.
    const long before = RowCount();
    Drag(5, 5, 100, 100);
    EXPECT_EQ(prompter.questions.back().prompt, " 3 Objects Selected to Copy");
    EXPECT_EQ(prompter.questions.back().flags, forms::MB_ICONINFORMATION);
    EXPECT_EQ(picks, 1);
    // Globals: G and F to screen 2 once (rows 2 and 3 share it; screen 1 is their own).
    // The local box: to folder 1 screen 2, folder 2 screen 2 and folder 2 screen 1.
    std::multiset<std::string> made;
    // The order in which copies are made is left open, but a multiset still keeps duplicates, so a
    // global copied twice to screen 2 would fail the comparison.
    for (long r = before + 1; r <= RowCount(); ++r) {
        const ObjectRecord o = Row(r);
        made.insert(TrimBlanks(o.objName) + "@" + std::to_string(o.ownFID) + "/" + std::to_string(o.ownScrn));
        EXPECT_EQ(o.objNum, r) << "a new number for each copy";
    }
    EXPECT_EQ(made, (std::multiset<std::string>{"G@0/2", "F@0/2", "L@1/2", "L@2/2", "L@2/1"}));
    // The marks must be gone after the copy, or the next one would find these screens already
    // chosen.
    for (long r = 1; r <= 4; ++r) {
        d4go(gSCR.table, r);
        EXPECT_EQ(f4int(gSCR.dbFlag), 0) << "row " << r << " unmarked";
    }
    EXPECT_TRUE(gRestructure) << "a data field was copied";
    EXPECT_EQ(Row(global).ownScrn, 1);
    EXPECT_EQ(Row(field).ownScrn, 1);
    EXPECT_EQ(Row(local).ownFID, 1);
}

TEST_F(Copy, NothingIsCopiedWhenThePickIsCancelled) {
    AddObject(Make(25, 10, 10, 40, 40, "G"));
    OpenFileSet();
    SetBackground("", 1, 2);
    DisplayScreen();
    marked = {1};
    pickAccepted = false;
    gEditMode = kCopyMode;
    Drag(5, 5, 100, 100);
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(RowCount(), 1);
    editorLinks().pickMultipleScreens = nullptr;  // no screen chooser in this program: its Cancel
    Drag(5, 5, 100, 100);
    EXPECT_EQ(RowCount(), 1);
}

// Both screens are marked, but screen 2 already holds an object of kind 1, so the copy passes it
// over and goes on to screen 3. The two rows added here make the single copy row 3.
TEST_F(Copy, ALiveVideoWindowIsNotCopiedToAScreenThatHasOne) {
    AddObject(Make(1, 10, 10, 40, 40, "Live Video Window"));
    AddObject(Make(1, 10, 10, 40, 40, "Live Video Window", 0, 2));  // screen 2 has its own
    OpenFileSet();
    SetBackground("", 1, 2);
    SetBackground("", 1, 3);
    DisplayScreen();
    marked = {1, 2};
    gEditMode = kCopyMode;
    Drag(5, 5, 100, 100);
    ASSERT_EQ(RowCount(), 3);
    EXPECT_EQ(Row(3).ownScrn, 3);
}

// ---- colour -----------------------------------------------------------------------------------

TEST_F(Canvas, ColorModeChangesThePartClicked) {
    // The values index the changed and wanted arrays below: Fore is objFGC, Back is objBGC and
    // Label is commonN[0]. They must stay in the same order as the initialiser of changed.
    enum Target { Fore, Back, Label };
    struct Case {
        TestObject object;
        int x, y;
        int target;
        int choice = 0;  // gColorTarget chosen in frmColorChange
    };
    TestObject button = Make(15, 100, 100, 199, 139, "Go");  // centre (149, 119); "Go" is 14 x 14
    TestObject unnamed = Make(15, 100, 100, 199, 139, "");
    TestObject place = Make(3, 100, 100, 199, 139, "Go");
    TestObject framed = Make(25, 100, 100, 199, 139);
    framed.common1N = 4;
    TestObject clear = framed;
    clear.attr = 1;
    TestObject plain = Make(25, 100, 100, 199, 139);
    TestObject image = Make(5, 100, 100, 199, 139);
    image.common1N = 4;
    TestObject field = Make(10, 100, 100, 207, 120, "Name");  // divider at 133
    // Coordinates sit on either side of each border. "Go" reaches 7 from the centre (149, 119), so
    // (156, 126) is text and 157 across or 127 down is background. A frame of 4 on a left edge of
    // 100 covers 100 to 103, so 104 is background. An object with attr 1 takes the foreground even
    // in its middle, and a button with no name has no text to hit.
    const Case cases[] = {
        {button, 149, 119, Fore}, {button, 156, 126, Fore}, {button, 157, 119, Back}, {button, 149, 127, Back},
        {unnamed, 149, 119, Back}, {place, 149, 119, Fore}, {place, 110, 105, Back},
        {framed, 103, 120, Fore}, {framed, 196, 120, Fore}, {framed, 150, 101, Fore}, {framed, 104, 120, Back},
        {clear, 150, 120, Fore}, {plain, 101, 101, Back}, {image, 150, 137, Fore}, {image, 150, 120, Back},
        {Make(40, 100, 100, 199, 139, "x"), 150, 120, Fore}, {Make(35, 100, 100, 199, 139), 150, 120, Back},
        {field, 133, 110, Label}, {field, 134, 110, Fore, 0}, {field, 150, 110, Back, 1},
    };
    std::vector<std::string> captions;
    int choice = 0;
    // The dialog reports its choice through gColorTarget. choice is captured by reference, so the
    // value set for each case in the loop is the one handed over.
    editorLinks().colorChangeDialog = [&](const std::string& caption) {
        captions.push_back(caption);
        gColorTarget = choice;
    };
    OpenFileSet();
    gEditMode = kColorMode;
    for (const Case& c : cases) {
        // Empties the table so that each case has one object on the screen and nothing overlaps
        // it; the row added next is row 1.
        ASSERT_EQ(d4zap(gSTU.table), 0);
        const long row = AddObject(c.object);
        DisplayScreen();
        const ObjectRecord before = Row(row);
        choice = c.choice;
        captions.clear();
        prompter.colour = 0x00ABCDEF;
        Click(c.x, c.y);
        const ObjectRecord after = Row(row);
        // All three fields are compared, not just the expected one, so a click that also altered
        // another part would fail.
        const std::array<bool, 3> changed = {after.objFGC != before.objFGC, after.objBGC != before.objBGC,
                                             after.commonN[0] != before.commonN[0]};
        std::array<bool, 3> wanted{};
        wanted[c.target] = true;
        EXPECT_EQ(changed, wanted) << "kind " << c.object.kind << " at " << c.x << "," << c.y;
        EXPECT_EQ(c.target == Fore ? after.objFGC : c.target == Back ? after.objBGC : after.commonN[0], 0x00ABCDEF);
        const bool asked = c.object.kind == 10 && c.x > 133;
        EXPECT_EQ(captions, asked ? std::vector<std::string>{"Change Datafield Color"} : std::vector<std::string>{});
    }
    // The colour dialog cancelled: nothing changes.
    prompter.cancelColour = true;
    // Row 1 is still the data field of the last case and choice is still 1, so this click gets
    // past the first dialog with the background chosen and is stopped only by the cancelled colour
    // dialog.
    const ObjectRecord before = Row(1);
    Click(150, 110);
    EXPECT_EQ(Row(1).objBGC, before.objBGC);
    EXPECT_EQ(Row(1).objFGC, before.objFGC);
}

}  // namespace
