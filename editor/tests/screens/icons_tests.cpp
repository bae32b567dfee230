// Update Icons, Background, Overview and the background import on file sets made in code: the icons each
// choice makes (their files as 80 x 60 15-bit TGAs showing the screen), the chosen background stored and
// drawn, the overview's jump, and imports that make the four variants or, failing, change nothing.
#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/base/globals.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "core/screenicons.h"
#include "editor/screens/backgrounds.h"
#include "editor/screens/frmScreens.h"
#include "editor/screens/screens_commands.h"
#include "image_fixture.h"
#include "platform/dosfs/dosfs.h"
#include "imagelib/client/obutil.h"
#include "platform/xbase/kit.h"
#include "present/render.h"
#include "testsupport/modal_answer.h"

namespace fs = std::filesystem;

namespace {

// The pixel (x, y) of a 16-bit (5-5-5) TGA stored bottom row first, as 0x00BBGGRR with 5-bit precision.
gdi::ColorRef IconPixel(const fs::path& file, int x, int y, int* width = nullptr, int* height = nullptr) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // Only uncompressed true-colour files of 16 bits pass. The failure value has its top byte set,
    // which no 0x00BBGGRR colour has, so it cannot equal an expected colour by chance. The size
    // outputs are left alone in that case.
    if (b.size() < 18 || b[2] != 2 || b[16] != 16) return 0xFFFFFFFFu;
    const int w = b[12] | (b[13] << 8), h = b[14] | (b[15] << 8);
    if (width) *width = w;
    if (height) *height = h;
    const bool topFirst = b[17] & 0x20;
    // Skips the 18-byte header, then counts two bytes a pixel. In an 80 x 60 icon stored bottom
    // row first, pixel (1, 1) is in stored row 58, at byte 18 + (58 x 80 + 1) x 2 = 9300.
    const std::size_t at = 18 + (std::size_t(topFirst ? y : h - 1 - y) * w + x) * 2;
    if (at + 1 >= b.size()) return 0xFFFFFFFFu;
    const int word = b[at] | (b[at + 1] << 8);
    // Each 5-bit channel is shifted up by 3 without filling the low bits, so full intensity reads
    // as 248 and not 255. The expected colours in the tests are written that way.
    return gdi::rgb(((word >> 10) & 31) << 3, ((word >> 5) & 31) << 3, (word & 31) << 3);
}

// The choice AskChoice will give. It is a global because the asker is a plain function without a
// place for state.
int gAskedChoice = 0;
int gUpdateAsks = 0;
int AskChoice() {
    ++gUpdateAsks;
    return gAskedChoice;
}

// Fixture for the commands on a set of two folders and two screens, with the question of Update
// Icons answered by AskChoice instead of a dialog. The boxes differ in colour and owner, so a
// pixel tells which screen an icon was made from.
class ScreenCommands : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // A Global red box on screen 1; folder 2 has a Local blue box on screen 2.
        TestObject global;
        // No owner or screen is set, so this box keeps the defaults of TestObject, while the next
        // one is tied to folder 2, screen 2.
        global.x1 = 80, global.y1 = 80, global.x2 = 159, global.y2 = 159, global.bgc = gdi::rgb(255, 0, 0);
        AddObject(global);
        TestObject local;
        local.x1 = 0, local.y1 = 0, local.x2 = 319, local.y2 = 239, local.bgc = gdi::rgb(0, 0, 255);
        local.owner = 2, local.screen = 2;
        AddObject(local);
        OpenFileSet();
        AddFolderRow("FOLDER2");
        gScreenCount = 2;
        // gAskedChoice is set by the test before the command runs; the counter restarts so that
        // each test sees only its own questions.
        SetUpdateIconsAsker(AskChoice);
        gUpdateAsks = 0;
    }
    void TearDown() override {
        // The asker is global and outlives the fixture, so it is taken out before the next test.
        SetUpdateIconsAsker(nullptr);
        ImageTest::TearDown();
    }
    // (folder, screen) -> icon number of every row that has one.
    std::map<std::pair<long, int>, long> Icons() {
        std::map<std::pair<long, int>, long> icons;
        // Tag 0 selects record order, so each row is visited once, in the order of the table,
        // whatever tag a test had selected.
        d4tag_select(gSCR.table, 0);
        for (int rc = d4top(gSCR.table); rc == r4success && !d4eof(gSCR.table); rc = d4skip(gSCR.table, 1))
            if (f4long(gSCR.dbIconID) != 0) icons[{f4long(gSCR.dbOwnFID), f4int(gSCR.dbOwnScrn)}] = f4long(gSCR.dbIconID);
        return icons;
    }
    fs::path IconPath(long number) const { return dosfs::hostPath(IconFileName(static_cast<std::int32_t>(number))); }
};

TEST_F(ScreenCommands, EachChoiceOfUpdateIconsMakesItsIcons) {
    struct Case {
        int choice;
        std::set<std::pair<long, int>> made;
    } cases[] = {
        {0, {}},
        {1, {{1, 1}, {2, 1}}},             // the Global change marks screen 1 of every folder
        {2, {{2, 2}}},                     // the one picked
        {3, {{1, 1}, {2, 1}, {2, 2}}},     // and the row completed for the Local box
    };
    for (const Case& c : cases) {
        // Every choice starts from an empty screen table and a directory without icon files, so
        // icons of the case before cannot be counted as made by this one.
        SCOPED_TRACE("choice " + std::to_string(c.choice));
        d4tag_select(gSCR.table, 0);
        for (int rc = d4top(gSCR.table); rc == r4success && !d4eof(gSCR.table); rc = d4skip(gSCR.table, 1))
            d4delete(gSCR.table);
        // d4delete only marks a record; packing removes the marked ones from the table.
        d4pack(gSCR.table);
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".ICN") fs::remove(e.path());
        gUseIcons = 2;
        // Folder 0 stands for the Global objects here: this one mark must lead to icons for screen
        // 1 of both folders.
        SetScreenRegen(0, 1, 1);  // a change to the Global box
        gAskedChoice = c.choice;
        // Stands in for the chooser: it picks folder 2, screen 2 and then reports Cancel. Choice 2
        // must still make that icon.
        SetScreensChooserOpener([](const std::string& mode) {
            EXPECT_EQ(mode, "Update");
            SetScreenFlag(2, 2, true);
            gDialogResult = 0;  // even a cancelled pick keeps what was picked
        });
        // Starts away from folder 1, screen 1, so that a position left behind by the icon run
        // would show in the checks below.
        GoToFileFolderScreen("", "FOLDER2", "2");
        const long folderRow = d4recno(gDBF.table);
        UpdateScreenIcons();
        EXPECT_EQ(gFolderId, 2) << "the position comes back";
        EXPECT_EQ(gScreenNo, 2);
        EXPECT_EQ(d4recno(gDBF.table), folderRow);
        std::set<std::pair<long, int>> made;
        for (const auto& [pair, number] : Icons()) {
            made.insert(pair);
            int w = 0, h = 0;
            const gdi::ColorRef corner = IconPixel(IconPath(number), 1, 1, &w, &h);
            EXPECT_EQ(w, 80);
            EXPECT_EQ(h, 60);
            if (pair.second == 1) {
                // An icon is an eighth of the 640 x 480 screen, so the box from 80 to 159 covers
                // pixels 10 to 19 and (12, 12) lies inside it, while the corner (1, 1) stays desk
                // colour.
                EXPECT_EQ(IconPixel(IconPath(number), 12, 12), gdi::rgb(248, 0, 0)) << "the red box";
                EXPECT_EQ(corner, gdi::rgb(0, 128, 0)) << "the desk colour";
            } else {
                EXPECT_EQ(corner, gdi::rgb(0, 0, 248)) << "folder 2's own blue box";
            }
        }
        // Whole sets are compared, so an icon too many fails as well as one that was not made.
        EXPECT_EQ(made, c.made);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->objectName() == "frmIconStatus" && w->isVisible()) << "the progress window is closed";
    }
    // With icons turned off the command must end before the asker is called, which the counter
    // shows.
    gUseIcons = 0;
    gUpdateAsks = 0;
    UpdateScreenIcons();
    EXPECT_EQ(gUpdateAsks, 0) << "UseIcons 0: no question";
}

// A Global image field on screen 1 showing each folder's own picture: red in folder 1, blue in folder 2.
class FolderIcons : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // One Global field serves both folders, so only the data of each folder's row can make the
        // icons differ.
        AddObject(PhotoField(0, 0, 159, 159));
        OpenFileSet();
        AddFolderRow("FOLDER2");
        gScreenCount = 1;
        const std::string pictures[] = {WriteTga("red.tga", 160, 160, gdi::rgb(255, 0, 0)),
                                        WriteTga("blue.tga", 160, 160, gdi::rgb(0, 0, 255))};
        for (int row = 1; row <= 2; ++row) {
            // Rows 1 and 2 of the folder table belong to folders 1 and 2, so the red picture goes
            // to the first and the blue one to the second. The field takes a DOS path, hence the
            // conversion.
            d4go(gDBF.table, row);
            f4assign(d4field(gDBF.table, "P1"), dosfs::dosPath(pictures[row - 1]));
        }
        d4flush(gDBF.table);
        // Screen 1 of both folders is marked as changed, so that the update has work to do in
        // each.
        for (long folder : {1L, 2L}) SetScreenRegen(folder, 1, 1);
        SetUpdateIconsAsker([] { return 3; });
    }
    void TearDown() override {
        SetUpdateIconsAsker(nullptr);
        ImageTest::TearDown();
    }
};

TEST_F(FolderIcons, EveryFoldersIconShowsThatFoldersOwnDataWhicheverFolderIsCurrent) {
    // Run from both folders, because an update that drew every icon from the current row would
    // still be right for the folder it stands on.
    for (const char* current : {"FOLDER2", "FOLDER1"}) {
        SCOPED_TRACE(std::string("standing on ") + current);
        GoToFileFolderScreen("", current, "1");
        // The row is remembered as well as the folder, since the update has to move through other
        // folders' rows to read their pictures.
        const long standing = gFolderId, standingRow = gFolderRec;
        UpdateScreenIcons();
        EXPECT_EQ(gFolderId, standing);
        EXPECT_EQ(gFolderRec, standingRow) << "the current folder's row comes back";
        for (const auto& [folder, colour] : {std::pair{1L, gdi::rgb(248, 0, 0)}, std::pair{2L, gdi::rgb(0, 0, 248)}}) {
            const std::string icon = ScreenIconFile(folder, 1);
            // An empty name means the folder has no icon; stopping here keeps the pixel check from
            // reading a path that names no file.
            ASSERT_FALSE(icon.empty()) << "folder " << folder;
            // Icon pixel (10, 10) corresponds to screen pixel (80, 80), the middle of the 160 x
            // 160 field.
            EXPECT_EQ(IconPixel(dosfs::hostPath(icon), 10, 10), colour) << "the picture of folder " << folder;
        }
    }
}

TEST_F(ScreenCommands, TheChosenBackgroundIsStoredMarkedAndDrawn) {
    struct Case {
        const char* chosen;
        const char* stored;
        const char* message;
    } cases[] = {
        {"COLOR 0", "COLOR 0", nullptr},
        {"", "COLOR 0", nullptr},  // Cancel leaves the last choice
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "COLOR 0", "Background Name 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456' is Longer than 32 Characters"},
        {"COLOR 65280", "COLOR 65280", nullptr},
    };
    // The cases build on each other: the second and third must leave the "COLOR 0" stored by the
    // first, so their order matters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        files.prompts.clear();
        const std::string chosen = c.chosen;
        // The lambda holds its own copy of the text and plays the user's choice by setting
        // gScreensMode, where the chooser leaves its result.
        SetScreensChooserOpener([chosen](const std::string& mode) {
            EXPECT_EQ(mode, "Background");
            gScreensMode = chosen;
        });
        ChooseBackground();
        d4tag_select(gSCR.table, gSCR.tagScrnOrder);
        // Nothing has moved the position, so the background belongs to folder 1, screen 1.
        ASSERT_EQ(d4seek(gSCR.table, OwnScreenKey(1, 1)), r4success);
        EXPECT_EQ(TrimBlanks(FieldText(gSCR.dbBackGrnd)), c.stored);
        // The mark for a new icon is set by the first case and must still stand after the
        // cancelled and the refused one.
        EXPECT_EQ(f4int(gSCR.dbRegen), 1);
        EXPECT_EQ(files.prompts.size(), c.message ? 1u : 0u);
        if (c.message && !files.prompts.empty()) EXPECT_EQ(files.prompts[0], c.message);
    }
    // 65280 is 0x00FF00, full green. Pixel (5, 5) lies outside the red box that starts at 80, so
    // the background shows there.
    EXPECT_EQ(Window(5, 5), Shown(gdi::rgb(0, 255, 0))) << "COLOR 65280 is green";
}

TEST_F(ScreenCommands, TheOverviewGoesToThePickedScreenAndThePicksReturnWhatWasChosen) {
    // One opener answers every mode: a folder and screen where one place is chosen, and -1 for
    // Multiple, where any nonzero result counts as OK.
    SetScreensChooserOpener([](const std::string& mode) {
        if (mode == "Overview" || mode == "Goto") {
            gScreensMode = "FOLDER2        ";
            gDialogResult = 2;
        } else {
            gDialogResult = mode == "Multiple" ? -1 : 0;
        }
    });
    ShowOverview();
    EXPECT_EQ(gFolderId, 2);
    EXPECT_EQ(gScreenNo, 2);
    std::string folder;
    int screen = 0;
    EXPECT_TRUE(ChooseGotoScreen(folder, screen));
    // The name is passed on at its full 15 characters, blanks included.
    EXPECT_EQ(folder, "FOLDER2        ");
    EXPECT_EQ(screen, 2);
    EXPECT_TRUE(PickMultipleScreens());
    // gScreensMode keeps its old text here, so the callers must judge a cancel by the dialog
    // result alone.
    SetScreensChooserOpener([](const std::string&) { gDialogResult = 0; });
    EXPECT_FALSE(PickMultipleScreens());
    EXPECT_FALSE(ChooseGotoScreen(folder, screen));
    ShowOverview();
    EXPECT_EQ(gScreenNo, 2) << "a cancelled overview goes nowhere";
}

TEST_F(ScreenCommands, AnImportMakesTheFourVariantsAndTheAddButtonListsIt) {
    // The source picture and the checks on the results need outside tools, so the test is skipped
    // and not failed where they are absent.
    if (!HavePeers()) GTEST_SKIP() << "ImageMagick's convert and identify are not installed";
    const std::string source = Path("sunset.bmp");
    ASSERT_TRUE(Convert("-size 200x150 xc:'#3366CC'", source));
    // The path the file dialog will return when the add button opens it.
    files.paths = {source};
    auto chooser = testsupport::answerNextModal<frmScreens>([&](frmScreens& f) {
        f.cmdButton[2]->click();
        // The form is still open, so the new background must have been listed at once, without
        // opening the chooser again.
        EXPECT_EQ(f.backgrounds().files, 1);
        EXPECT_EQ(f.backgrounds().cells[0][0], "sunset.T16");
        f.cmdButton[1]->click();
    });
    ShowScreensChooser("Background");
    ASSERT_EQ(files.dialogs.size(), 1u);
    EXPECT_EQ(files.dialogs[0].dialogTitle, "Select Background File");
    EXPECT_EQ(files.dialogs[0].filter,
              "Image Files (all)|*.tga;*.pcx;*.gif;*.tif;*.bmp|Image Files (*.tga)|*.tga|Image Files (*.pcx)|*.pcx|"
              "Image Files (*.gif)|*.gif|Image Files (*.tif)|*.tif|Image Files (*.bmp)|*.bmp");
    EXPECT_EQ(files.dialogs[0].flags, forms::OFN_FILEMUSTEXIST | forms::OFN_HIDEREADONLY);
    struct Variant {
        const char* file;
        const char* identified;
        int depth;
    } variants[] = {{"sunset.B16", "TGA 640 480", 16}, {"sunset.B04", "TGA 640 480", 8},
                    {"sunset.T16", "TGA 94 64", 16},   {"sunset.T04", "TGA 94 64", 8}};
    // B files are the full 640 x 480 picture and T files the 94 x 64 thumbnail of a chooser cell;
    // 16 and 04 are stored with 16 and 8 bits a pixel. Only the start of the tool's answer is
    // compared, since more text may follow.
    for (const Variant& v : variants) {
        EXPECT_EQ(Identify("tga:" + Path(v.file)).substr(0, std::string(v.identified).size()), v.identified) << v.file;
        EXPECT_EQ(obutil::GetTGAPelDepth(Path(v.file).c_str()), v.depth) << v.file;
    }
    // The 16-bit file keeps five bits a channel, so both sides lose the low three: 0x3366CC is
    // compared as 0x3060C8.
    EXPECT_EQ(PixelAt("tga:" + Path("sunset.B16"), 300, 200) & 0xF8F8F8, 0x3366CCu & 0xF8F8F8);
    EXPECT_TRUE(TemporaryFilesLeft().empty());
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".tmp");
}

TEST_F(ScreenCommands, AFailedImportSaysSoAndLeavesTheOldBackgroundAsItWas) {
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the import reads them.
    std::ofstream(dir / "hills.B16") << "the old picture";
    std::ofstream(dir / "hills.tga") << "not a picture at all";
    // The source has the right extension but no picture in it, so the import fails on its content
    // and not on its name.
    EXPECT_FALSE(ImportBackground(Path("hills.tga")));
    ASSERT_EQ(files.prompts.size(), 1u);
    EXPECT_EQ(files.prompts[0], "Error Processing " + Path("hills.tga"));
    std::ifstream old(dir / "hills.B16");
    std::string text((std::istreambuf_iterator<char>(old)), {});
    EXPECT_EQ(text, "the old picture");
    // The variants that were not there before must not appear either: a failed import leaves no
    // half-made set.
    for (const char* ext : {".B04", ".T16", ".T04"}) EXPECT_FALSE(fs::exists(dir / ("hills" + std::string(ext))));
    EXPECT_TRUE(TemporaryFilesLeft().empty());
}

TEST_F(ScreenCommands, ABackgroundNameThatCannotBeStoredIsRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "Background Name 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456' is Longer than 32 Characters"},
        {"sun*set", "Background Name 'sun*set' may not hold \\ / : * or ?"},
    };
    for (const Case& c : cases) {
        files.prompts.clear();
        // The source file exists, so a refusal can only be about its name. Its content is no
        // picture, and the single prompt below shows that the name was judged before the picture
        // was processed.
        std::ofstream(dir / (c.name + ".bmp")) << "x";
        EXPECT_FALSE(ImportBackground(Path(c.name + ".bmp")));
        ASSERT_EQ(files.prompts.size(), 1u);
        EXPECT_EQ(files.prompts[0], c.message);
        EXPECT_FALSE(fs::exists(dir / (c.name + ".B16")));
    }
    // 26 letters and 6 digits make exactly 32, the longest name allowed; an empty string means
    // that there is no problem.
    EXPECT_EQ(BackgroundNameProblem("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), "") << "32 characters fit";
}

}  // namespace
