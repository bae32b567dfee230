// The status line on the real main window: hidden without a file, its panel texts, the deferred arrow move
// (a burst of presses ends in one move), refusals at the ends, and Quick Jump's folder pages.
#include "core/tests/filestore/filestore_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "core/base/settings.h"
#include "obwin/frmMain.h"
#include "obwin/wiring.h"
#include "core/frmQuickJump.h"
#include "core/statusline.h"
#include "platform/forms/application.h"
#include "core/tools.h"

namespace {

class StatusLine : public FileStoreTest {
protected:
    void SetUp() override {
        FileStoreTest::SetUp();
        WireSubsystems();  // the status line of the main window, as the program wires it
        form = MainForm() ? MainForm() : LoadMainForm();
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override {
        CancelPendingArrowMove();
        FileStoreTest::TearDown();
    }
    static void RunEventsFor(int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    std::string Text(QLabel* label) const { return label->text().toStdString(); }
    frmMain* form = nullptr;
};

TEST_F(StatusLine, HiddenWithoutAFileAndFilledWithOne) {
    RefreshStatusLine();
    for (QLabel* panel : form->pnlStatus) EXPECT_TRUE(panel->isHidden());
    MakeFileSet("STATUS", {"A", "B", "C"});
    gScreenCount = 4;
    GoToFileFolderScreen("", "C", "2");
    for (int i : {0, 2, 3, 4}) EXPECT_FALSE(form->pnlStatus[i]->isHidden()) << i;
    EXPECT_TRUE(form->pnlStatus[1]->isHidden());  // no application open
    EXPECT_EQ(Text(form->pnlStatus[0]), "File:  STATUS");
    EXPECT_EQ(Text(form->pnlStatus[2]), "Folder 3 of 3");
    EXPECT_EQ(Text(form->pnlStatus[3]), "C              ");
    EXPECT_EQ(Text(form->lblScreen[0]), " 2");
    EXPECT_EQ(Text(form->lblScreen[1]), " 4");
    EXPECT_EQ(form->pnlStatus[2]->x(), 159);
    ClearChangeFlags();
    CloseFile();
    OpenFile(path("STATUS"));
    EXPECT_EQ(form->windowTitle().toStdString(), gAppTitle + " - " + UpperCase(gFileDir + "STATUS"));
}

TEST_F(StatusLine, LayoutPlacesTheArrowsAtTheEndsOfTheBars) {
    form->showNormal();
    form->resize(800, 600);
    RunEventsFor(100);
    form->Form_Resize();
    const int w = form->cmdArrow[0]->width();
    const int bottomInner = form->pctStatusBar[0]->contentsRect().width();
    const int innerWidth = form->canvas->width(), innerHeight = form->canvas->height();
    ASSERT_GT(bottomInner, 100);
    ASSERT_GE(innerHeight, 210);
    EXPECT_EQ(form->cmdArrow[3]->x(), bottomInner - 2 * (w - 1));
    EXPECT_EQ(form->pctSpacer->x(), bottomInner - (w - 1));
    EXPECT_EQ(form->pctStatusBar[1]->x(), innerWidth - w);
    EXPECT_EQ(form->pctStatusBar[1]->height(), innerHeight - (w - 2));
    EXPECT_EQ(form->cmdArrow[1]->y(), static_cast<int>(innerHeight - 2 * (w - 0.5)));
}

TEST_F(StatusLine, ABurstOfArrowsEndsInOneMove) {
    MakeFileSet("STATUS", {"A", "B", "C", "D", "E"});
    for (int i = 0; i < 3; ++i) StepScreenOrFolder(3);
    EXPECT_EQ(gFolderRec, 4);
    EXPECT_EQ(Text(form->pnlStatus[2]), "Folder 4 of 5");
    EXPECT_EQ(TrimBlanks(gFolderName), "A");  // the canvas still shows the first folder
    EXPECT_TRUE(ArrowMovePending());
    RunEventsFor(1200);
    EXPECT_FALSE(ArrowMovePending());
    EXPECT_EQ(TrimBlanks(gFolderName), "D");
    EXPECT_EQ(gFolderRec, 4);
}

TEST_F(StatusLine, ArrowsAtTheEndsBeepAndStartNoMove) {
    MakeFileSet("STATUS", {"A", "B"});
    const int beeps = forms::beepCount();
    StepScreenOrFolder(0);  // Up on screen 1
    StepScreenOrFolder(2);  // Left on the first folder
    EXPECT_EQ(forms::beepCount(), beeps + 2);
    EXPECT_FALSE(ArrowMovePending());
    EXPECT_EQ(gScreenNo, 1);
    EXPECT_EQ(gFolderRec, 1);
}

TEST_F(StatusLine, FolderArrowsStepTheViewFromTheFoldersTablesRecord) {
    // Records 1..5 named E D C B A; the view sorted by name: A(5) B(4) C(3) D(2) E(1).
    MakeFileSet("STATUS", {"E", "D", "C", "B", "A"});
    relate4sort_set(gFolderView, "dbGotoFID");
    GoToFileFolderScreen("", "B", "");
    ASSERT_EQ(gFolderRec, 4);
    StepScreenOrFolder(2);  // one back through the view: A
    EXPECT_EQ(gFolderRec, 5);
    StepScreenOrFolder(3);  // and forward again: B
    EXPECT_EQ(gFolderRec, 4);
    CancelPendingArrowMove();
    // The last record is the view's first folder: nothing comes before it, whatever its record number.
    GoToFileFolderScreen("", "A", "");
    ASSERT_EQ(gFolderRec, 5);
    const int beepsBefore = forms::beepCount();
    StepScreenOrFolder(2);
    EXPECT_EQ(forms::beepCount(), beepsBefore + 1);
    EXPECT_EQ(gFolderRec, 5);
    EXPECT_EQ(d4recno(gDBF.table), 5);
    CancelPendingArrowMove();
    relate4sort_set(gFolderView, "");
    // The step starts where the folders table stands: the Data button's new folder (record 6, the last).
    GoToFileFolderScreen("", "E", "");
    ASSERT_EQ(gFolderRec, 1);
    AddFolder(true, false);
    ASSERT_EQ(d4recno(gDBF.table), 6);
    const int beeps = forms::beepCount();
    StepScreenOrFolder(3);  // nothing follows record 6
    EXPECT_EQ(forms::beepCount(), beeps + 1);
    EXPECT_EQ(d4recno(gDBF.table), 6);
    StepScreenOrFolder(2);  // one back from record 6
    EXPECT_EQ(gFolderRec, 5);
}

TEST_F(StatusLine, QuickJumpPagedBackListsTheNamesAlone) {
    MakeFileSet("STATUS", {"A", "B", "C", "D", "E"});
    gMaxDispFolder = 2;
    std::vector<std::string> items;
    ASSERT_TRUE(QuickJumpFolderList("", 0, items, true));
    std::vector<std::string> trimmed;
    for (const auto& i : items) trimmed.push_back(TrimBlanks(i));
    EXPECT_EQ(trimmed, (std::vector<std::string>{"A", "B", kNextPageEntry}));
    ASSERT_TRUE(QuickJumpFolderList("", 1, items, true));
    trimmed.clear();
    for (const auto& i : items) trimmed.push_back(TrimBlanks(i));
    EXPECT_EQ(trimmed, (std::vector<std::string>{"C", "D", kNextPageEntry}));
    gMaxDispFolder = 1000;
}

TEST_F(StatusLine, AFileCommandDropsAPendingMoveAndTheTimerIsHarmlessAfterwards) {
    MakeFileSet("STATUS", {"A", "B"});
    StepScreenOrFolder(3);
    ASSERT_TRUE(ArrowMovePending());
    ClearChangeFlags();
    CloseFile();
    EXPECT_FALSE(ArrowMovePending());
    ArrowClickElapsed();  // with no file open it does nothing
    EXPECT_FALSE(gFileOpen);
}

TEST_F(StatusLine, QuickJumpPagesStayWithinTheView) {
    MakeFileSet("STATUS", {"A", "B", "C", "D", "E"});
    gMaxDispFolder = 2;
    relate4query_set(gFolderView, "dbOwnFID <> 2");  // the view: A C D E
    std::vector<std::string> items;
    ASSERT_TRUE(QuickJumpFolderList("", 0, items));
    const std::vector<std::string> keywords{"<First>", "<Last>", "<Next>", "<Previous>"};
    auto expect = [&](std::vector<std::string> expected) {
        std::vector<std::string> trimmed;
        for (const auto& i : items) trimmed.push_back(TrimBlanks(i));
        EXPECT_EQ(trimmed, expected);
    };
    std::vector<std::string> first = keywords;
    first.insert(first.end(), {"A", "C", kNextPageEntry});
    expect(first);
    ASSERT_TRUE(QuickJumpFolderList("", 1, items));
    expect({kPreviousPageEntry, "D", "E"});
    EXPECT_FALSE(QuickJumpFolderList("NOSUCH", 0, items));
    relate4query_set(gFolderView, "");
    gMaxDispFolder = 1000;
}

}  // namespace
