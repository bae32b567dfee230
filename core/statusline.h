// The status line of the main window: its panels and layout, the arrow buttons with their deferred move
// on tmrArrowClick, and the Quick Jump dialog opened from it.
#pragma once

#include <array>
#include <string>

#include "core/base/globals.h"

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// The controls of the status line, children of the main window's canvas; the main window carries them
// under these names and fileStoreLinks().statusLine finds them.
struct StatusLineControls {
    // The bottom bar (0) and the right bar (1).
    std::array<QFrame*, 2> pctStatusBar{};
    // 0 previous screen, 1 next screen (right bar); 2 previous folder, 3 next folder (bottom bar).
    std::array<QToolButton*, 4> cmdArrow{};
    QWidget* pctSpacer = nullptr;
    // 0 file, 1 application, 2 folder position, 3 folder name (bottom bar); 4 the screen panel (right bar).
    std::array<QLabel*, 5> pnlStatus{};
    // Letters of "Screen" (0..5) and "of" (7, 8) on the screen panel; 6 does not exist.
    std::array<QLabel*, 9> Label1{};
    // 0 the current screen, 1 the screen count.
    std::array<QLabel*, 2> lblScreen{};
};

// With no file open hides the panels; with one shows them and fills every panel.
void RefreshStatusLine();
// Set one panel each. ShowFolderPosition / ShowScreenNumber also set gFolderRec / gScreenNo when n is valid.
void ShowFolderPosition(long n);
void ShowScreenNumber(int n);
void ShowScreenCount(int n);
void ShowFolderCount(long n);
void ShowFilePanel(const std::string& name);
void ShowAppPanel(const std::string& path);
void ShowAppPanelState(bool open);
void ShowFolderNamePanel(const std::string& name);
// The main window's caption (the window of the status line).
void ShowMainCaption(const std::string& caption);
// Places the arrows and the right bar after the main window was resized.
void LayoutStatusBar();

// Arrow buttons and arrow keys: 0 previous screen, 1 next screen, 2 previous folder, 3 next folder.
void StepScreenOrFolder(int direction);
// tmrArrowClick expired: carries out the pending move.
void ArrowClickElapsed();
// True while an arrow move is pending.
bool ArrowMovePending();
// Carries out a pending arrow move at once (file commands call it before they act).
void FinishPendingArrowMove();
// Drops a pending arrow move without carrying it out.
void CancelPendingArrowMove();

// Double clicks on the status line: the bottom bar or the folder position panel open Quick Jump
// (frmQuickJump.h), the folder name panel renames the folder.
void StatusBarDoubleClick();
void FolderPositionDoubleClick();
void FolderNameDoubleClick();
