// The faces of the object kinds as DisplayScreen draws them: text, boxes, circles, buttons with
// bevel, bezel and caption, data fields with their values and the mismatch hatch, image fields,
// windows; and the primitives (bevel, hatch, caption fitting, number pictures).
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "platform/gdi/dc.h"
#include "present/objectdraw.h"
#include "present/objectload.h"
#include "present/render.h"
#include "render_fixture.h"

namespace {

// Checks what is painted by sampling pixels of the window surface. The usual path is to add rows
// to the objects table, open the file set, call DisplayScreen and compare single pixels or counts
// with expected colours; kGreen is the desk, so green means that nothing was drawn there. DrawOne
// wraps this path and leaves the row loaded as the current object. Cases with folder values draw
// twice, because the folder's columns can be filled only after the file set is open. The
// primitives near the end are called directly, on gDrawDC or for their return value.
constexpr gdi::ColorRef kRed = gdi::rgb(255, 0, 0), kBlue = gdi::rgb(0, 0, 255), kWhite = gdi::rgb(255, 255, 255);
constexpr gdi::ColorRef kGreen = gdi::rgb(0, 128, 0), kYellow = gdi::rgb(255, 255, 0), kBlack = 0;
constexpr gdi::ColorRef kGrey = gdi::rgb(160, 160, 160), kHatch = gdi::rgb(0, 0, 200);

class Faces : public RenderTest {
protected:
    // Draws the screen with one object and loads it as the current object.
    void DrawOne(const TestObject& o) {
        // The record number is kept because the table may stand on another row after drawing; the
        // row is found again by it and then loaded.
        const long recno = AddObject(o);
        OpenFileSet();
        DisplayScreen();
        d4go(gSTU.table, recno);
        LoadObjectRecord();
    }
    // Pixels of the rectangle that differ from the desk colour.
    int Marked(int x1, int y1, int x2, int y2) const {
        // Both corners belong to the rectangle, hence the + 1: 10 to 100 is 91 pixels each way,
        // 8281 in all.
        return (x2 - x1 + 1) * (y2 - y1 + 1) - CountWindow(x1, y1, x2, y2, kGreen);
    }
    // Rows of the rectangle that hold pixels of colour c.
    int RowsWith(gdi::ColorRef c, int x1, int y1, int x2, int y2) const {
        // Counts rows and not pixels, which gives the height that text takes up whatever its
        // letters look like.
        int rows = 0;
        for (int y = y1; y <= y2; ++y)
            if (CountWindow(x1, y, x2, y, c) > 0) ++rows;
        return rows;
    }
};

TestObject Object(int kind, int x1, int y1, int x2, int y2) {
    // Fields not set here keep the defaults of TestObject, among them Solid, level 3 and a shown
    // name.
    TestObject o;
    o.kind = kind;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    return o;
}

TEST_F(Faces, EveryKindHasOneFaceRow) {
    const int kinds[] = {40, 25, 35, 10, 5, 1, 2, 83, 80, 15, 51, 60, 75, 55, 85, 90,
                         20, 48, 45, 70, 120, 100, 150, 115, 155, 185, 190, 170, 3, 53, 54, 200};
    for (int k : kinds) {
        const ObjectFace* f = FaceOfKind(k);
        ASSERT_NE(f, nullptr) << k;
        EXPECT_EQ(f->kind, k);
        // Ties the two sources together: a kind is a button exactly when its face is drawn by
        // DrawButton. A new kind has to satisfy both.
        EXPECT_EQ(f->draw == DrawButton, IsButtonKind(k)) << k;
    }
    EXPECT_EQ(FaceOfKind(0), nullptr);
    EXPECT_EQ(FaceOfKind(41), nullptr);
    EXPECT_FALSE(IsButtonKind(3));
}

TEST_F(Faces, UnknownKindDrawsNothing) {
    // Kind 41 has no face row, as the test above shows, so drawing has to pass over it without a
    // mark.
    DrawOne(Object(41, 10, 10, 100, 100));
    EXPECT_EQ(Marked(10, 10, 100, 100), 0);
}

TEST_F(Faces, TextHasItsShadowBelowRightAndNoBackground) {
    TestObject t = Object(40, 20, 20, 200, 60);
    t.fgc = kYellow;
    // The blanks on both sides are there to be trimmed; untrimmed, the text would start further
    // right.
    t.common1C = "  HELLO  ";
    t.shadow = 3;
    DrawOne(t);
    EXPECT_GT(CountWindow(20, 20, 200, 60, kYellow), 10);
    // With a shadow of 3 the black copy is looked for in the text's rectangle moved by 3 both
    // ways.
    EXPECT_GT(CountWindow(23, 23, 203, 63, kBlack), 10);
    EXPECT_EQ(Window(199, 59), Shown(kGreen)) << "no background";
    EXPECT_EQ(Marked(10, 10, 19, 60), 0) << "the trimmed text starts at x1";
}

// One box and what it should look like; frame is stored in common1N and bevel in bevelWid.
struct BoxCase {
    const char* name;
    int attr, frame, bevel;
    gdi::ColorRef centre, edge;  // at the centre and at the top-left corner
};

class BoxFaces : public Faces, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxFaces, Draw) {
    const BoxCase& c = GetParam();
    TestObject b = Object(25, 20, 20, 120, 100);
    b.attr = c.attr;
    b.bgc = kRed;
    b.fgc = kBlue;
    b.common1N = c.frame;
    b.bevelWid = c.bevel;
    DrawOne(b);
    // (70, 60) is the middle of 20 to 120 by 20 to 100, clear of the frame and bevel widths used
    // here.
    EXPECT_EQ(Window(70, 60), Shown(c.centre));
    EXPECT_EQ(Window(20, 20), Shown(c.edge));
    EXPECT_EQ(Window(121, 101), Shown(kGreen)) << "corners are inclusive";
}

// Frame and outline take different colours: a Clear box is outlined in bgc, red, while a frame of
// width 5 is drawn in fgc, blue. The bevelled row leaves bevelShade at 0, so its bevel has the
// face's own red and the corner reads red too.
INSTANTIATE_TEST_SUITE_P(Render, BoxFaces,
                         ::testing::Values(BoxCase{"Solid", 2, 0, 0, kRed, kRed},
                                           BoxCase{"ClearIsAnOutline", 1, 0, 0, kGreen, kRed},
                                           BoxCase{"InvisibleIsFilled", 3, 0, 0, kRed, kRed},
                                           BoxCase{"FramedInForeground", 2, 5, 0, kRed, kBlue},
                                           BoxCase{"BevelledIsARaisedFace", 2, 0, 2, kRed, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Faces, FrameBandsAreTheFrameWidth) {
    TestObject b = Object(25, 20, 20, 120, 100);
    b.bgc = kRed;
    b.fgc = kBlue;
    b.common1N = 5;
    DrawOne(b);
    // The band reaches 5 pixels beyond the edge line: from row 20 through row 25 at the top, and
    // from column 115 through 120 on the right. Row 26 and column 114 are the first with the face
    // colour.
    EXPECT_EQ(Window(70, 25), Shown(kBlue));
    EXPECT_EQ(Window(70, 26), Shown(kRed));
    EXPECT_EQ(Window(115, 60), Shown(kBlue));
    EXPECT_EQ(Window(114, 60), Shown(kRed));
}

TEST_F(Faces, CircleSolidIsFilledClearIsOutlined) {
    TestObject solid = Object(35, 20, 20, 120, 120);
    solid.bgc = kRed;
    TestObject clear = Object(35, 200, 20, 300, 120);
    clear.bgc = kBlue;
    clear.attr = 1;
    // The solid circle is just added; DrawOne then draws the whole screen, so both circles appear
    // in one pass.
    AddObject(solid);
    DrawOne(clear);
    EXPECT_EQ(Window(70, 70), Shown(kRed));
    EXPECT_EQ(Window(21, 21), Shown(kGreen)) << "corner outside the ellipse";
    EXPECT_EQ(Window(250, 70), Shown(kGreen));
    // Counts over a small strip at the left edge, since the exact column of a round outline is not
    // fixed here.
    EXPECT_GT(CountWindow(200, 60, 205, 80, kBlue), 0) << "left edge of the outline";
}

TEST_F(Faces, SolidButtonRaisedAndPressedSwapTheBevelButNotTheBezel) {
    TestObject b = Object(51, 20, 20, 120, 80);
    b.bgc = kGrey;
    b.bevelShade = 40;
    // Without a caption no letter can fall on the sampled pixels.
    b.showName = 0;
    DrawOne(b);
    // The raised face is lit from above: its top edge is the grey plus 40, its bottom edge the
    // grey less 40.
    const gdi::ColorRef light = ShadeColor(kGrey, 40), dark = ShadeColor(kGrey, -40);
    const WindowRect r{20, 20, 120, 80};
    const int bezel = 3 + 4;  // bevel width + bezel offset
    EXPECT_EQ(Window(60, 20), light);
    EXPECT_EQ(Window(60, 80), dark);
    EXPECT_EQ(Window(60, 50), Shown(kGrey));
    // The bezel starts 7 pixels in, at row 27, and runs the other way round: dark outside, light
    // inside. It is read before the pressed face is drawn over it, so that the two states can be
    // compared.
    const gdi::ColorRef bezelOuter = Window(60, 20 + bezel), bezelInner = Window(60, 20 + bezel + 1);
    EXPECT_EQ(bezelOuter, dark);
    EXPECT_EQ(bezelInner, light);
    // DrawButtonFace is called without DisplayScreen here, so the target context is chosen by
    // hand.
    gDrawDC = gWindowDC;
    DrawButtonFace(r, "", kGrey, kBlack, kTextureSolid, kButtonPressed);
    EXPECT_EQ(Window(60, 20), dark);
    EXPECT_EQ(Window(60, 80), light);
    EXPECT_EQ(Window(60, 20 + bezel), bezelOuter);
    EXPECT_EQ(Window(60, 20 + bezel + 1), bezelInner);
}

// A button's image is used above 8 bits, at 8 bits only for the advanced developer, never at 4 bits; a
// missing image gives the plain face.
struct ButtonImageCase {
    const char* name;
    int depth;  // 16: the fixture's display; 8: an 8-bit display; 4: as the image library reports 16 colours
    bool advDevelop;
    const char* image;
    bool imageShown;
};

class ButtonImages : public Faces, public ::testing::WithParamInterface<ButtonImageCase> {};

TEST_P(ButtonImages, FollowTheDepthAndFallBackToThePlainFace) {
    const ButtonImageCase& c = GetParam();
    // The depth is switched before the image is written and the file set opened, so that all of
    // them work at 8 bits.
    if (c.depth == 8) {
        UseDepth(8);
        WriteTga8("BTN.TGA", 40, 20, kBlue);
    } else {
        WriteTga("BTN.TGA", 40, 20, kBlue);
    }
    gAdvDevelop = c.advDevelop;
    // 20 to 59 by 20 to 39 is exactly the 40 x 20 of the image, so the sample at (40, 30) lies
    // well inside it.
    TestObject b = Object(15, 20, 20, 59, 39);
    b.bgc = kGrey;
    b.showName = 0;
    b.buttImg = c.image;
    AddObject(b);
    OpenFileSet();
    // Changes just the reported depth, after opening; the display itself stays at 16 bits, so the
    // expected colours hold.
    if (c.depth == 4) gPelDepth = 4;
    DisplayScreen();
    const gdi::ColorRef face = Window(40, 30);
    if (c.imageShown) {
        EXPECT_EQ(face, Shown(kBlue));
    } else {
        EXPECT_NE(face, Shown(kBlue)) << "not the image";  // at 8 bits grey may map to the image's blue
        EXPECT_EQ(face, Shown(kGrey)) << "the plain face";
    }
}

// The two rows at 8 bits differ in advDevelop alone, and the row at 4 bits has it set, so the
// depth is what rules the image out there.
INSTANTIATE_TEST_SUITE_P(
    Render, ButtonImages,
    ::testing::Values(ButtonImageCase{"AboveEightBits", 16, false, "R:\\BTN.TGA", true},
                      ButtonImageCase{"MissingImageGivesThePlainFace", 16, false, "NOSUCH.TGA", false},
                      ButtonImageCase{"AtEightBitsNotWithoutAdvDevelop", 8, false, "R:\\BTN.TGA", false},
                      ButtonImageCase{"AtEightBitsWithAdvDevelop", 8, true, "R:\\BTN.TGA", true},
                      ButtonImageCase{"AtFourBitsNever", 4, true, "R:\\BTN.TGA", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Faces, CaptionIsCentredInTheTextColour) {
    TestObject b = Object(15, 20, 20, 220, 80);
    b.bgc = kGrey;
    b.fgc = kBlue;
    b.name = "GO";
    b.showName = 1;
    DrawOne(b);
    // The button's middle is (120, 50), so a centred caption has its blue between columns 100 and
    // 140, and the left part of the face has none.
    EXPECT_GT(CountWindow(100, 40, 140, 60, kBlue), 5);
    EXPECT_EQ(CountWindow(21, 21, 90, 79, kBlue), 0);
}

TEST_F(Faces, TooWideCaptionStacksWhenThereIsRoomElseItIsCut) {
    // Both buttons are 21 pixels wide, too narrow for the name. One is 201 high and has room for a
    // stack, the other just 21 high.
    TestObject tall = Object(15, 20, 20, 40, 220);
    tall.attr = 1;  // Clear: only the frame and the caption
    tall.fgc = kBlue;
    tall.name = "WXYZ";
    TestObject flat = Object(15, 100, 20, 120, 40);
    flat.attr = 1;
    flat.fgc = kRed;
    flat.name = "WXYZ";
    AddObject(tall);
    DrawOne(flat);
    // Looks inside the border, so that the outline of the Clear button does not add rows.
    const int stackedRows = RowsWith(kBlue, 21, 21, 39, 219);
    EXPECT_GT(stackedRows, 30) << "four lines of one character";
    const int cutRows = RowsWith(kRed, 101, 21, 119, 39);
    EXPECT_GT(cutRows, 0);
    EXPECT_LT(cutRows, 18) << "one line";
    // No width gives an empty text and ample width leaves it whole. In between characters are
    // dropped at the end, so the result is a prefix of the caption.
    EXPECT_EQ(FitTextToWidth("WXYZ", 0), "");
    EXPECT_EQ(FitTextToWidth("", -5), "");
    EXPECT_EQ(FitTextToWidth("WXYZ", 1000), "WXYZ");
    const std::string cut = FitTextToWidth("WXYZ", 18);
    EXPECT_LT(cut.size(), 4u);
    EXPECT_EQ(std::string("WXYZ").substr(0, cut.size()), cut) << "shortened from the end";
}

TEST_F(Faces, InvisibleButtonCaptionIsHiddenWhilePresenting) {
    TestObject b = Object(15, 20, 20, 220, 80);
    b.attr = 3;
    b.fgc = kBlue;
    b.name = "GO";
    AddObject(b);
    OpenFileSet();
    DisplayScreen();
    // Proves first that the caption is drawn while editing; without this the zero count below
    // would also pass if no caption was drawn in either state.
    EXPECT_GT(CountWindow(100, 40, 140, 60, kBlue), 5);
    gPreviewing = true;
    DisplayScreen();
    EXPECT_EQ(CountWindow(20, 20, 220, 80, kBlue), 0);
}

TEST_F(Faces, ButtonOfAnUnknownTextureHasNoOutlineWhileEditing) {
    TestObject b = Object(15, 20, 20, 220, 80);
    b.attr = 0;  // neither Solid, Clear nor Invisible
    b.fgc = kBlue;
    b.bgc = kRed;
    b.showName = 0;
    DrawOne(b);
    // Neither face nor outline nor caption may leave a mark, so the whole rectangle is still desk.
    EXPECT_EQ(Marked(20, 20, 220, 80), 0);
}

// ---- data fields ---------------------------------------------------------------------------------

TestObject DataField(const std::string& type, long width, const std::string& picture = "") {
    // In the rows of this file option "1" is a number, "2" characters and "3" a date.
    TestObject f = Object(10, 20, 100, 300, 130);
    f.name = "Name";
    f.options = type;
    f.common2N = width;
    f.common1C = picture;
    f.common1N = static_cast<long>(kYellow);  // label colour
    f.fgc = kBlack;
    f.bgc = kWhite;
    // The object number names the folder's column: number 7 has its value in F7.
    f.objNum = 7;
    return f;
}

TEST_F(Faces, DataFieldShowsLabelAndValueInItsBox) {
    // The first drawing opens the file set and so gives the field its column; the value can be
    // stored after that and is seen in the second drawing.
    DrawOne(DataField("2", 10));
    SetFolderValue("F7", "Smith");
    // Cleared just before drawing, so that a true value afterwards could come from the drawing
    // alone.
    gRestructure = false;
    DisplayScreen();
    EXPECT_GT(CountWindow(20, 100, 60, 130, kYellow), 5) << "the label";
    EXPECT_GT(CountWindow(120, 100, 300, 130, kWhite), 1000) << "the value box";
    EXPECT_GT(CountWindow(90, 100, 200, 130, kBlack), 5) << "the value";
    EXPECT_EQ(CountWindow(20, 100, 300, 130, kHatch), 0);
    EXPECT_FALSE(gRestructure);
}

// One stored value and the text expected for it; number is used for type "1", stored for the
// others.
struct ValueCase {
    const char* name;
    std::string type;
    long width;
    std::string picture;
    std::string stored;  // written into the column as text (dates as yyyymmdd)
    double number;       // numeric columns
    std::string shown;
};

class DataFieldValues : public Faces, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(DataFieldValues, FollowTypeAndPicture) {
    const ValueCase& c = GetParam();
    const long recno = AddObject(DataField(c.type, c.width, c.picture));
    OpenFileSet();
    // A numeric column is filled through the number call, the others through the text call.
    if (c.type == "1")
        SetFolderNumber("F7", c.number);
    else
        SetFolderValue("F7", c.stored);
    d4go(gSTU.table, recno);
    // DataFieldValueText takes no field as argument: it works on the current object, so the row
    // has to be loaded first. Nothing is drawn in this test.
    LoadObjectRecord();
    std::string text;
    ASSERT_TRUE(DataFieldValueText(text));
    EXPECT_EQ(text, c.shown);
}

// 1234.567 with two decimals rounds to 1234.57 and gets its comma as 1,234.57. The date 19950102
// shows its full month name for mmmm, and falls back to month/day/year when there is no picture.
INSTANTIATE_TEST_SUITE_P(
    Render, DataFieldValues,
    ::testing::Values(ValueCase{"CharacterTrimmed", "2", 10, "", "  Smith", 0, "Smith"},
                      ValueCase{"NumberWithPicture", "1", 10, "#,##0.00", "", 1234.567, "1,234.57"},
                      ValueCase{"NumberWithoutPicture", "1", 6, "", "", 42, "42"},
                      ValueCase{"DateWithPicture", "3", 8, "mmmm-dd-yy", "19950102", 0, "January-02-95"},
                      ValueCase{"DateWithoutPicture", "3", 8, "", "19950102", 0, "01/02/95"}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored half shapes the column when the file set is opened; the shown half is what the row
// says when it is drawn.
struct MismatchCase {
    const char* name;
    std::string typeStored, typeShown;
    long widthStored, widthShown;
    std::string pictureStored, pictureShown;
};

class DataFieldMismatch : public Faces, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(DataFieldMismatch, IsHatchedAndSchedulesARebuild) {
    const MismatchCase& c = GetParam();
    // The column is made from the stored half. Editing the row afterwards leaves the column as it
    // was, which is the disagreement under test.
    const long recno = AddObject(DataField(c.typeStored, c.widthStored, c.pictureStored));
    OpenFileSet();  // the column follows the stored field
    d4go(gSTU.table, recno);
    f4assign(gSTU.dbOptions, c.typeShown);
    f4assign_long(gSTU.dbCommon2N, c.widthShown);
    f4assign(gSTU.dbCommon1C, c.pictureShown);
    // Writes the changed row to the table before the screen is drawn from it.
    d4flush(gSTU.table);
    gRestructure = false;
    DisplayScreen();
    EXPECT_GT(CountWindow(20, 100, 300, 130, kHatch), 20);
    // The hatch starts in the field's top-left corner, so this pixel is marked whatever the
    // field's size.
    EXPECT_EQ(Window(20, 100), Shown(kHatch));
    EXPECT_TRUE(gRestructure);
}

// The rows vary one property at a time: width 10 against 12, two decimals against one at the same
// width of 8, and twice the type alone.
INSTANTIATE_TEST_SUITE_P(
    Render, DataFieldMismatch,
    ::testing::Values(MismatchCase{"CharacterWidth", "2", "2", 10, 12, "", ""},
                      MismatchCase{"NumericDecimals", "1", "1", 8, 8, "0.00", "0.0"},
                      MismatchCase{"TypeChanged", "2", "1", 8, 8, "", ""},
                      MismatchCase{"DateAsCharacter", "3", "2", 8, 8, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Faces, DataFieldWithoutColumnIsHatched) {
    TestObject f = DataField("2", 10);
    f.modAct = 1;  // no column is made for it...
    const long recno = AddObject(f);
    OpenFileSet();
    d4go(gSTU.table, recno);
    f4assign_int(gSTU.dbModAct, 0);  // ...and then it is shown
    d4flush(gSTU.table);
    gRestructure = false;
    DisplayScreen();
    EXPECT_GT(CountWindow(20, 100, 300, 130, kHatch), 20);
    // Drawing itself has to set the flag, as it was cleared just before; a missing column counts
    // like one that does not fit.
    EXPECT_TRUE(gRestructure);
}

// ---- image fields --------------------------------------------------------------------------------

TestObject ImageField() {
    TestObject f = Object(5, 20, 20, 120, 100);
    f.name = "Photo";
    f.showName = 0;
    f.bgc = kRed;
    f.fgc = kBlue;
    // Number 9 has its image name in column P9 of the folder.
    f.objNum = 9;
    return f;
}

TEST_F(Faces, ImageFieldShowsItsFolderImage) {
    WriteTga("FACE.TGA", 30, 20, kBlue);
    DrawOne(ImageField());
    SetFolderValue("P9", "R:\\FACE.TGA");
    DisplayScreen();
    // The image covers columns 20 to 49 and rows 20 to 39, so (30, 30) is inside it; (20, 90) is
    // on the field's left edge below the image, where an outline would show.
    EXPECT_EQ(Window(30, 30), Shown(kBlue));
    EXPECT_EQ(Window(20, 90), Shown(kGreen)) << "a drawn image has no outline";
}

TEST_F(Faces, ImageFieldShowsAPcxImage) {
    WritePcx("FACE.PCX", 30, 20, kBlue);
    DrawOne(ImageField());
    // The file is written as FACE.PCX and asked for in small letters, so the lookup must not
    // depend on case.
    SetFolderValue("P9", "R:\\face.pcx");
    DisplayScreen();
    EXPECT_EQ(Window(30, 30), Shown(kBlue));
    EXPECT_EQ(Window(70, 20), Shown(kGreen)) << "a drawn image has no outline";
}

TEST_F(Faces, ImageFieldImagesWaitForAutoShowWhileEditing) {
    WriteTga("FACE.TGA", 30, 20, kBlue);
    DrawOne(ImageField());
    SetFolderValue("P9", "R:\\FACE.TGA");
    // With the switch off, editing shows the outline in place of the image; presenting ignores the
    // switch.
    gAutoShow = false;
    DisplayScreen();
    EXPECT_EQ(Window(30, 30), Shown(kGreen));
    EXPECT_EQ(Window(70, 20), Shown(kRed)) << "outline";
    gPreviewing = true;
    DisplayScreen();
    EXPECT_EQ(Window(30, 30), Shown(kBlue)) << "presenting shows it";
}

// An image name that leads to no picture, either empty or of a file that does not exist.
struct ImageOutlineCase {
    const char* name;
    std::string image;
};

class ImageFieldNotDrawn : public Faces, public ::testing::WithParamInterface<ImageOutlineCase> {};

TEST_P(ImageFieldNotDrawn, ShowsTheOutline) {
    DrawOne(ImageField());
    SetFolderValue("P9", GetParam().image);
    DisplayScreen();
    EXPECT_EQ(Window(70, 20), Shown(kRed)) << "outline";
    EXPECT_EQ(Window(70, 60), Shown(kGreen));
    // An image that cannot be shown is not a field in need of a rebuild, so it gets the plain
    // outline and no hatch.
    EXPECT_EQ(CountWindow(20, 20, 120, 100, kHatch), 0);
}

INSTANTIATE_TEST_SUITE_P(Render, ImageFieldNotDrawn,
                         ::testing::Values(ImageOutlineCase{"Empty", ""},
                                           ImageOutlineCase{"MissingPcx", "NOSUCH.PCX"},
                                           ImageOutlineCase{"MissingTga", "NOSUCH.TGA"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Faces, ImageFieldPendingResizeIsHatched) {
    TestObject f = ImageField();
    f.modAct = 2;
    DrawOne(f);
    // Along the top edge the hatch marks columns 20 and 30, and the red outline shows between them
    // at 25.
    EXPECT_EQ(Window(20, 20), Shown(kHatch));
    EXPECT_EQ(Window(30, 20), Shown(kHatch));
    EXPECT_EQ(Window(25, 20), Shown(kRed));
}

// ---- windows -------------------------------------------------------------------------------------

TEST_F(Faces, LiveVideoWindowWithoutBoardIsOutlinedAndRecorded) {
    TestObject v = Object(1, 20, 20, 120, 100);
    v.fgc = kYellow;
    v.name = "Live Video Window";
    v.showName = 0;
    DrawOne(v);
    // The outline takes fgc, yellow, unlike the place window below, which is outlined in bgc.
    EXPECT_EQ(Window(70, 20), Shown(kYellow));
    // The row is the only one in the table, so the record number remembered for it is 1.
    EXPECT_EQ(gLiveVideoRec, 1);
}

TEST_F(Faces, LiveVideoWindowOnTheFirstBoardIsTheBlackColourKey) {
    // Set before drawing, because the face is chosen while the screen is drawn.
    gOverlayBoard = 1;
    TestObject v = Object(1, 20, 20, 120, 100);
    v.fgc = kYellow;
    v.showName = 0;
    DrawOne(v);
    // 101 x 81 is the whole rectangle with both corners included: even the outline gives way to
    // black.
    EXPECT_EQ(CountWindow(20, 20, 120, 100, kBlack), 101 * 81);
}

TEST_F(Faces, PlaceWindowIsOutlinedInItsFaceColour) {
    TestObject p = Object(3, 20, 20, 120, 100);
    p.bgc = kRed;
    p.fgc = kBlue;
    p.showName = 0;
    DrawOne(p);
    EXPECT_EQ(Window(70, 20), Shown(kRed));
}

// ---- primitives ----------------------------------------------------------------------------------

TEST_F(Faces, MissingImageMarkRunsDownRightTenPixelsApart) {
    OpenFileSet();
    // Paints the desk first, so that the pixels outside the mark have a known colour.
    DisplayScreen();
    gDrawDC = gWindowDC;
    DrawMissingImageMark(WindowRect{100, 100, 140, 120});
    // Marked pixels are those where x - y is a multiple of ten: 0 for (105, 105), -10 for (100,
    // 110), 40 for (140, 100). (105, 100) gives 5 and stays clear; (141, 101) gives 40 but lies
    // beyond x2.
    for (auto [x, y] : {std::pair{100, 100}, {110, 100}, {105, 105}, {100, 110}, {120, 120}, {140, 100}})
        EXPECT_EQ(Window(x, y), Shown(kHatch)) << x << "," << y;
    for (auto [x, y] : {std::pair{105, 100}, {100, 105}, {141, 101}})
        EXPECT_EQ(Window(x, y), Shown(kGreen)) << x << "," << y;
}

TEST_F(Faces, BevelOfWidthZeroDrawsNothing) {
    OpenFileSet();
    DisplayScreen();
    const auto before = WindowBytes();
    DrawBevel(gWindowDC, 10, 10, 50, 50, 0, kRed, kBlue);
    // Compares the whole surface, so a stray pixel outside the rectangle would be found as well.
    EXPECT_EQ(WindowBytes(), before);
    DrawBevel(gWindowDC, 10, 10, 50, 50, 2, kRed, kBlue);
    // Width 2 covers rows 10 and 11 and leaves row 12 alone. At the corners on the right the
    // second colour wins, as both (50, 10) and (50, 50) are blue.
    EXPECT_EQ(Window(30, 11), Shown(kRed));
    EXPECT_EQ(Window(30, 12), Shown(kGreen));
    EXPECT_EQ(Window(50, 50), Shown(kBlue)) << "the bottom line ends on x2";
    EXPECT_EQ(Window(51, 50), Shown(kGreen));
    EXPECT_EQ(Window(50, 10), Shown(kBlue)) << "the right line starts on y1";
}

TEST_F(Faces, ShadeColorClampsAndScalesOnlyAtEightBits) {
    OpenFileSet();
    // The step is added to each channel and held within 0 to 255: 250 + 20 stops at 255, and 0 -
    // 20 stays at 0.
    EXPECT_EQ(ShadeColor(gdi::rgb(250, 100, 0), 20), Shown(gdi::rgb(255, 120, 20)));
    EXPECT_EQ(ShadeColor(gdi::rgb(250, 100, 0), -20), Shown(gdi::rgb(230, 80, 0)));
}

// ---- 8-bit display ---------------------------------------------------------------------------------

TEST_F(Faces, AtEightBitsBaseNamesAlwaysTakeTheSixteenColourVariant) {
    UseDepth(8);
    // Both variants exist, so the red result shows a choice and not a fallback for a missing file.
    WriteTga8("HILLS.b16", 8, 8, kBlue);
    WriteTga8("HILLS.b04", 8, 8, kRed);
    OpenFileSet();
    SetBackground("HILLS");
    DisplayScreen();
    EXPECT_EQ(Window(2, 2), Shown(kRed));
}

TEST_F(Faces, AtEightBitsShadesAreScaledByTheColoursDistanceFromGrey) {
    // An 8-bit display can show palette colours alone, so the expected values below go through
    // nearestColor.
    UseDepth(8);
    OpenFileSet();
    // sqrt(64^2) / 32 = 2: a step of 10 becomes 20.
    EXPECT_EQ(ShadeColor(gdi::rgb(36, 36, 36), 10), gWindowDC->nearestColor(gdi::rgb(56, 56, 56)));
    // Close to grey the factor is at least 1.
    EXPECT_EQ(ShadeColor(gdi::rgb(100, 100, 100), -10), gWindowDC->nearestColor(gdi::rgb(90, 90, 90)));
}

struct PictureCase {
    const char* picture;
    double value;
    const char* shown;
};

TEST(NumberPictures, FormatAsTheDataFieldsShowThem) {
    // Halves round away from zero, so -0.5 gives -1, and the minus sign stands before the dollar
    // sign. Percent pictures multiply by 100 first: 1234.567 becomes 123456.7 and then 123457%. In
    // "0.0E+00" the value 9.96 rounds up to 10.0, so it moves to the next power as 1.0E+01.
    const PictureCase cases[] = {
        {"0", 1234.567, "1235"},          {"0", -0.5, "-1"},
        {"0.00", 1234.567, "1234.57"},    {"0.00", -0.5, "-0.50"},
        {"#,##0", 1234.567, "1,235"},     {"#,##0.00", 1234.567, "1,234.57"},
        {"$#,##0", 1234.567, "$1,235"},   {"$#,##0", -0.5, "-$1"},
        {"$#,##0.00", -0.5, "-$0.50"},    {"0%", 1234.567, "123457%"},
        {"0%", -0.5, "-50%"},             {"0.00%", 1234.567, "123456.70%"},
        {"0.00E+00", 1234.567, "1.23E+03"}, {"0.00E+00", -0.5, "-5.00E-01"},
        {"0.00E+00", 0, "0.00E+00"},      {"0.0E+00", 9.96, "1.0E+01"},
        {"#,##0", 1234567, "1,234,567"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumberPicture(c.value, c.picture), c.shown) << c.picture << " " << c.value;
}

}  // namespace
