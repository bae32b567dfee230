// Update Icons, the regeneration and single icons, Overview, Background and the chooser's picks.
#include "editor/screens/screens_commands.h"

#include <memory>

#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/drawservices.h"
#include "core/fileset.h"
#include "core/navigation.h"
#include "core/screenicons.h"
#include "editor/screens/backgrounds.h"
#include "editor/screens/frmScreens.h"
#include "editor/screens/frmUpdateIcons.h"
#include "imagelib/client/obutil.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/dc.h"
#include "platform/xbase/kit.h"
#include "present/objectload.h"
#include "present/render.h"

namespace {

// Carries out the icon and background commands and the calls that let the user pick screens.
// Update Icons asks for a choice, selects the rows and hands RegenerateIconRows two callbacks, one
// for progress and one that runs MakeScreenIcon. That work borrows the globals for the draw
// target, clip, folder and screen, so the callers save them first and put them back afterwards.
// The other commands open the chooser and read gScreensMode and gDialogResult directly after it
// closes, because the next opening reuses gScreensMode for the mode name.
UpdateIconsAsker gUpdateIconsAsker = nullptr;

void setBusy(bool busy) {
    if (gCanvas) gCanvas->setMousePointer(busy ? forms::Pointer::Hourglass : forms::Pointer::Default);
}

}  // namespace

UpdateIconsAsker SetUpdateIconsAsker(UpdateIconsAsker asker) {
    UpdateIconsAsker previous = gUpdateIconsAsker;
    gUpdateIconsAsker = asker;
    return previous;
}

void UpdateScreenIcons() {
    if (gUseIcons == 0 || !gSCR.table) return;
    const int choice = gUpdateIconsAsker ? gUpdateIconsAsker() : ShowUpdateIconsDialog();
    forms::DoEvents();
    if (choice <= 0 || choice > 3) return;
    if (choice == 2) ShowScreensChooser("Update");  // its Cancel keeps the screens picked so far
    if (choice == 3 && gUseIcons == 2) CompleteScreenRecords();
    SelectScreensForIcons();
    // MakeScreenIcon overwrites these three globals for the screens it draws, so the author's
    // current place is kept here and restored below.
    const std::int32_t folder = gFolderId, folderRow = gFolderRec;
    const int screen = gScreenNo;
    setBusy(true);
    RegenerateScreenIcons(choice);
    gFolderId = folder;
    gFolderRec = folderRow;
    gScreenNo = screen;
    // The list still holds the objects of the last screen drawn; it is rebuilt after the place is
    // restored, since it has to match the current screen again.
    BuildScreenObjectList();
    setBusy(false);
}

void RegenerateScreenIcons(int mode) {
    gdi::DC* const drawTarget = gDrawDC;
    const RectRecord clip = gClipRect;
    // The screens are composed off the screen, on a bitmap of the display's size.
    const gdi::Display& display = gdi::Display::instance();
    gdi::DC bitmap(gdi::SurfacePtr(display.createSurface(display.width(), display.height())));
    // The bitmap is local to this function, so gDrawDC must be set back before the return or it
    // would point at a destroyed surface.
    gDrawDC = &bitmap;
    const int origin = gCanvas ? gCanvas->scaleTop() : 0;
    if (gCanvas) gCanvas->setScaleTop(0);

    frmIconStatus status(gCanvas ? gCanvas->window() : nullptr);
    status.show();
    forms::DoEvents();
    IconRowSteps steps;
    steps.progress = [&status](long row, long rows) {
        status.ShowProgress(row, rows);
        forms::DoEvents();
    };
    // The icon is made before it is shown, because ShowIcon loads it from the file just written.
    steps.makeIcon = [&status](const std::string& file) {
        MakeScreenIcon(file);
        status.ShowIcon(file);
    };
    RegenerateIconRows(mode, steps);
    status.close();

    if (gCanvas) gCanvas->setScaleTop(origin);
    gDrawDC = drawTarget;
    SetDrawClip(clip.left, clip.top, clip.right, clip.bottom);
    // Without an earlier draw target the saved rectangle is not kept; the clip is reset instead.
    if (drawTarget == nullptr) ResetDrawClip();
}

void MakeScreenIcon(const std::string& file) {
    gFolderId = gSCR.record.ownerFolderId;
    gScreenNo = gSCR.record.screen;
    // The folder's data and images are read from the row the folders table stands on.
    if (gDBF.table && d4recno(gDBF.table) >= 1 && d4recno(gDBF.table) <= d4RecCount(gDBF.table))
        gFolderRec = static_cast<std::int32_t>(d4recno(gDBF.table));
    const int width = gdi::Display::instance().width(), height = gdi::Display::instance().height();
    // The bounds are inclusive, so a width of 640 gives a right edge of 639.
    SetDrawClip(0, 0, width - 1, height - 1);
    BuildScreenObjectList();
    DrawBackground(0, 0, width - 1, height - 1);
    // The loop runs over a copy, so it stays valid even if loading or drawing an object changes
    // gScreenObjects.
    const std::vector<ScreenObject> objects = gScreenObjects;
    for (const ScreenObject& o : objects) {
        // An object whose row cannot be reached is skipped, and the rest of the screen still goes
        // into the icon.
        if (d4go(gSTU.table, o.recno) != r4success) continue;
        LoadObjectRecord();
        DrawObject();
    }
    const std::string host = dosfs::hostPath(file);
    obutil::CreateIconFile(gDrawDC, host.c_str());
}

void ShowOverview() {
    ShowScreensChooser("Overview");
    if (gDialogResult != 0) GoToFileFolderScreen("", gScreensMode, std::to_string(gDialogResult));
}

void ChooseBackground() {
    ShowScreensChooser("Background");
    if (gScreensMode.empty() || !gSCR.table) return;
    // The name is checked before anything is written, so a refused one leaves the screen's row and
    // gScrChanged as they were.
    if (const std::string problem = BackgroundNameProblem(gScreensMode); !problem.empty()) {
        forms::MsgBox(problem, forms::MB_ICONEXCLAMATION);  // it could not be stored whole
        return;
    }
    // This must come before f4assign, which writes into whichever row the table stands on.
    SetScreenRegen(gFolderId, gScreenNo, 1);  // leaves the screens table on that row
    f4assign(gSCR.dbBackGrnd, gScreensMode);
    d4flush(gSCR.table);
    gScrChanged = true;
    DisplayScreen();
}

bool PickMultipleScreens() {
    ShowScreensChooser("Multiple");
    return gDialogResult != 0;
}

// On Cancel both output arguments keep the values the caller gave them.
bool ChooseGotoScreen(std::string& folderName, int& screen) {
    ShowScreensChooser("Goto");
    if (gDialogResult == 0) return false;
    folderName = gScreensMode;
    screen = gDialogResult;
    return true;
}
