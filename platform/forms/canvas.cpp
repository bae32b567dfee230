// The canvas widget: surfaces of the virtual display's size, their device contexts, painting
// from the window surface, and mouse and key events passed on in the run time's terms.
#include "platform/forms/canvas.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"

namespace forms {

// Buttons other than these three, such as a side button, give 0. The event handlers don't filter
// on it, so callbacks may be called with button 0.
int MouseButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
    }
}

// Each held button adds its own bit: left and right together give 1 | 2 = 3. Other buttons are
// dropped.
int MouseButtonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
           (b & Qt::MiddleButton ? kMiddleButton : 0);
}

// Shift with Alt gives 1 | 4 = 5; modifiers other than these three leave no trace.
int ShiftStateOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
           (m & Qt::AltModifier ? kAltMask : 0);
}

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and onMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    // Qt then skips erasing the background before a paint, so paintEvent must itself cover every
    // pixel of the area it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    createSurfaces();
}

Canvas::~Canvas() { releaseCapture(); }

void Canvas::createSurfaces() {
    const gdi::Display& d = gdi::Display::instance();
    // The contexts are bound to the old surfaces, so they go first and hDC() makes new ones on
    // demand. A pointer obtained from hDC() before this call must not be used after it.
    windowDC_.reset();
    bufferDC_.reset();
    window_ = std::shared_ptr<gdi::Surface>(d.createSurface(d.width(), d.height()));
    buffer_ = std::shared_ptr<gdi::Surface>(d.createSurface(d.width(), d.height()));
    for (auto* s : {window_.get(), buffer_.get()}) {
        // The temporary context wants a shared_ptr, but window_ or buffer_ already owns the
        // surface. The empty deleter keeps this second owner from freeing it.
        gdi::DC dc(std::shared_ptr<gdi::Surface>(s, [](gdi::Surface*) {}));
        dc.fillRect(gdi::Rect{0, 0, s->width(), s->height()}, gdi::rgb(255, 255, 255));
    }
    update();
}

gdi::DC* Canvas::hDC() {
    // A reference to the slot, so the context made below is kept and later calls return the same
    // one. Switching autoRedraw_ picks the other slot and leaves this one intact.
    auto& dc = autoRedraw_ ? bufferDC_ : windowDC_;
    if (!dc) dc = std::make_unique<gdi::DC>(autoRedraw_ ? buffer_ : window_);
    return dc.get();
}

void Canvas::copyBufferToWindow(const gdi::Rect& r) {
    gdi::Rect area = r.empty() ? gdi::Rect{0, 0, window_->width(), window_->height()} : r;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min({area.right, window_->width(), buffer_->width()});
    area.bottom = std::min({area.bottom, window_->height(), buffer_->height()});
    // An area wholly outside the surfaces must stop here: passed on empty, refresh() would take it
    // to mean the whole widget.
    if (area.empty()) return;
    // One pixel size serves both surfaces because createSurfaces() makes them alike; the rows are
    // copied raw, with no format conversion. At 4 bytes per pixel, an area with left 10 and width
    // 20 copies 80 bytes from offset 40.
    const int bpp = gdi::bytesPerPixel(window_->format());
    for (int y = area.top; y < area.bottom; ++y)
        std::copy_n(buffer_->row(y) + area.left * bpp, area.width() * bpp, window_->row(y) + area.left * bpp);
    refresh(area);
}

void Canvas::refresh(const gdi::Rect& r) {
    if (r.empty())
        update();
    else
        update(QRect(r.left, r.top, r.width(), r.height()));
}

// Unlike update(), which waits for the event loop, repaint() runs paintEvent before it returns.
void Canvas::flush() { repaint(); }

void Canvas::setMousePointer(Pointer p) {
    pointer_ = p;
    setFormPointer(this, p);
}

void Canvas::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    const QRect area = e->rect();
    const QRect surfaceArea = area.intersected(QRect(0, 0, window_->width(), window_->height()));
    if (!surfaceArea.isEmpty()) {
        // Opaque words, as the screen's backing store holds them: drawn without a conversion.
        const QSize size(window_->width(), window_->height());
        // The image is allocated again only when the surface size changes. Pixels outside the
        // current area may be stale, which does no harm since only the area converted below is
        // drawn.
        if (shown_.size() != size) shown_ = QImage(size, QImage::Format_RGB32);
        // Looked up at each paint, so a changed palette shows with the next repaint.
        const gdi::Palette* pal = palette_ ? palette_ : &gdi::Display::instance().systemPalette();
        // Counted in 32-bit pixels, not bytes: a line of 2560 bytes is a stride of 640.
        const int stride = static_cast<int>(shown_.bytesPerLine() / 4);
        // QRect's right() and bottom() are inclusive while gdi's edges are exclusive, hence the +
        // 1: left 10 and width 20 give right() 29 and a gdi right of 30. The destination pointer
        // is moved to the area's first pixel to match.
        window_->toArgb32(gdi::Rect{surfaceArea.left(), surfaceArea.top(), surfaceArea.right() + 1,
                                    surfaceArea.bottom() + 1},
                          reinterpret_cast<std::uint32_t*>(shown_.bits()) + surfaceArea.top() * stride +
                              surfaceArea.left(),
                          stride, pal);
        painter.drawImage(surfaceArea.topLeft(), shown_, surfaceArea);
    }
    // The window beyond the virtual display stays white.
    QRegion rest = QRegion(area).subtracted(QRegion(surfaceArea));
    for (const QRect& r : rest) painter.fillRect(r, Qt::white);
}

// ---- capture and confinement ----------------------------------------------------------------

void Canvas::setCapture() {
    if (captured_) return;
    captured_ = true;
    // A filter on the application sees events before the child controls they are meant for, which
    // lets eventFilter take them over.
    qApp->installEventFilter(this);
}

// Releasing a mouse button doesn't end the capture; it lasts until this is called or the canvas is
// destroyed. Repeated calls do nothing.
void Canvas::releaseCapture() {
    if (!captured_) return;
    captured_ = false;
    qApp->removeEventFilter(this);
}

bool Canvas::eventFilter(QObject* watched, QEvent* e) {
    // Presses are let through, so a child control still gets the press that starts a drag.
    if (!captured_ || (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, e);
    auto* w = qobject_cast<QWidget*>(watched);
    // The canvas's own events take their usual way; those of its controls become the canvas's.
    if (!w || w == this || !isAncestorOf(w)) return QWidget::eventFilter(watched, e);
    auto* m = static_cast<QMouseEvent*>(e);
    // From the control's coordinates to the widget's, then to the canvas's: (5, 5) in a control at
    // (50, 20) is widget point (55, 25), and with scaleTop_ 100 canvas point (55, 125).
    const QPoint p = confinedCanvasPoint(w->mapTo(this, m->position().toPoint()));
    const int shift = ShiftStateOf(m->modifiers());
    if (e->type() == QEvent::MouseMove) {
        if (onMouseMove) onMouseMove(MouseButtonsOf(m->buttons()), shift, p.x(), p.y());
    } else if (onMouseUp) {
        onMouseUp(MouseButtonOf(m->button()), shift, p.x(), p.y());
    }
    // Consumed even when no callback is set, so the control doesn't see it.
    return true;
}

void Canvas::confinePointer(int left, int top, int right, int bottom) {
    // Never beyond what the canvas shows.
    left = std::max(left, 0);
    top = std::max(top, scaleTop_);
    right = std::min(right, width() - 1);
    bottom = std::min(bottom, scaleTop_ + height() - 1);
    // Inclusive edges become exclusive: 10 to 19 is stored as 10 and 20. The inner max keeps at
    // least one pixel each way even for reversed edges, as std::clamp needs a low bound no greater
    // than the high one.
    confinement_ = gdi::Rect{left, top, std::max(left, right) + 1, std::max(top, bottom) + 1};
    confined_ = true;
}

void Canvas::releasePointer() {
    confined_ = false;
    confinement_ = gdi::Rect{};
}

void Canvas::clampToConfinement(int& x, int& y) const {
    if (!confined_) return;
    x = std::clamp(x, confinement_.left, confinement_.right - 1);
    y = std::clamp(y, confinement_.top, confinement_.bottom - 1);
}

QPoint Canvas::confinedCanvasPoint(const QPoint& widgetPoint) {
    const QPoint at = canvasPointOf(widgetPoint);
    int x = at.x(), y = at.y();
    clampToConfinement(x, y);
    // The real pointer is moved only if clamping changed the point; otherwise every move inside
    // the confinement would set the pointer again.
    if (x != at.x() || y != at.y()) setPointerPos(x, y);
    return QPoint(x, y);
}

QPoint Canvas::globalOf(const QPoint& widgetPoint) const {
    // A canvas shown through a graphics view (scaled) maps through the view that shows it.
    if (QGraphicsProxyWidget* proxy = graphicsProxyWidget()) {
        const QPointF scenePoint = proxy->mapToScene(QPointF(widgetPoint));
        if (QGraphicsScene* scene = proxy->scene(); scene && !scene->views().isEmpty()) {
            QGraphicsView* view = scene->views().first();
            // mapFromScene() answers in viewport coordinates, so the viewport, not the view with
            // its frame, does the mapping to the screen. With several views on the scene, the
            // first one counts.
            return view->viewport()->mapToGlobal(view->mapFromScene(scenePoint));
        }
    }
    return mapToGlobal(widgetPoint);
}

// Undoes canvasPointOf(): with scaleTop_ 100, canvas y 130 is widget row 30.
void Canvas::setPointerPos(int x, int y) { QCursor::setPos(globalOf(QPoint(x, y - scaleTop_))); }

// ---- events ----------------------------------------------------------------------------------

void Canvas::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers()), static_cast<int>(e->position().x()),
                    static_cast<int>(e->position().y()) + scaleTop_);
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    // Worked out before the callback is checked, so the pointer is held in its confinement even
    // with no callback set.
    const QPoint p = confinedCanvasPoint(e->position().toPoint());
    if (onMouseUp) onMouseUp(MouseButtonOf(e->button()), ShiftStateOf(e->modifiers()), p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = confinedCanvasPoint(e->position().toPoint());
    if (onMouseMove) onMouseMove(MouseButtonsOf(e->buttons()), ShiftStateOf(e->modifiers()), p.x(), p.y());
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so
// onMouseDown runs once for the pair while onMouseUp runs for both releases.
void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
    if (onDblClick) onDblClick();
}

void Canvas::keyPressEvent(QKeyEvent* e) {
    int vk = virtualKeyOf(e->key());
    // The key code goes out before the character: an unshifted A gives onKeyDown(65, 0), then
    // onKeyPress(97). A key with no code can still produce a character.
    if (onKeyDown && vk) onKeyDown(vk, ShiftStateOf(e->modifiers()));
    if (onKeyPress) {
        QString t = e->text();
        // Only the first character of the text is passed on, and only if its code is below 256.
        if (!t.isEmpty() && t[0].unicode() < 256) onKeyPress(t[0].unicode());
    }
}

void Canvas::keyReleaseEvent(QKeyEvent* e) {
    int vk = virtualKeyOf(e->key());
    // Qt sends releases between the repeats of a held key. Skipping them leaves several onKeyDown
    // calls but a single onKeyUp when the key is let go.
    if (onKeyUp && vk && !e->isAutoRepeat()) onKeyUp(vk, ShiftStateOf(e->modifiers()));
}

// Letters, digits and function keys are contiguous in Qt, so an offset is enough: Key_C gives 65 +
// 2 = 67, Key_F5 gives 112 + 4 = 116. Keys that give 0, such as punctuation, cause no onKeyDown or
// onKeyUp.
int Canvas::virtualKeyOf(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;  // Shift+Tab comes as its own key
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

}  // namespace forms
