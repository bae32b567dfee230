// The status line of the main window: its panels and layout, and the arrow buttons and keys with their
// deferred move on tmrArrowClick (the status line changes at once, the move follows 500 ms after the last press).
#include "core/statusline.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "core/fileset.h"
#include "core/filestore_internal.h"
#include "core/filestore_links.h"
#include "core/frmQuickJump.h"
#include "core/navigation.h"
#include "platform/forms/application.h"
#include "core/tools.h"

namespace {

constexpr int kArrowDelay = 500;

// Numbers on the status line carry one leading blank.
std::string Number(long n) { return " " + std::to_string(n); }

// The main window's status line, when there is one.
StatusLineControls* Controls() {
    return askLink(fileStoreLinks().statusLine, static_cast<StatusLineControls*>(nullptr));
}

void SetPanel(QLabel* label, const std::string& text) {
    if (label) label->setText(QString::fromStdString(text));
}

// Where the canvas stands while a move is pending, so that a dropped move can be undone.
struct ShownPosition {
    int screen = 0;
    std::int32_t folderRec = 0;
};
ShownPosition gShown;

forms::Timer& ArrowTimer() {
    forms::Timer& timer = frmTools().tmrArrowClick;
    if (!timer.onTimer) timer.onTimer = ArrowClickElapsed;
    return timer;
}

}  // namespace

void ShowFolderPosition(long n) {
    if (!((n > 0 && n <= gFolderCount) || n == gFolderCount)) return;
    gFolderRec = static_cast<std::int32_t>(n);
    if (StatusLineControls* f = Controls())
        SetPanel(f->pnlStatus[2], "Folder" + Number(n) + " of" + Number(gFolderCount));
}

void ShowScreenNumber(int n) {
    if (!((n > 0 && n <= gScreenCount) || n == gScreenCount)) return;
    gScreenNo = n;
    if (StatusLineControls* f = Controls()) SetPanel(f->lblScreen[0], Number(n));
}

void ShowScreenCount(int n) {
    if (StatusLineControls* f = Controls()) SetPanel(f->lblScreen[1], Number(n));
}

void ShowFolderCount(long n) {
    if (StatusLineControls* f = Controls())
        SetPanel(f->pnlStatus[2], "Folder" + Number(gFolderRec) + " of" + Number(n));
}

void ShowFilePanel(const std::string& name) {
    if (StatusLineControls* f = Controls()) SetPanel(f->pnlStatus[0], "File:  " + name);
}

void ShowAppPanel(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    if (StatusLineControls* f = Controls()) SetPanel(f->pnlStatus[1], "App:  " + name);
}

void ShowAppPanelState(bool open) {
    StatusLineControls* f = Controls();
    if (!f || !f->pnlStatus[1] || !f->pnlStatus[2]) return;
    f->pnlStatus[1]->setVisible(open);
    f->pnlStatus[2]->move(open ? 255 : 159, f->pnlStatus[2]->y());
}

void ShowFolderNamePanel(const std::string& name) {
    if (StatusLineControls* f = Controls()) SetPanel(f->pnlStatus[3], name);
}

void ShowMainCaption(const std::string& caption) {
    if (StatusLineControls* f = Controls(); f && f->pctStatusBar[0])
        f->pctStatusBar[0]->window()->setWindowTitle(QString::fromStdString(caption));
}

void RefreshStatusLine() {
    StatusLineControls* f = Controls();
    if (!f) return;
    for (QLabel* panel : f->pnlStatus)
        if (panel) panel->setVisible(gFileOpen);
    if (!gFileOpen) return;
    ShowScreenCount(gScreenCount);
    ShowFolderCount(gFolderCount);
    ShowFolderPosition(gFolderRec);
    ShowScreenNumber(gScreenNo);
    ShowFilePanel(gFileName);
    ShowAppPanel(askLink(fileStoreLinks().applicationFile, std::string()));
    ShowAppPanelState(askLink(fileStoreLinks().applicationOpen, false));
    ShowFolderNamePanel(gFolderName);
}

void LayoutStatusBar() {
    StatusLineControls* f = Controls();
    if (!f || !f->cmdArrow[0] || !f->pctStatusBar[0] || !f->pctStatusBar[1]) return;
    const int w = f->cmdArrow[0]->width();
    QFrame* bottom = f->pctStatusBar[0];
    QFrame* right = f->pctStatusBar[1];
    const int bottomInner = bottom->contentsRect().width();
    if (bottomInner > 100) {
        if (f->cmdArrow[3]) f->cmdArrow[3]->move(bottomInner - 2 * (w - 1), f->cmdArrow[3]->y());
        if (f->pctSpacer) f->pctSpacer->move(bottomInner - (w - 1), f->pctSpacer->y());
    }
    QWidget* client = right->parentWidget();  // the canvas
    const int innerWidth = client->width(), innerHeight = client->height();
    if (innerWidth > 75) right->move(innerWidth - w, right->y());
    if (innerHeight >= 210) {
        right->resize(right->width(), innerHeight - (w - 2));
        if (f->cmdArrow[1])
            f->cmdArrow[1]->move(f->cmdArrow[1]->x(), static_cast<int>(innerHeight - 2 * (w - 0.5)));
    } else if (right->contentsRect().height() > 50 && f->cmdArrow[1]) {
        f->cmdArrow[1]->move(f->cmdArrow[1]->x(), static_cast<int>(innerHeight - 2 * (w - 0.5)));
    }
}

void StepScreenOrFolder(int direction) {
    forms::Timer& timer = ArrowTimer();
    const bool pending = timer.running();
    StopLinkTimer();
    if (!gFileOpen || !gDBF.table) return;
    if (!pending) gShown = {gScreenNo, gFolderRec};
    timer.setInterval(kArrowDelay);
    timer.setEnabled(false);
    bool ok = true;
    switch (direction) {
    case 0:
    case 1: {
        const bool canStep = direction == 0 ? gScreenNo > 1 : gScreenNo < gScreenCount;
        if (canStep) ShowScreenNumber(gScreenNo + (direction == 0 ? -1 : 1));
        else ok = false;
        break;
    }
    case 2:
    case 3: {
        callLink(fileStoreLinks().saveDataFieldEdit);
        // One step through the view from the folders table's record (during a pending move: its target).
        // (Jumping to the view's last folder first when the table stands on its last record would step
        // a sorted view back from the wrong folder; the relation steps from the current record as it is.)
        const long row = d4recno(gDBF.table);
        if (relate4skip(gFolderView, direction == 2 ? -1 : 1) == r4success && !d4eof(gDBF.table)) {
            ShowFolderPosition(d4recno(gDBF.table));
        } else {
            d4go(gDBF.table, row);
            ok = false;
        }
        break;
    }
    default:
        return;
    }
    if (!ok) forms::Beep();
    if (pending || ok) timer.setEnabled(true);
}

void ArrowClickElapsed() {
    forms::Timer& timer = ArrowTimer();
    timer.setEnabled(false);
    if (!gFileOpen || !gDBF.table) return;
    d4go(gDBF.table, gFolderRec);
    const std::string name = FieldText(gDBF.dbGotoFID);
    GoToFileFolderScreen("", name, std::to_string(gScreenNo));
}

bool ArrowMovePending() { return frmTools().tmrArrowClick.running(); }

void FinishPendingArrowMove() {
    if (ArrowMovePending()) ArrowClickElapsed();
}

void CancelPendingArrowMove() {
    if (!ArrowMovePending()) return;
    frmTools().tmrArrowClick.setEnabled(false);
    // The status line and the folders table go back to what the canvas shows.
    gScreenNo = gShown.screen;
    gFolderRec = gShown.folderRec;
    if (gFileOpen && gDBF.table && gFolderRec > 0) d4go(gDBF.table, gFolderRec);
    RefreshStatusLine();
}

void StatusBarDoubleClick() {
    StopLinkTimer();
    if (gFileOpen) QuickJump();
}

void FolderPositionDoubleClick() {
    if (gFileOpen) QuickJump();
}

void FolderNameDoubleClick() {
    if (gFileOpen) RenameFolder();
}
