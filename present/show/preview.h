// The presentation window frmPreview: a second canvas covering the whole monitor, on which the
// virtual display is shown scaled to fit with its aspect kept; the switch between the main window's
// canvas and this one (TogglePreviewWindow), and the window's events (Escape ends a presentation).
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "present/show/canvascontrols.h"
#include "platform/forms/canvas.h"

class QFrame;
class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QToolButton;
namespace cchost {
class ControlWidget;
}

class frmPreview : public QWidget, public CanvasControls {
    Q_OBJECT
public:
    frmPreview();
    ~frmPreview() override;

    // The client area: a canvas of the virtual display's size; the shared canvas controls are its
    // children, under the same names as the main window's.
    forms::Canvas* canvas = nullptr;

    // Where the virtual display shows on the monitor (window pixels) and its scale.
    QRect displayArea() const;
    double displayScale() const;

    // A keyboard text box laid over a place window: its caret goes to the end when it gets the focus,
    // and typed characters are dropped (the Keyboard button writes the text itself).
    void WatchKeyboardWindow(QLineEdit* box);

    // The window's events, in canvas coordinates.
    void Form_KeyDown(int keyCode, int shift);
    void Form_MouseDown(int button, int shift, int x, int y);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void fitDisplay();
    QGraphicsScene* scene_ = nullptr;
    QGraphicsView* view_ = nullptr;
    QGraphicsProxyWidget* proxy_ = nullptr;
};

// The presentation window while it is loaded, else nullptr.
frmPreview* PreviewForm();

// Switches the canvas from the main window to the presentation window or back.
void TogglePreviewWindow();

// The presentation's start as far as the canvas is concerned, once the start position is current:
// presenting, Try It mode, the presentation window without toolboxes, the screen drawn.
void StartPresentation();
// Escape in the presentation window: back to the main window; a presentation that ran ends with its
// waits and effects, and the screen is drawn for editing.
void EndPresentation();

// The main window as the switch sees it: its canvas, the widths of its status bars, and the window.
struct MainCanvasSide {
    forms::Canvas* canvas = nullptr;
    int rightBarWidth = 0;
    int bottomBarHeight = 0;
    QWidget* window = nullptr;
};

// Calls into code linked in later (the editor's canvas handlers and toolbox, the data-field
// editor); an empty one is left out. Without canvas handlers the window's presses and keys go to the
// button side of the canvas handlers (buttons.h).
struct PreviewLinks {
    std::function<void(int button, int shift, int x, int y)> canvasMouseDown, canvasMouseMove, canvasMouseUp;
    std::function<void(int keyCode, int shift)> canvasKeyDown, canvasKeyUp;
    std::function<void(int keyAscii)> canvasKeyPress;
    // The window's canvas controls (toolbox, title bars, icons) to their handlers, once, as the window loads.
    std::function<void(forms::Canvas* canvas)> connectCanvas;
    // The visible toolbox, its position and pressed buttons from the canvas that is left to the new one.
    std::function<void(forms::Canvas* from, forms::Canvas* to)> copyToolboxState;
    std::function<void()> refreshDataFieldEditor;  // the in-place editor over to the new canvas
    std::function<void()> showCurrentToolbox;      // the current toolbox on the new canvas
    // The main window (the program's frmMain); empty: there is none.
    std::function<MainCanvasSide()> mainSide;
};
PreviewLinks& previewLinks();
