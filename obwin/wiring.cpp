// The wiring of the subsystems at start-up: what each lower floor calls upward, pointed at the floor
// that answers it. A subsystem added to the program gets its lines here.
#include "obwin/wiring.h"

#include <QFrame>
#include <QVariant>

#include "apps/application.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "editor/dialogs/dialogs.h"
#include "editor/editor_links.h"
#include "obwin/frmMain.h"
#include "obwin/menus.h"
#include "obwin/startup.h"
#include "platform/cchost/controlwidget.h"
#include "present/render.h"
#include "present/show/animate.h"
#include "present/show/buttons.h"
#include "present/show/install.h"
#include "present/show/system_actions.h"
#include "present/show/preview.h"

namespace {

// The services' emergency save and end: the file store's save and exit, the program's end.
void WireServices() {
    ServiceLinks& links = serviceLinks();
    links.saveFile = [] { return SaveFile(); };
    links.exitProgram = [] { ExitProgram(); };
    links.clearChangeFlags = [] { ClearChangeFlags(); };
    links.workDirectory = [] { return gWorkDir; };
    links.endProgram = [](int exitCode) { EndProgram(exitCode); };
}

// The file store, navigation and the status line: the renderer draws, the menus follow the open file,
// the applications close with their file, the main window carries the status line and the animation.
void WireFileStore() {
    FileStoreLinks& links = fileStoreLinks();
    links.displayScreen = [] { DisplayScreen(); };
    links.setFileMenus = [](bool enabled) { SetFileMenus(enabled); };
    links.hideAnimation = [] {
        if (cchost::ControlWidget* animate = CanvasAnimate()) animate->setProperty(QStringLiteral("Visible"), false);
    };
    links.applicationOpen = [] { return gAppOpen; };
    links.setApplicationOpen = [](bool open) { gAppOpen = open; };
    links.applicationFile = [] { return gAppFile; };
    links.closeApplication = [] { CloseApplication(); };
    links.statusLine = []() -> StatusLineControls* { return MainForm(); };
}

// The presentation window switches the canvas with the main window's.
void WirePresentation() {
    previewLinks().mainSide = [] {
        MainCanvasSide side;
        if (frmMain* m = MainForm()) {
            side.canvas = m->canvas;
            side.window = m;
            if (m->pctStatusBar[1]) side.rightBarWidth = m->pctStatusBar[1]->width();
            if (m->pctStatusBar[0]) side.bottomBarHeight = m->pctStatusBar[0]->height();
        }
        return side;
    };
    InstallButtonExecution();  // the shared timers' events and the renderer's calls into the buttons
    InstallShowActions();      // the media, system and place actions and the media interpreter
    menuActionLinks().screenMenuCommand = ScreenMenuCommand;
    menuActionLinks().imageMenuCommand = ImageMenuCommand;
}

// The screen editor: its side of the file store and the presentation window, the property dialogs, and
// the menus and menu checks it calls.
void WireEditor() {
    InstallEditorLinks();
    RegisterEditorDialogs();
    editorDialogLinks().canvasAnimate = [] { return CanvasAnimate(); };
    EditorLinks& links = editorLinks();
    links.editMenuCommand = EditMenuCommand;
    links.objectsMenuCommand = ObjectsMenuCommand;
    links.hyperButtonsMenuCommand = HyperButtonsMenuCommand;
    links.helpMenuCommand = HelpMenuCommand;
    links.checkMenuItem = [](const std::string& array, int index, bool on) {
        if (frmMain* m = MainForm()) m->menu(array).item(index).setChecked(on);
    };
}

// Application > Preview selects Try It through the Edit menu.
void WireApplications() { applicationLinks().selectTryIt = [] { EditMenuCommand(9); }; }

}  // namespace

void WireSubsystems() {
    WireServices();
    WireFileStore();
    WirePresentation();
    WireEditor();
    WireApplications();
}
