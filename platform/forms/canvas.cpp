// The canvas widget: surfaces of the virtual display's size, their device contexts, painting
// from the window surface, and mouse and key events passed on in the run time's terms.
#include "platform/forms/canvas.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"

namespace forms {
namespace {

int buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
    }
}

int buttonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
           (b & Qt::MiddleButton ? kMiddleButton : 0);
}

int shiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
           (m & Qt::AltModifier ? kAltMask : 0);
}

}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    createSurfaces();
}

Canvas::~Canvas() = default;

void Canvas::createSurfaces() {
    const gdi::Display& d = gdi::Display::instance();
    windowDC_.reset();
    bufferDC_.reset();
    window_ = std::shared_ptr<gdi::Surface>(d.createSurface(d.width(), d.height()));
    buffer_ = std::shared_ptr<gdi::Surface>(d.createSurface(d.width(), d.height()));
    for (auto* s : {window_.get(), buffer_.get()}) {
        gdi::DC dc(std::shared_ptr<gdi::Surface>(s, [](gdi::Surface*) {}));
        dc.fillRect(gdi::Rect{0, 0, s->width(), s->height()}, gdi::rgb(255, 255, 255));
    }
    update();
}

gdi::DC* Canvas::hDC() {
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
    if (area.empty()) return;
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
        QImage image(surfaceArea.size(), QImage::Format_ARGB32);
        const gdi::Palette* pal = palette_ ? palette_ : &gdi::Display::instance().systemPalette();
        window_->toArgb32(gdi::Rect{surfaceArea.left(), surfaceArea.top(), surfaceArea.right() + 1,
                                    surfaceArea.bottom() + 1},
                          reinterpret_cast<std::uint32_t*>(image.bits()),
                          static_cast<int>(image.bytesPerLine() / 4), pal);
        painter.drawImage(surfaceArea.topLeft(), image);
    }
    // The window beyond the virtual display stays white.
    QRegion rest = QRegion(area).subtracted(QRegion(surfaceArea));
    for (const QRect& r : rest) painter.fillRect(r, Qt::white);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(buttonOf(e->button()), shiftOf(e->modifiers()), static_cast<int>(e->position().x()),
                    static_cast<int>(e->position().y()) + scaleTop_);
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp)
        onMouseUp(buttonOf(e->button()), shiftOf(e->modifiers()), static_cast<int>(e->position().x()),
                  static_cast<int>(e->position().y()) + scaleTop_);
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove)
        onMouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), static_cast<int>(e->position().x()),
                    static_cast<int>(e->position().y()) + scaleTop_);
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
    if (onDblClick) onDblClick();
}

void Canvas::keyPressEvent(QKeyEvent* e) {
    int vk = virtualKeyOf(e->key());
    if (onKeyDown && vk) onKeyDown(vk, shiftOf(e->modifiers()));
    if (onKeyPress) {
        QString t = e->text();
        if (!t.isEmpty() && t[0].unicode() < 256) onKeyPress(t[0].unicode());
    }
}

void Canvas::keyReleaseEvent(QKeyEvent* e) {
    int vk = virtualKeyOf(e->key());
    if (onKeyUp && vk && !e->isAutoRepeat()) onKeyUp(vk, shiftOf(e->modifiers()));
}

int Canvas::virtualKeyOf(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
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
