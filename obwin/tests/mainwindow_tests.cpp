// The started program on Qt's offscreen platform: the menu tree and its states after start-up,
// SetFileMenus and the Application menu override, the command guard under the busy pointer, the
// Edit menu's check group, the Menu button's commands through the program's menus, the splash and the
// About box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "apps/application.h"
#include "common/delay.h"
#include "core/base/settings.h"
#include "core/filestore.h"
#include "obwin/frmAbout.h"
#include "obwin/frmMain.h"
#include "core/base/globals.h"
#include "core/filestate.h"
#include "obwin/menus.h"
#include "obwin/startup.h"
#include "present/render.h"
#include "editor/images/imageforms.h"
#include "present/show/system_actions.h"
#include "core/fileset.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/dc.h"
#include "platform/forms/tests/qt_test_env.h"
#include "core/tools.h"
#include "testsupport/modal_answer.h"

namespace {

// A figure of /proc/meminfo in kilobytes; 0 when the key is missing.
double MeminfoKilobytes(const std::string& key) {
    // Each round reads a name and its number, then skips the rest of the line with the unit.
    std::ifstream in("/proc/meminfo");
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        // The names in the file end in a colon, so the comparison adds one and matches whole names
        // only.
        if (name == key + ":") return value;
        in.ignore(256, '\n');
    }
    // Reached at the end of the file or at a line without a number. The caller checks for a value
    // above 0 before it uses the figure.
    return 0;
}

class RecordingAnswers : public forms::Prompter {
public:
    // Holds start-up's own messages too, beginning with the missing device table, so a test that
    // counts later ones clears it first.
    std::vector<std::string> prompts;
    int messageBox(const std::string& prompt, const std::string&, int flags) override {
        prompts.push_back(prompt);
        return forms::defaultAnswer(flags);
    }
};

// The items each menu has disabled after start-up without a file (the file items and the items
// disabled in the window's design).
const std::map<std::string, std::set<int>> kDisabledWithoutFile = {
    {"mnuFileItem", {2, 3, 4, 5, 7, 9, 10, 11}},
    {"mnuEditItem", {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14}},
    {"mnuScreenItem", {0, 1, 3, 4, 6, 8, 9}},
    {"mnuObjectsItem", {0, 1, 2, 4, 5, 7, 8, 9, 10}},
    {"mnuHyperbuttonsItem", {0, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14}},
    {"mnuHyperExtensionItem", {13}},
    {"mnuImageItem", {2, 3, 5, 6, 7, 9, 10}},
    {"mnuViewItem", {0, 1, 2, 4, 5, 6}},
    {"mnuApplicationItem", {2, 3, 5, 6, 7}},
    {"mnuHelpItem", {}},
};

// Leaves starting the program to the tests through start(), because they need different settings.
// Several tests set the global flags by hand instead of opening a file, and TearDown puts those
// flags back.
class StartedProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so that the folder and the settings in it last beyond this function for all the
        // tests of the suite.
        static QTemporaryDir home;
        configHome = home.path().toStdString() + "/config";
        // Set before any test calls start(), so that the program finds the settings written there
        // and not the user's own.
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home.path().toStdString()).c_str(), 1);
        std::system(("mkdir -p '" + configHome + "/corvane'").c_str());
    }

    static void TearDownTestSuite() { forms::releaseSingleInstance(); }

    // Writes the settings, then starts the program without a command line. The order matters,
    // since the settings are read during start-up.
    void start(bool advDevelop, int fadeLoopDelay = 0) {
        std::ofstream ini(configHome + "/corvane/ob.ini", std::ios::binary | std::ios::trunc);
        ini << "[Misc]\r\nAdvDevelop=" << (advDevelop ? "True" : "False") << "\r\nFadeLoopDelay=" << fadeLoopDelay
            << "\r\n";
        // Closed before the program starts, so that the text is on disk and not still in the
        // stream's buffer.
        ini.close();
        // Installed before StartApplication because start-up already shows a message here, the one
        // about the serial device table.
        oldPrompter = forms::setPrompter(&answers);
        // Counts requests to end the program instead of carrying them out, which lets a test close
        // the main window and go on.
        SetProgramEndHandler([this] { ++endRequests; });
        ASSERT_TRUE(StartApplication(""));
        main = MainForm();
        ASSERT_NE(main, nullptr);
    }

    void TearDown() override {
        UnloadSplash();
        UnloadMainForm();
        // The canvas was part of the window just unloaded, so the pointer must not outlive it.
        gCanvas = nullptr;
        // The tests set this flag without opening a real file, so it is simply cleared and no file
        // is closed.
        gFileOpen = false;
        gAppOpen = false;
        gEditMode = 2;
        gUseIcons = 2;
        gOverlayBoard = 0;
        gScanner = 0;
        SetProgramEndHandler(nullptr);
        forms::setPrompter(oldPrompter);
    }

    forms::MenuItem& item(const std::string& array, int index) { return main->menu(array).item(index); }

    // Set once for the suite; start() writes ob.ini below it afresh for each test.
    static std::string configHome;
    RecordingAnswers answers;
    forms::Prompter* oldPrompter = nullptr;
    frmMain* main = nullptr;
    int endRequests = 0;
};
std::string StartedProgram::configHome;

TEST_F(StartedProgram, MenuTreeAfterStartWithoutFile) {
    start(false);
    EXPECT_EQ(main->windowTitle().toStdString(), "Corvane");
    EXPECT_EQ(gAppTitle, "Corvane");

    // Nine menus on the bar, in order, with their captions; Extensions hangs on HyperButtons 14.
    std::vector<std::string> bar;
    for (QAction* a : main->menuBar()->actions()) bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Screen", "&Objects", "Hyper&Buttons", "&Image",
                                             "&View", "&Application", "&Help"}));
    // Compares addresses: the submenu has to be the same menu object that is reached by name, not
    // a second one with equal items.
    EXPECT_EQ(item("mnuHyperbuttonsItem", 14).submenu(), &main->menu("mnuHyperExtensionItem"));
    EXPECT_EQ(main->menu("mnuFileItem").count(), 15);
    EXPECT_EQ(main->menu("mnuEditItem").count(), 15);
    EXPECT_EQ(main->menu("mnuHyperExtensionItem").count(), 14);
    EXPECT_EQ(item("mnuFileItem", 13).caption(), "DOS She&ll");
    EXPECT_EQ(item("mnuImageItem", 10).caption(), "&Utilities...");
    EXPECT_TRUE(item("mnuViewItem", 3).isSeparator());
    EXPECT_EQ(item("mnuHelpItem", 4).caption(), "About Corvane...");

    // Checks both ways: a listed item must be disabled and an unlisted one enabled. The only mark
    // allowed is on Image item 0, which shows AutoShow.
    for (const auto& [array, disabled] : kDisabledWithoutFile) {
        forms::Menu& m = main->menu(array);
        for (int i = 0; i < m.count(); ++i) {
            if (m.item(i).isSeparator()) continue;
            EXPECT_EQ(m.item(i).enabled(), disabled.count(i) == 0) << array << "(" << i << ") " << m.item(i).caption();
            EXPECT_EQ(m.item(i).checked(), array == "mnuImageItem" && i == 0) << array << "(" << i << ")";
        }
    }
    // The status line is hidden without a file, the splash is gone, no pointer is busy.
    for (QLabel* panel : main->pnlStatus) EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(SplashShown());
    EXPECT_EQ(gCanvas, main->canvas);
    EXPECT_EQ(gCanvas->mousePointer(), forms::Pointer::Default);
    EXPECT_EQ(forms::screenPointer(), forms::Pointer::Default);
    // The one message is the missing serial device table's; start-up goes on without devices.
    ASSERT_EQ(answers.prompts.size(), 1u);
    EXPECT_NE(answers.prompts[0].find("SERIAL.OB"), std::string::npos) << answers.prompts[0];
}

TEST_F(StartedProgram, AdvancedDevelopmentEnablesTaskSwitchButton) {
    start(true);
    // Enabled by AdvDevelop=True in the settings; with False the same item is in the table of
    // disabled ones.
    EXPECT_TRUE(item("mnuHyperExtensionItem", 13).enabled());
    // It stays so: opening and closing files does not touch it.
    SetFileMenus(true);
    SetFileMenus(false);
    EXPECT_TRUE(item("mnuHyperExtensionItem", 13).enabled());
    // The item that leads to the submenu still follows the file. Without one it is disabled, while
    // the item inside keeps its own state.
    EXPECT_FALSE(item("mnuHyperbuttonsItem", 14).enabled());
}

TEST_F(StartedProgram, SetFileMenusKeepsConditionalItemsWhileTheirConditionFails) {
    start(false);
    // Every condition is made to fail before the menus are set, so an item that comes on
    // regardless shows up.
    gUseIcons = 0;
    gOverlayBoard = 0;
    gScanner = 0;
    SetFileMenus(true);
    // Opening a file must enable exactly those items that were disabled without one, apart from
    // the exceptions below.
    for (const auto& [array, disabled] : kDisabledWithoutFile)
        for (int i : disabled) {
            // Screen 8 and Image 5 wait for gUseIcons and gOverlayBoard, Image 6 for a scanner.
            // Image 10 stays off in any case, and the one Extensions item listed depends on the
            // AdvDevelop setting.
            const bool stays = (array == "mnuScreenItem" && i == 8) || (array == "mnuImageItem" && (i == 5 || i == 6 || i == 10)) ||
                               array == "mnuHyperExtensionItem";
            EXPECT_EQ(item(array, i).enabled(), !stays) << array << "(" << i << ")";
        }
    gUseIcons = 1;
    gOverlayBoard = 1;
    // The conditions are looked at during the call, so the menus are set again after the globals
    // change.
    SetFileMenus(true);
    EXPECT_TRUE(item("mnuScreenItem", 8).enabled());
    EXPECT_TRUE(item("mnuImageItem", 5).enabled());
    EXPECT_FALSE(item("mnuImageItem", 6).enabled()) << "Scan needs a scanner";
    EXPECT_FALSE(item("mnuImageItem", 10).enabled()) << "Utilities is never enabled";
    SetFileMenus(false);
    // gUseIcons is still 1 here: having no file outweighs a condition that is met.
    EXPECT_FALSE(item("mnuScreenItem", 8).enabled());
    EXPECT_TRUE(item("mnuFileItem", 0).enabled());
    EXPECT_TRUE(item("mnuFileItem", 14).enabled());
}

TEST_F(StartedProgram, ApplicationMenuOverrideFollowsFileAndApplication) {
    start(false);
    // newItem and previewItem follow the open file and closeItem the open application. closeItem
    // also gives the expected state of items 3, 5 and 7.
    struct Case {
        bool fileOpen, appOpen;
        bool newItem, closeItem, previewItem;
    } cases[] = {
        {false, false, false, false, false},
        {true, false, true, false, true},
        {false, true, false, true, false},
        {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        gFileOpen = c.fileOpen;
        gAppOpen = c.appOpen;
        // Switched off by hand, so that finding it enabled proves the menu's opening did it.
        item("mnuApplicationItem", 1).setEnabled(false);
        // Emits the signal Qt sends just before a menu opens. That runs the override without a
        // popup on the screen.
        main->menu("mnuApplicationItem").qmenu()->aboutToShow();
        EXPECT_EQ(item("mnuApplicationItem", 0).enabled(), c.newItem);
        EXPECT_TRUE(item("mnuApplicationItem", 1).enabled()) << "Open is always offered";
        for (int i : {2, 3, 5, 7}) EXPECT_EQ(item("mnuApplicationItem", i).enabled(), c.closeItem) << i;
        EXPECT_EQ(item("mnuApplicationItem", 6).enabled(), c.previewItem);
    }
}

TEST_F(StartedProgram, CommandGuardBeepsUnderTheBusyPointerAndDropsThePendingLink) {
    start(false);
    SetFileMenus(true);
    // Five seconds is far longer than the test needs, so a stopped timer means the command stopped
    // it and not that it ran out.
    frmTools().tmrLink.setInterval(5000);
    frmTools().tmrLink.setEnabled(true);
    gCanvas->setMousePointer(forms::Pointer::Hourglass);
    // The beep counter is not reset between tests, so only the difference from this value counts.
    const int beeps = forms::beepCount();
    // Goes through the menu action as a user's click would, so the guard in front of the command
    // takes part.
    item("mnuEditItem", 3).action()->trigger();  // Edit > Copy
    EXPECT_EQ(forms::beepCount(), beeps + 1);
    EXPECT_EQ(gEditMode, 2);
    EXPECT_FALSE(item("mnuEditItem", 3).checked());
    EXPECT_FALSE(frmTools().tmrLink.enabled());

    // The same command with the normal pointer: Move loses its mark, Copy gets it and its tool button.
    gCanvas->setMousePointer(forms::Pointer::Default);
    // Puts the mark on Move first, so the next command has a mark to take away.
    EditMenuCommand(2);
    EXPECT_TRUE(item("mnuEditItem", 2).checked());
    // Armed again because the refused command has already stopped it.
    frmTools().tmrLink.setEnabled(true);
    item("mnuEditItem", 3).action()->trigger();
    EXPECT_EQ(forms::beepCount(), beeps + 1);
    // Copy has three different numbers: Edit item 3, mode 5 and toolbox button 1.
    EXPECT_EQ(gEditMode, 5);
    EXPECT_FALSE(frmTools().tmrLink.enabled()) << "a pending link is dropped in any case";
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(item("mnuEditItem", i).checked(), i == 3) << i;
    EXPECT_TRUE(main->ToolboxBtn[1]->isChecked());
    EXPECT_FALSE(main->ToolboxBtn[0]->isChecked());
}

// A Menu button runs its command through the program's own menus, though every action runs under the
// hourglass that the menu commands refuse.
TEST_F(StartedProgram, MenuButtonsReachTheMenuCommandsThroughTheProgramsWiring) {
    start(false);
    const bool before = gAutoShow;
    // The first number of the object record tells MenuAction which menu command to run.
    gSTU.object.commonN[0] = 5;  // Image: AutoShow
    // AutoShow is a switch, so two rounds turn it over and back. The second also shows that the
    // first left nothing behind that blocks the command.
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        gCanvas->setMousePointer(forms::Pointer::Hourglass);
        const int beeps = forms::beepCount();
        MenuAction();
        // No beep means that the guard did not refuse the command, although the pointer was busy
        // when it was called.
        EXPECT_EQ(forms::beepCount(), beeps);
        EXPECT_EQ(gAutoShow, click == 1 ? !before : before);
        EXPECT_EQ(item("mnuImageItem", 0).checked(), gAutoShow);
        // The busy pointer must be back afterwards, since the surrounding action is still running.
        EXPECT_EQ(gCanvas->mousePointer(), forms::Pointer::Hourglass);
    }
    // The folder data's and the images' commands, which find no image field on an empty screen.
    gScreenObjects.clear();
    // Pairs of command number and expected refusal. Print Image words its message differently from
    // the other two.
    const struct {
        int option;
        const char* message;
    } refusals[] = {
        {2, "There are no image fields on this screen"},  // File: Print Image
        {6, "No Image Fields on This Screen"},            // Image: Show Name
        {7, "No Image Fields on This Screen"},            // Image: Delete
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.option);
        answers.prompts.clear();  // start-up's own messages too
        gSTU.object.commonN[0] = r.option;
        MenuAction();
        // Exactly one message, checked before the first element is read.
        ASSERT_EQ(answers.prompts.size(), 1u);
        EXPECT_EQ(answers.prompts[0], r.message);
    }
    // Image: Options opens the image options.
    bool optionsShown = false;
    auto options = testsupport::answerNextModal<frmImageOptions>([&](frmImageOptions& d) {
        optionsShown = true;
        d.cmdCancel->click();
    });
    gSTU.object.commonN[0] = 8;
    MenuAction();
    EXPECT_TRUE(optionsShown);
    // TearDown touches neither of these, so the command number and the cancel flag are cleared
    // here for the next test.
    gSTU.object = ObjectRecord{};
    gCancelled = false;
}

TEST_F(StartedProgram, EditModesAndTogglesMirrorTheirGlobals) {
    start(false);
    SetFileMenus(true);
    // Item, mode and button are numbered independently: item 5 selects mode 1 and button 3. Item
    // 9, Try It, selects mode 8 and button 9.
    struct Mode {
        int item, mode, button;
    } modes[] = {{2, 2, 0}, {3, 5, 1}, {4, 6, 2}, {5, 1, 3}, {6, 3, 4}, {7, 4, 5}, {8, 7, 6}, {9, 8, 9}};
    for (const Mode& m : modes) {
        EditMenuCommand(m.item);
        EXPECT_EQ(gEditMode, m.mode) << m.item;
        EXPECT_TRUE(main->ToolboxBtn[m.button]->isChecked()) << m.item;
    }
    // Compared with the value found here, so the check does not depend on how AutoShow starts.
    const bool autoShow = gAutoShow;
    ImageMenuCommand(0);
    EXPECT_EQ(gAutoShow, !autoShow);
    EXPECT_EQ(item("mnuImageItem", 0).checked(), gAutoShow);
    EditMenuCommand(0);
    EXPECT_TRUE(gDataEntry);
    EXPECT_TRUE(item("mnuEditItem", 0).checked());
    // Leaving data entry must also reset this value, so it is given something other than 0 first.
    gDataButtonEntry = 2;
    EditMenuCommand(0);
    EXPECT_FALSE(gDataEntry);
    EXPECT_EQ(gDataButtonEntry, 0);
    EditMenuCommand(12);
    EXPECT_TRUE(gToolboxShown);
    // Qt reports a widget as visible only when its parents are too, so this also needs the main
    // window to be on the screen.
    EXPECT_TRUE(main->ToolBox[gToolboxIndex]->isVisible());
    EditMenuCommand(12);
    EXPECT_FALSE(main->ToolBox[gToolboxIndex]->isVisible());
}

TEST_F(StartedProgram, SplashStaysForOneHundredDelaysWithoutACommandLine) {
    int delays = 0, delaysWithSplash = 0;
    // Runs during each delay of start-up. It counts them all and, separately, those with the
    // splash up, so equal totals show that the splash was there throughout.
    PendingMessagesHook old = SetPendingMessagesHook([&] {
        ++delays;
        if (SplashShown()) ++delaysWithSplash;
    });
    QElapsedTimer clock;
    clock.start();
    start(false, 20);
    const long long elapsedUs = clock.nsecsElapsed() / 1000;
    // The hook refers to local variables of this test and must be gone before they are.
    SetPendingMessagesHook(old);
    EXPECT_EQ(delays, 100);
    EXPECT_EQ(delaysWithSplash, 100);
    // Only a lower limit, since a busy machine can take any amount longer.
    EXPECT_GE(elapsedUs, 100 * DelayLoopMicroseconds(10));
    EXPECT_FALSE(SplashShown());
}

TEST_F(StartedProgram, ResetFileStateTakesTheCanvasSurfacesAndTheFullClip) {
    start(false);
    // Values a used file would leave behind, so that the reset has something to clear.
    gFileName = "DEMO";
    gScreenNo = 3;
    gFolderRec = 7;
    ResetFileState();
    EXPECT_EQ(gFileName, "");
    EXPECT_EQ(gScreenNo, 0);
    EXPECT_EQ(gFolderRec, 0);
    EXPECT_TRUE(gAutoShow);
    EXPECT_TRUE(gCanvas->autoRedraw()) << "the persistent bitmap is left on";
    // Compares addresses: the drawing context has to work on the canvas's own surface and not on a
    // copy.
    EXPECT_EQ(&gWindowDC->surface(), &gCanvas->windowSurface());
    EXPECT_EQ(&gBufferDC->surface(), &gCanvas->bufferSurface());
    // The right and bottom edges are the last pixels inside, hence the - 1. The bottom also
    // includes scaleTop: a canvas of 640 by 480 with a top of 20 gives {0, 0, 639, 499}.
    EXPECT_EQ(gClipRect, (RectRecord{0, 0, gCanvas->scaleWidth() - 1, gCanvas->scaleHeight() + gCanvas->scaleTop() - 1}));
    EXPECT_GT(gCanvas->scaleTop(), 0) << "the canvas starts below the menu bar";
}

TEST_F(StartedProgram, AboutBoxShowsTitleVersionAndThisMachinesFigures) {
    start(false);
    // Filled from inside the dialog, because its labels cannot be relied on once the box has
    // closed.
    std::string caption, product, version, mem, gdiFree, userFree;
    bool okVisible = false;
    auto about = testsupport::answerNextModal<frmAbout>([&](frmAbout& box) {
        caption = box.windowTitle().toStdString();
        product = box.lblProduct->text().toStdString();
        version = box.lblVersion->text().toStdString();
        mem = box.lblFreeMem->text().toStdString();
        gdiFree = box.lblFreeGDI->text().toStdString();
        userFree = box.lblFreeUser->text().toStdString();
        okVisible = box.cmdOK->isVisible();
        box.cmdOK->click();
    });
    HelpMenuCommand(4);
    // Without an answered box the texts would be empty, and the checks below would say nothing
    // about it.
    ASSERT_TRUE(about.answered());
    EXPECT_EQ(caption, "About Corvane");
    EXPECT_EQ(product, "Corvane");
    EXPECT_EQ(version, std::string("Version ") + kVersionText);
    EXPECT_TRUE(okVisible);
    // " <kilobytes> KB Free" near what /proc/meminfo says is available now; the free memory share near
    // available over total; the free handle share a percentage.
    std::smatch m;
    // Wants a whole number without leading zeros. The first group holds the digits that are
    // compared next.
    ASSERT_TRUE(std::regex_match(mem, m, std::regex(" ([1-9][0-9]*) KB Free"))) << mem;
    const double kb = std::stod(m[1]);
    const double available = MeminfoKilobytes("MemAvailable"), total = MeminfoKilobytes("MemTotal");
    ASSERT_GT(available, 0);
    // Free memory moves between the box's reading and this one, so a quarter either way is
    // allowed: 8,000,000 KB accepts 6,000,000 to 10,000,000.
    EXPECT_NEAR(kb, available, available * 0.25);
    ASSERT_TRUE(std::regex_match(gdiFree, m, std::regex(" ([1-9][0-9]?|100)% Free"))) << gdiFree;
    // The tolerance is ten percentage points: half of the memory available gives 50, and 40 to 60
    // pass.
    EXPECT_NEAR(std::stod(m[1]), 100 * available / total, 10);
    // There is no figure to compare this one with, so just its form and the range 1 to 100 are
    // checked.
    EXPECT_TRUE(std::regex_match(userFree, std::regex(" ([1-9][0-9]?|100)% Free"))) << userFree;
}

TEST_F(StartedProgram, ClosingTheWindowTakesTheExitRoad) {
    start(false);
    main->show();
    EXPECT_TRUE(main->close());
    // Closing the window asks for the end of the program exactly once.
    EXPECT_EQ(endRequests, 1);
}

}  // namespace

namespace {

// Every toolbox button that stands for a menu item names an item of its panel's menu that does what
// the button's picture says: the Objects and HyperButtons buttons create their panel's kinds in
// toolbox order, the Tools buttons run Edit commands; the panel switches stand for none.
TEST(ToolMenuMap, MapsEachToolButtonToACommandOfItsPanelsMenu) {
    // No program is started in this test, so the map is filled by hand.
    InitToolMenuMap();
    struct Panel {
        int first, last;
        const char* menu;
    } panels[] = {{0, 9, "mnuEditItem"}, {13, 21, "mnuObjectsItem"}, {25, 35, "mnuHyperbuttonsItem"}};
    for (const Panel& p : panels)
        for (int b = p.first; b <= p.last; ++b) {
            // A gap or a wrong number gives no row, and the check after it rules out the
            // separators, whose caption is "-".
            const MenuRow* row = FindMenuRow(p.menu, gToolMenuMap[b]);
            ASSERT_NE(row, nullptr) << "button " << b;
            EXPECT_NE(std::string(row->caption), "-") << "button " << b;
            if (b == 8) EXPECT_EQ(gToolMenuMap[b], 11) << "the Grid button stands for Edit > Grids";
        }
    // Expected kinds in button order, starting with button 13: button 15 takes the third entry,
    // 35.
    const int objectKinds[] = {40, 25, 35, 10, 5, 1, 2, 83, 80};
    for (int b = 13; b <= 21; ++b) EXPECT_EQ(FindMenuRow("mnuObjectsItem", gToolMenuMap[b])->kind, objectKinds[b - 13]) << b;
    // The same for the HyperButtons panel, starting with button 25: button 28 takes the fourth
    // entry, 75.
    const int buttonKinds[] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70};
    for (int b = 25; b <= 35; ++b)
        EXPECT_EQ(FindMenuRow("mnuHyperbuttonsItem", gToolMenuMap[b])->kind, buttonKinds[b - 25]) << b;
    // These nine and the thirty buttons of the three panels above cover 0 to 38 without a gap.
    for (int b : {10, 11, 12, 22, 23, 24, 36, 37, 38}) EXPECT_EQ(gToolMenuMap[b], -1) << b;
}

// The button kinds in menu order match the kinds the HyperButtons and Extensions menus create.
TEST(ButtonKinds, FollowTheMenuOrder) {
    InitButtonKinds();
    // A vector and not a set, because the order of the kinds is what is being tested.
    std::vector<int> menuKinds;
    for (const char* array : {"mnuHyperbuttonsItem", "mnuHyperExtensionItem"})
        for (const MenuRow& r : MenuTable())
            if (r.array == std::string(array) && r.kind != 0) menuKinds.push_back(r.kind);
    // The Extensions menu offers the Place Window between Write and Place Image; the table keeps it last.
    std::vector<int> table(gButtonKinds.begin() + 1, gButtonKinds.end());
    // The menus' order with kind 3 taken from its place and put at the end, the one difference
    // allowed between menus and table.
    std::vector<int> expected = menuKinds;
    expected.erase(std::find(expected.begin(), expected.end(), 3));
    expected.push_back(3);
    EXPECT_EQ(table, expected);
}

}  // namespace
