// The persistent-bitmap canvas: a widget that shows one gdi surface (the window surface) and keeps
// a second, the buffer surface (the persistent bitmap), both of the virtual display's size.
// Drawing code writes into the surfaces through gdi; the widget paints from the window surface.
// Its mouse can be captured (presses on its child controls then move and end on the canvas) and
// the pointer confined to a rectangle of it.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/forms/application.h"
#include "platform/gdi/surface.h"

namespace gdi {
class DC;
}

namespace forms {

// Mouse buttons and shift state as the run time passes them to events.
constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;
// Qt's mouse buttons and keyboard modifiers in those terms: the one button of a press or release, the
// buttons held during a move, and the shift state.
int MouseButtonOf(Qt::MouseButton b);
int MouseButtonsOf(Qt::MouseButtons b);
int ShiftStateOf(Qt::KeyboardModifiers m);

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    // (Re)creates both surfaces at the virtual display's current size and format, cleared to white.
    void createSurfaces();
    gdi::Surface& windowSurface() { return *window_; }
    gdi::Surface& bufferSurface() { return *buffer_; }
    const std::shared_ptr<gdi::Surface>& windowSurfacePtr() const { return window_; }
    const std::shared_ptr<gdi::Surface>& bufferSurfacePtr() const { return buffer_; }

    // The persistent bitmap switch: while on, the canvas's drawing surface is the buffer surface.
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    bool autoRedraw() const { return autoRedraw_; }
    gdi::Surface& drawingSurface() { return autoRedraw_ ? *buffer_ : *window_; }
    // The device context of the drawing surface: the window's own while the persistent bitmap is
    // off, the bitmap's while it is on. Each lives as long as its surface.
    gdi::DC* hDC();

    // Vertical origin of canvas coordinates: canvas y = surface row + scaleTop.
    int scaleTop() const { return scaleTop_; }
    void setScaleTop(int top) { scaleTop_ = top; }
    // The visible client area in pixels.
    int scaleWidth() const { return width(); }
    int scaleHeight() const { return height(); }

    // Copies the area r (surface coordinates; empty: everything) of the buffer surface into the
    // window surface and repaints it.
    void copyBufferToWindow(const gdi::Rect& r = {});
    // Repaints the area r (empty: everything) of the window from the window surface.
    void refresh(const gdi::Rect& r = {});
    // Paints pending repaints now (a transition step shows at once).
    void flush();
    // The palette through which an 8-bit surface is shown (default: the display's system palette).
    void setShowPalette(const gdi::Palette* p) { palette_ = p; }

    void setMousePointer(Pointer p);
    Pointer mousePointer() const { return pointer_; }

    // Mouse capture: while set, the moves and the release of a press on one of the canvas's child
    // controls are the canvas's own events (in canvas coordinates), and the control sees none of them.
    void setCapture();
    void releaseCapture();
    bool hasCapture() const { return captured_; }

    // Pointer confinement, in canvas coordinates, edges inclusive (kept within the visible canvas):
    // while set, mouse positions are clamped into it and the real pointer is put back onto the
    // clamped point when it leaves.
    void confinePointer(int left, int top, int right, int bottom);
    void releasePointer();
    bool pointerConfined() const { return confined_; }
    // The confinement while confined (right and bottom exclusive, as gdi rectangles are).
    gdi::Rect confinement() const { return confinement_; }
    // The point clamped into the confinement (unchanged while not confined).
    void clampToConfinement(int& x, int& y) const;
    // Moves the real pointer onto canvas point (x, y).
    void setPointerPos(int x, int y);
    // The canvas point of a point of the canvas widget (adds the vertical origin) and back.
    QPoint canvasPointOf(const QPoint& widgetPoint) const { return widgetPoint + QPoint(0, scaleTop_); }

    // Events in canvas coordinates; keys as virtual-key codes, key presses as character codes.
    std::function<void(int button, int shift, int x, int y)> onMouseDown, onMouseUp;
    std::function<void(int button, int shift, int x, int y)> onMouseMove;
    std::function<void()> onDblClick;
    std::function<void(int keyCode, int shift)> onKeyDown, onKeyUp;
    std::function<void(int keyAscii)> onKeyPress;

    // The virtual-key code of a Qt key (0 when none).
    static int virtualKeyOf(int qtKey);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    // Tab and Shift+Tab are the canvas's keys, not a move of the focus.
    bool focusNextPrevChild(bool) override { return false; }
    // The canvas shows no focus: taking or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A mouse position of the widget in canvas coordinates, clamped while the pointer is confined;
    // the real pointer follows a clamped position.
    QPoint confinedCanvasPoint(const QPoint& widgetPoint);
    QPoint globalOf(const QPoint& widgetPoint) const;
    std::shared_ptr<gdi::Surface> window_, buffer_;
    std::unique_ptr<gdi::DC> windowDC_, bufferDC_;
    bool autoRedraw_ = false;
    int scaleTop_ = 0;
    const gdi::Palette* palette_ = nullptr;
    QImage shown_;  // what a paint draws, kept for the next paint (made of the surface's size)
    Pointer pointer_ = Pointer::Default;
    bool captured_ = false;
    bool confined_ = false;
    gdi::Rect confinement_;  // canvas coordinates
};

}  // namespace forms
