// The main window: builds the canvas, status line, toolbox panels and menus, and handles the
// window's events (load, resize, close, status-line clicks) by the procedures they stand for.
#include "obwin/frmMain.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/settings.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "obwin/menus.h"
#include "core/statusline.h"
#include "editor/editor_links.h"
#include "editor/toolbox.h"
#include "platform/boards/capture.h"
#include "platform/forms/application.h"
#include "present/render.h"
#include "core/tools.h"

namespace {

// Holds the single main window, which LoadMainForm builds on first use and UnloadMainForm deletes.
// The constructor creates the menus from MenuTable, the two status bars and the canvas controls;
// Form_Load then publishes the canvas as gCanvas and lets resize handling begin. Menu clicks pass
// through small handlers to the command functions. Size and window state changes both end in
// Form_Resize, and clicks on the status bars arrive through eventFilter.
frmMain* gMainForm = nullptr;

constexpr int kArrowSize = 20;
constexpr int kBarThickness = 24;


// A status panel, hidden as the status line's panels are while no file is open.
QLabel* makePanel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setIndent(4);
    l->hide();
    return l;
}

// The window icon: the product's teal and navy square with a white C, drawn as a stroke so that
// start-up loads no font for it.
QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, 32, 32);
    g.setColorAt(0, QColor(0, 128, 128));
    g.setColorAt(1, QColor(0, 0, 128));
    p.fillRect(pixmap.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::FlatCap));
    // Angles are in sixteenths of a degree: the arc starts at 45 degrees and spans 270, which
    // leaves the gap on the right.
    p.drawArc(QRectF(10, 9.5, 13, 13), 45 * 16, 270 * 16);
    return QIcon(pixmap);
}

}  // namespace

frmMain* MainForm() { return gMainForm; }

frmMain* LoadMainForm() {
    if (!gMainForm) {
        // The pointer is set before Form_Load runs, so code reached from there already finds the
        // window through MainForm().
        gMainForm = new frmMain();
        gMainForm->Form_Load();
    }
    return gMainForm;
}

void UnloadMainForm() {
    delete gMainForm;
    gMainForm = nullptr;
}

frmMain::frmMain() {
    setObjectName("frmMain");
    canvas = new forms::Canvas(this);
    canvas->setObjectName("canvas");
    setCentralWidget(canvas);
    setWindowIcon(ProgramIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The canvas must exist by now, since the status bars are created as its children.
    buildMenus();
    buildStatusLine();
    buildCanvasControls(canvas);
    ConnectCanvasEditing(canvas);  // the editor: mouse, keys and toolbox of the canvas
}

frmMain::~frmMain() {
    // Only its own canvas is withdrawn; gCanvas may be pointing at another one.
    if (gCanvas == canvas) gCanvas = nullptr;
    // The menus go before the menu bar that shows them.
    menuBar()->clear();
    menus_.clear();
}

// at() throws for an array name that the menu table doesn't have.
forms::Menu& frmMain::menu(const std::string& array) { return *menus_.at(array); }

void frmMain::buildMenus() {
    // Heads first, then their items in table order; a head with a parent hangs on that item.
    for (const MenuRow& r : MenuTable())
        if (r.index < 0) menus_[r.array] = std::make_unique<forms::Menu>(r.array, r.caption);
    // Every head was created in the first pass, so a submenu is found here wherever its head
    // stands in the table.
    for (const MenuRow& r : MenuTable()) {
        if (r.index < 0) continue;
        forms::Menu& m = *menus_[r.array];
        // Stays null unless some head names this array and index as its parent; then that menu is
        // hung here instead of a plain item.
        forms::Menu* sub = nullptr;
        for (const MenuRow& h : MenuTable())
            if (h.index < 0 && h.parent && r.array == std::string(h.parent) && h.parentIndex == r.index)
                sub = menus_[h.array].get();
        if (sub)
            m.addSubmenu(*sub);
        else
            m.addItem(r.caption);
        // Looks up the item just added, so the indices in the table have to agree with the order
        // of its rows.
        forms::MenuItem& item = m.item(r.index);
        if (r.flags & kMenuOff) item.setEnabled(false);
        if (r.flags & kMenuChecked) item.setChecked(true);
    }
    const std::pair<const char*, void (frmMain::*)(int)> handlers[] = {
        {"mnuFileItem", &frmMain::mnuFileItem_Click},
        {"mnuEditItem", &frmMain::mnuEditItem_Click},
        {"mnuScreenItem", &frmMain::mnuScreenItem_Click},
        {"mnuObjectsItem", &frmMain::mnuObjectsItem_Click},
        {"mnuHyperbuttonsItem", &frmMain::mnuHyperbuttonsItem_Click},
        {"mnuHyperExtensionItem", &frmMain::mnuHyperExtensionItem_Click},
        {"mnuImageItem", &frmMain::mnuImageItem_Click},
        {"mnuViewItem", &frmMain::mnuViewItem_Click},
        {"mnuApplicationItem", &frmMain::mnuApplicationItem_Click},
        {"mnuHelpItem", &frmMain::mnuHelpItem_Click},
    };
    for (const auto& [array, handler] : handlers) {
        // A plain copy for the lambda, because C++17 does not allow a structured binding to be
        // captured.
        auto h = handler;
        menus_.at(array)->onClick = [this, h](int index) { (this->*h)(index); };
    }
    // The Application menu also runs code as it opens, before any item is chosen.
    menus_.at("mnuApplicationItem")->onOpen = [this] { mnuApplication_Click(); };
    for (const MenuRow& r : MenuTable())
        if (r.index < 0 && !r.parent) menus_[r.array]->attachTo(menuBar());
}

void frmMain::mnuFileItem_Click(int index) { FileMenuCommand(index); }
void frmMain::mnuEditItem_Click(int index) { EditMenuCommand(index); }
void frmMain::mnuScreenItem_Click(int index) { ScreenMenuCommand(index); }
void frmMain::mnuObjectsItem_Click(int index) { ObjectsMenuCommand(index); }
void frmMain::mnuHyperbuttonsItem_Click(int index) { HyperButtonsMenuCommand(index); }
void frmMain::mnuHyperExtensionItem_Click(int index) { ExtensionsMenuCommand(index); }
void frmMain::mnuImageItem_Click(int index) { ImageMenuCommand(index); }
void frmMain::mnuViewItem_Click(int index) { ViewMenuCommand(index); }
void frmMain::mnuApplicationItem_Click(int index) { ApplicationMenuCommand(index); }
void frmMain::mnuHelpItem_Click(int index) { HelpMenuCommand(index); }
void frmMain::mnuApplication_Click() { ApplicationMenuOpen(); }

void frmMain::buildStatusLine() {
    // Bar 0 is the horizontal one at the bottom, bar 1 the vertical one at the right. Both send
    // their events through eventFilter.
    for (int i = 0; i < 2; ++i) {
        pctStatusBar[i] = new QFrame(canvas);
        pctStatusBar[i]->setObjectName(QString("pctStatusBar(%1)").arg(i));
        pctStatusBar[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        pctStatusBar[i]->setAutoFillBackground(true);
        pctStatusBar[i]->installEventFilter(this);
        pctStatusBar[i]->setFocusPolicy(Qt::ClickFocus);
    }
    const Qt::ArrowType arrows[4] = {Qt::UpArrow, Qt::DownArrow, Qt::LeftArrow, Qt::RightArrow};
    for (int i = 0; i < 4; ++i) {
        // Up and down (0, 1) sit on the vertical bar, left and right (2, 3) on the horizontal one.
        cmdArrow[i] = new QToolButton(pctStatusBar[i < 2 ? 1 : 0]);
        cmdArrow[i]->setObjectName(QString("cmdArrow(%1)").arg(i));
        cmdArrow[i]->setArrowType(arrows[i]);
        cmdArrow[i]->resize(kArrowSize, kArrowSize);
        cmdArrow[i]->installEventFilter(this);
        connect(cmdArrow[i], &QToolButton::clicked, this, [i] { StepScreenOrFolder(i); });
    }
    pctSpacer = new QWidget(pctStatusBar[0]);
    pctSpacer->setObjectName("pctSpacer");
    static const char* const names[5] = {"pnlStatus(0)", "pnlStatus(1)", "pnlStatus(2)", "pnlStatus(3)",
                                         "pnlStatus(4)"};
    for (int i = 0; i < 4; ++i) {
        pnlStatus[i] = makePanel(pctStatusBar[0], names[i]);
        pnlStatus[i]->installEventFilter(this);
    }
    pnlStatus[4] = makePanel(pctStatusBar[1], names[4]);
    auto* column = new QVBoxLayout(pnlStatus[4]);
    column->setContentsMargins(1, 2, 1, 2);
    column->setSpacing(0);
    // One letter to a label, stacked to read "Screen", a number, "of", a number. The null at
    // position 6 marks the place of the first number, lblScreen[0], so no Label1[6] is created.
    const char* letters[9] = {"S", "c", "r", "e", "e", "n", nullptr, "o", "f"};
    for (int i = 0; i < 9; ++i) {
        if (i == 6) {
            lblScreen[0] = new QLabel(pnlStatus[4]);
            lblScreen[0]->setObjectName("lblScreen(0)");
            lblScreen[0]->setAlignment(Qt::AlignCenter);
            column->addWidget(lblScreen[0]);
            continue;
        }
        Label1[i] = new QLabel(QString::fromLatin1(letters[i]), pnlStatus[4]);
        Label1[i]->setObjectName(QString("Label1(%1)").arg(i));
        Label1[i]->setAlignment(Qt::AlignCenter);
        column->addWidget(Label1[i]);
    }
    lblScreen[1] = new QLabel(pnlStatus[4]);
    lblScreen[1]->setObjectName("lblScreen(1)");
    lblScreen[1]->setAlignment(Qt::AlignCenter);
    column->addWidget(lblScreen[1]);
    // Default places; the status line's own layout moves them after each resize.
    pnlStatus[0]->setGeometry(kArrowSize + 4, 2, 130, kBarThickness - 4);
    pnlStatus[1]->setGeometry(159, 2, 92, kBarThickness - 4);
    pnlStatus[2]->setGeometry(255, 2, 130, kBarThickness - 4);
    pnlStatus[3]->setGeometry(389, 2, 160, kBarThickness - 4);
    cmdArrow[2]->move(2, 2);
    cmdArrow[0]->move(2, 2);
    pnlStatus[4]->setGeometry(1, kArrowSize + 4, kBarThickness - 2, 12 * 16);
}

void frmMain::Form_Load() {
    gCanvas = canvas;
    // Until this is set, resizeEvent and changeEvent leave Form_Resize alone, so events that
    // arrive during construction cause no layout.
    loaded_ = true;
    Form_Resize();
}

// Resize handling: status bars hidden while the line is laid out, then shown again; the state and
// size are remembered for the next resize.
void frmMain::Form_Resize() {
    // Letting messages run may deliver the next resize; it is handled when this one is done.
    if (inResize_) {
        // However many resizes arrive meanwhile, one further pass is enough, because it reads the
        // size afresh.
        resizeAgain_ = true;
        return;
    }
    inResize_ = true;
    forms::DoEvents();
    pctStatusBar[0]->hide();
    pctStatusBar[1]->hide();
    // Read after DoEvents, which may itself have let the window change size.
    const int w = canvas->width(), h = canvas->height();
    // Done before the bars are moved, and only for a visible window with a file open.
    if (isVisible() && gFileOpen) {
        if (gCanvas == canvas) KeepToolboxOnCanvas(w - pctStatusBar[1]->width(), h - pctStatusBar[0]->height());
        RedrawExposedStrips(w, h);
    }
    // For an 800 x 600 canvas the bottom bar is at (0, 576), 800 wide, and the right bar at (776,
    // 0), 576 high. The corner belongs to the bottom bar.
    pctStatusBar[0]->setGeometry(0, h - kBarThickness, w, kBarThickness);
    pctStatusBar[1]->setGeometry(w - kBarThickness, 0, kBarThickness, h - kBarThickness);
    LayoutStatusBar();
    pctStatusBar[0]->show();
    pctStatusBar[1]->show();
    // Live video is switched off on minimising, for overlay board 1 only. Otherwise the screen is
    // drawn again, unless the previous pass found the window minimised; lastState_ must therefore
    // be updated only after this test.
    const bool minimised = windowState() & Qt::WindowMinimized;
    if (minimised && gLiveVideoRec > 0) {
        if (gOverlayBoard == 1) boards::PCV_DisableVideo();
    } else if (gLiveVideoRec > 0 && !(lastState_ & Qt::WindowMinimized)) {
        DisplayScreen();
    }
    lastState_ = windowState();
    // RedrawExposedStrips measures the next growth from these, so they are stored only after it
    // has run.
    lastWidth_ = w;
    lastHeight_ = h;
    inResize_ = false;
    if (resizeAgain_) {
        // Both flags are cleared before the call, or the repeated pass would return at once.
        resizeAgain_ = false;
        Form_Resize();
    }
}

// The strips a larger window uncovered: right of the old right edge and below the old bottom, inside
// the status bars (screen coordinates for the redraw).
void frmMain::RedrawExposedStrips(int w, int h) {
    const int top = canvas->scaleTop();
    const int right = pctStatusBar[1]->width(), bottom = pctStatusBar[0]->height();
    // Growing from 800 to 1000 wide with a 24-pixel bar redraws columns 776 to 975, which includes
    // the place the old bar covered. A last width of 0 means there was no earlier layout to
    // compare with.
    if (lastWidth_ > 0 && w > lastWidth_)
        RefreshRegion(lastWidth_ - right, top, w - right - 1, top + h - bottom - 1, true);
    if (lastHeight_ > 0 && h > lastHeight_)
        RefreshRegion(0, top + lastHeight_ - bottom, w - right - 1, top + h - bottom - 1, true);
}

bool frmMain::Form_Unload() {
    // The sound is closed before the user can cancel, so it stays closed even if the window
    // remains open.
    frmTools().Sound.Command("Close");
    ExitProgram();
    // False when the exit was cancelled; closeEvent then ignores the event and the window stays.
    return !gCancelled;
}

void frmMain::closeEvent(QCloseEvent* e) {
    if (Form_Unload())
        e->accept();
    else
        e->ignore();
}

void frmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (loaded_) Form_Resize();
}

void frmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Form_Resize needs state changes as well as sizes, since it treats live video differently
    // when minimised.
    if (loaded_ && e->type() == QEvent::WindowStateChange) Form_Resize();
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == pctStatusBar[0] || watched == pctStatusBar[1]) {
            StatusBarDoubleClick();
            // Returning true ends the event here; the watched widget does not receive it.
            return true;
        }
        if (watched == pnlStatus[2]) {
            FolderPositionDoubleClick();
            return true;
        }
        if (watched == pnlStatus[3]) {
            FolderNameDoubleClick();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        // Focus moves from the arrow button to the bottom bar, but through a zero timer so that
        // the button handles its release and click first. The release is passed on for the same
        // reason. With the bar as context object, the call is dropped if the bar is destroyed
        // before the timer fires.
        for (QToolButton* a : cmdArrow)
            if (watched == a) QTimer::singleShot(0, pctStatusBar[0], [this] { pctStatusBar[0]->setFocus(); });
    }
    return QMainWindow::eventFilter(watched, e);
}
