// frmScreens on Qt's offscreen platform over file sets made in code: caption, buttons and scroll bars per
// mode, frames and "No Icon", a one-column scroll that copies the drawn cells and reads only the new
// column's icons, a selection that stays with its folder and screen while the grid scrolls, the picks of
// Update mode, the OK results (a colour, a background, a screen), background deletion by exact name.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>
#include <fstream>

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "core/screenicons.h"
#include "editor/screens/frmScreens.h"
#include "image_fixture.h"
#include "platform/dosfs/dosfs.h"
#include "platform/gdi/dc.h"
#include "platform/xbase/kit.h"
#include "testsupport/modal_answer.h"

namespace fs = std::filesystem;

namespace {

// Drives the real chooser form: a test hands Choose a lambda, which runs while the form is up,
// clicks cells, moves scroll bars, samples pixels of the canvas and closes the form. What was
// chosen is read afterwards from the globals gScreensMode and gDialogResult, or from the screen
// flags in Update mode. Cells passed to the helpers are counted from 1 among the visible ones, so
// the same cell means another folder or screen once the grid has scrolled. Colours are 0x00BBGGRR,
// which makes 0x0000FF red.
constexpr gdi::ColorRef kRed = 0x0000FF, kGridGrey = 0xC0C0C0;

// Fixture with 6 folders and 7 screens, more than the 4 x 5 cells that fit, so that both scroll
// bars have a range of 2.
class Chooser : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        OpenFileSet();
        // The opened file set already holds folder 1; these rows bring the folders to 6, one grid
        // column each.
        for (int f = 2; f <= 6; ++f) AddFolderRow("FOLDER" + std::to_string(f));
        gScreenCount = 7;
    }
    // Opens the chooser in the mode and runs answer on it while it is up.
    template <class F>
    void Choose(const std::string& mode, F answer) {
        // The answer has to be registered before the chooser opens, because ShowScreensChooser
        // comes back only after the form is closed.
        auto up = testsupport::answerNextModal<frmScreens>(answer);
        ShowScreensChooser(mode);
        // Without this check a chooser that did not open would pass, as none of the expectations
        // inside the lambda would have run.
        EXPECT_TRUE(up.answered());
    }
    // An icon of one colour for (folder, screen), its row numbered.
    void GiveIcon(long folder, int screen, gdi::ColorRef colour) {
        const std::int32_t id = NextFreeIconNumber();
        // WriteIcon is given a bare file name, so the directory is cut from the host path of the
        // numbered icon.
        WriteIcon(fs::path(dosfs::hostPath(IconFileName(id))).filename().string(), 80, 60, colour);
        // The seek below uses the selected tag, so the folder-and-screen order must be chosen
        // first.
        d4tag_select(gSCR.table, gSCR.tagScrnOrder);
        if (d4seek(gSCR.table, OwnScreenKey(folder, screen)) != r4success) {
            // A pair without a row gets one with its key fields filled; an existing row is reused,
            // so a pair is not entered twice.
            ASSERT_EQ(d4append_blank(gSCR.table), 0);
            f4assign_long(gSCR.dbOwnFID, folder);
            f4assign_int(gSCR.dbOwnScrn, screen);
        }
        // Either way the pair's row is the current record here, so the number lands in the right
        // one.
        f4assign_long(gSCR.dbIconID, id);
        d4flush(gSCR.table);
    }
    // Gives each pair its own colour, so a cell showing the wrong folder or screen is noticed.
    // Folders 1 to 6 give red 40 to 240 and screens 1 to 7 give green 30 to 210; both fit a byte,
    // and the steps are wide enough to survive the loss of three low bits.
    static gdi::ColorRef ColourOf(long folder, int screen) {
        return gdi::rgb(static_cast<int>(folder * 40), static_cast<int>(screen * 30), 200);
    }
    // The colour inside visible cell (column, row), at its middle.
    static gdi::ColorRef CellColour(frmScreens& f, int column, int row) {
        const ChooserGeometry& g = f.geometry();
        // For cell (1, 1) of a screens mode this is pixel (22 + 40, 16 + 30) = (62, 46), well away
        // from the frame.
        return f.pctIcons->dc()->getPixel(CellLeft(g, column) + g.cellWidth / 2, CellTop(g, row) + g.cellHeight / 2);
    }
    // The colour of the frame's middle ring above visible cell (column, row).
    static gdi::ColorRef FrameColour(frmScreens& f, int column, int row) {
        const ChooserGeometry& g = f.geometry();
        // Three pixels above the cell's top edge lies outside the icon, so the sample depends on
        // the frame alone, whatever the cell shows.
        return f.pctIcons->dc()->getPixel(CellLeft(g, column) + 10, CellTop(g, row) - 3);
    }
    // Calls the mouse handler directly with button 1, five pixels inside the cell's corner. No
    // window event is sent, so a second call counts as another single click and not as a double
    // click.
    static void ClickCell(frmScreens& f, int column, int row) {
        const ChooserGeometry& g = f.geometry();
        f.pctIcons_MouseDown(1, CellLeft(g, column) + 5, CellTop(g, row) + 5);
    }
    // How the canvas shows a colour that went through a 15-bit icon.
    gdi::ColorRef Near(gdi::ColorRef c) const {
        // Five bits per channel are left after the icon file, so the low three are cleared before
        // the canvas conversion: a green of 90 becomes 88.
        return Shown(gdi::rgb(gdi::redOf(c) & 0xF8, gdi::greenOf(c) & 0xF8, gdi::blueOf(c) & 0xF8));
    }
};

TEST_F(Chooser, EachModeHasItsCaptionButtonsAndScrollBars) {
    struct Case {
        const char* mode;
        const char* caption;
        bool addAndDelete;
        int columns, rows, totalColumns, totalRows;
    } cases[] = {
        {"Overview", "Select Screen", false, 4, 5, 6, 7},
        {"Goto", "Select Goto Screen", false, 4, 5, 6, 7},
        {"Update", "Select Icons to Update", false, 4, 5, 6, 7},
        {"Multiple", "Select Destination Screen(s)", false, 4, 5, 6, 7},
        {"Background", "Select Background", true, 3, 4, 4, 4},  // the 16 colours in 4 rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A bar is expected just when there is more than fits. The folder modes have 6 - 4 = 2
        // steps across and 7 - 5 = 2 down; Background has 4 - 3 = 1 across and none down, so its
        // vertical bar is hidden.
        Choose(c.mode, [&](frmScreens& f) {
            EXPECT_EQ(f.windowTitle().toStdString(), c.caption);
            EXPECT_FALSE(f.cmdButton[0]->isHidden());
            EXPECT_FALSE(f.cmdButton[1]->isHidden());
            // Buttons 2 and 3, which add and delete backgrounds, belong to Background mode only;
            // OK (0) and Cancel (1) are there in every mode.
            EXPECT_EQ(!f.cmdButton[2]->isHidden(), c.addAndDelete);
            EXPECT_EQ(!f.cmdButton[3]->isHidden(), c.addAndDelete);
            EXPECT_EQ(f.visibleColumns(), c.columns);
            EXPECT_EQ(f.visibleRows(), c.rows);
            EXPECT_EQ(f.totalColumns(), c.totalColumns);
            EXPECT_EQ(f.totalRows(), c.totalRows);
            EXPECT_EQ(!f.hsbIcons->isHidden(), c.totalColumns > c.columns);
            EXPECT_EQ(f.hsbIcons->maximum(), c.totalColumns - c.columns);
            EXPECT_EQ(f.hsbIcons->pageStep(), c.columns);
            EXPECT_EQ(!f.vsbIcons->isHidden(), c.totalRows > c.rows);
            EXPECT_EQ(f.vsbIcons->maximum(), c.totalRows - c.rows);
            f.cmdButton[1]->click();
        });
        // The global that carried the mode in carries the choice out, so after Cancel it must be
        // empty and not still name the mode.
        EXPECT_EQ(gScreensMode, "") << "Cancel";
        EXPECT_EQ(gDialogResult, 0);
    }
}

TEST_F(Chooser, AFileWithFewerFoldersInItsViewHasAsManyColumns) {
    // Narrows the folder view to folders 1 and 2, though all six rows stay in the table: the
    // columns must follow the view.
    ASSERT_EQ(relate4query_set(gFolderView, "dbOwnFID <= 2"), 0);
    // The count that belonged to the wider view is replaced by -1 before the chooser asks for its
    // columns.
    gViewFolderCount = -1;
    gScreenCount = 2;
    Choose("Overview", [](frmScreens& f) {
        EXPECT_EQ(f.totalColumns(), 2);
        EXPECT_EQ(f.visibleColumns(), 2) << "cut to the folders there are";
        EXPECT_EQ(f.visibleRows(), 2);
        EXPECT_TRUE(f.hsbIcons->isHidden());
        EXPECT_TRUE(f.vsbIcons->isHidden());
        f.cmdButton[1]->click();
    });
}

TEST_F(Chooser, IconsShowWhereTheyAreAndNoIconWhereNotWithTheSelectedCellFramedRed) {
    GiveIcon(1, 1, ColourOf(1, 1));
    GiveIcon(2, 2, ColourOf(2, 2));
    GiveIcon(3, 1, 0);
    fs::resize_file(dosfs::hostPath(ScreenIconFile(3, 1)), 5);  // an icon that cannot be drawn
    Choose("Overview", [&](frmScreens& f) {
        EXPECT_EQ(CellColour(f, 1, 1), Near(ColourOf(1, 1)));
        EXPECT_EQ(CellColour(f, 2, 2), Near(ColourOf(2, 2)));
        // Two ways to have no picture: (1, 2) was given no icon, while (3, 1) has a row and a file
        // too short to hold a TGA header. Both must look alike.
        for (auto [c, r] : {std::pair{1, 2}, std::pair{3, 1}}) {
            // "No Icon" in bold grey on the grid's own colour.
            const ChooserGeometry& g = f.geometry();
            // Grey pixels are counted over the whole cell and only a lower limit is set, so the
            // check does not depend on the font's exact shapes or on where the text is placed.
            int grey = 0;
            for (int y = CellTop(g, r); y < CellTop(g, r) + g.cellHeight; ++y)
                for (int x = CellLeft(g, c); x < CellLeft(g, c) + g.cellWidth; ++x)
                    if (f.pctIcons->dc()->getPixel(x, y) == Near(0x808080)) ++grey;
            EXPECT_GT(grey, 20) << "cell " << c << "," << r;
        }
        EXPECT_EQ(FrameColour(f, 2, 2), Near(kGridGrey));
        ClickCell(f, 2, 2);
        EXPECT_EQ(FrameColour(f, 2, 2), Near(kRed));
        ClickCell(f, 1, 1);
        EXPECT_EQ(FrameColour(f, 2, 2), Near(kGridGrey)) << "the last clicked cell is unframed";
        EXPECT_EQ(FrameColour(f, 1, 1), Near(kRed));
        const ChooserGeometry& g = f.geometry();
        f.pctIcons_MouseDown(1, CellLeft(g, 2) - 3, CellTop(g, 2) + 5);  // the gap: nothing changes
        // Cell 1 ends at x = 101 and cell 2 starts at 121, so the click at 118 hits neither and
        // the earlier selection has to stay.
        EXPECT_EQ(FrameColour(f, 1, 1), Near(kRed));
        f.cmdButton[0]->click();
    });
    // The folder name comes back padded with blanks, hence the trim; the screen number is the
    // dialog result.
    EXPECT_EQ(TrimBlanks(gScreensMode), "FOLDER1");
    EXPECT_EQ(gDialogResult, 1);
}

TEST_F(Chooser, WithIconsOffEveryCellSaysNoIcon) {
    GiveIcon(1, 1, ColourOf(1, 1));
    // The icon for (1, 1) exists on disk, so "No Icon" here can come only from the setting.
    // imagesDrawn at 0 shows that no picture was drawn at all.
    gUseIcons = 0;
    Choose("Overview", [&](frmScreens& f) {
        EXPECT_NE(CellColour(f, 1, 1), Near(ColourOf(1, 1)));
        EXPECT_EQ(f.imagesDrawn(), 0);
        f.cmdButton[1]->click();
    });
}

TEST_F(Chooser, AOneColumnScrollCopiesTheDrawnCellsAndReadsOnlyTheNewColumnsIcons) {
    // All 42 cells get an icon, so that every cell brought into view adds exactly one to
    // imagesDrawn and the counts below can be exact.
    for (long folder = 1; folder <= 6; ++folder)
        for (int screen = 1; screen <= 7; ++screen) GiveIcon(folder, screen, ColourOf(folder, screen));
    Choose("Overview", [&](frmScreens& f) {
        ASSERT_EQ(f.imagesDrawn(), 4 * 5);
        // The icons of folders 2..4 change on disk: cells already shown must not be read again.
        for (long folder = 2; folder <= 4; ++folder)
            for (int screen = 1; screen <= 5; ++screen)
                WriteIcon(fs::path(dosfs::hostPath(ScreenIconFile(folder, screen))).filename().string(), 80, 60, 0);
        // Column c now shows folder c + 1. The files of folders 2 to 4 have turned black
        // meanwhile, so a cell that was read again instead of copied would show black and not its
        // old colour.
        f.hsbIcons->setValue(1);
        EXPECT_EQ(f.imagesDrawn(), 4 * 5 + 5) << "one new column of five icons";
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 5; ++r)
                EXPECT_EQ(CellColour(f, c, r), Near(ColourOf(c + 1, r))) << "copied cell " << c << "," << r;
        for (int r = 1; r <= 5; ++r) EXPECT_EQ(CellColour(f, 4, r), Near(ColourOf(5, r))) << "new column, row " << r;
        // Rows 6 and 7 come in for the four visible columns, which makes 25 + 8 = 33 images. The
        // grid now starts at folder 2 and screen 3, so its cell (4, 5) is folder 5, screen 7.
        f.vsbIcons->setValue(2);
        EXPECT_EQ(f.imagesDrawn(), 4 * 5 + 5 + 2 * 4) << "two new rows of four icons";
        EXPECT_EQ(CellColour(f, 4, 5), Near(ColourOf(5, 7)));
        f.hsbIcons->setValue(0);
        f.vsbIcons->setValue(0);
        f.cmdButton[1]->click();
    });
}

TEST_F(Chooser, TheSelectionStaysWithItsFolderAndScreenWhenTheGridScrolls) {
    Choose("Goto", [&](frmScreens& f) {
        ClickCell(f, 2, 3);  // FOLDER2, screen 3
        // One step right and one down move folder 2, screen 3 from cell (2, 3) to cell (1, 2).
        // Cell (2, 3) now shows folder 3, screen 4 and must lose its frame.
        f.hsbIcons->setValue(1);
        f.vsbIcons->setValue(1);
        EXPECT_EQ(FrameColour(f, 1, 2), Near(kRed)) << "the frame moved with its cell";
        EXPECT_EQ(FrameColour(f, 2, 3), Near(kGridGrey));
        f.cmdButton[0]->click();
    });
    EXPECT_EQ(TrimBlanks(gScreensMode), "FOLDER2");
    // "FOLDER2" is 7 characters, so 8 blanks follow; callers get the field's full width and trim
    // it where they need to.
    EXPECT_EQ(gScreensMode.size(), 15u) << "the folder name at full width";
    EXPECT_EQ(gDialogResult, 3);
    Choose("Overview", [&](frmScreens& f) {
        ClickCell(f, 1, 1);
        // Column 1 now shows folder 3. OK must still return folder 1, so the result has to come
        // from the stored selection and not from what is visible.
        f.hsbIcons->setValue(2);  // the selected cell is out of sight
        f.cmdButton[0]->click();
    });
    EXPECT_EQ(TrimBlanks(gScreensMode), "FOLDER1");
    EXPECT_EQ(gDialogResult, 1);
    // The selection made in the chooser before this one must not carry over: a new form starts
    // with none.
    Choose("Overview", [&](frmScreens& f) { f.cmdButton[0]->click(); });
    EXPECT_EQ(gDialogResult, 0) << "OK without a selection";
}

TEST_F(Chooser, UpdateModeStartsWithNoPicksAndAClickTogglesThePair) {
    // A pick left from earlier; if opening did not clear it, this screen would be included in the
    // next update unasked.
    SetScreenFlag(3, 2, true);
    Choose("Update", [&](frmScreens& f) {
        EXPECT_FALSE(ScreenFlag(3, 2)) << "opening clears the picks";
        ClickCell(f, 2, 4);
        EXPECT_TRUE(ScreenFlag(2, 4)) << "a missing row is made, picked";
        EXPECT_EQ(FrameColour(f, 2, 4), Near(kRed));
        // The two clicks must cancel each other out, so both the stored flag and the red frame
        // have to be gone.
        ClickCell(f, 1, 1);
        ClickCell(f, 1, 1);
        EXPECT_FALSE(ScreenFlag(1, 1));
        EXPECT_EQ(FrameColour(f, 1, 1), Near(kGridGrey));
        f.cmdButton[0]->click();
    });
    // In this mode a nonzero result only says that OK was pressed; which screens were picked is
    // read from their flags.
    EXPECT_NE(gDialogResult, 0);
    EXPECT_TRUE(ScreenFlag(2, 4));
}

// A double click as the grid gets it from the window system: a press, then the double-click event in
// place of the second press.
void DoubleClick(frmScreens& f, int column, int row) {
    const ChooserGeometry& g = f.geometry();
    const QPointF at(CellLeft(g, column) + 5, CellTop(g, row) + 5);
    // This is Qt's own order for a double click. The second press arrives only as
    // MouseButtonDblClick, so a handler that counted presses alone would miss it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // A release names the left button as its cause but reports no button still held, as Qt
        // does for real input.
        QMouseEvent e(type, at, f.pctIcons->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the form has handled each step before the next is sent
        // and the caller can check the outcome straight away.
        QApplication::sendEvent(f.pctIcons, &e);
    }
}

TEST_F(Chooser, ADoubleClickChoosesTheCellWhereOneIsChosenAndPicksAgainWhereScreensArePicked) {
    Choose("Goto", [&](frmScreens& f) {
        DoubleClick(f, 2, 3);
        EXPECT_FALSE(f.isVisible()) << "a double click is OK";
        // If the double click did not close the form, Cancel does, so a failed expectation does
        // not leave the test waiting in the modal form.
        if (f.isVisible()) f.cmdButton[1]->click();
    });
    EXPECT_EQ(TrimBlanks(gScreensMode), "FOLDER2");
    EXPECT_EQ(gDialogResult, 3);
    Choose("Background", [&](frmScreens& f) {
        DoubleClick(f, 1, 1);  // COLOR 1, CYAN
        if (f.isVisible()) f.cmdButton[1]->click();
    });
    // The cell is named by the colour's number, 1, but the result carries its value: cyan is
    // 0xFFFF00 in 0x00BBGGRR, which gives "COLOR 16776960".
    EXPECT_EQ(gScreensMode, "COLOR " + std::to_string(0xFFFF00));
    Choose("Update", [&](frmScreens& f) {
        DoubleClick(f, 2, 4);
        EXPECT_TRUE(f.isVisible()) << "picking screens goes on";
        EXPECT_FALSE(ScreenFlag(2, 4)) << "two clicks: picked and unpicked";
        // The double click toggles twice and the single click once more, so an odd number of
        // toggles leaves the screen picked.
        DoubleClick(f, 1, 2);
        ClickCell(f, 1, 2);
        EXPECT_TRUE(ScreenFlag(1, 2)) << "three clicks: picked";
        if (f.isVisible()) f.cmdButton[0]->click();
    });
    EXPECT_NE(gDialogResult, 0);
    EXPECT_FALSE(ScreenFlag(2, 4));
    EXPECT_TRUE(ScreenFlag(1, 2));
}

TEST_F(Chooser, BackgroundOkGivesTheColourValueOrTheBackgroundsName) {
    // 94 x 64 is the cell size of Background mode. One file and 16 colours make 17 entries, and at
    // 4 rows these need 5 columns.
    WriteIcon("sunset.T16", 94, 64, gdi::rgb(250, 120, 0));
    Choose("Background", [&](frmScreens& f) {
        ASSERT_EQ(f.backgrounds().files, 1);
        EXPECT_EQ(CellColour(f, 1, 1), Near(gdi::rgb(250, 120, 0)));
        // Colour cells do not pass through a 15-bit icon file, so the full value is compared,
        // without the masking Near does.
        EXPECT_EQ(CellColour(f, 1, 2), Shown(0xFFFF00)) << "COLOR 1, CYAN, after the files";
        // With 5 columns and 3 visible, 2 is the last scroll position; visible column 3 is then
        // column 5.
        f.hsbIcons->setValue(2);
        ClickCell(f, 3, 1);  // the 16th colour, BLACK: the 17th cell, first row of the fifth column
        f.cmdButton[0]->click();
    });
    EXPECT_EQ(gScreensMode, "COLOR 0");
    Choose("Background", [&](frmScreens& f) {
        ClickCell(f, 1, 1);
        f.cmdButton[0]->click();
    });
    // A file is returned as its upper-case name without the extension.
    EXPECT_EQ(gScreensMode, "SUNSET");
    Choose("Background", [&](frmScreens& f) {
        f.hsbIcons->setValue(2);
        // Visible column 3, row 4 is the twentieth cell, but there are only 17 entries. A
        // selectedColumn of 0 means no selection, so OK returns an empty string.
        ClickCell(f, 3, 4);  // past the last colour: "null", never selected
        EXPECT_EQ(f.selectedColumn(), 0);
        f.cmdButton[0]->click();
    });
    EXPECT_EQ(gScreensMode, "");
}

TEST_F(Chooser, DeletingABackgroundRemovesTheFilesOfExactlyThatName) {
    // The first four share the name SUNSET in different cases, with three extensions or none; the
    // last two merely begin with it and have to survive.
    for (const char* name : {"SUNSET.T16", "sunset.b16", "Sunset.T04", "SUNSET", "SUNSETS.T16", "sunset1.b04"})
        WriteIcon(name, 94, 64, 0x336699);
    // One scripted OK for the one question expected.
    files.answers = {forms::IDOK};
    Choose("Background", [&](frmScreens& f) {
        // Of the six files only those ending in .T16 are listed, so one entry stands for all the
        // variants of a name.
        ASSERT_EQ(f.backgrounds().files, 2);  // SUNSET.T16, SUNSETS.T16
        ClickCell(f, 1, 1);
        f.cmdButton[3]->click();
        EXPECT_EQ(f.backgrounds().files, 1) << "listed again";
        // One file is left, so column 2, row 3 is the seventh entry, the sixth colour. The single
        // prompt counted below proves that pressing delete here asked nothing.
        ClickCell(f, 2, 3);  // a colour cell: no question, nothing deleted
        f.cmdButton[3]->click();
        f.cmdButton[1]->click();
    });
    ASSERT_EQ(files.prompts.size(), 1u);
    // The pattern shown ends in ".*", yet the file with no extension goes as well, as it would
    // under DOS wildcard rules.
    EXPECT_EQ(files.prompts[0], "Delete Background Files 'R:\\SUNSET.*'?");
    EXPECT_EQ(files.flags[0], forms::MB_OKCANCEL);
    for (const char* gone : {"SUNSET.T16", "sunset.b16", "Sunset.T04", "SUNSET"}) EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    for (const char* kept : {"SUNSETS.T16", "sunset1.b04"}) EXPECT_TRUE(fs::exists(dir / kept)) << kept;
}

TEST_F(Chooser, AMissingBackgroundDirectoryIsNamedAndOnlyTheColoursAreOffered) {
    // The trailing blank is deliberate: the message below must name the path without it.
    gBackgroundPath = "R:\\NOTHERE ";
    Choose("Background", [&](frmScreens& f) {
        EXPECT_EQ(f.backgrounds().files, 0);
        // With no files the 16 colours fill the 4 x 4 grid, so the chooser stays usable after the
        // message.
        EXPECT_EQ(f.totalColumns() * f.totalRows(), 16);
        f.cmdButton[1]->click();
    });
    ASSERT_EQ(files.prompts.size(), 1u);
    EXPECT_EQ(files.prompts[0], "Background Path: 'R:\\NOTHERE' Not Found");
    EXPECT_EQ(files.flags[0], forms::MB_OK);
}

}  // namespace
