// The other Image menu commands and the Capture button: Delete with its pick on the canvas (or Escape),
// Show Name through the table view, Options, a frame taken from the capture board's bars and stored in
// the field, boards that cannot capture, and CaptureAction by option and board with the field found by
// name whatever its case.
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "editor/canvasedit.h"
#include "editor/canvaskeys.h"
#include "editor/images/acquire.h"
#include "editor/images/imageforms.h"
#include "image_fixture.h"
#include "platform/boards/capture.h"
#include "platform/dosfs/dosfs.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/capture_action.h"
#include "testsupport/modal_answer.h"

namespace fs = std::filesystem;

namespace {

// Runs the Image menu commands against one image field whose file path is kept in column P1 of the
// data table's first record. SetUp leaves the field drawn, its row current and its record loaded,
// because AcquireImageIntoField takes only an action number and no field. Commands that wait for a
// pick or open a window block, so each test queues its click, key or dialog answer first and then
// checks the column, the files and the recorded prompts.
class ImageCommands : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // Corners are inclusive: 10 to 109 is 100 pixels and 10 to 59 is 50, which gives the 100
        // by 50 size expected of a stored image.
        field = AddObject(PhotoField(10, 10, 109, 59));
        OpenFileSet();
        gImageSavePath = "R:";
        DisplayScreen();
        // Moving the table does not refresh the record in memory, so the load has to follow the
        // move.
        d4go(gSTU.table, field);
        LoadObjectRecord();
    }
    // Goes to the first record before reading, since a command may have left the table elsewhere.
    // The blanks that pad the column are trimmed, so an unassigned field reads as "".
    std::string Column() {
        d4go(gDBF.table, 1);
        return TrimBlanks(FieldText(d4field(gDBF.table, "P1")));
    }
    // The flush writes the assigned value out, so that the command under test starts from the
    // stored record.
    void SetColumn(const std::string& value) {
        d4go(gDBF.table, 1);
        f4assign(d4field(gDBF.table, "P1"), value);
        d4flush(gDBF.table);
    }
    long field = 0;
};

TEST_F(ImageCommands, DeleteTakesThePickedFieldsImageAfterItsQuestion) {
    // Drive R: stands for the test's directory, so this file is the one the column names as
    // R:\OLD.TGA.
    std::ofstream(dir / "OLD.TGA") << "old";
    SetColumn("R:\\OLD.TGA");
    files.answers = {forms::IDYES};
    // DeleteImageCommand does not return until the pick is made, so the click has to be queued
    // before the call and fires from the event loop running inside it. The point (50, 30) lies
    // within the field's 10 to 109 by 10 to 59.
    QTimer::singleShot(50, [] { CanvasMouseDown(1, 50, 30); });
    DeleteImageCommand();
    ASSERT_EQ(files.prompts.size(), 1u);
    EXPECT_EQ(files.prompts[0], "Delete R:\\OLD.TGA?");
    EXPECT_EQ(files.flags[0], forms::MB_YESNO | forms::MB_ICONQUESTION);
    EXPECT_EQ(Column(), "");
    EXPECT_FALSE(fs::exists(dir / "OLD.TGA"));
    EXPECT_TRUE(gDbfChanged);
    EXPECT_EQ(gActionState, kActionIdle);

    // The first deletion emptied the column, so the same pick now ends in a message instead of a
    // question. No answer is queued for it.
    files.prompts.clear();
    QTimer::singleShot(50, [] { CanvasMouseDown(1, 50, 30); });
    DeleteImageCommand();
    ASSERT_EQ(files.prompts.size(), 1u);
    EXPECT_EQ(files.prompts[0], "There is No Image Assigned to this Image Field");
}

TEST_F(ImageCommands, EscapeOrTheRightButtonWhilePickingDeletesNothing) {
    std::ofstream(dir / "OLD.TGA") << "old";
    SetColumn("R:\\OLD.TGA");
    // 27 is the code of the Escape key.
    QTimer::singleShot(50, [] {
        int escape = 27;
        CanvasKeyDown(escape, 0);
    });
    DeleteImageCommand();
    // Button 2 is the right button. It lies over the field here, so it is the button and not the
    // position that ends the pick.
    QTimer::singleShot(50, [] { CanvasMouseDown(2, 50, 30); });
    DeleteImageCommand();
    QTimer::singleShot(50, [] { CanvasMouseDown(1, 500, 400); });  // beside the field: the pick goes on
    // The miss at 50 ms leaves the command waiting, so this Escape at 100 ms is what lets it
    // return. Without it the test would hang.
    QTimer::singleShot(100, [] {
        int escape = 27;
        CanvasKeyDown(escape, 0);
    });
    DeleteImageCommand();
    // Prompts pile up over the three calls, so one check at the end covers them all.
    EXPECT_TRUE(files.prompts.empty());
    EXPECT_EQ(Column(), "R:\\OLD.TGA");
    EXPECT_TRUE(fs::exists(dir / "OLD.TGA"));
}

TEST_F(ImageCommands, WithoutImageFieldsTheCommandsSaySo) {
    std::string shown;
    // The table view is replaced by a recorder that keeps the type it was asked to show.
    imageLinks().showTableView = [&](const std::string& type) { shown = type; };
    ShowImageNames();
    EXPECT_EQ(shown, "None") << "the image-name table";
    // An empty object list is enough to leave both commands without an image field, while the file
    // set stays open. Clearing the recorder as well lets the later check prove that no table view
    // was opened.
    gScreenObjects.clear();
    shown.clear();
    ShowImageNames();
    DeleteImageCommand();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(files.prompts, (std::vector<std::string>{"No Image Fields on This Screen", "No Image Fields on This Screen"}));
}

TEST_F(ImageCommands, OptionsSetThePathUpperCasedAndTheAutomaticNames) {
    gFileName = "DEMO";
    gImageSavePath = "R:\\pictures";
    gImageAutoName = false;
    fs::create_directories(dir / "shots");
    std::string browsed;
    // The chooser answers in lower case, so the stored R:\SHOTS shows that the path was put into
    // capitals on its way through the dialog.
    imageLinks().selectDirectory = [&](const std::string& title, std::string& directory) {
        browsed = title;
        directory = "R:\\shots";
        return true;
    };
    // The answer is prepared before ShowImageOptions because that call blocks until the dialog
    // closes. The handler first checks that the dialog shows the current settings, then changes
    // both.
    auto ok = testsupport::answerNextModal<frmImageOptions>([](frmImageOptions& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Image Options For File 'DEMO'");
        EXPECT_EQ(d.txtCapturePath->text().toStdString(), "R:\\pictures");
        EXPECT_FALSE(d.chkAutoGenName->isChecked());
        d.pctMore_Click();
        d.chkAutoGenName->setChecked(true);
        d.cmdOK->click();
    });
    ShowImageOptions();
    EXPECT_EQ(browsed, "Select Capture Path");
    EXPECT_EQ(gImageSavePath, "R:\\SHOTS");
    EXPECT_TRUE(gImageAutoName);
    EXPECT_FALSE(gCancelled);
    // Cancel has to drop the typed text and set gCancelled, which the accepted run above left
    // false.
    auto cancel = testsupport::answerNextModal<frmImageOptions>([](frmImageOptions& d) {
        d.txtCapturePath->setText("elsewhere");
        d.cmdCancel->click();
    });
    ShowImageOptions();
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(gImageSavePath, "R:\\SHOTS");
    // A path longer than typing allows, held or picked, goes through the dialog whole.
    const std::string held = "R:\\" + std::string(60, 'H'), picked = "R:\\" + std::string(70, 'P');
    // The first pass only presses OK on the held path, the second replaces it through the chooser.
    // The setting is put back to the held path each time, so the passes do not depend on each
    // other.
    for (const bool browse : {false, true}) {
        SCOPED_TRACE(browse ? "picked" : "held");
        gImageSavePath = held;
        imageLinks().selectDirectory = [&](const std::string&, std::string& directory) {
            directory = picked;
            return true;
        };
        auto whole = testsupport::answerNextModal<frmImageOptions>([&](frmImageOptions& d) {
            EXPECT_EQ(d.txtCapturePath->text().toStdString(), held);
            if (browse) d.pctMore_Click();
            d.cmdOK->click();
        });
        ShowImageOptions();
        EXPECT_EQ(gImageSavePath, browse ? picked : held);
    }
    // This dialog is never shown; the key presses go straight to its text box. Real key events are
    // needed because the limit applies to typing and not to text set by the program.
    frmImageOptions typing;
    typing.txtCapturePath->setText(QString(49, 'T'));
    typing.txtCapturePath->setCursorPosition(49);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(typing.txtCapturePath, &press);
    EXPECT_EQ(typing.txtCapturePath->text().size(), 49) << "typing stops at 49 characters";
    // One below the limit the same key press must be accepted, which proves that the refusal above
    // came from the limit and not from a box that ignores the event.
    typing.txtCapturePath->setText(QString(48, 'T'));
    typing.txtCapturePath->setCursorPosition(48);
    QApplication::sendEvent(typing.txtCapturePath, &press);
    EXPECT_EQ(typing.txtCapturePath->text().size(), 49);
}

TEST_F(ImageCommands, ACapturedFrameOfTheBarsIsStoredInTheField) {
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
    // Board 1 is the one that can capture; 0, 2 and 3 are refused in the test of boards below.
    gOverlayBoard = 1;
    gScreenWidthPx = 640;
    gScreenHeightPx = 480;
    auto capture = testsupport::answerNextModal<frmFrameCapture>([](frmFrameCapture& f) {
        EXPECT_TRUE(boards::captureBoardState().videoEnabled);
        f.Form_KeyDown(32);  // Space freezes
        EXPECT_TRUE(f.frozen());
        f.Form_KeyDown(13);  // Enter takes it
    });
    // Action 5 goes through the capture window. The result is -1 when an image was stored and 0
    // when none was, as the escaped run below shows.
    EXPECT_EQ(AcquireImageIntoField(5), -1);
    EXPECT_TRUE(capture.answered());
    EXPECT_FALSE(boards::captureBoardState().videoEnabled) << "the window's unload switches the video off";
    EXPECT_EQ(Column(), "R:\\P0000001.TGA");
    EXPECT_EQ(Geometry(Path("P0000001.TGA")), "TGA 100 50");
    // The bars' first (white-grey) and sixth (red) columns, scaled into the field.
    const std::uint32_t grey = PixelAt(Path("P0000001.TGA"), 5, 10), red = PixelAt(Path("P0000001.TGA"), 78, 10);
    EXPECT_GT((grey >> 16) & 0xFF, 0x90u);
    EXPECT_GT((grey >> 8) & 0xFF, 0x90u);
    EXPECT_GT((red >> 16) & 0xFF, 0x90u);
    EXPECT_LT((red >> 8) & 0xFF, 0x40u);
    EXPECT_TRUE(TemporaryFilesLeft().empty()) << "the captured frame and the processed file are gone";

    // Escape leaves the window without a frame, so the column must keep the path of the image
    // stored before.
    auto escape = testsupport::answerNextModal<frmFrameCapture>([](frmFrameCapture& f) { f.Form_KeyDown(27); });
    EXPECT_EQ(AcquireImageIntoField(5), 0);
    EXPECT_EQ(Column(), "R:\\P0000001.TGA");
    EXPECT_TRUE(TemporaryFilesLeft().empty());
}

TEST_F(ImageCommands, BoardsThatCannotCaptureTakeNoFrameAndSaySo) {
    struct Case {
        int board;
        const char* message;
    } cases[] = {{2, "The VIGAWINDOW Board Cannot Capture a Frame"},
                 {3, "The BRAVADO Board Cannot Capture a Frame"},
                 {0, "No Video Capture Board Is Installed"}};
    // Prompts are cleared for each board so that exactly one message is expected. No answer for a
    // capture window is prepared, as the refusal has to come without one.
    for (const Case& c : cases) {
        files.prompts.clear();
        gOverlayBoard = c.board;
        EXPECT_EQ(AcquireImageIntoField(5), 0);
        EXPECT_EQ(files.prompts, std::vector<std::string>{c.message});
        EXPECT_EQ(Column(), "");
        EXPECT_TRUE(TemporaryFilesLeft().empty());
    }
}

// Tests what CaptureAction decides, apart from the image work: the acquire link is a recorder, and
// the screen holds two fields named alike, a third field and a button of kind 120.
class CaptureButton : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        TestObject photo;  // two fields of one name: the later in drawing order is used
        photo.kind = 5, photo.x1 = 10, photo.y1 = 10, photo.x2 = 109, photo.y2 = 59, photo.name = "Photo";
        AddObject(photo);
        TestObject second = photo;
        second.y1 = 200, second.y2 = 259, second.name = "PHOTO";
        later = AddObject(second);
        TestObject other;
        other.kind = 5, other.x1 = 300, other.y1 = 10, other.x2 = 399, other.y2 = 59, other.name = "Other";
        AddObject(other);
        TestObject snap;
        snap.kind = 120, snap.x1 = 500, snap.y1 = 400, snap.x2 = 599, snap.y2 = 439, snap.name = "Snap";
        button = AddObject(snap);
        OpenFileSet();
        gImageSavePath = "R:";
        BuildScreenObjectList();
        // Notes the action and the row that is current at the moment of the call, which shows
        // whether CaptureAction moved to the right field first. The -1 mimics a stored image and
        // has to arrive in gResult.
        captureActionLinks().acquireImageIntoField = [this](int action) {
            actions.push_back(action);
            acquiredInto.push_back(d4recno(gSTU.table));
            return -1;
        };
    }
    void TearDown() override {
        // The recorder holds this fixture's address, so the links are reset before the fixture
        // goes away.
        captureActionLinks() = CaptureActionLinks{};
        ImageTest::TearDown();
    }
    // Rewrites the button's own row with the given option and field name, reloads it and runs the
    // action. CaptureAction works on the loaded object, so the load has to come after the
    // assignments.
    void Press(const std::string& options, const std::string& fieldName) {
        d4go(gSTU.table, button);
        f4assign(gSTU.dbOptions, options);
        f4assign(gSTU.dbFldName, fieldName);
        d4flush(gSTU.table);
        LoadObjectRecord();
        CaptureAction();
    }
    long later = 0, button = 0;
    std::vector<int> actions;
    std::vector<long> acquiredInto;
};

TEST_F(CaptureButton, TheOptionAndTheBoardDecide) {
    // Option 1 captures with action 5, but only on board 1. Option 3 passes action 7 whether or
    // not there is a board, and option 2 acquires nothing on board 1.
    struct Case {
        const char* options;
        int board;
        std::vector<int> actions;
    } cases[] = {
        {"1", 1, {5}}, {"1", 0, {}}, {"1", 2, {}}, {"1", 3, {}}, {"2", 1, {}}, {"3", 0, {7}}, {"3", 1, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " on board " + std::to_string(c.board));
        actions.clear();
        files.prompts.clear();
        gOverlayBoard = c.board;
        Press(c.options, "Photo");
        EXPECT_EQ(actions, c.actions);
        // A button pressed on a board that cannot capture stays silent, unlike
        // AcquireImageIntoField called directly, which shows a message.
        EXPECT_TRUE(files.prompts.empty()) << "no message";
        // CaptureAction moves to the field's row for the acquisition, so both the table position
        // and the record in memory have to come back to the button.
        EXPECT_EQ(d4recno(gSTU.table), button) << "the button is current again";
        EXPECT_EQ(gSTU.object.objType, 120);
    }
}

TEST_F(CaptureButton, TheFieldIsFoundByNameInAnyCaseTheLastOneWinning) {
    // The outer blanks and the case are ignored, so this matches both "Photo" and "PHOTO", and the
    // one added later is taken.
    Press("3", "  photo ");
    EXPECT_EQ(acquiredInto, std::vector<long>{later});
    EXPECT_EQ(gResult, -1);
    acquiredInto.clear();
    Press("3", "nope");
    EXPECT_TRUE(acquiredInto.empty());
    // The name is shown in capitals, as it was put for the search. Comparing the whole list also
    // proves that the successful press before raised no message.
    EXPECT_EQ(files.prompts, std::vector<std::string>{"Image Field 'NOPE' Not Found"});
    EXPECT_EQ(files.flags.back(), forms::MB_ICONEXCLAMATION);
    EXPECT_EQ(d4recno(gSTU.table), button);
}

TEST_F(CaptureButton, ThroughTheButtonsOwnDispatchTheEditorStoresTheImage) {
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
    ASSERT_TRUE(Convert("-size 8x8 xc:blue -type TrueColor", Path("blue.tga")));
    // The real acquire function takes the recorder's place, so this test runs the whole way from
    // button to stored file.
    captureActionLinks().acquireImageIntoField = AcquireImageIntoField;
    buttonActions().CaptureAction = CaptureAction;
    auto dialog = testsupport::answerNextModal<frmImportName>([&](frmImportName& d) {
        d.txtFileName->setText(QString::fromStdString(Path("blue.tga")));
        d.cmdOK->click();
    });
    d4go(gSTU.table, button);
    f4assign(gSTU.dbOptions, "3");
    f4assign(gSTU.dbFldName, "Other");
    d4flush(gSTU.table);
    LoadObjectRecord();
    gEditMode = kTryItMode;
    ExecuteButton();
    // TearDown in this fixture resets only the capture links, so the button's hook is cleared
    // here, ahead of the checks.
    buttonActions().CaptureAction = nullptr;
    d4go(gDBF.table, 1);
    // "Other" was the third object added and its path is kept in P3, so the image went to the
    // named field and to neither Photo. The 8 by 8 source is brought to that field's 100 by 50.
    EXPECT_EQ(TrimBlanks(FieldText(d4field(gDBF.table, "P3"))), "R:\\P0000001.TGA");
    EXPECT_EQ(Geometry(Path("P0000001.TGA")), "TGA 100 50");
}

}  // namespace
