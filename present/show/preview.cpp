// The presentation window: the canvas in a scaled view filling the monitor, the canvas controls under
// the main window's names, the switch of the canvas between the two windows, and Escape.
#include "present/show/preview.h"

#include <QFrame>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "core/filestore_links.h"
#include "core/base/globals.h"
#include "platform/cchost/controlwidget.h"
#include "platform/forms/application.h"
#include "platform/gdi/dc.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/transitions/displayeffects.h"

namespace {

constexpr int kEscapeKey = 27;

// The one presentation window, null while none is loaded. It is created by loadPreviewForm and
// cleared by unloadPreviewForm or the destructor, so compare against it before using its canvas.
frmPreview* gPreviewForm = nullptr;

// With no mainSide link the result has a null canvas and window, so the callers test both before
// use.
MainCanvasSide mainSide() { return askLink(previewLinks().mainSide, MainCanvasSide{}); }

void setPointers(forms::Canvas* a, forms::Canvas* b, forms::Pointer p) {
    for (forms::Canvas* c : {a, b})
        if (c) c->setMousePointer(p);
}

// Copies rows of one canvas's picture into both surfaces of another: h rows from fromTop to toTop.
void copyPicture(forms::Canvas& from, forms::Canvas& to, int fromTop, int toTop, int w, int h) {
    // The source is the persistent bitmap, and both target surfaces get the same rows so that the
    // window and its bitmap agree.
    gdi::DC source(from.bufferSurfacePtr());
    for (const auto& surface : {to.windowSurfacePtr(), to.bufferSurfacePtr()}) {
        gdi::DC target(surface);
        target.bitBlt(0, toTop, w, h, &source, 0, fromTop, gdi::SRCCOPY);
    }
    to.refresh();
}

frmPreview* loadPreviewForm() {
    if (!gPreviewForm) gPreviewForm = new frmPreview;
    return gPreviewForm;
}

void unloadPreviewForm() {
    if (!gPreviewForm) return;
    frmPreview* form = gPreviewForm;
    // Cleared before the deferred deletion: PreviewForm() reports no window at once, and a window
    // loaded before the old one dies is a new object whose pointer the old destructor leaves
    // alone.
    gPreviewForm = nullptr;
    form->hide();
    form->deleteLater();  // its own key handler may be running
}

void toPreview() {
    const MainCanvasSide main = mainSide();
    frmPreview* preview = loadPreviewForm();
    gCanvas = preview->canvas;
    if (main.canvas) callLink(previewLinks().copyToolboxState, main.canvas, preview->canvas);
    // The main canvas starts at row scaleTop of the virtual display, the presentation canvas at
    // row 0. With a scaleTop of 40, row 0 of the main picture goes to row 40 here, and toMain
    // takes the same 40 off again.
    const int top = main.canvas ? main.canvas->scaleTop() : 0;
    if (main.canvas)
        copyPicture(*main.canvas, *preview->canvas, 0, top, main.canvas->scaleWidth(), main.canvas->scaleHeight());
    if (preview->Animate) preview->Animate->setProperty(QStringLiteral("Visible"), false);
    // The screen's size first, so the window covers it also where no window manager makes it full screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) preview->setGeometry(screen->geometry());
    preview->showFullScreen();
    preview->raise();
    preview->activateWindow();
    preview->canvas->setFocus();
    callLink(previewLinks().refreshDataFieldEditor);
    // These still belong to the canvas being left. gCanvas must already name the new one when the
    // surfaces are read, and gDrawDC is set afterwards because it follows gWindowDC.
    gWindowDC = gBufferDC = nullptr;
    ReadCanvasSurfaces();
    gDrawDC = gWindowDC;
    if (!gPreviewing && main.canvas) {
        // Full-screen editing: what the main window's canvas did not cover is drawn now.
        const int w = preview->canvas->scaleWidth(), h = preview->canvas->scaleHeight();
        const int mainW = main.canvas->scaleWidth(), mainH = main.canvas->scaleHeight();
        // Three bands surround the copied picture: above it, right of it and below it, with the
        // main window's status bars counted as uncovered. For a 1000 x 800 display, a 900 x 700
        // main canvas, top 40 and bars of 20 and 30, the right band starts at x 880 and the lower
        // one at y 710.
        if (top > 0) RefreshRegion(0, 0, w - 1, top, true);
        RefreshRegion(mainW - main.rightBarWidth, top, w - 1, h, true);
        RefreshRegion(0, top + mainH - main.bottomBarHeight, mainW - main.rightBarWidth, h - 1, true);
    }
}

// The reverse of toPreview. Toolbox state and picture are taken from the presentation canvas
// before its window is unloaded, and gCanvas moves first, so the window's destructor finds another
// canvas current and leaves the drawing pointers alone.
void toMain() {
    const MainCanvasSide main = mainSide();
    frmPreview* preview = gPreviewForm;
    if (main.canvas) callLink(previewLinks().copyToolboxState, preview ? preview->canvas : nullptr, main.canvas);
    gCanvas = main.canvas;
    callLink(previewLinks().refreshDataFieldEditor);
    if (main.canvas && preview) {
        const int top = main.canvas->scaleTop();
        // Rows above top have no place on the main canvas. A presentation canvas 768 high with top
        // 40 gives 728 rows, and its row 40 lands on row 0.
        copyPicture(*preview->canvas, *main.canvas, top, 0, main.canvas->scaleWidth(),
                    std::max(0, preview->canvas->scaleHeight() - top));
    }
    unloadPreviewForm();
    if (main.window) main.window->show();
    gWindowDC = gBufferDC = nullptr;
    // Without a main canvas all three drawing pointers stay null, so drawing code has to test
    // them.
    if (gCanvas) ReadCanvasSurfaces();
    gDrawDC = gWindowDC;
}

}  // namespace

PreviewLinks& previewLinks() {
    static PreviewLinks links;
    return links;
}

frmPreview* PreviewForm() { return gPreviewForm; }

// ---- the window ---------------------------------------------------------------------------------

frmPreview::frmPreview() {
    setObjectName("frmPreview");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Closing the window only hides it, so gPreviewForm stays valid until unloadPreviewForm.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The bands beside or above and below the scaled display are black, as a monitor's border.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setBackgroundBrush(Qt::black);
    view_->setAlignment(Qt::AlignCenter);
    view_->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);

    const gdi::Display& d = gdi::Display::instance();
    canvas = new forms::Canvas;
    canvas->setObjectName("canvas");
    canvas->setFixedSize(d.width(), d.height());
    canvas->setScaleTop(0);
    // The canvas must have no parent here. The proxy takes ownership of it and the scene owns the
    // proxy, so the canvas dies with this window; the proxy also turns scaled view positions into
    // canvas coordinates.
    proxy_ = scene_->addWidget(canvas);
    scene_->setSceneRect(0, 0, d.width(), d.height());
    buildControls();

    canvas->onMouseDown = [this](int button, int shift, int x, int y) { Form_MouseDown(button, shift, x, y); };
    canvas->onMouseMove = [](int button, int shift, int x, int y) {
        callLink(previewLinks().canvasMouseMove, button, shift, x, y);
    };
    canvas->onMouseUp = [](int button, int shift, int x, int y) {
        callLink(previewLinks().canvasMouseUp, button, shift, x, y);
    };
    canvas->onKeyDown = [this](int key, int shift) { Form_KeyDown(key, shift); };
    canvas->onKeyUp = [](int key, int shift) { callLink(previewLinks().canvasKeyUp, key, shift); };
    canvas->onKeyPress = [](int ascii) { callLink(previewLinks().canvasKeyPress, ascii); };
    // Comes after buildControls, because the link attaches handlers to controls that must already
    // exist.
    callLink(previewLinks().connectCanvas, canvas);
    fitDisplay();
}

frmPreview::~frmPreview() {
    if (gPreviewForm == this) gPreviewForm = nullptr;
    // Applies when the window is destroyed while its canvas is still current: nothing may keep
    // pointing at the canvas or its surfaces.
    if (gCanvas == canvas) {
        gCanvas = nullptr;
        gWindowDC = gBufferDC = gDrawDC = nullptr;
    }
}

void frmPreview::buildControls() {
    buildCanvasControls(canvas);
    txtDataField->setText("DataField");
    auto* keyboard = new QLineEdit(canvas);
    keyboard->setObjectName("txtKeyboardWin(0)");
    keyboard->hide();
    keyboard->setEnabled(false);
    txtKeyboardWin.push_back(keyboard);
    WatchKeyboardWindow(keyboard);
}

void frmPreview::WatchKeyboardWindow(QLineEdit* box) {
    if (box) box->installEventFilter(this);
}

bool frmPreview::eventFilter(QObject* watched, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only boxes listed in txtKeyboardWin are handled. One that is watched but not in the list
    // keeps its normal typing.
    if (box && std::find(txtKeyboardWin.begin(), txtKeyboardWin.end(), box) != txtKeyboardWin.end()) {
        if (e->type() == QEvent::FocusIn) box->setCursorPosition(static_cast<int>(box->text().size()));
        // Returning true stops the event before the box sees it; the focus event above is passed
        // on.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::InputMethod) return true;
    }
    return QWidget::eventFilter(watched, e);
}

void frmPreview::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fitDisplay();
}

// The whole virtual display in the window, as large as it fits with its aspect kept, centred.
void frmPreview::fitDisplay() {
    view_->setGeometry(rect());
    view_->resetTransform();
    const double s = displayScale();
    view_->setTransform(QTransform::fromScale(s, s));
    view_->centerOn(scene_->sceneRect().center());
}

// The smaller of the two ratios, so that both sides fit. A 1920 x 1080 window and a 1024 x 768
// display give 1.875 and 1.40625, and 1.40625 is used.
double frmPreview::displayScale() const {
    const gdi::Display& d = gdi::Display::instance();
    if (width() <= 0 || height() <= 0) return 1.0;
    return std::min(static_cast<double>(width()) / d.width(), static_cast<double>(height()) / d.height());
}

QRect frmPreview::displayArea() const {
    const gdi::Display& d = gdi::Display::instance();
    const double s = displayScale();
    // Adding 0.5 rounds to the nearest pixel. In the 1920 x 1080 example the area is 1440 x 1080,
    // placed at x 240, y 0.
    const int w = static_cast<int>(d.width() * s + 0.5), h = static_cast<int>(d.height() * s + 0.5);
    return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void frmPreview::Form_KeyDown(int keyCode, int shift) {
    if (keyCode != kEscapeKey) {
        if (previewLinks().canvasKeyDown)
            previewLinks().canvasKeyDown(keyCode, shift);
        else
            ButtonKeyDown(keyCode);
        return;
    }
    // While an action runs, Escape is its cancel request: the canvas it draws on must stay.
    if (gActionState != kActionIdle) {
        ButtonKeyDown(keyCode);
        return;
    }
    // This unloads the window whose handler is running, which works because the deletion is only
    // queued.
    EndPresentation();
}

void frmPreview::Form_MouseDown(int button, int shift, int x, int y) {
    if (previewLinks().canvasMouseDown)
        previewLinks().canvasMouseDown(button, shift, x, y);
    else
        ButtonMouseDown(button, x, y);
}

// ---- the switch ---------------------------------------------------------------------------------

void StartPresentation() {
    // Set before the switch, so that toPreview skips its redraw of the bands; DisplayScreen draws
    // the whole screen at the end.
    gPreviewing = true;
    gEditMode = kTryItMode;
    // The toggle works both ways, so it is called only when the presentation canvas is not
    // current; otherwise it would lead back to the main window.
    if (!PreviewForm() || gCanvas != PreviewForm()->canvas) TogglePreviewWindow();
    if (frmPreview* p = PreviewForm())
        for (QFrame* box : p->ToolBox)
            if (box) box->hide();
    DisplayScreen();
}

void EndPresentation() {
    // Remembered because full-screen editing also ends here: it only switches the canvas back,
    // with no timers to stop and no redraw.
    const bool presenting = gPreviewing;
    if (presenting) {
        // Timers and effects stop while their canvas is still current, before the switch unloads
        // it.
        StopPresentationTimers();
        StopDisplayEffects();
    }
    if (PreviewForm() && gCanvas == PreviewForm()->canvas) TogglePreviewWindow();
    if (presenting) {
        gPreviewing = false;
        DisplayScreen();
    }
}

void TogglePreviewWindow() {
    forms::Canvas* const mainCanvas = mainSide().canvas;
    forms::Canvas* const previewCanvas = gPreviewForm ? gPreviewForm->canvas : nullptr;
    setPointers(mainCanvas, previewCanvas, forms::Pointer::Hourglass);
    // The open data-field edit is saved while its old canvas is still current.
    callLink(fileStoreLinks().saveDataFieldEdit);
    const bool toPresentation = !gPreviewForm || gCanvas != gPreviewForm->canvas;
    if (toPresentation)
        toPreview();
    else
        toMain();
    if (gToolboxShown) callLink(previewLinks().showCurrentToolbox);
    // gPreviewForm is read again because the switch has just created or unloaded the window;
    // previewCanvas may be out of date.
    setPointers(mainCanvas, gPreviewForm ? gPreviewForm->canvas : nullptr, forms::Pointer::Default);
}
