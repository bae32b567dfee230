// The wiring of the subsystems at start-up: what each lower floor calls upward, pointed at the floor
// that answers it. A subsystem added to the program gets its lines here.
#include "obwin/wiring.h"

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QVariant>

#include "apps/application.h"
#include "apps/frmSelectDir.h"
#include "core/base/globals.h"
#include "core/base/services.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "editor/dialogs/dialogs.h"
#include "editor/dialogs/smalldialogs.h"
#include "editor/editor_links.h"
#include "editor/images/acquire.h"
#include "editor/screens/screens_commands.h"
#include "folderdata/dataedit.h"
#include "folderdata/links.h"
#include "folderdata/report.h"
#include "folderdata/tableview.h"
#include "obwin/frmMain.h"
#include "obwin/menus.h"
#include "obwin/startup.h"
#include "platform/boards/capture.h"
#include "platform/cchost/controlwidget.h"
#include "platform/gdi/surface.h"
#include "present/render.h"
#include "present/show/animate.h"
#include "present/show/buttons.h"
#include "present/show/capture_action.h"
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
    links.updateScreenIcons = UpdateScreenIcons;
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

// The screen editor: its side of the file store and the presentation window, the property dialogs, the
// small dialogs and the screen chooser, the menus and menu checks it calls, and its image acquisition for
// the Capture button.
void WireEditor() {
    InstallEditorLinks();
    RegisterEditorDialogs();
    editorDialogLinks().canvasAnimate = [] { return CanvasAnimate(); };
    EditorLinks& links = editorLinks();
    links.pickMultipleScreens = PickMultipleScreens;
    links.gridDialog = ShowGridForm;
    links.displayEffectDialog = ShowDisplayEffectForm;
    links.colorChangeDialog = ShowColorChangeForm;
    editorDialogLinks().chooseGotoScreen = ChooseGotoScreen;
    captureActionLinks().acquireImageIntoField = AcquireImageIntoField;
    links.editMenuCommand = EditMenuCommand;
    links.objectsMenuCommand = ObjectsMenuCommand;
    links.hyperButtonsMenuCommand = HyperButtonsMenuCommand;
    links.helpMenuCommand = HelpMenuCommand;
    links.checkMenuItem = [](const std::string& array, int index, bool on) {
        if (frmMain* m = MainForm()) m->menu(array).item(index).setChecked(on);
    };
}

// Folder data: the data-field editor behind the file store, the renderer and the editor's canvas, the
// data button actions, the Menu button's print commands, and the check mark of Edit > Data.
void WireFolderData() {
    fileStoreLinks().saveDataFieldEdit = SaveDataFieldEdit;
    renderLinks().beginDataFieldEdit = BeginDataFieldEdit;
    renderLinks().resyncDataFieldEdit = ResyncDataFieldEdit;
    editorLinks().reshowDataFieldEditor = ReshowDataFieldEditor;
    editorLinks().moveDataFieldEdit = MoveDataFieldEdit;
    previewLinks().refreshDataFieldEditor = [] { RefreshDataFieldEditor(); };
    InstallDataButtonActions();
    menuActionLinks().printScreen = PrintScreen;
    menuActionLinks().printReport = [] { PrintReport(0); };
    menuActionLinks().printImage = PrintImageField;
    folderDataLinks().checkDataEntry = [](bool on) {
        if (frmMain* m = MainForm()) m->menu("mnuEditItem").item(0).setChecked(on);
    };
}

// The image commands reach the table view of the folder data and the directory chooser of the
// applications; the Sound dialog's Record button, the recording dialog.
void WireImages() {
    imageLinks().showTableView = [](const std::string& definitionType) {
        gDefinitionType = definitionType;
        ShowTableView();
        gDefinitionType.clear();
    };
    imageLinks().selectDirectory = [](const std::string& title, std::string& directory) {
        gNameInput = directory;
        ShowSelectDir(title);
        if (gCancelled) return false;
        directory = gNameInput;
        return true;
    };
    editorDialogLinks().recordSound = ShowRecordSoundDialog;
}

// Where a canvas point shows on the screen: the main window's canvas as laid out, the presentation
// window's through the scale of its display area.
QPoint CanvasPointOnScreen(int x, int y) {
    if (frmPreview* preview = PreviewForm(); preview && gCanvas == preview->canvas) {
        const QRect area = preview->displayArea();
        const double scale = preview->displayScale();
        return preview->mapToGlobal(area.topLeft() + QPoint(int(x * scale), int(y * scale)));
    }
    if (!gCanvas) return {x, y};
    return gCanvas->mapToGlobal(QPoint(x, y - gCanvas->scaleTop()));
}

// What a modal window over the rectangle shows there (the frame capture window's black), or a null image
// when no modal window covers it.
QImage ModalPictureUnder(const QRect& screenRect) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return {};
    const QPoint origin = modal->mapToGlobal(QPoint(0, 0));
    if (!QRect(origin, modal->size()).contains(screenRect.center())) return {};
    const QImage shot = modal->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage picture(screenRect.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), shot, screenRect.translated(-origin));
    return picture;
}

// What the canvas shows under a screen rectangle, for the capture board's colour key; a modal window over
// it is what shows there instead.
QImage CanvasPictureUnder(const QRect& screenRect) {
    if (QImage modal = ModalPictureUnder(screenRect); !modal.isNull()) return modal;
    if (!gCanvas) return {};
    QImage picture(screenRect.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QPoint origin = CanvasPointOnScreen(0, gCanvas->scaleTop());
    const QPoint unit = CanvasPointOnScreen(1000, gCanvas->scaleTop() + 1000) - origin;
    if (unit.x() <= 0 || unit.y() <= 0) return {};
    const gdi::Surface& s = gCanvas->windowSurface();
    QImage shown(s.width(), s.height(), QImage::Format_ARGB32);
    s.toArgb32(gdi::Rect{0, 0, s.width(), s.height()}, reinterpret_cast<std::uint32_t*>(shown.bits()),
               static_cast<int>(shown.bytesPerLine() / 4), &gdi::Display::instance().systemPalette());
    for (int y = 0; y < picture.height(); ++y) {
        const int sy = (screenRect.y() + y - origin.y()) * 1000 / unit.y();
        if (sy < 0 || sy >= s.height()) continue;
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(shown.constScanLine(sy));
        for (int x = 0; x < picture.width(); ++x) {
            const int sx = (screenRect.x() + x - origin.x()) * 1000 / unit.x();
            if (sx >= 0 && sx < s.width()) row[x] = from[sx];
        }
    }
    return picture;
}

// The capture board's overlay over the canvas: its place on the screen and the colour key under it.
void WireCaptureBoard() {
    renderLinks().canvasToScreen = [](int& x, int& y) {
        const QPoint p = CanvasPointOnScreen(x, y);
        x = p.x();
        y = p.y();
    };
    boards::setKeyMaskSource(CanvasPictureUnder);
}

// Application > Preview selects Try It through the Edit menu.
void WireApplications() { applicationLinks().selectTryIt = [] { EditMenuCommand(9); }; }

}  // namespace

void WireSubsystems() {
    WireServices();
    WireFileStore();
    WirePresentation();
    WireEditor();
    WireFolderData();
    WireImages();
    WireApplications();
    WireCaptureBoard();
}
