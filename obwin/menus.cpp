// The menu tree of the main window as one table, the dispatchers with the command guard, the Edit
// menu's check group and toggles, SetFileMenus and the Application menu override.
#include "obwin/menus.h"

#include "apps/application.h"
#include "apps/master.h"
#include "core/base/settings.h"
#include "core/filestore.h"
#include "obwin/frmAbout.h"
#include "obwin/frmMain.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "obwin/startup.h"
#include "editor/images/acquire.h"
#include "editor/objects.h"
#include "editor/screens/screens_commands.h"
#include "editor/toolbox.h"
#include "folderdata/dataedit.h"
#include "folderdata/report.h"
#include "folderdata/search.h"
#include "folderdata/tableview.h"
#include "platform/forms/application.h"
#include "platform/help/help.h"
#include "present/render.h"
#include "core/tools.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace {

// ---- Commands of the items ----------------------------------------------------------------------
void OpenFileDialog() { OpenFile(""); }
// The table calls its handlers with no arguments, so a command whose function is called with
// values, or goes by way of another menu, gets a small wrapper such as these.
void SaveFileCommand() { SaveFile(); }
void SaveFileAsCommand() { SaveFileAs(); }
// File items 9 to 11 run rows 5 to 7 of the Application menu through a second, nested MenuCommand.
// The guard therefore runs twice, and SetupApplication, PreviewApplication and MasterApplication
// are named in one place. MenuCommand does not consult an item's enabled state, so these routes do
// not depend on how the Application menu's own items are grayed.
void ApplicationSetupCommand() { ApplicationMenuCommand(5); }
void ApplicationPreviewCommand() { ApplicationMenuCommand(6); }
void ApplicationMasterCommand() { ApplicationMenuCommand(7); }

// Edit > Data: the flag and its check mark; on, the Try It tool button is selected.
void ToggleDataEntry() {
    // The flag flips even when no main window is loaded; the check mark, the tool button and the
    // field editor follow only when there is one.
    gDataEntry = !gDataEntry;
    frmMain* f = MainForm();
    if (!f) return;
    f->menu("mnuEditItem").item(0).setChecked(gDataEntry);
    if (gDataEntry) {
        SetToolboxButton(9, true);  // Try It, as a press of its button
        BeginDataFieldEdit();
    } else {
        // Cleared before the save, so SaveDataFieldEdit already sees 0 here.
        gDataButtonEntry = 0;
        SaveDataFieldEdit();
    }
}

// Edit items 2..9: edit mode and the tool button of that mode.
struct EditModeChoice {
    // item is the index in mnuEditItem, mode the value given to gEditMode, and toolButton the
    // index into ToolboxBtn. The three number series are unrelated, so none can be computed from
    // another.
    int item, mode, toolButton;
};
// Copy, for example, is {3, 5, 1}: menu item 3 sets edit mode 5 and presses tool button 1. The
// buttons run 0 to 6 and then jump to 9; 7 and 8 do not stand for an edit mode, so mode changes
// leave them alone.
constexpr EditModeChoice kEditModes[] = {{2, 2, 0}, {3, 5, 1}, {4, 6, 2}, {5, 1, 3},
                                         {6, 3, 4}, {7, 4, 5}, {8, 7, 6}, {9, 8, 9}};

// Sets the mode and the tool buttons but not the menu's check marks, which MenuCommand has already
// moved by the time a handler gets here. An item outside 2..9 matches no entry and changes
// nothing. The mode is stored even when there is no window to show it.
void SelectEditMode(int item) {
    for (const EditModeChoice& c : kEditModes) {
        if (c.item != item) continue;
        gEditMode = c.mode;
        if (frmMain* f = MainForm()) {
            // All the mode buttons are released before the chosen one is pressed, so the result is
            // one pressed button whatever was down before, including when the same mode is chosen
            // again.
            for (const EditModeChoice& other : kEditModes) f->ToolboxBtn[other.toolButton]->setChecked(false);
            f->ToolboxBtn[c.toolButton]->setChecked(true);
        }
    }
}
// The argument is the menu item, not the mode: EditMove happens to have 2 for both, but EditCopy
// passes item 3 and ends in mode 5.
void EditMove() { SelectEditMode(2); }
void EditCopy() { SelectEditMode(3); }
void EditAttributes() { SelectEditMode(4); }
void EditResize() { SelectEditMode(5); }
void EditDelete() { SelectEditMode(6); }
void EditColor() { SelectEditMode(7); }
void EditDisplayEffect() { SelectEditMode(8); }
void EditTryIt() { SelectEditMode(9); }

// Edit > Grids: the Grid tool button takes the opposite of the grid's state; its click does the rest.
void ToggleGridButton() { SetToolboxButton(kGridButton, !gGridVisible); }

// Edit > Toolbox: the current panel is shown (its icon hidden) or hidden.
void ToggleToolbox() {
    // The flag flips first and the window is then made to match it, so the menu's check mark and
    // the panel both follow gToolboxShown. Without a window only the flag changes.
    gToolboxShown = !gToolboxShown;
    frmMain* f = MainForm();
    if (!f) return;
    f->menu("mnuEditItem").item(12).setChecked(gToolboxShown);
    if (gToolboxShown) {
        // The panel and its icon at the same index stand in for one another, so showing one goes
        // with hiding the other.
        f->ToolBox[gToolboxIndex]->show();
        f->pctTBMinIcon[gToolboxIndex]->hide();
    } else {
        QFrame* panel = f->ToolBox[gToolboxIndex];
        // Hidden before the refresh below, so that the panel no longer covers the area being
        // redrawn.
        panel->hide();
        // The panel's y is a widget position, while RefreshRegion is given canvas coordinates, so
        // the canvas's scaleTop is added to both vertical edges. The right and bottom edges are
        // inclusive, hence the - 1: a panel at x 10, y 50, 100 wide and 20 high, with a scaleTop
        // of 30, refreshes 10..109 across and 80..99 down.
        const int top = f->canvas->scaleTop();
        RefreshRegion(panel->x(), panel->y() + top, panel->x() + panel->width() - 1,
                      panel->y() + top + panel->height() - 1, true);
    }
}

// The check mark is set from the flag rather than flipped by itself, so the two agree after a
// click. The table starts this item checked, which matches a gAutoShow that starts out true.
void ToggleAutoShow() {
    gAutoShow = !gAutoShow;
    if (frmMain* f = MainForm()) f->menu("mnuImageItem").item(0).setChecked(gAutoShow);
}

void ScreenAddFolder() { AddFolder(false, true); }
// AcquireImageCommand is given the item's own index in mnuImageItem: 5 for Capture, 7 for Import.
// Renumbering those rows means looking at these numbers too.
void ImageCapture() { AcquireImageCommand(5); }
void ImageImport() { AcquireImageCommand(7); }
void ScreenDeleteFolder() { DeleteFolder(true); }

void ApplicationOpenDialog() { OpenApplication(""); }

// The Help items other than About come through here, so they share the one help file and the main
// window as owner. The meaning of data depends on the command; for HELP_CONTEXT it is the topic's
// context number, as with 121 in HelpSupport.
void ShowHelp(unsigned command, unsigned long data) {
    frmMain* f = MainForm();
    help::WinHelp(f, gHelpFile, command, data);
}
void HelpContents() { ShowHelp(help::HELP_INDEX, 0); }
void HelpSearch() { ShowHelp(help::HELP_PARTIALKEY, 0); }
void HelpSupport() { ShowHelp(help::HELP_CONTEXT, 121); }
void HelpAbout() { ShowAboutBox(MainForm()); }

// ---- The table --------------------------------------------------------------------------------------
constexpr unsigned F = kFileItem;
// Can be combined with F and a condition, as on Update Icons. SetFileMenus does not look at this
// flag: once the row's condition holds, the row is enabled and disabled with the file like any
// other.
constexpr unsigned OFF = kMenuOff;
// ApplicationMenuOpen enables rows with this flag from gFileOpen, and rows with the next one from
// gAppOpen.
constexpr unsigned AF = kAppNeedsFile;
constexpr unsigned AA = kAppNeedsApp;
// Rows of one menu with the same nonzero group behave like radio buttons: MenuCommand unchecks
// them all and checks the one chosen. Zero means no group, so Data and Toolbox keep check marks of
// their own.
constexpr int EM = 1;  // the edit-mode check group

// A row is found by array and index, not by its position. Index -1 is the menu's title, and a
// caption of "-" is a separator. A handler takes precedence over kind; with no handler, a nonzero
// kind is the object type to place, and with neither the item does nothing. The procedure text is
// not used to run anything here. Indexes are also written out in kEditModes, in the toggles'
// item(...) calls, in ApplicationMenuCommand(5) to (7) and in ApplicationMenuOpen, so renumbering
// a row must reach those places as well.
const std::vector<MenuRow> kMenuTable = {
    // array, index, caption, parent, parentIndex, shortcut, group, flags, kind, procedure, handler
    {"mnuFileItem", -1, "&File", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuFileItem", 0, "&New", nullptr, 0, "", 0, 0, 0, "NewFile", NewFile},
    {"mnuFileItem", 1, "&Open...", nullptr, 0, "", 0, 0, 0, "OpenFile", OpenFileDialog},
    {"mnuFileItem", 2, "&Close", nullptr, 0, "", 0, F, 0, "CloseFile", CloseFile},
    {"mnuFileItem", 3, "&Save", nullptr, 0, "", 0, F, 0, "SaveFile", SaveFileCommand},
    {"mnuFileItem", 4, "Save &As...", nullptr, 0, "", 0, F, 0, "SaveFileAs", SaveFileAsCommand},
    {"mnuFileItem", 5, "&Delete", nullptr, 0, "", 0, F, 0, "DeleteFile", DeleteFile},
    {"mnuFileItem", 6, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuFileItem", 7, "&Print...", nullptr, 0, "", 0, F, 0, "PrintFile", PrintFile},
    {"mnuFileItem", 8, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuFileItem", 9, "S&etup", nullptr, 0, "", 0, F, 0, "ApplicationMenuCommand 5", ApplicationSetupCommand},
    {"mnuFileItem", 10, "P&review", nullptr, 0, "", 0, F, 0, "ApplicationMenuCommand 6", ApplicationPreviewCommand},
    {"mnuFileItem", 11, "&Master", nullptr, 0, "", 0, F, 0, "ApplicationMenuCommand 7", ApplicationMasterCommand},
    {"mnuFileItem", 12, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuFileItem", 13, "DOS She&ll", nullptr, 0, "", 0, 0, 0, "DosShell", DosShell},
    {"mnuFileItem", 14, "E&xit", nullptr, 0, "", 0, 0, 0, "ExitProgram", ExitProgram},

    {"mnuEditItem", -1, "&Edit", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuEditItem", 0, "&Data", nullptr, 0, "", 0, F, 0, "BeginDataFieldEdit / SaveDataFieldEdit", ToggleDataEntry},
    {"mnuEditItem", 1, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuEditItem", 2, "&Move", nullptr, 0, "", EM, F, 0, "edit mode 2", EditMove},
    {"mnuEditItem", 3, "&Copy", nullptr, 0, "", EM, F, 0, "edit mode 5", EditCopy},
    {"mnuEditItem", 4, "&Attributes", nullptr, 0, "", EM, F, 0, "edit mode 6", EditAttributes},
    {"mnuEditItem", 5, "&Resize", nullptr, 0, "", EM, F, 0, "edit mode 1", EditResize},
    {"mnuEditItem", 6, "De&lete", nullptr, 0, "", EM, F, 0, "edit mode 3", EditDelete},
    {"mnuEditItem", 7, "C&olor", nullptr, 0, "", EM, F, 0, "edit mode 4", EditColor},
    {"mnuEditItem", 8, "Display &Effect", nullptr, 0, "", EM, F, 0, "edit mode 7", EditDisplayEffect},
    {"mnuEditItem", 9, "&Try It", nullptr, 0, "", EM, F, 0, "edit mode 8", EditTryIt},
    {"mnuEditItem", 10, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuEditItem", 11, "&Grids...", nullptr, 0, "", 0, F, 0, "ToolboxBtn(8)", ToggleGridButton},
    {"mnuEditItem", 12, "Tool&box", nullptr, 0, "", 0, F, 0, "toolbox shown / hidden", ToggleToolbox},
    {"mnuEditItem", 13, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuEditItem", 14, "Re&paint", nullptr, 0, "", 0, F, 0, "DisplayScreen", DisplayScreen},

    {"mnuScreenItem", -1, "&Screen", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuScreenItem", 0, "&Add Screen", nullptr, 0, "", 0, F, 0, "AddScreen", AddScreen},
    {"mnuScreenItem", 1, "&Delete Screen", nullptr, 0, "", 0, F, 0, "DeleteScreen", DeleteScreen},
    {"mnuScreenItem", 2, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuScreenItem", 3, "Add &Folder...", nullptr, 0, "", 0, F, 0, "AddFolder", ScreenAddFolder},
    {"mnuScreenItem", 4, "D&elete Folder", nullptr, 0, "", 0, F, 0, "DeleteFolder", ScreenDeleteFolder},
    {"mnuScreenItem", 5, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuScreenItem", 6, "&Overview", nullptr, 0, "", 0, F, 0, "ShowOverview", ShowOverview},
    {"mnuScreenItem", 7, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuScreenItem", 8, "&Update Icons...", nullptr, 0, "", 0, F | kIfUseIcons | OFF, 0, "UpdateScreenIcons", UpdateScreenIcons},
    {"mnuScreenItem", 9, "&Background", nullptr, 0, "", 0, F, 0, "ChooseBackground", ChooseBackground},

    {"mnuObjectsItem", -1, "&Objects", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuObjectsItem", 0, "&Text...", nullptr, 0, "", 0, F, 40, "PlaceObject", nullptr},
    {"mnuObjectsItem", 1, "&Box...", nullptr, 0, "", 0, F, 25, "PlaceObject", nullptr},
    {"mnuObjectsItem", 2, "&Circle...", nullptr, 0, "", 0, F, 35, "PlaceObject", nullptr},
    {"mnuObjectsItem", 3, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuObjectsItem", 4, "&Data Field", nullptr, 0, "", 0, F, 10, "PlaceObject", nullptr},
    {"mnuObjectsItem", 5, "&Image Field...", nullptr, 0, "", 0, F, 5, "PlaceObject", nullptr},
    {"mnuObjectsItem", 6, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuObjectsItem", 7, "&Live Video Window...", nullptr, 0, "", 0, F, 1, "PlaceObject", nullptr},
    {"mnuObjectsItem", 8, "&MPEG/AVI Video Window...", nullptr, 0, "", 0, F, 2, "PlaceObject", nullptr},
    {"mnuObjectsItem", 9, "&Animation Window...", nullptr, 0, "", 0, F, 83, "PlaceObject", nullptr},
    {"mnuObjectsItem", 10, "D&ocument Window...", nullptr, 0, "", 0, F, 80, "PlaceObject", nullptr},

    {"mnuHyperbuttonsItem", -1, "Hyper&Buttons", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHyperbuttonsItem", 0, "&Goto...", nullptr, 0, "", 0, F, 15, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 1, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHyperbuttonsItem", 2, "&Sound...", nullptr, 0, "", 0, F, 51, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 3, "&Video...", nullptr, 0, "", 0, F, 60, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 4, "&Document...", nullptr, 0, "", 0, F, 75, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 5, "&Animation...", nullptr, 0, "", 0, F, 55, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 6, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHyperbuttonsItem", 7, "Vie&w...", nullptr, 0, "", 0, F, 85, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 8, "&Print...", nullptr, 0, "", 0, F, 90, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 9, "A&nswer...", nullptr, 0, "", 0, F, 20, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 10, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHyperbuttonsItem", 11, "&Run...", nullptr, 0, "", 0, F, 48, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 12, "&Quit...", nullptr, 0, "", 0, F, 45, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 13, "Display &Mode...", nullptr, 0, "", 0, F, 70, "PlaceObject", nullptr},
    {"mnuHyperbuttonsItem", 14, "&Extensions", nullptr, 0, "", 0, F, 0, "", nullptr},

    {"mnuHyperExtensionItem", -1, "&Extensions", "mnuHyperbuttonsItem", 14, "", 0, 0, 0, "", nullptr},
    {"mnuHyperExtensionItem", 0, "&Capture Button", nullptr, 0, "", 0, 0, 120, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 1, "&Data Button", nullptr, 0, "", 0, 0, 100, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 2, "C&ompare Button", nullptr, 0, "", 0, 0, 150, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 3, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHyperExtensionItem", 4, "&Keypad Button", nullptr, 0, "", 0, 0, 115, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 5, "&Serial Port Button", nullptr, 0, "", 0, 0, 155, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 6, "&Menu Button", nullptr, 0, "", 0, 0, 185, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 7, "Key&board Button", nullptr, 0, "", 0, 0, 190, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 8, "W&rite Button", nullptr, 0, "", 0, 0, 170, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 9, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHyperExtensionItem", 10, "Place &Window", nullptr, 0, "", 0, 0, 3, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 11, "Place &Image", nullptr, 0, "", 0, 0, 53, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 12, "Place &Text", nullptr, 0, "", 0, 0, 54, "PlaceObject", nullptr},
    {"mnuHyperExtensionItem", 13, "T&ask Switch Button", nullptr, 0, "", 0, 0, 200, "PlaceObject", nullptr},

    {"mnuImageItem", -1, "&Image", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuImageItem", 0, "&Auto Show", nullptr, 0, "", 0, kMenuChecked, 0, "gAutoShow", ToggleAutoShow},
    {"mnuImageItem", 1, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuImageItem", 2, "Show &Name...", nullptr, 0, "", 0, F, 0, "ShowImageNames", ShowImageNames},
    {"mnuImageItem", 3, "&Delete", nullptr, 0, "", 0, F, 0, "DeleteImageCommand", DeleteImageCommand},
    {"mnuImageItem", 4, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuImageItem", 5, "&Capture...", nullptr, 0, "", 0, F | kIfOverlayBoard | OFF, 0, "AcquireImageCommand 5", ImageCapture},
    {"mnuImageItem", 6, "&Scan...", nullptr, 0, "", 0, F | kIfScanner | OFF, 0, "", nullptr},
    {"mnuImageItem", 7, "&Import...", nullptr, 0, "", 0, F, 0, "AcquireImageCommand 7", ImageImport},
    {"mnuImageItem", 8, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuImageItem", 9, "&Options...", nullptr, 0, "", 0, F, 0, "ShowImageOptions", ShowImageOptions},
    {"mnuImageItem", 10, "&Utilities...", nullptr, 0, "", 0, OFF, 0, "", nullptr},

    {"mnuViewItem", -1, "&View", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuViewItem", 0, "By &Search", nullptr, 0, "", 0, F, 0, "ViewBySearch", ViewBySearch},
    {"mnuViewItem", 1, "By S&ort", nullptr, 0, "", 0, F, 0, "ViewBySort", ViewBySort},
    {"mnuViewItem", 2, "By &Table", nullptr, 0, "", 0, F, 0, "ViewByTable", ViewByTable},
    {"mnuViewItem", 3, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuViewItem", 4, "&Clear Search", nullptr, 0, "", 0, F, 0, "ClearSearch", ClearSearch},
    {"mnuViewItem", 5, "C&lear Sort", nullptr, 0, "", 0, F, 0, "ClearSort", ClearSort},
    {"mnuViewItem", 6, "Clear &All", nullptr, 0, "", 0, F, 0, "ClearView", ClearView},

    {"mnuApplicationItem", -1, "&Application", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuApplicationItem", 0, "&New", nullptr, 0, "", 0, AF, 0, "NewApplication", NewApplication},
    {"mnuApplicationItem", 1, "&Open", nullptr, 0, "", 0, 0, 0, "OpenApplication", ApplicationOpenDialog},
    {"mnuApplicationItem", 2, "&Close", nullptr, 0, "", 0, F | AA, 0, "CloseApplication", CloseApplication},
    {"mnuApplicationItem", 3, "&Delete", nullptr, 0, "", 0, F | AA, 0, "DeleteApplication", DeleteApplication},
    {"mnuApplicationItem", 4, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuApplicationItem", 5, "&Setup", nullptr, 0, "", 0, F | AA, 0, "SetupApplication", SetupApplication},
    {"mnuApplicationItem", 6, "&Preview", nullptr, 0, "", 0, F | AF, 0, "PreviewApplication", PreviewApplication},
    {"mnuApplicationItem", 7, "&Master", nullptr, 0, "", 0, F | AA, 0, "MasterApplication", MasterApplication},

    {"mnuHelpItem", -1, "&Help", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHelpItem", 0, "&Contents", nullptr, 0, "", 0, 0, 0, "WinHelp HELP_INDEX", HelpContents},
    {"mnuHelpItem", 1, "&Search For Help On...", nullptr, 0, "", 0, 0, 0, "WinHelp HELP_PARTIALKEY", HelpSearch},
    {"mnuHelpItem", 2, "&Obtaining Technical Support...", nullptr, 0, "", 0, 0, 0, "WinHelp HELP_CONTEXT 121", HelpSupport},
    {"mnuHelpItem", 3, "-", nullptr, 0, "", 0, 0, 0, "", nullptr},
    {"mnuHelpItem", 4, "&About...", nullptr, 0, "", 0, 0, 0, "frmAbout", HelpAbout},
};

// Every condition flag on the row must be met; a row without one passes. With F | kIfScanner | OFF
// and gScanner 0 the answer is false, and SetFileMenus then leaves that item as it is.
bool conditionHolds(unsigned flags) {
    if ((flags & kIfUseIcons) && gUseIcons == 0) return false;
    if ((flags & kIfOverlayBoard) && gOverlayBoard == 0) return false;
    if ((flags & kIfScanner) && gScanner == 0) return false;
    return true;
}

}  // namespace

// The vector is filled during static initialization, so another source file's static initializer
// must not count on it being ready. After that it is constant, and references and row pointers
// into it stay valid while the program runs.
const std::vector<MenuRow>& MenuTable() { return kMenuTable; }

// A linear search in which the first match wins, so a pair of array and index must stay unique.
// Index -1 finds the title row. An unknown pair gives nullptr, which callers have to test.
const MenuRow* FindMenuRow(const std::string& array, int index) {
    for (const MenuRow& r : kMenuTable)
        if (r.array == array && r.index == index) return &r;
    return nullptr;
}

// More than a test: it stops tmrLink even when the command is then refused, and does not start it
// again. Call it once a command is really being attempted, not merely to ask whether one could
// run.
bool MenuCommandAllowed() {
    frmTools().tmrLink.setEnabled(false);
    // A pointer other than the default is taken to mean that something is in progress, so the
    // command is refused with a beep. Before the canvas exists there is no pointer to check and
    // commands pass.
    if (gCanvas && gCanvas->mousePointer() != forms::Pointer::Default) {
        forms::Beep();
        return false;
    }
    return true;
}

// The common road of all menus: guard, row lookup, check marks, closing the data-field editor,
// then the command. The editor test reads gEditMode before the handler changes it. Going from Move
// (mode 2) to Try It therefore still saves the field, while going from Try It to Move does not.
// Data, index 0, is left out because ToggleDataEntry does its own saving when it is switched off.
void MenuCommand(const std::string& array, int index) {
    if (!MenuCommandAllowed()) return;
    const MenuRow* row = FindMenuRow(array, index);
    if (!row) return;
    // For Copy, rows 2 to 9 of the Edit menu are unchecked and row 3 is checked. The array name is
    // compared as well, since a group number counts only within its own menu.
    if (row->checkGroup != 0) {
        if (frmMain* f = MainForm()) {
            forms::Menu& m = f->menu(array);
            for (const MenuRow& r : kMenuTable)
                if (r.array == array && r.index >= 0 && r.checkGroup == row->checkGroup) m.item(r.index).setChecked(false);
            m.item(index).setChecked(true);
        }
    }
    // Every Edit command but Data itself closes the data-field editor, unless buttons act (Try It).
    if (array == "mnuEditItem" && index != 0 && gEditMode != kTryItMode) SaveDataFieldEdit();
    // Objects > Text has no handler and kind 40, so it becomes PlaceObject(40, kNewObject).
    // Separators, and the Extensions row that carries the submenu, have neither and fall through
    // with nothing run.
    if (row->handler)
        row->handler();
    else if (row->kind != 0)
        PlaceObject(row->kind, kNewObject);  // Objects, HyperButtons and Extensions
}

// These wrappers only bind the array name; index is the table's index column, counting separators,
// so Exit is 14.
void FileMenuCommand(int index) { MenuCommand("mnuFileItem", index); }
void EditMenuCommand(int index) { MenuCommand("mnuEditItem", index); }
void ScreenMenuCommand(int index) { MenuCommand("mnuScreenItem", index); }
void ObjectsMenuCommand(int index) { MenuCommand("mnuObjectsItem", index); }
void HyperButtonsMenuCommand(int index) { MenuCommand("mnuHyperbuttonsItem", index); }
void ExtensionsMenuCommand(int index) { MenuCommand("mnuHyperExtensionItem", index); }
void ImageMenuCommand(int index) { MenuCommand("mnuImageItem", index); }
void ViewMenuCommand(int index) { MenuCommand("mnuViewItem", index); }
// Also called by the File menu's Setup, Preview and Master commands, not just by clicks in the
// Application menu.
void ApplicationMenuCommand(int index) { MenuCommand("mnuApplicationItem", index); }
void HelpMenuCommand(int index) { MenuCommand("mnuHelpItem", index); }

// Enables or grays the items that need an open file, across all the menus, in one pass. Items
// without kFileItem, such as New, Open and Exit, keep their state. Without a main window nothing
// happens.
void SetFileMenus(bool enabled) {
    frmMain* f = MainForm();
    if (!f) return;
    for (const MenuRow& r : kMenuTable) {
        // Title rows have no item to set. A row whose condition fails is skipped for both values
        // of enabled, so an item for a device that is not there is not switched on when a file
        // opens.
        if (r.index < 0 || !(r.flags & kFileItem) || !conditionHolds(r.flags)) continue;
        f->menu(r.array).item(r.index).setEnabled(enabled);
    }
}

// Recomputes the Application items from gFileOpen and gAppOpen, overriding what SetFileMenus left.
// With a file open but no application, SetFileMenus(true) enables Setup, and this grays it again
// because its row carries kAppNeedsApp. It has to run before the menu is shown for the states to
// be current.
void ApplicationMenuOpen() {
    frmMain* f = MainForm();
    if (!f) return;
    forms::Menu& m = f->menu("mnuApplicationItem");
    for (const MenuRow& r : kMenuTable) {
        // Making a std::string of the name forces a comparison of text; two plain character
        // pointers would be compared by address.
        if (std::string(r.array) != "mnuApplicationItem" || r.index < 0) continue;
        // No row carries both flags. If one did, the second test would overwrite the first instead
        // of requiring both.
        if (r.flags & kAppNeedsFile) m.item(r.index).setEnabled(gFileOpen);
        if (r.flags & kAppNeedsApp) m.item(r.index).setEnabled(gAppOpen);
    }
    // Open has neither flag, so the loop passes it by; it is enabled here whatever is open.
    m.item(1).setEnabled(true);
}
