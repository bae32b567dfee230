// The toolbox's buttons and palettes on the current canvas: button clicks routed to the menu commands
// through gToolMenuMap, the palette switches, the grid button, the palette's place, its drag by the
// title, its icon, and the state carried between the two canvas windows.
#include "editor/toolbox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <map>

#include "core/base/services.h"
#include "core/fileset.h"
#include "editor/canvasedit.h"
#include "editor/editor_links.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "present/render.h"
#include "present/show/preview.h"

// Turns clicks on the toolbox buttons into menu commands, palette changes, the preview window or
// the grid, and keeps gToolboxRect at the area the toolbox covers. ToolboxButtonClick takes the
// switch buttons itself and hands other presses to ToolboxCommand, which picks a menu dispatcher
// by the button's range. Controls come from the per-canvas cache in ToolboxOf, and gToolboxIndex
// says which palette is current. A drag runs from BeginToolboxDrag to EndToolboxDrag over the
// shared gDrag; its end redraws the rectangle remembered before the move, so RememberToolboxRect
// has to follow a change of place.
RectRecord gToolboxRect;

namespace {

constexpr int kRepaintButton = 7;
constexpr int kEditGridsItem = 11, kEditToolboxItem = 12;
constexpr int kLeftButton = 1;

// Buttons that show another palette, and the palette each shows.
struct PaletteSwitch {
    int button, palette;
};
// Each palette has two entries, one for each other palette: 10 and 11 lie on palette 0, 22 and 23
// on palette 1, 36 and 37 on palette 2.
constexpr PaletteSwitch kPaletteSwitches[] = {{10, 1}, {36, 1}, {11, 2}, {23, 2}, {22, 0}, {37, 0}};
constexpr int kWindowSwitches[] = {12, 24, 38};

template <typename T>
T* child(forms::Canvas* canvas, const QString& name) {
    return canvas->findChild<T*>(name);
}

void checkMenu(int item, bool on) {
    if (editorLinks().checkMenuItem) editorLinks().checkMenuItem("mnuEditItem", item, on);
}

void runMenu(const std::function<void(int)>& dispatcher, int item) {
    // A negative entry in gToolMenuMap means the button has no menu item, so nothing is
    // dispatched.
    if (dispatcher && item >= 0) dispatcher(item);
}

// Buttons 0 to 12 belong to palette 0, 13 to 24 to palette 1 and the rest to palette 2; 24 gives
// 1, 25 gives 2.
int paletteOf(int button) { return button < 13 ? 0 : button < 25 ? 1 : 2; }

void release(int index) {
    // The array access is unchecked, so callers must have tested the index range first.
    if (QAbstractButton* b = ToolboxOf(gCanvas).ToolboxBtn[index]) b->setChecked(false);
}

// The difference between a control's y and canvas coordinates: added when a position is read,
// subtracted when a control is moved.
int canvasTop() { return gCanvas ? gCanvas->scaleTop() : 0; }

void setBusy(bool busy) {
    if (gCanvas) gCanvas->setMousePointer(busy ? forms::Pointer::Hourglass : forms::Pointer::Default);
}

// isHidden reports only the control's own state, so a palette still counts as shown while the
// window around it is not visible.
bool shown(const QWidget* w) { return w && !w->isHidden(); }

}  // namespace

// Looks the controls up by name on the first call for a canvas and answers from the map
// afterwards, so the controls must exist by then. References stay valid while other canvases are
// added, because map nodes do not move, but end with their canvas.
const CanvasToolbox& ToolboxOf(forms::Canvas* canvas) {
    static const CanvasToolbox none;
    static std::map<const forms::Canvas*, CanvasToolbox> found;
    if (!canvas) return none;
    auto it = found.find(canvas);
    if (it != found.end()) return it->second;
    CanvasToolbox t;
    for (int p = 0; p < 3; ++p) {
        t.ToolBox[p] = child<QWidget>(canvas, QString("ToolBox(%1)").arg(p));
        t.ToolTitle[p] = child<QWidget>(canvas, QString("ToolTitle(%1)").arg(p));
        t.pctTBMinIcon[p] = child<QWidget>(canvas, QString("pctTBMinIcon(%1)").arg(p));
    }
    for (int b = 0; b < kToolboxButtons; ++b)
        t.ToolboxBtn[b] = child<QAbstractButton>(canvas, QString("ToolboxBtn(%1)").arg(b));
    t.lblXY = child<QLabel>(canvas, "lblXY");
    t.txtDataField = child<QLineEdit>(canvas, "txtDataField");
    for (int i = 0; i < 2; ++i) t.pctStatusBar[i] = child<QWidget>(canvas, QString("pctStatusBar(%1)").arg(i));
    // Without this a new canvas allocated at the same address would be given the dead canvas's
    // control pointers.
    QObject::connect(canvas, &QObject::destroyed, [canvas] { found.erase(canvas); });
    return found.emplace(canvas, t).first->second;
}

// ---- buttons ----------------------------------------------------------------------------------

void ToolboxButtonClick(int index, bool value) {
    if (index < 0 || index >= kToolboxButtons) return;
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    if (!value) {
        // Only the grid button acts when it goes up.
        if (index == kGridButton && gGridVisible) {
            // The flag is still true while the toggle runs and is cleared afterwards, whatever the
            // toggle leaves in it.
            ToggleGridDisplay();
            gGridVisible = false;
            checkMenu(kEditGridsItem, false);
        }
        return;
    }
    for (const PaletteSwitch& s : kPaletteSwitches) {
        if (s.button != index) continue;
        release(index);
        QWidget* from = t.ToolBox[gToolboxIndex];
        QWidget* to = t.ToolBox[s.palette];
        if (!from || !to) return;
        // The new palette takes over the old one's place. gToolboxIndex must change before
        // RememberToolboxRect, which measures the palette it names.
        to->move(from->pos());
        from->hide();
        to->show();
        to->raise();
        gToolboxIndex = s.palette;
        RememberToolboxRect();
        return;
    }
    for (int b : kWindowSwitches)
        if (b == index) {
            release(index);
            TogglePreviewWindow();
            return;
        }
    ToolboxCommand(index);
}

void ToolboxCommand(int index) {
    if (index < 0 || index >= kToolboxButtons) return;
    const int item = gToolMenuMap[index];
    switch (paletteOf(index)) {
    case 0:
        if (index == kGridButton) {
            ShowGridDialog();
            return;
        }
        runMenu(editorLinks().editMenuCommand, item);
        // Repaint is a single action, so its button springs up afterwards; the other buttons here
        // keep the state the click gave them.
        if (index == kRepaintButton) release(index);
        return;
    case 1:
        // Released before the command runs, so the button is already up while a dialog of that
        // command is open.
        release(index);
        runMenu(editorLinks().objectsMenuCommand, item);
        return;
    default:
        release(index);
        runMenu(editorLinks().hyperButtonsMenuCommand, item);
        return;
    }
}

void SetToolboxButton(int index, bool down) {
    QAbstractButton* b = index >= 0 && index < kToolboxButtons ? ToolboxOf(gCanvas).ToolboxBtn[index] : nullptr;
    // A call that changes nothing stops here, so the command does not run a second time.
    if (!b || b->isChecked() == down) return;
    b->setChecked(down);
    ToolboxButtonClick(index, down);
}

void ShowGridDialog() {
    if (gGridVisible) return;
    // The flag doubles as the dialog's answer: set before the call, it means OK if still true
    // afterwards and Cancel if the dialog cleared it.
    gGridVisible = true;
    if (editorLinks().gridDialog)
        editorLinks().gridDialog();
    else
        gGridVisible = false;  // no grid dialog in this program: its Cancel
    if (gGridVisible) {
        // ToggleGridDisplay draws the grid and turns gGridVisible on.
        gGridVisible = false;
        ToggleGridDisplay();
        gGridVisible = true;
        checkMenu(kEditGridsItem, true);
    } else {
        release(kGridButton);
    }
}

// ---- palettes ---------------------------------------------------------------------------------

void EnableToolbox(bool on) {
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    if (on) {
        gToolboxIndex = 0;
        for (int p = 1; p < 3; ++p)
            if (t.ToolBox[p]) t.ToolBox[p]->hide();
        PlaceToolbox();
        if (t.ToolBox[0]) {
            t.ToolBox[0]->show();
            t.ToolBox[0]->raise();
        }
        gToolboxShown = true;
    } else {
        if (t.ToolBox[gToolboxIndex]) t.ToolBox[gToolboxIndex]->hide();
        gToolboxShown = false;
    }
    checkMenu(kEditToolboxItem, on);
    for (QWidget* icon : t.pctTBMinIcon)
        if (icon) icon->hide();
    // PlaceToolbox measured while the palette could still be hidden, so the rectangle is taken
    // again now that the palette is up and the icons are gone.
    if (on) RememberToolboxRect();
}

void PlaceToolbox() {
    QWidget* palette = ToolboxOf(gCanvas).ToolBox[gToolboxIndex];
    if (!palette || !gCanvas) return;
    const int top = gCanvas->height() < 20 ? 0 : 20;
    // A canvas 640 wide and a palette 100 wide give 480; on a canvas 120 wide the result would be
    // -40 and becomes 0.
    const int left = std::max(0, gCanvas->width() - palette->width() - 60);
    palette->move(left, top);
    RememberToolboxRect();
}

void KeepToolboxOnCanvas(int visibleWidth, int visibleHeight) {
    QWidget* palette = ToolboxOf(gCanvas).ToolBox[gToolboxIndex];
    if (!palette) return;
    // With 800 visible pixels a palette at x 785 stays, while one at 786 goes back to its default
    // place.
    if (palette->x() + 15 > visibleWidth || palette->y() + 15 > visibleHeight) PlaceToolbox();
}

void RememberToolboxRect() {
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    // When the palette is hidden its icon is measured instead; if that is missing too, the old
    // rectangle stays.
    QWidget* w = shown(t.ToolBox[gToolboxIndex]) ? t.ToolBox[gToolboxIndex] : t.pctTBMinIcon[gToolboxIndex];
    if (!w) return;
    const int top = canvasTop();
    // Inclusive edges: x 100 and width 80 give a right edge of 179.
    gToolboxRect = RectRecord{w->x(), w->y() + top, w->x() + w->width() - 1, w->y() + top + w->height() - 1};
}

void RedrawBehindToolbox(const RectRecord& r) {
    // RedrawRegion draws to gDrawDC, so the buffer is put there for the call and the caller's
    // target is restored.
    gdi::DC* const previous = gDrawDC;
    gDrawDC = gBufferDC;
    RedrawRegion(r.left, r.top, r.right, r.bottom, true);
    gDrawDC = previous;
}

void MinimizeToolbox(int index) {
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    // Both controls are needed, or the palette would vanish with no icon to bring it back. A null
    // gCanvas yields the empty set and also ends here, before height() is called.
    if (index < 0 || index > 2 || !t.ToolBox[index] || !t.pctTBMinIcon[index]) return;
    t.ToolBox[index]->hide();
    t.pctTBMinIcon[index]->move(20, gCanvas->height() - 50);
    t.pctTBMinIcon[index]->show();
    t.pctTBMinIcon[index]->raise();
    RememberToolboxRect();
}

void RestoreToolbox(int index) {
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    if (index < 0 || index > 2 || !t.ToolBox[index] || !t.pctTBMinIcon[index]) return;
    t.pctTBMinIcon[index]->hide();
    // The palette reappears where it was, since minimising hides it without moving it.
    t.ToolBox[index]->show();
    t.ToolBox[index]->raise();
    RememberToolboxRect();
}

void MoveToolboxIcon(int x, int y) {
    QWidget* icon = ToolboxOf(gCanvas).pctTBMinIcon[gToolboxIndex];
    if (!icon) return;
    icon->move(x - gIconGrabX, y - gIconGrabY - canvasTop());
    RememberToolboxRect();
}

// ---- dragging by the title --------------------------------------------------------------------

void BeginToolboxDrag(int button, int x, int y) {
    // No drag starts while the hourglass shows, that is, during work such as the redraw after an
    // earlier drag.
    if (button != kLeftButton || !gCanvas || gCanvas->mousePointer() == forms::Pointer::Hourglass) return;
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    QWidget* palette = t.ToolBox[gToolboxIndex];
    QWidget* title = t.ToolTitle[gToolboxIndex];
    if (!palette || !title) return;
    ResetTimeoutTimer();
    const int top = canvasTop();
    gDragMode = kDragToolbox;
    gDrag = DragState{};
    gDrag.originX = gDrag.startX = palette->x();
    gDrag.originY = gDrag.startY = palette->y() + top;
    gDrag.width = palette->width();
    gDrag.height = palette->height();
    // The press is given relative to the title; the grab offset has to be relative to the
    // palette's corner, which is what moves.
    const QPoint grab = title->mapTo(palette, QPoint(x, y));
    gDrag.grabX = grab.x();
    gDrag.grabY = grab.y();
    // A plain rectangle, whatever the current object is.
    gDrag.savedKind = gSTU.object.objType;
    gSTU.object.objType = 0;
    gCanvas->setCapture();
    ClipCursorToCanvas(0, 0);
    // Drawn at the start too, so that every move erases what the last one drew.
    DrawRubberBand(gDrag.originX, gDrag.originY, gDrag.width, gDrag.height);
}

void EndToolboxDrag() {
    // Drawing the band again at its last place erases it. This must come before objType is
    // restored, so that it is the same plain rectangle.
    DrawRubberBand(gDrag.originX, gDrag.originY, gDrag.width, gDrag.height);
    gSTU.object.objType = gDrag.savedKind;
    const bool moved = gDrag.originX != gDrag.startX || gDrag.originY != gDrag.startY;
    QWidget* palette = ToolboxOf(gCanvas).ToolBox[gToolboxIndex];
    if (moved && palette) {
        setBusy(true);
        // Copied before RememberToolboxRect overwrites it, as the area the palette has left is
        // what needs redrawing.
        const RectRecord old = gToolboxRect;
        palette->hide();
        palette->move(gDrag.originX, gDrag.originY - canvasTop());
        palette->show();
        palette->raise();
        forms::DoEvents();
        RememberToolboxRect();
        RedrawBehindToolbox(old);
        setBusy(false);
    }
    if (gCanvas) gCanvas->releaseCapture();
}

// ---- between the two canvas windows -----------------------------------------------------------

void CopyToolboxState(forms::Canvas* from, forms::Canvas* to) {
    if (!from || !to || from == to) return;
    const CanvasToolbox& a = ToolboxOf(from);
    const CanvasToolbox& b = ToolboxOf(to);
    for (int p = 0; p < 3; ++p)
        if (a.ToolBox[p] && b.ToolBox[p]) b.ToolBox[p]->setVisible(shown(a.ToolBox[p]));
    // Equal screen place despite different tops: y 100 under a top of 30 becomes 130 where the top
    // is 0.
    if (QWidget *source = a.ToolBox[gToolboxIndex], *target = b.ToolBox[gToolboxIndex]; source && target) {
        // The same place on the screen; back to its default place where the other canvas ends before it.
        target->move(source->x(), source->y() + from->scaleTop() - to->scaleTop());
        if (target->x() + 15 > to->width() || target->y() + 15 > to->height() || target->y() < 0) {
            // PlaceToolbox works on gCanvas, so the target is made current just for the call.
            forms::Canvas* const current = gCanvas;
            gCanvas = to;
            PlaceToolbox();
            gCanvas = current;
        }
    }
    // Only buttons 0 to 9 hold a state; from 10 on they are released when clicked.
    for (int i = 0; i <= 9; ++i)
        if (a.ToolboxBtn[i] && b.ToolboxBtn[i]) b.ToolboxBtn[i]->setChecked(a.ToolboxBtn[i]->isChecked());
}

void ShowCurrentToolbox() {
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    if (QWidget* icon = t.pctTBMinIcon[gToolboxIndex]) icon->hide();
    if (QWidget* palette = t.ToolBox[gToolboxIndex]) {
        palette->show();
        palette->raise();
    }
    RememberToolboxRect();
}

void ShowEditMode(int editMode) {
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    for (const EditModeRow& m : EditModes()) {
        checkMenu(m.menuItem, m.mode == editMode);
        // Sets the state without SetToolboxButton, which would run the mode's command again.
        if (QAbstractButton* b = t.ToolboxBtn[m.toolButton]) b->setChecked(m.mode == editMode);
    }
}
