// The started program with the editor wired in: each toolbox button does what its menu item does, the
// Edit menu's marks follow New and Open, Edit > Grids works through the grid button and its dialog, the canvas of the
// main window and of the presentation window take the editor's mouse and keys, and a smaller window
// brings the toolbox back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QFrame>
#include <filesystem>
#include <fstream>
#include <set>

#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/navigation.h"
#include "obwin/frmMain.h"
#include "core/base/globals.h"
#include "obwin/menus.h"
#include "obwin/frmAbout.h"
#include "obwin/startup.h"
#include "core/statusline.h"
#include "editor/canvasedit.h"
#include "editor/dialogs/smalldialogs.h"
#include "editor/editor_globals.h"
#include "editor/editor_links.h"
#include "editor/objectkinds.h"
#include "editor/toolbox.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/tests/qt_test_env.h"
#include "platform/xbase/kit.h"
#include "present/render.h"
#include "editor/screens/frmScreens.h"
#include "editor/screens/frmUpdateIcons.h"
#include "platform/boards/capture.h"
#include "present/show/preview.h"
#include "testsupport/modal_answer.h"

namespace {

namespace fs = std::filesystem;

// Message boxes get their default; the save dialog names a file of the test's folder.
class Answers : public forms::Prompter {
public:
    // Message box texts in the order they came up. Start-up can add its own, so a test that
    // compares the whole list clears it just before its clicks.
    std::vector<std::string> prompts;
    // Path handed to the save dialog. While it is empty a save is cancelled, like any other common
    // dialog.
    std::string saveAs;
    // Answers at once with the default button, so a test does not hang on a box. The title is
    // ignored and only the text is kept.
    int messageBox(const std::string& prompt, const std::string&, int flags) override {
        prompts.push_back(prompt);
        return forms::defaultAnswer(flags);
    }
    int commonDialog(forms::CommonDialogRequest& r) override {
        if (r.action != forms::DialogAction::Save || saveAs.empty()) return forms::kDialogCancel;
        r.fileName = saveAs;
        r.fileTitle = fs::path(saveAs).filename().string();
        return forms::kDialogOk;
    }
};

// Starts the whole program anew for each test. Much of the program's state is global, so whatever
// a test or SetUp changes has to be put back in TearDown or at the end of that test.
class Program : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so that the folder outlives this function and still holds the settings when the
        // tests start the program.
        static QTemporaryDir home;
        const std::string config = home.path().toStdString() + "/config";
        // The environment must point to the temporary folder before StartApplication runs in
        // SetUp; otherwise the settings would be looked up in the user's own folders.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.path().toStdString().c_str(), 1);
        fs::create_directories(config + "/corvane");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the first test starts.
        std::ofstream(config + "/corvane/ob.ini", std::ios::binary) << "[Misc]\r\nFadeLoopDelay=0\r\n";
    }
    static void TearDownTestSuite() { forms::releaseSingleInstance(); }

    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // The remove_all that follows clears what an aborted run with the same id left behind.
        folder = fs::temp_directory_path() / ("corvane-editor-program-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        dosfs::changeDirectory(folder.string());
        // Has to be in place before StartApplication, since start-up itself can bring up a message
        // box.
        oldPrompter = forms::setPrompter(&answers);
        // A request to end the program does nothing during these tests.
        SetProgramEndHandler([] {});
        // If this fails, the test body is skipped but TearDown still runs, so TearDown works on
        // globals and does not touch the main pointer.
        ASSERT_TRUE(StartApplication(""));
        main = MainForm();
        ASSERT_NE(main, nullptr);
        for (const ObjectKind& k : ObjectKinds()) {
            // A copy of the name for the lambda, which is called long after this loop has ended.
            const std::string form = k.dialog;
            // The handler records the name and leaves gDialogAccepted alone, so no object is
            // placed. It captures the fixture, which is why TearDown replaces it with an empty
            // one.
            RegisterObjectDialog(form, [this, form] { opened.push_back(form); });  // each one cancels
        }
    }

    void TearDown() override {
        // A test that stopped in full-screen editing leaves gCanvas on the presentation window.
        // Editing is switched back first, while both windows still exist.
        if (PreviewForm() && gCanvas == PreviewForm()->canvas) TogglePreviewWindow();
        // Tests such as the box move leave gStuChanged set. Clearing the flags first means
        // CloseFile meets no unsaved work.
        ClearChangeFlags();
        CloseFile();
        for (const ObjectKind& k : ObjectKinds()) RegisterObjectDialog(k.dialog, {});
        editorLinks().gridDialog = nullptr;
        // The grid switch is global and would carry over into the next test, where the grid test
        // expects to start hidden.
        gGridVisible = false;
        UnloadSplash();
        UnloadMainForm();
        // The canvas went with the main window, so the global pointer to it is cleared rather than
        // left dangling.
        gCanvas = nullptr;
        // 2 is the Move mode, the one Edit item 2 selects.
        gEditMode = 2;
        SetProgramEndHandler(nullptr);
        forms::setPrompter(oldPrompter);
        // The process leaves the test folder before the folder is deleted.
        dosfs::changeDirectory(fs::temp_directory_path().string());
        fs::remove_all(folder);
    }

    // The index is the same number the menu command functions take: Item("mnuEditItem", 9) is the
    // item of EditMenuCommand(9).
    forms::MenuItem& Item(const std::string& array, int index) { return main->menu(array).item(index); }
    // Marks of the mode items only. Element k belongs to Edit item k + 2, so the first is Move and
    // the last is Try It.
    std::vector<bool> EditMarks() {
        std::vector<bool> marks;
        for (int i = 2; i <= 9; ++i) marks.push_back(Item("mnuEditItem", i).checked());
        return marks;
    }
    // A box placed through Objects > Box, its dialog accepting it.
    long PlaceBox() {
        // Takes the place of the recording handler for frmBox until TearDown. The drag tests rely
        // on these corners: the box covers x 100 to 160 and y 120 to 170.
        RegisterObjectDialog("frmBox", [] {
            gSTU.object.x1 = 100, gSTU.object.y1 = 120, gSTU.object.x2 = 160, gSTU.object.y2 = 170;
            gDialogAccepted = true;
        });
        Item("mnuObjectsItem", 1).click();
        // The count serves as the record number of the new box, which holds while new objects go
        // to the end of the table. In a new file with nothing else placed it is 1.
        return d4RecCount(gSTU.table);
    }
    void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
        // Follows Qt's convention: a move names no button of its own but reports the left one as
        // held, and a release names the left button but reports none held.
        QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers directly, so the editor has handled the event when Mouse returns and
        // the result can be checked at once.
        QApplication::sendEvent(w, &e);
    }
    void Key(QWidget* w, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Reads the stored row, not the object being edited in gSTU.object. The call leaves the table
    // positioned on recno.
    int RowX1(long recno) {
        d4go(gSTU.table, recno);
        return f4int(gSTU.dbX1);
    }

    fs::path folder;
    Answers answers;
    forms::Prompter* oldPrompter = nullptr;
    // Belongs to the program, not to the fixture. It is valid from SetUp until UnloadMainForm in
    // TearDown.
    frmMain* main = nullptr;
    // Form names of the object dialogs in the order they were asked for; tests clear it before a
    // click.
    std::vector<std::string> opened;
};

TEST_F(Program, NewAndOpenShowTheToolboxWithTheirModeAndCloseHidesIt) {
    FileMenuCommand(0);  // New
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(EditMarks(), (std::vector<bool>{true, false, false, false, false, false, false, false})) << "Move";
    EXPECT_TRUE(Item("mnuEditItem", 12).checked()) << "Toolbox";
    EXPECT_FALSE(main->ToolBox[0]->isHidden());
    EXPECT_TRUE(main->ToolboxBtn[0]->isChecked());

    answers.saveAs = (folder / "SET1.STU").string();
    {
        // Save As offers the icon update first: no update.
        auto update = testsupport::answerNextModal<frmUpdateIcons>([](frmUpdateIcons& d) {
            d.optUpdate[0]->setChecked(true);
            d.cmdOK->click();
        });
        // SaveFileAs does not return until its modal dialog is closed, so the answer has to be
        // armed before the call. The check after it proves that the dialog really came up.
        ASSERT_TRUE(SaveFileAs());
        EXPECT_TRUE(update.answered());
    }
    CloseFile();
    EXPECT_FALSE(Item("mnuEditItem", 12).checked());
    EXPECT_TRUE(main->ToolBox[0]->isHidden());

    // Opened without an extension, although it was saved as SET1.STU.
    OpenFile((folder / "SET1").string());
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(gEditMode, kTryItMode);
    EXPECT_EQ(EditMarks(), (std::vector<bool>{false, false, false, false, false, false, false, true})) << "Try It";
    EXPECT_TRUE(Item("mnuEditItem", 12).checked());
    // Button 9 stands for Try It and button 0 for Move, so the toolbox has followed the change of
    // mode.
    EXPECT_TRUE(main->ToolboxBtn[9]->isChecked());
    EXPECT_FALSE(main->ToolboxBtn[0]->isChecked());
}

TEST_F(Program, EachToolboxButtonDoesWhatItsMenuItemDoes) {
    FileMenuCommand(0);
    // The Objects and HyperButtons buttons open the dialog of the item's kind.
    for (int b = 13; b <= 35; ++b) {
        // Negative entries are the panel switches, which have no menu item. In this range they are
        // buttons 22 to 24.
        if (gToolMenuMap[b] < 0) continue;
        const char* menu = b < 25 ? "mnuObjectsItem" : "mnuHyperbuttonsItem";
        opened.clear();
        main->ToolboxBtn[b]->click();
        // Copied before the list is cleared for the menu click. The later comparison with the kind
        // table is needed too, because two empty lists would also be equal.
        const std::vector<std::string> byButton = opened;
        opened.clear();
        Item(menu, gToolMenuMap[b]).click();
        EXPECT_EQ(byButton, opened) << b;
        EXPECT_EQ(byButton, std::vector<std::string>{FindObjectKind(FindMenuRow(menu, gToolMenuMap[b])->kind)->dialog}) << b;
        // These buttons run a command and spring back, unlike the mode buttons, which stay
        // pressed.
        EXPECT_FALSE(main->ToolboxBtn[b]->isChecked()) << b;
    }
    for (int i = 0; i <= 13; ++i) {
        const MenuRow* row = FindMenuRow("mnuHyperExtensionItem", i);
        // Skips gaps, rows that create no object and disabled items. Item 13 is one of the last
        // while advanced development is off.
        if (!row || row->kind == 0 || !Item("mnuHyperExtensionItem", i).enabled()) continue;
        opened.clear();
        Item("mnuHyperExtensionItem", i).click();
        EXPECT_EQ(opened, std::vector<std::string>{FindObjectKind(row->kind)->dialog}) << i;
    }
    // The mode buttons set the mode and the Edit menu's marks as the items do.
    for (int b : {0, 1, 2, 3, 4, 5, 6, 9}) {
        // Starts from a mode other than the one under test, or a click without effect would pass.
        // Button 0 is Move, so it starts from Try It; button 1 starts from Move and must reach
        // Copy. The same start is set again before the menu click.
        EditMenuCommand(b == 0 ? 9 : 2);
        main->ToolboxBtn[b]->click();
        const int mode = gEditMode;
        const std::vector<bool> marks = EditMarks();
        EditMenuCommand(b == 0 ? 9 : 2);
        Item("mnuEditItem", gToolMenuMap[b]).click();
        EXPECT_EQ(gEditMode, mode) << b;
        EXPECT_EQ(EditMarks(), marks) << b;
        EXPECT_TRUE(main->ToolboxBtn[b]->isChecked()) << b;
    }
    main->ToolboxBtn[7]->click();  // Repaint
    EXPECT_FALSE(main->ToolboxBtn[7]->isChecked());
}

TEST_F(Program, EditGridsGoesThroughTheGridButton) {
    FileMenuCommand(0);
    {
        // Clicking the item presses the grid button, which opens the dialog. After Cancel the
        // grid, the button and the menu mark must all be off again.
        auto cancel = testsupport::answerNextModal<frmGrid>([](frmGrid& d) { d.cmdCancel->click(); });
        Item("mnuEditItem", 11).click();
    }
    EXPECT_FALSE(gGridVisible);
    EXPECT_FALSE(main->ToolboxBtn[kGridButton]->isChecked());
    EXPECT_FALSE(Item("mnuEditItem", 11).checked());
    {
        auto ok = testsupport::answerNextModal<frmGrid>([](frmGrid& d) {
            // Only the column width is changed; 30 has to arrive in gGridColWidth.
            d.txtColWidth->setText("30");
            d.cmdOK->click();
        });
        Item("mnuEditItem", 11).click();
    }
    EXPECT_TRUE(gGridVisible);
    EXPECT_EQ(gGridColWidth, 30);
    EXPECT_TRUE(main->ToolboxBtn[kGridButton]->isChecked());
    EXPECT_TRUE(Item("mnuEditItem", 11).checked());
    // No answer is armed here: with the grid showing, the click turns it off without asking for
    // its settings.
    Item("mnuEditItem", 11).click();
    EXPECT_FALSE(gGridVisible);
    EXPECT_FALSE(main->ToolboxBtn[kGridButton]->isChecked());
    EXPECT_FALSE(Item("mnuEditItem", 11).checked());
}

TEST_F(Program, AnObjectPlacedFromTheMenuIsMovedWithTheMainWindowsMouse) {
    FileMenuCommand(0);
    // Starts in Try It, so that finding Move afterwards proves that placing the box changed the
    // mode.
    EditMenuCommand(9);
    const long box = PlaceBox();
    ASSERT_EQ(box, 1);
    EXPECT_EQ(gEditMode, kMoveMode) << "placing switches to Move";
    EXPECT_TRUE(Item("mnuEditItem", 2).checked());
    EXPECT_TRUE(main->ToolboxBtn[0]->isChecked());
    // Object coordinates begin scaleTop above the widget's own origin, so it is subtracted from y.
    // The press lands at (110, 130) inside the box, and the drag of 40 to the right takes x1 from
    // 100 to 140.
    const int top = main->canvas->scaleTop();
    Mouse(main->canvas, QEvent::MouseButtonPress, {110, 130 - top});
    Mouse(main->canvas, QEvent::MouseMove, {150, 160 - top});
    Mouse(main->canvas, QEvent::MouseButtonRelease, {150, 160 - top});
    EXPECT_EQ(RowX1(box), 140);
    EXPECT_TRUE(gStuChanged);
}

TEST_F(Program, TheMainWindowsKeysStepScreensAndOpenAbout) {
    FileMenuCommand(0);
    ScreenMenuCommand(0);  // Add Screen: now on screen 2 of 2
    ASSERT_EQ(gScreenCount, 2);
    const int screen = gScreenNo;
    // Steps towards the other of the two screens: up from screen 2, down from screen 1.
    Key(main->canvas, screen == 2 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(gScreenNo, screen) << "the status line moves at once";
    // The number has changed but the move itself is still waiting. It is finished by hand here,
    // before the next key is sent.
    EXPECT_TRUE(ArrowMovePending());
    FinishPendingArrowMove();
    bool about = false;
    // The key press does not return while the About box is open. The timer therefore has to be set
    // first; it fires inside the box's own event loop and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            about = box->objectName() == "frmAbout";
            box->close();
        }
    });
    Key(main->canvas, Qt::Key_F8);
    EXPECT_TRUE(about);
}

TEST_F(Program, FullScreenEditingTakesTheToolboxAndTheEditorsMouse) {
    FileMenuCommand(0);
    const long box = PlaceBox();
    main->ToolboxBtn[3]->click();  // Resize
    main->ToolboxBtn[12]->click();  // to the presentation window
    frmPreview* preview = PreviewForm();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(gCanvas, preview->canvas);
    EXPECT_FALSE(preview->ToolBox[0]->isHidden());
    EXPECT_TRUE(preview->ToolboxBtn[3]->isChecked()) << "the pressed mode button comes along";
    EXPECT_FALSE(main->ToolboxBtn[12]->isChecked());
    // Resize mode on the presentation window's canvas: pulled by the bottom right corner.
    preview->ToolboxBtn[0]->click();  // Move, from this window's toolbox
    EXPECT_EQ(gEditMode, kMoveMode);
    // A move drag by 100 to the right, which takes x1 from 100 to 200. Unlike in the main window,
    // no scaleTop is subtracted from y.
    Mouse(preview->canvas, QEvent::MouseButtonPress, {110, 130});
    Mouse(preview->canvas, QEvent::MouseMove, {210, 140});
    Mouse(preview->canvas, QEvent::MouseButtonRelease, {210, 140});
    EXPECT_EQ(RowX1(box), 200);
    preview->ToolboxBtn[38]->click();  // on the HyperButtons palette: back
    EXPECT_EQ(gCanvas, main->canvas);
    // The main toolbox was left with Resize pressed. It now shows Move, the mode chosen in the
    // other window.
    EXPECT_TRUE(main->ToolboxBtn[0]->isChecked());
}

TEST_F(Program, ASmallerWindowBringsTheToolboxBack) {
    FileMenuCommand(0);
    QWidget* palette = main->ToolBox[0];
    main->resize(900, 700);
    // Lets the pending resize take effect, so that the canvas width read next is the new one.
    QApplication::processEvents();
    // Leaves just 20 pixels of the palette inside the right edge, so the smaller window would lose
    // it altogether.
    palette->move(main->canvas->width() - 20, 20);
    main->resize(600, 500);
    QApplication::processEvents();
    // The palette goes 60 pixels clear of the right edge but not left of 0, and its height stays.
    // With a canvas 500 wide and a palette 80 wide, x is 360.
    EXPECT_EQ(palette->pos(), QPoint(std::max(0, main->canvas->width() - palette->width() - 60), 20));
}

// The kind table and the menu tree that creates the kinds.
TEST(ObjectKinds, TheMenusCreateExactlyTheKindsOfTheTable) {
    std::set<int> fromMenus;
    for (const MenuRow& r : MenuTable()) {
        if (r.index < 0 || r.kind == 0) continue;
        fromMenus.insert(r.kind);
        const ObjectKind* k = FindObjectKind(r.kind);
        ASSERT_NE(k, nullptr) << r.array << " " << r.index;
        // Looks the row up backwards: the kind must name this very menu and index, so two menu
        // items cannot share a kind.
        EXPECT_EQ(std::string(k->menuArray), r.array) << k->name;
        EXPECT_EQ(k->menuIndex, r.index) << k->name;
    }
    // Each menu kind was found in the table above, so equal counts leave no table kind without a
    // menu item.
    EXPECT_EQ(fromMenus.size(), 32u);
    EXPECT_EQ(ObjectKinds().size(), 32u);
}

}  // namespace

namespace {

// The Screen and Image rows run their commands: the chooser comes up in its mode, the image commands
// answer for a screen without image fields.
TEST_F(Program, TheScreenAndImageRowsRunTheirCommands) {
    FileMenuCommand(0);
    struct Case {
        const char* array;
        int index;
        const char* caption;
    } choosers[] = {{"mnuScreenItem", 6, "Select Screen"}, {"mnuScreenItem", 9, "Select Background"}};
    for (const Case& c : choosers) {
        std::string caption;
        auto up = testsupport::answerNextModal<frmScreens>([&](frmScreens& f) {
            // Read while the dialog is up, because the form cannot be relied on after the click
            // closes it.
            caption = f.windowTitle().toStdString();
            f.cmdButton[1]->click();
        });
        Item(c.array, c.index).click();
        EXPECT_EQ(caption, c.caption);
    }
    answers.prompts.clear();
    Item("mnuImageItem", 7).click();  // Import
    Item("mnuImageItem", 3).click();  // Delete
    Item("mnuImageItem", 2).click();  // Show Name
    // One refusal for each click, in click order. The texts are compared exactly, including the
    // capital O that Import alone has in "On".
    EXPECT_EQ(answers.prompts, (std::vector<std::string>{"No Image Fields On This Screen", "No Image Fields on This Screen",
                                                         "No Image Fields on This Screen"}));
}

// Live video through the capture board: drawn where the canvas shows the window, off at every redraw and
// when the main window is minimised.
TEST_F(Program, LiveVideoComesOnWithItsWindowAndGoesOffAtARedrawAndAMinimisingResize) {
    FileMenuCommand(0);
    gOverlayBoard = 1;
    RegisterObjectDialog("frmVideoWindow", [] {
        gSTU.object.x1 = 40, gSTU.object.y1 = 50, gSTU.object.x2 = 139, gSTU.object.y2 = 129;
        gDialogAccepted = true;
    });
    Item("mnuObjectsItem", 7).click();
    DisplayScreen();
    // A copy of the board's state, so later redraws do not change what is checked here.
    const boards::CaptureBoardState on = boards::captureBoardState();
    EXPECT_TRUE(on.videoEnabled);
    // The overlay is placed in screen coordinates. The window's corner (40, 50) is first moved up
    // by scaleTop into the canvas and then mapped to the screen.
    const QPoint corner = main->canvas->mapToGlobal(QPoint(40, 50 - main->canvas->scaleTop()));
    EXPECT_EQ(on.window.topLeft(), corner) << "the overlay lies over the window on the screen";
    // The size is the difference of the corners, not a count of pixels: 139 - 40 = 99 and 129 - 50
    // = 79.
    EXPECT_EQ(on.window.size(), QSize(99, 79));
    EXPECT_GT(gLiveVideoRec, 0);
    main->setWindowState(Qt::WindowMinimized);
    // Called directly, so the test does not depend on the platform sending a resize for the
    // minimised state.
    main->Form_Resize();
    EXPECT_FALSE(boards::captureBoardState().videoEnabled) << "minimised: the video goes off";
    main->setWindowState(Qt::WindowNoState);
    DisplayScreen();
    EXPECT_TRUE(boards::captureBoardState().videoEnabled);
    AddScreen();  // the next screen, without a live video window
    EXPECT_EQ(gScreenNo, 2);
    EXPECT_FALSE(boards::captureBoardState().videoEnabled) << "the next screen's drawing takes it off";
    // TearDown does not touch the board, so it is switched off here to keep the following tests
    // without video.
    gOverlayBoard = 0;
    boards::resetCaptureBoard();
}

}  // namespace
