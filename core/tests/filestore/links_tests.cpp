// The calls of the file store, navigation and the status line into the floors above them, through
// FileStoreLinks filled with fakes: drawing, the file menus, the open application across Close and
// File > Open, and the status line's controls and application panel.
#include "filestore_fixture.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "core/statusline.h"

namespace {

class FileStoreUpward : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        FileStoreLinks& links = fileStoreLinks();
        links.displayScreen = [this] { ++draws; };
        links.setFileMenus = [this](bool enabled) { fileMenus.push_back(enabled); };
        links.applicationOpen = [this] { return appOpen; };
        links.setApplicationOpen = [this](bool open) { appOpen = open; };
        links.closeApplication = [this] {
            appOpen = false;
            ++appCloses;
        };
    }
    int draws = 0, appCloses = 0;
    bool appOpen = false;
    std::vector<bool> fileMenus;
};

TEST_F(FileStoreUpward, ClosingAFileDrawsTurnsTheFileMenusOffAndClosesItsApplication) {
    MakeFileSet("LINKS", {"A", "B"});
    EXPECT_GT(draws, 0) << "the new file was drawn";
    ASSERT_FALSE(fileMenus.empty());
    EXPECT_TRUE(fileMenus.back()) << "a new file turns the file menus on";

    for (const bool withApplication : {false, true}) {
        SCOPED_TRACE(withApplication ? "an application is open" : "no application");
        OpenFile(path("LINKS"));
        ASSERT_TRUE(gFileOpen);
        appOpen = withApplication;
        appCloses = draws = 0;
        fileMenus.clear();
        CloseFile();
        EXPECT_FALSE(gFileOpen);
        EXPECT_EQ(draws, 1) << "the canvas without a file";
        EXPECT_EQ(fileMenus, std::vector<bool>{false});
        EXPECT_EQ(appCloses, withApplication ? 1 : 0);
        EXPECT_FALSE(appOpen);
    }
}

TEST_F(FileStoreUpward, FileOpenKeepsAnOpenApplicationOpenAndNavigationDraws) {
    MakeFileSet("LINKS", {"A", "B"});
    appOpen = true;
    prompter.dialogPaths.push_back(path("LINKS.STU"));
    OpenFile("");  // File > Open: the open file closes first, with its application
    ASSERT_TRUE(gFileOpen);
    EXPECT_EQ(appCloses, 1);
    EXPECT_TRUE(appOpen) << "the application open before File > Open is open after it";
    EXPECT_TRUE(fileMenus.back());

    draws = 0;
    GoToFileFolderScreen("", "B", "");
    EXPECT_EQ(TrimBlanks(gFolderName), "B");
    EXPECT_EQ(draws, 1) << "every move ends in one draw of the screen";
}

// The status line's controls as the main window carries them, on a window of their own.
struct FakeMainWindow : StatusLineControls {
    FakeMainWindow() {
        window = std::make_unique<QWidget>();
        canvas = new QWidget(window.get());
        canvas->resize(640, 480);
        for (auto& bar : pctStatusBar) bar = new QFrame(canvas);
        for (auto& arrow : cmdArrow) arrow = new QToolButton(pctStatusBar[0]);
        pctSpacer = new QWidget(pctStatusBar[0]);
        for (auto& panel : pnlStatus) panel = new QLabel(pctStatusBar[0]);
        for (auto& label : lblScreen) label = new QLabel(pctStatusBar[1]);
    }
    std::unique_ptr<QWidget> window;
    QWidget* canvas = nullptr;
};

// The fake window outlives the file that the fixture's tear-down closes.
class StatusLineUpward : public FileStoreUpward {
protected:
    FakeMainWindow main;
};

TEST_F(StatusLineUpward, FillsTheControlsItIsGivenAndShowsTheApplication) {
    RefreshStatusLine();  // no status line installed: nothing to fill, nothing fails
    fileStoreLinks().statusLine = [this]() -> StatusLineControls* { return &main; };
    fileStoreLinks().applicationFile = [] { return std::string("C:\\SHOWS\\KIOSK.APP"); };
    MakeFileSet("LINKS", {"A", "B"});
    GoToFileFolderScreen("", "B", "");
    appOpen = true;
    RefreshStatusLine();
    EXPECT_EQ(main.pnlStatus[0]->text().toStdString(), "File:  LINKS");
    EXPECT_EQ(main.pnlStatus[1]->text().toStdString(), "App:  KIOSK");
    EXPECT_FALSE(main.pnlStatus[1]->isHidden());
    EXPECT_EQ(main.pnlStatus[2]->text().toStdString(), "Folder 2 of 2");
    EXPECT_EQ(main.pnlStatus[2]->x(), 255) << "the folder panel makes room for the application's";
    appOpen = false;
    RefreshStatusLine();
    EXPECT_TRUE(main.pnlStatus[1]->isHidden());
    EXPECT_EQ(main.pnlStatus[2]->x(), 159);
    ShowMainCaption("Corvane - LINKS");
    EXPECT_EQ(main.window->windowTitle().toStdString(), "Corvane - LINKS");
}

}  // namespace
