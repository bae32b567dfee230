// The kinds and the life of an object: the kind table against the menus and the button kinds, the
// defaults of a new object, PlaceObject with accepted, cancelled and missing dialogs, object numbers,
// FindObject, DuplicateObject, DeleteObject and the size of a new button.

#include "core/drawservices.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "core/base/globals.h"
#include "core/dialoghelpers.h"
#include "editor/canvasedit.h"
#include "editor/editor_globals.h"
#include "editor/editor_links.h"
#include "editor/objectkinds.h"
#include "editor/objects.h"
#include "editor/tests/support/editor_fixture.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"

namespace {

// Red is the fill Box gives its objects, grey equals the 0xC0C0C0 background of a new object, and
// green is the desk seen where no object lies.
constexpr gdi::ColorRef kRed = gdi::rgb(255, 0, 0), kGrey = gdi::rgb(192, 192, 192), kGreen = gdi::rgb(0, 128, 0);

// Makes a red box with inclusive corners. Owner 0 means global to the file, any other owner is the
// number of the folder the object is local to.
TestObject Box(int x1, int y1, int x2, int y2, const std::string& name = "", long owner = 0, int screen = 1) {
    TestObject o;
    o.kind = 25;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.bgc = kRed;
    o.name = name;
    o.owner = owner;
    o.screen = screen;
    return o;
}

// Makes an object of any kind at one fixed place, for tests where only its identity counts. Screen
// comes before owner here, the reverse of Box, so the arguments cannot be carried over from one to
// the other. A modAct of 1 marks a row pending deletion.
TestObject Of(int kind, const std::string& name, int screen = 1, long owner = 0, int modAct = 0) {
    TestObject o = Box(10, 10, 60, 40, name, owner, screen);
    o.kind = kind;
    o.modAct = modAct;
    if (kind == 10) {  // a character field of 10
        o.options = "2";
        o.common2N = 10;
    }
    return o;
}

// ---- the kind table ---------------------------------------------------------------------------

TEST(ObjectKinds, ButtonAndExtensionFlagsAgreeWithTheButtonKindTable) {
    // The button kinds have to be set up before IsButtonKind can be asked.
    InitButtonKinds();
    for (const ObjectKind& k : ObjectKinds()) {
        // The two flags are held in the kind table and also answered by separate functions.
        // Walking the whole table makes a kind that was changed on one side only fail here by
        // name.
        EXPECT_EQ(k.button, IsButtonKind(k.code)) << k.name;
        EXPECT_EQ(k.extension, IsExtensionKind(k.code)) << k.name;
    }
    // Kind 3 is an extension without being a button, so neither flag can be derived from the
    // other.
    EXPECT_FALSE(IsButtonKind(3));
    EXPECT_TRUE(IsExtensionKind(3));
}

TEST(ObjectKinds, NamesAndDialogs) {
    // A null dialog marks a code that is not in the table: its name falls back to "Unknown Object"
    // and FindObjectKind gives null. Kinds 85 and 90 share one dialog, which tells them apart by
    // gDefinitionType.
    struct Case {
        int kind;
        const char* name;
        const char* dialog;
    } cases[] = {{3, "Place Window", "frmPlaceWindow"}, {200, "Task Switch Button", "frmTaskSwitch"},
                 {1, "Video Window", "frmVideoWindow"}, {2, "MPEG Video Window", "frmMPEGWindow"},
                 {60, "Video Button", "frmVideo"},     {90, "Print Button", "frmView"},
                 {85, "View Button", "frmView"},       {155, "Serial Button", "frmSerial"},
                 {0, "Unknown Object", nullptr},       {999, "Unknown Object", nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectKindName(c.kind), c.name) << c.kind;
        const ObjectKind* k = FindObjectKind(c.kind);
        if (c.dialog)
            EXPECT_EQ(std::string(k ? k->dialog : ""), c.dialog) << c.kind;
        else
            EXPECT_EQ(k, nullptr) << c.kind;
    }
}

// ---- defaults ---------------------------------------------------------------------------------

class Objects : public EditorTest {};

TEST_F(Objects, ResetGivesTheDefaultsOfEveryKind) {
    OpenFileSet();
    // Folder, screen, font and bevel get values of their own here, so the checks below can tell a
    // field filled from the current settings from one with a fixed default.
    gFolderId = 7;
    gScreenNo = 4;
    gFontName = "Times New Roman";
    gFontSize = 14;
    gFontStyle = 3;
    gButtonBevelWidth = 5;
    gButtonBevelShade = 6;
    // These are left-overs of an earlier object, which the reset has to clear.
    gSTU.object.objName = "old";
    gSTU.object.commonC[5] = "old";
    gSTU.object.commonN[3] = 9;
    ResetObjectRecord();
    const ObjectRecord& o = gSTU.object;
    EXPECT_EQ(TrimBlanks(o.objName), "");
    EXPECT_EQ(o.objType, 0);
    EXPECT_EQ(o.objNum, 0);
    EXPECT_EQ((std::array<int, 4>{o.x1, o.y1, o.x2, o.y2}), (std::array<int, 4>{50, 50, 200, 200}));
    EXPECT_EQ(o.objAttr, 2);
    // Colours are held with red in the lowest byte, so 0x00FFFF is full red and green, which is
    // yellow, and not cyan.
    EXPECT_EQ(o.objFGC, 0x00FFFF) << "yellow";
    EXPECT_EQ(o.objBGC, 0xC0C0C0) << "light grey";
    EXPECT_EQ(o.ownFID, 7);
    EXPECT_EQ(o.ownScrn, 4);
    // A blank options text reads as digit 0, so "no option chosen" needs no stored character.
    EXPECT_EQ(OptionDigit(1), 0);
    EXPECT_EQ(TrimBlanks(o.options), "");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.clickOK, 1);
    EXPECT_EQ(o.showName, 1);
    EXPECT_EQ(o.fntName, "Times New Roman");
    EXPECT_EQ(o.fntSize, 14);
    EXPECT_EQ(o.fntStyle, 3);
    EXPECT_EQ(o.bevelWid, 5);
    EXPECT_EQ(o.bevelSha, 6);
    EXPECT_EQ(o.shadowDe, 1);
    EXPECT_EQ(o.drawSpee, 1);
    EXPECT_EQ(o.eraseSpe, 1);
    EXPECT_EQ(o.drawDel + o.eraseDel + o.drawFade + o.eraseFad + o.linkDel + o.modAct, 0);
    EXPECT_EQ(o.commonC[5], "");
    EXPECT_EQ(o.commonN[3], 0);
}

// What a kind's dialog applies to a new object whose texts all hold "x" and numbers all hold 7:
// the texts cleared, the numbers set and the first option digit.
TEST_F(Objects, NewObjectDefaultsByKind) {
    // A 7 among the numbers means the default left that number alone. For Goto, "123" with {1, 0,
    // 0, 7} means that the first three texts are emptied, the first three numbers become 1, 0 and
    // 0, and the fourth keeps its 7.
    struct Case {
        int kind;
        std::string clearedTexts;   // "1" = dbCommon1C cleared ...
        std::array<int, 4> numbers;
        int option1;
    } cases[] = {
        {40, "1", {7, 7, 7, 7}, 0},           // Text (also shadow 0, black background)
        {25, "", {4, 7, 7, 7}, 0},            // Box: frame width FrameWidth
        {10, "1", {0x00FFFF, 10, 7, 7}, 2},   // Data Field: yellow label, 10 characters, character
        {5, "", {0, 7, 7, 7}, 1},             // Image Field: not framed, TGA
        {2, "", {7, 7, 7, 7}, 1},             // MPEG/AVI window: MPEG
        {35, "", {7, 7, 7, 7}, 0},            // Circle: nothing more
        {15, "123", {1, 0, 0, 7}, 0},         // Goto: speed 1, no time-out, effect 0
        {85, "123", {7, 7, 7, 7}, 1},         // View
        {90, "123", {7, 7, 7, 7}, 1},         // Print
        {20, "12", {7, 7, 7, 7}, 1},          // Answer
        {48, "", {7, 7, 7, 7}, 1},            // Run
        {60, "1234", {7, 7, 7, 7}, 0},        // Video
        {150, "234", {0, 7, 7, 7}, 0},        // Compare
        {155, "12", {7, 7, 7, 7}, 0},         // Serial Port
        {190, "1", {0, 7, 7, 7}, 0},          // Keyboard
        {185, "", {0, 7, 7, 7}, 0},           // Menu
        {53, "", {0, 1, 7, 7}, 1},            // Place Image
        {54, "", {0, 1, 0, 7}, 1},            // Place Text
        {55, "", {1, 1, 7, 7}, 0},            // Animation button
        {200, "1", {7, 7, 7, 7}, 0},          // Task Switch
        {51, "", {7, 7, 7, 7}, 0},            // Sound: none
    };
    OpenFileSet();
    for (const Case& c : cases) {
        // The reset blanks the options, so a first digit of 0 in the table means that the kind
        // sets none.
        ResetObjectRecord();
        ObjectRecord& o = gSTU.object;
        o.objType = c.kind;
        // The fillers go in after the reset, which would otherwise clear them again.
        o.commonC.fill("x");
        o.commonN.fill(7);
        gNewObject = true;
        ApplyNewObjectDefaults();
        // The flag is used up by the call, so the defaults count as applied once for this object.
        EXPECT_FALSE(gNewObject) << c.kind;
        // Digits count from 1 and the array from 0. Comparing two truths checks both directions:
        // listed texts must be empty and unlisted ones must still hold "x".
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(o.commonC[i - 1].empty(), c.clearedTexts.find(char('0' + i)) != std::string::npos)
                << "kind " << c.kind << " text " << i;
        EXPECT_EQ(o.commonN, c.numbers) << c.kind;
        EXPECT_EQ(OptionDigit(1), c.option1) << c.kind;
    }
    // Some kinds also change fields outside the table above. Each is checked on a freshly reset
    // record, so nothing carries over from the kind before.
    ResetObjectRecord();
    gSTU.object.objType = 40;
    ApplyNewObjectDefaults();
    EXPECT_EQ(gSTU.object.shadowDe, 0);
    EXPECT_EQ(gSTU.object.objBGC, 0);
    ResetObjectRecord();
    gSTU.object.objType = 10;
    ApplyNewObjectDefaults();
    EXPECT_EQ(gSTU.object.bevelWid, gDataFieldBevelWidth);
    ResetObjectRecord();
    gSTU.object.objType = 5;
    ApplyNewObjectDefaults();
    EXPECT_EQ(gSTU.object.objBGC, 0x00FFFF);
    EXPECT_EQ(gSTU.object.objFGC, 0x808080);
    ResetObjectRecord();
    gSTU.object.objType = 2;
    ApplyNewObjectDefaults();
    // Corners are inclusive, hence the + 1: a left edge of 50 with a width of 320 means a right
    // edge of 369. The common default of 50 to 200 would give only 151.
    EXPECT_EQ(gSTU.object.x2 - gSTU.object.x1 + 1, 320);
    EXPECT_EQ(gSTU.object.y2 - gSTU.object.y1 + 1, 240);
}

// ---- PlaceObject ------------------------------------------------------------------------------

TEST_F(Objects, AnAcceptedNewObjectIsAppendedListedDrawnAndTheEditorMoves) {
    // An object already in the table makes the new number and the new list position differ from
    // the first.
    AddObject(Box(300, 300, 320, 320));
    OpenFileSet();
    DisplayScreen();
    // Starting in another mode makes the switch to move mode visible.
    gEditMode = kResizeMode;
    // A null action leaves the record as the defaults made it, and the dialog counts as accepted
    // unless a third argument of false cancels it.
    FakeDialog("frmBox", nullptr);
    PlaceObject(25, kNewObject);
    ASSERT_EQ(RowCount(), 2);
    const ObjectRecord row = Row(2);
    EXPECT_EQ(row.objType, 25);
    EXPECT_EQ(row.objNum, 2) << "one above the highest number";
    EXPECT_EQ((std::array<int, 4>{row.x1, row.y1, row.x2, row.y2}), (std::array<int, 4>{50, 50, 200, 200}));
    EXPECT_EQ(row.ownFID, 1) << "local to the current folder";
    EXPECT_EQ(row.commonN[0], 4) << "the box's own default: frame width";
    ASSERT_EQ(gScreenObjects.size(), 2u);
    // gHitObjectIndex counts from 1, hence the - 1. The new object is the selected one.
    EXPECT_EQ(gScreenObjects[gHitObjectIndex - 1].recno, 2);
    EXPECT_EQ(editMenuCalls, std::vector<int>{2});
    EXPECT_EQ(gEditMode, kMoveMode);
    EXPECT_TRUE(gStuChanged);
    // (120, 120) is inside the default 50 to 200 square. Window and buffer are both checked, since
    // a box missing from the buffer would be lost when the window is repainted from it.
    EXPECT_EQ(Window(120, 120), Shown(kGrey));
    EXPECT_EQ(Buffer(120, 120), Shown(kGrey));
    EXPECT_EQ(canvas->mousePointer(), forms::Pointer::Default);
}

TEST_F(Objects, FieldsAreGlobalAndMarkTheFileForRestructuring) {
    OpenFileSet();
    DisplayScreen();
    for (int kind : {10, 5}) {
        // Cleared for each kind, so the second one has to set the flag itself.
        gRestructure = false;
        FakeDialog(FindObjectKind(kind)->dialog, [] { gSTU.object.ownFID = 1; });  // as if Local had been chosen
        PlaceObject(kind, kNewObject);
        const ObjectRecord row = Row(RowCount());
        EXPECT_EQ(row.objType, kind);
        // The dialog set owner 1, yet the stored row is global: PlaceObject overrides the choice
        // for data and image fields.
        EXPECT_EQ(row.ownFID, 0) << kind;
        EXPECT_TRUE(gRestructure) << kind;
    }
}

TEST_F(Objects, CancelledOrMissingDialogsCreateNothing) {
    OpenFileSet();
    DisplayScreen();
    FakeDialog("frmCircle", nullptr, false);
    PlaceObject(35, kNewObject);
    PlaceObject(120, kNewObject);  // no Capture dialog in this program
    // Only the circle's dialog was opened, so kind 120 was given up before a dialog and not
    // cancelled in one.
    EXPECT_EQ(opened, std::vector<std::string>{"frmCircle"});
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(gScreenObjects.empty());
    EXPECT_TRUE(editMenuCalls.empty());
    EXPECT_FALSE(gStuChanged);
}

TEST_F(Objects, ASecondLiveVideoWindowIsRefusedBeforeItsDialog) {
    OpenFileSet();
    DisplayScreen();
    FakeDialog("frmVideoWindow", nullptr);
    // A nonzero row number here means that the screen already has a live video window. The 5
    // matches no row, so the refusal rests on this number alone.
    gLiveVideoRec = 5;
    PlaceObject(1, kNewObject);
    // The dialog was available and would have been accepted, so an empty list shows that the check
    // comes first.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(RowCount(), 0);
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].prompt, "Only One Live Video Window Allowed per Screen");
    EXPECT_EQ(prompter.questions[0].flags, forms::MB_ICONEXCLAMATION);
}

TEST_F(Objects, ANewButtonIsSizedFromItsCaptionAndTheSettings) {
    OpenFileSet();
    DisplayScreen();
    gButtonBevelWidth = 3;
    gButtonBezelOffset = 4;
    // The outer blanks of the caption are not measured: " Next " counts as 4 characters, 28
    // pixels. Counting the object's own bevel of 9 would turn the 14 pixels of border, 2 x (3 +
    // 4), into 26.
    FakeDialog("frmGotoButton", [] {
        gSTU.object.objName = " Next ";
        gSTU.object.bevelWid = 9;  // the object's own bevel does not count
    });
    PlaceObject(15, kNewObject);
    const ObjectRecord row = Row(1);
    // 2 x (3 + 4) + 4 characters of 7 pixels + 6 wide, 2 x (3 + 4) + 14 + 4 high.
    EXPECT_EQ(row.x2, 50 + 14 + 28 + 6);
    EXPECT_EQ(row.y2, 50 + 14 + 14 + 4);
}

TEST_F(Objects, AnEditedObjectIsStoredOrKeepsItsRowWhenCancelled) {
    const long box = AddObject(Box(100, 100, 160, 160, "Alpha"));
    OpenFileSet();
    DisplayScreen();
    d4go(gSTU.table, box);
    LoadObjectRecord();
    // Editing works on the current row, its loaded record and the selected list entry, so all
    // three are set to the same object first.
    gHitObjectIndex = 1;
    // The dialog changes the record in memory before it is cancelled, so PlaceObject has to read
    // the row again to undo the change.
    FakeDialog("frmBox", [] { gSTU.object.level = 7; }, false);
    PlaceObject(25, kEditObject);
    EXPECT_EQ(gSTU.object.level, 3) << "the record in memory is the row again";
    EXPECT_EQ(Row(box).level, 3);
    FakeDialog("frmBox", [] { gSTU.object.level = 7; });
    PlaceObject(25, kEditObject);
    EXPECT_EQ(Row(box).level, 7);
    // The list keeps its own copy of the level, which has to follow the stored row.
    EXPECT_EQ(gScreenObjects[0].level, 7);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_TRUE(editMenuCalls.empty()) << "editing leaves the mode";
}

TEST_F(Objects, AFailedAppendIsReportedAndAbandoned) {
    OpenFileSet();
    DisplayScreen();
    FakeDialog("frmBox", nullptr);
    // The handle stays in gSTU after the close, so PlaceObject goes ahead and fails at the append
    // itself.
    const Data4 table = gSTU.table;
    d4close(table);  // the table is gone beneath the editor
    PlaceObject(25, kNewObject);
    // Asserted, because back() on an empty list is undefined.
    ASSERT_FALSE(prompter.questions.empty());
    // Finding the text at position 0 is a test for how the prompt begins, so whatever follows the
    // fixed words does not matter.
    EXPECT_EQ(prompter.questions.back().prompt.rfind("Cannot Add the Object to the Objects Table", 0), 0u)
        << prompter.questions.back().prompt;
    EXPECT_TRUE(gScreenObjects.empty());
    EXPECT_TRUE(editMenuCalls.empty());
    // A number is taken only once the append has worked, so a failure leaves no gap in the
    // numbering.
    EXPECT_EQ(gLastObjectNumber, 0) << "no number was handed out";
    // The closed handle is dropped so that nothing run after this test uses it.
    gSTU = ObjectsTable{};
}

TEST_F(Objects, ARowThatRefusesTheNewObjectHoldsNoObject) {
    OpenFileSet();
    DisplayScreen();
    // A caption so wide that the button's right edge does not fit the four digits of dbX2.
    SetTextMeasure([](const std::string&, int, int, const std::string&) { return TextMeasurement{6, 14, 20000, 14}; });
    FakeDialog("frmGotoButton", [] { gSTU.object.objName = "Wide"; });
    // A text 20000 pixels wide pushes the right edge past 9999, the most that four digits hold.
    // The append succeeds and only the storing fails, which is a different path from the test
    // before.
    PlaceObject(15, kNewObject);
    ASSERT_FALSE(prompter.questions.empty());
    EXPECT_EQ(prompter.questions.back().prompt.rfind("Cannot Store the Object in the Objects Table", 0), 0u);
    ASSERT_EQ(RowCount(), 1);
    // The row is already in the table by then, so it is marked like a deleted object instead of
    // being removed.
    EXPECT_EQ(Row(1).modAct, 1) << "the appended row is marked deleted, not left as a blank object";
    EXPECT_TRUE(gScreenObjects.empty());
    // Building the list again from the table shows that the mark keeps the row out, and not just
    // that PlaceObject skipped adding it.
    BuildScreenObjectList();
    EXPECT_TRUE(gScreenObjects.empty());
}

TEST_F(Objects, APrintButtonsDialogRunsOnPrintDefinitions) {
    OpenFileSet();
    std::vector<std::string> seen;
    // Notes the definition type at the moment the dialog is open, as it is set back before
    // ShowObjectDialog returns. The dialog is cancelled, so the setting back cannot depend on
    // acceptance.
    FakeDialog("frmView", [&] { seen.push_back(gDefinitionType); }, false);
    ShowObjectDialog(90);
    EXPECT_EQ(gDefinitionType, "");
    ShowObjectDialog(85);
    // The same form opened for kind 85 sees an empty type, so nothing of the print run is left
    // over.
    EXPECT_EQ(seen, (std::vector<std::string>{"PRN", ""}));
}

// ---- object numbers ---------------------------------------------------------------------------

TEST_F(Objects, NumbersCountPendingDeletionsAreNeverReusedAndAreRecountedAfterReopening) {
    TestObject gone = Box(0, 0, 5, 5);
    // The highest number belongs to a row pending deletion. Were such rows skipped, the next
    // number would be 4 and not 10.
    gone.objNum = 9;
    gone.modAct = 1;
    TestObject three = Box(0, 0, 5, 5);
    three.objNum = 3;
    AddObject(three);
    AddObject(gone);
    OpenFileSet();
    // Finding the highest number means going through the rows, so the position is set here to
    // prove that it is restored.
    d4go(gSTU.table, 1);
    EXPECT_EQ(NextObjectNumber(), 10);
    EXPECT_EQ(d4recno(gSTU.table), 1) << "the current row is kept";
    // No row holds number 10, yet the next is 11: after the first count the last number handed out
    // is remembered and the rows are not counted again.
    EXPECT_EQ(NextObjectNumber(), 11);

    // Placing, deleting and placing again: the second object is numbered above the deleted one.
    DisplayScreen();
    FakeDialog("frmCircle", nullptr);
    PlaceObject(35, kNewObject);
    const long first = RowCount();
    EXPECT_EQ(Row(first).objNum, 12);
    // DeleteObject works on the current row and its loaded record, so the circle just placed is
    // made current explicitly.
    d4go(gSTU.table, first);
    LoadObjectRecord();
    prompter.answers = {forms::IDOK};
    DeleteObject(35);
    PlaceObject(35, kNewObject);
    // The deleted circle had 12 and its number is not given out again.
    EXPECT_EQ(Row(RowCount()).objNum, 13);

    // Opening the objects table again counts from its rows.
    InstallEditorLinks();
    d4flush(gSTU.table);
    d4close(gSTU.table);
    ASSERT_TRUE(OpenObjectsTable(gWorkDir + gWorkName));
    // Zero means not counted yet. The next request goes through the rows, finds 13 as the highest
    // and gives 14.
    EXPECT_EQ(gLastObjectNumber, 0);
    EXPECT_EQ(NextObjectNumber(), 14);
    fileStoreLinks() = DefaultFileStoreLinks();
}

// ---- FindObject -------------------------------------------------------------------------------

TEST_F(Objects, FindObjectByListThenTableWithKindFilters) {
    const long box = AddObject(Of(25, "Alpha"));                // on screen 1
    const long go = AddObject(Of(15, "alpha "));                // on screen 1, a button
    const long remote = AddObject(Of(51, "Remote", 2));         // another screen, global
    const long local = AddObject(Of(15, "Local", 3, 1));        // folder 1, screen 3
    AddObject(Of(15, "Gone", 2, 0, 1));                          // pending deletion
    // This row serves as the starting position. It belongs to another folder, so no search below
    // can find it, and standing on it afterwards proves that a failed search moved nothing.
    const long other = AddObject(Of(15, "Elsewhere", 1, 2));    // folder 2
    OpenFileSet();
    DisplayScreen();
    // A filter of 0 accepts any kind, -1 any button and another value just that kind. The table
    // flag lets the search go on from the screen's list to the rows of the objects table.
    struct Case {
        const char* name;
        int filter;
        bool table;
        long found;  // 0: not found
    } cases[] = {
        {" ALPHA", 0, false, box},       // the first in drawing order
        {"alpha", -1, false, go},        // the box is passed over: not a button
        {"Alpha", 15, false, go},
        {"Alpha", 51, true, 0},
        {"Remote", 0, false, 0},         // not on this screen, the table not searched
        {"remote", -1, true, remote},    // the global rows
        {"LOCAL", 15, true, local},      // then the current folder's
        {"Remote", 15, true, 0},         // of another kind
        {"Gone", 0, true, 0},            // pending deletion
        {"Elsewhere", 0, true, 0},       // another folder's
    };
    d4go(gSTU.table, other);
    for (const Case& c : cases) {
        d4go(gSTU.table, other);
        LoadObjectRecord();
        // Cleared so that the selection left by the case before cannot pass for a new hit.
        gHitObjectIndex = 0;
        const bool found = FindObject(c.name, c.filter, c.table);
        EXPECT_EQ(found, c.found != 0) << c.name << " " << c.filter;
        // A successful search leaves the table on the found row, a failed one on the row it
        // started from.
        EXPECT_EQ(d4recno(gSTU.table), c.found ? c.found : other) << c.name << " " << c.filter;
        // Whichever row is current, the record in memory has to be that row's, or a later store
        // would write one object over another.
        EXPECT_EQ(TrimBlanks(gSTU.object.objName), TrimBlanks(Row(d4recno(gSTU.table)).objName)) << "loaded";
        // Checked just for finds made without the table search, because these come from the
        // screen's list and so have an entry to select.
        if (c.found && !c.table) EXPECT_EQ(gScreenObjects[gHitObjectIndex - 1].recno, c.found);
    }
}

TEST_F(Objects, FindObjectReportsARowItCannotReadAndFindsNothing) {
    AddObject(Of(15, "Alpha"));
    const long keep = AddObject(Of(25, "Other"));
    OpenFileSet();
    DisplayScreen();
    ASSERT_FALSE(gScreenObjects.empty());
    // The table has two rows, so 99 cannot be read: the name still matches in the list, but the
    // object behind it fails to load.
    for (ScreenObject& e : gScreenObjects)
        if (TrimBlanks(e.name) == "Alpha") e.recno = 99;  // the listed row is no longer in the table
    d4go(gSTU.table, keep);
    LoadObjectRecord();
    prompter.questions.clear();
    // The row named "Alpha" is still in the table and the flag allows the table search, so a
    // search that went on would find it. The false result shows that it stopped at the error.
    EXPECT_FALSE(FindObject("Alpha", 15, true)) << "the table pass is not tried after a failed read";
    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].prompt.rfind("Cannot Read the Object from the Objects Table", 0), 0u)
        << prompter.questions[0].prompt;
    // Position and record both stay on "Other", so a failed read does not leave the caller on half
    // a move.
    EXPECT_EQ(d4recno(gSTU.table), keep) << "the current row stays";
    EXPECT_EQ(TrimBlanks(gSTU.object.objName), "Other");
}

// ---- duplicate and delete ---------------------------------------------------------------------

TEST_F(Objects, ADuplicateLiesTenPixelsRightAndDownWithANewNumber) {
    TestObject field = Of(10, "Price");
    field.x1 = 100, field.y1 = 100, field.x2 = 180, field.y2 = 120;
    const long source = AddObject(field);
    OpenFileSet();
    DisplayScreen();
    d4go(gSTU.table, source);
    LoadObjectRecord();
    // DuplicateObject copies the loaded record, so the source has to be current and loaded
    // beforehand.
    DuplicateObject();
    ASSERT_EQ(RowCount(), 2);
    const ObjectRecord copy = Row(2);
    EXPECT_EQ((std::array<int, 4>{copy.x1, copy.y1, copy.x2, copy.y2}), (std::array<int, 4>{110, 110, 190, 130}));
    EXPECT_EQ(TrimBlanks(copy.objName), "Price") << "names are not made unique";
    EXPECT_EQ(copy.objNum, 2);
    EXPECT_EQ(copy.ownFID, 0);
    // The copy is a data field as well and global like its source, so the file has to be
    // restructured for it.
    EXPECT_TRUE(gRestructure);
    ASSERT_EQ(gScreenObjects.size(), 2u);
    EXPECT_EQ(gScreenObjects[gHitObjectIndex - 1].recno, 2);

    // A live video window shown on the screen is not duplicated.
    TestObject video = Of(1, "Live Video Window");
    const long live = AddObject(video);
    d4go(gSTU.table, live);
    LoadObjectRecord();
    // The screen is not drawn again after the row is added, so the live window's row number is set
    // by hand.
    gLiveVideoRec = live;
    DuplicateObject();
    // The third row is the video window added just above, so no copy was made.
    EXPECT_EQ(RowCount(), 3);
    EXPECT_TRUE(prompter.asked("Only One Live Video Window Allowed per Screen"));
}

TEST_F(Objects, DeleteAsksByOwnerThenMarksTheRowAndClearsItsPlace) {
    const long global = AddObject(Of(10, "Price"));
    // Owner 1 makes this box local to the current folder, while the data field above is global
    // with owner 0. The two get different questions.
    TestObject localBox = Box(200, 200, 260, 260, "", 1);
    const long local = AddObject(localBox);
    OpenFileSet();
    DisplayScreen();
    d4go(gSTU.table, global);
    LoadObjectRecord();
    // The warning about every folder belongs to the global field. Cancelling has to leave both the
    // row and the list as they were.
    prompter.answers = {forms::IDCANCEL};
    DeleteObject(10);
    EXPECT_EQ(prompter.questions.back().prompt, "Data Field 'Price' will be Deleted from Every Folder in this File.");
    EXPECT_EQ(prompter.questions.back().flags, forms::MB_OKCANCEL | forms::MB_ICONQUESTION);
    EXPECT_EQ(Row(global).modAct, 0);
    EXPECT_EQ(gScreenObjects.size(), 2u);

    d4go(gSTU.table, local);
    LoadObjectRecord();
    // The box is second in the list. Both the current row and the selected entry have to name it
    // before the deletion.
    gHitObjectIndex = 2;
    // Makes sure that the box is really drawn at this point, otherwise the green found later would
    // prove nothing.
    ASSERT_EQ(Window(230, 230), Shown(kRed));
    DeleteObject(25);
    // The box has no name, so the question shows the name of its kind instead.
    EXPECT_EQ(prompter.questions.back().prompt, "Delete Object Box?");
    // Deleting only marks the row; it stays in the table and is taken out of the screen's list.
    EXPECT_EQ(Row(local).modAct, 1);
    ASSERT_EQ(gScreenObjects.size(), 1u);
    EXPECT_EQ(gScreenObjects[0].recno, global);
    EXPECT_EQ(Window(230, 230), Shown(kGreen)) << "the desk shows where the box was";
    EXPECT_EQ(Buffer(230, 230), Shown(kGreen));
    EXPECT_FALSE(gRestructure) << "a box owns no folder column";
    // The deleted box has an empty name, the right kind and the current folder, so this search
    // would match it if marked rows were not passed over.
    EXPECT_FALSE(FindObject("", 25, true));
}

}  // namespace
