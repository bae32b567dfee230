// The canvas handlers and the mode actions: the hit object made current and handed to its mode, the
// rubber band of a move, resize or selection drawn on the window while the pointer is confined, the
// end of each drag, the data-field width, the copy to other screens, and Color mode's targets.
#include "editor/canvasedit.h"

#include <QLineEdit>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "common/fileutil.h"
#include "core/drawservices.h"
#include "core/base/frmMessage.h"
#include "core/base/services.h"
#include "core/base/settings.h"
#include "core/dialoghelpers.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "editor/dialogs/measure.h"
#include "editor/editor_links.h"
#include "editor/objects.h"
#include "editor/toolbox.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "present/objectload.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "core/tools.h"

int gDragMode = kDragNone;
// Working data of the one drag in progress. The Begin functions reset it and fill it in,
// CanvasMouseMove updates it, and the End functions turn it into a rectangle or a width. Its
// meaning depends on gDragMode.
DragState gDrag;
// Decides which colour a click on the value area of a data field changes: 0 the foreground, any
// other value the background.
int gColorTarget = 0;

namespace {

constexpr int kTextKind = 40, kImageFieldKind5 = 5, kDataFieldKind10 = 10, kAnimationWindowKind = 83,
              kMpegWindowKind = 2, kBoxKind = 25, kPlaceWindowKind = 3, kLiveVideoKind = 1;
constexpr int kClear = 1;
// Also keeps the divisor in snapAxis from being zero.
constexpr int kMinGridStep = 5;
constexpr int kClickSize = 5;
// Stored in modAct of an image field once its new size has been confirmed.
constexpr int kPendingResize = 2;

const std::array<EditModeRow, 8> kEditModes{{
    {kResizeMode, "Resize", 5, 3},
    {kMoveMode, "Move", 2, 0},
    {kDeleteMode, "Delete", 6, 4},
    {kColorMode, "Color", 7, 5},
    {kCopyMode, "Copy", 3, 1},
    {kAttributesMode, "Attributes", 4, 2},
    {kDisplayEffectMode, "Display Effect", 8, 6},
    {kTryItMode, "Try It", 9, 9},
}};

// Zero counts as positive, so the result is usable as a direction and a factor without a special
// case.
int sign(int v) { return v < 0 ? -1 : 1; }

// The hourglass is more than decoration: canvasBusy reads it back, and CanvasMouseDown refuses
// left clicks while it shows. A path that sets it must therefore reset it before returning.
void setBusy(bool busy) {
    if (gCanvas) gCanvas->setMousePointer(busy ? forms::Pointer::Hourglass : forms::Pointer::Default);
}

bool canvasBusy() { return gCanvas && gCanvas->mousePointer() == forms::Pointer::Hourglass; }

// Decimal text with the blank that non-negative numbers carry.
std::string numberText(long n) { return (n < 0 ? "" : " ") + std::to_string(n); }

// The right edge of the visible canvas and its lowest row, inside the main window's status bars.
void visibleCorner(int& right, int& bottom) {
    // The right edge is in window pixels, whereas the bottom includes scaleTop and so follows the
    // scrolled canvas. With a canvas 640 wide and a visible side bar of 20, right is 639 - 20 =
    // 619.
    const CanvasToolbox& t = ToolboxOf(gCanvas);
    right = gCanvas->width() - 1;
    bottom = gCanvas->scaleTop() + gCanvas->height() - 1;
    if (t.pctStatusBar[1] && !t.pctStatusBar[1]->isHidden()) right -= t.pctStatusBar[1]->width();
    if (t.pctStatusBar[0] && !t.pctStatusBar[0]->isHidden()) bottom -= t.pctStatusBar[0]->height();
}

// The row of list entry `index` made the current object.
bool makeCurrent(int index) {
    // Indexes count from 1, so the 0 that stands for no hit fails here and callers may pass a hit
    // result unchecked. gHitObjectIndex changes only after the row has been reached.
    if (index < 1 || index > static_cast<int>(gScreenObjects.size())) return false;
    if (!GoToObjectRow(gScreenObjects[index - 1].recno)) return false;
    gHitObjectIndex = index;
    LoadObjectRecord();
    return true;
}

// Drawing the same rectangle a second time erases it. Each change of gDrag during a drag therefore
// needs one call with the old values before it and one with the new values after it, and each End
// function makes a last call to remove the band.
void band() { DrawRubberBand(gDrag.originX, gDrag.originY, gDrag.width, gDrag.height); }

// Stores the current object with its new rectangle, then lists and repaints it and what its old
// rectangle showed; a refused store leaves the row and the screen as they were.
void storeMoved(int oldX1, int oldY1, int oldX2, int oldY2) {
    // The caller has already put the new rectangle into gSTU.object, which is why the old one
    // comes in as arguments. Reloading the record after a refusal drops those unsaved values.
    if (!StoreCurrentObject()) {
        LoadObjectRecord();
        return;
    }
    const ObjectRecord& o = gSTU.object;
    // The new corners are copied out before the list is updated, so the redraw does not depend on
    // what the shared record holds by then.
    const int x1 = o.x1, y1 = o.y1, x2 = o.x2, y2 = o.y2;
    UpdateListedObject();
    MoveObjectRedraw(oldX1, oldY1, oldX2, oldY2, x1, y1, x2, y2);
}

int snapAxis(int v, bool snap, int step, int limit) {
    if (!snap) return v;
    step = std::max(step, kMinGridStep);  // a hand-edited .FIN may hold less
    // The nearest line; exactly half-way goes to the right (lower) one.
    const long n = std::lrint(v + step / 2.0);
    int snapped = static_cast<int>(n / step) * step;
    // A line at or past the limit is off the screen, so the one before it is used. With step 10
    // and limit 640, 636 first becomes 640 and then 630.
    if (snapped >= limit) snapped -= step;
    return snapped;
}

// Width of one character cell, measured on the digit 8. The lower bound of 1 matters because
// CanvasMouseMove divides by it.
int digitWidthOf(const ObjectRecord& o) {
    return std::max(1, MeasureText(o.fntName, o.fntSize, o.fntStyle, "8").width);
}

// ---- the copy to other screens ----------------------------------------------------------------

// True when screen S of folder F shows a live video window: a global one of screen S or one of F's.
bool screenHasLiveVideo(std::int32_t folder, int screen) {
    const Data4 t = gSTU.table;
    // Owner 0 holds the global objects. When the folder is itself 0, the second pass would repeat
    // the first, so the loop stops after one.
    for (const std::int32_t owner : {std::int32_t{0}, folder}) {
        // The seek only positions the table; the loop condition decides whether a row belongs to
        // this owner and screen. This moves the object table away from the current row, so the
        // caller must not count on its position afterwards.
        d4seek(t, OwnScreenKey(owner, screen));
        for (; !d4eof(t) && f4long(gSTU.dbOwnFID) == owner && f4int(gSTU.dbOwnScrn) == screen; d4skip(t, 1))
            if (f4int(gSTU.dbObjType) == kLiveVideoKind && f4int(gSTU.dbModAct) != 1) return true;
        if (folder == 0) break;
    }
    return false;
}

// Copies the selected rows to the marked screens rows; the screens table is walked in record order.
void copyToMarkedScreens(const std::vector<long>& selected) {
    const Data4 screens = gSCR.table;
    const long total = d4RecCount(screens);
    // Screen numbers that have already received the global objects. Marked screens of two folders
    // can share a number, and a global object must be added just once for it.
    std::set<int> globalsDone;
    for (long row = 1; row <= total; ++row) {
        if (d4go(screens, row) != r4success || f4int(gSCR.dbFlag) == 0) continue;
        // The mark is cleared and flushed before the copying starts, so a screen that fails
        // half-way is not left marked.
        f4assign_int(gSCR.dbFlag, 0);
        d4flush(screens);
        gScrChanged = true;
        const auto folder = static_cast<std::int32_t>(f4long(gSCR.dbOwnFID));
        const int screen = f4int(gSCR.dbOwnScrn);
        ShowMessageWindow("Copying Objects...", std::to_string(row * 100 / total) + "% Complete");
        for (const long recno : selected) {
            if (!GoToObjectRow(recno)) return;
            LoadObjectRecord();
            // A copy of the record is kept because AppendObjectRow moves on to a new row; it is
            // changed and put back into gSTU.object just before the store.
            ObjectRecord o = gSTU.object;
            const bool global = o.ownFID == 0;
            // A global object already shows on its own screen number in each folder, so it is
            // skipped there. For example, with folders 3 and 4 both marked at screen 7, a global
            // object of screen 2 is copied for the first and skipped for the second.
            if (global && (o.ownScrn == screen || globalsDone.count(screen))) continue;
            if (o.ownFID == folder && o.ownScrn == screen) continue;
            if (o.objType == kLiveVideoKind && screenHasLiveVideo(folder, screen)) continue;
            if (!AppendObjectRow()) return;
            // A global object stays global: it keeps owner 0 and only its screen number changes.
            if (!global) o.ownFID = folder;
            o.ownScrn = screen;
            o.objNum = NextObjectNumber();
            gSTU.object = o;
            if (!StoreCurrentObject()) return;
            SetScreenRegen(folder, screen, 1);
            if (o.objType == kImageFieldKind5 || o.objType == kDataFieldKind10) gRestructure = true;
        }
        // Entered after the inner loop, so that several global objects in one selection are each
        // copied to the screen.
        globalsDone.insert(screen);
    }
}

// ---- colour targets ---------------------------------------------------------------------------

enum class ColorTarget { Foreground, Background, Label };

// Works on the current object, so the clicked one must have been made current first. The answer
// depends on the kind: caption or face, frame or inside, label or value.
ColorTarget colorTargetAt(int x, int y) {
    const ObjectRecord& o = gSTU.object;
    if (IsButtonKind(o.objType) || o.objType == kPlaceWindowKind) {
        const std::string name = TrimBlanks(o.objName);
        if (name.empty()) return ColorTarget::Background;
        const TextMeasurement m = MeasureText(o.fntName, o.fntSize, o.fntStyle, name);
        const int cx = o.x1 + (o.x2 - o.x1) / 2, cy = o.y1 + (o.y2 - o.y1) / 2;
        // Doubling the distance avoids halving an odd size. With a caption 41 wide centred on 100,
        // x = 120 gives 40 and is on it, while 121 gives 42 and is not.
        const bool onCaption = 2 * std::abs(x - cx) <= m.width && 2 * std::abs(y - cy) <= m.height;
        return onCaption ? ColorTarget::Foreground : ColorTarget::Background;
    }
    switch (o.objType) {
    case kBoxKind:
    case kImageFieldKind5: {
        // For these two kinds commonN[0] is the frame width, but for a data field the same slot
        // holds the label colour, so it must not be read without checking the kind.
        const int frame = o.commonN[0];
        if (frame <= 0) return ColorTarget::Background;
        // With x1 = 10, x2 = 50 and a frame of 3, columns 10 to 12 and 48 to 50 are on the frame.
        // A click inside a clear object also counts as the frame, provided that there is one.
        const bool onFrame = x < o.x1 + frame || x > o.x2 - frame || y < o.y1 + frame || y > o.y2 - frame;
        return onFrame || o.objAttr == kClear ? ColorTarget::Foreground : ColorTarget::Background;
    }
    case kTextKind: return ColorTarget::Foreground;
    case kDataFieldKind10:
        if (x <= TextObjectRight()) return ColorTarget::Label;
        return gColorTarget == 0 ? ColorTarget::Foreground : ColorTarget::Background;
    default: return ColorTarget::Background;
    }
}

}  // namespace

const std::array<EditModeRow, 8>& EditModes() { return kEditModes; }

// ---- the handlers -----------------------------------------------------------------------------

void CanvasMouseDown(int button, int x, int y) {
    ResetTimeoutTimer();
    // While a presentation action runs, no click may select or edit an object; the right button
    // only asks for a cancel.
    if (gActionState == kActionRunning) {
        if (button == forms::kRightButton) ButtonCancelRequest();
        return;
    }
    if (gActionState == kActionPickImage) {
        if (button == forms::kRightButton) {
            // gCancelled is set for both outcomes of the pick, so gResult tells them apart: 0 for
            // given up, -1 for an image field chosen. A click on anything else leaves the message
            // window open.
            gCancelled = true;
            gResult = 0;
            HideMessageWindow();
        } else if (button == forms::kLeftButton) {
            const int hit = HitTestObject(x, y, 0);
            if (hit && makeCurrent(hit) && gSTU.object.objType == kImageFieldKind5) {
                gCancelled = true;
                gResult = -1;
                HideMessageWindow();
            }
        }
        return;
    }
    if (button != forms::kLeftButton || canvasBusy()) return;
    const int hit = HitTestObject(x, y, gEditMode == kTryItMode ? -1 : 0);
    // Copy mode comes before the test for a missed hit, because a selection rectangle may start on
    // empty canvas.
    if (gEditMode == kCopyMode) {
        BeginCopySelection(x, y);
        return;
    }
    if (hit == 0) return;
    frmTools().tmrLink.setEnabled(false);
    // Cleared before the object is loaded, so a mode that starts no drag, or a load that fails,
    // leaves no earlier drag active.
    gDragMode = kDragNone;
    if (!makeCurrent(hit)) return;
    const int kind = gSTU.object.objType;
    switch (gEditMode) {
    case kAttributesMode: PlaceObject(kind, kEditObject); break;
    case kColorMode: ChangeObjectColor(x, y); break;
    case kDisplayEffectMode:
        if (editorLinks().displayEffectDialog) editorLinks().displayEffectDialog();
        break;
    case kMoveMode: BeginMove(x, y); break;
    case kResizeMode: BeginResize(x, y); break;
    case kDeleteMode: DeleteObject(kind); break;
    case kTryItMode:
        if (kind == kDataFieldKind10 && gDataEntry) {
            if (editorLinks().reshowDataFieldEditor) editorLinks().reshowDataFieldEditor();
        } else if (IsButtonKind(kind) && gSTU.object.clickOK != 0) {
            ExecuteButton();
        }
        break;
    default: break;
    }
}

void CanvasMouseMove(int x, int y) {
    ShowPositionReadout(x, y);
    switch (gDragMode) {
    case kDragMove:
    case kDragToolbox:
        // Erases the old band before the origin changes. Subtracting the grab offset keeps the
        // same point of the object under the pointer.
        band();
        gDrag.originX = x - gDrag.grabX;
        gDrag.originY = y - gDrag.grabY;
        band();
        break;
    case kDragResize:
    case kDragCopySelection:
        band();
        // Width and height are signed and count both end pixels: anchor 100 and x = 149 give 50,
        // and x = 51 gives -50. Within minSize of the anchor the last value stays, so the band
        // never shrinks to nothing.
        if (std::abs(x - gDrag.anchorX) > gDrag.minSize) gDrag.width = x - gDrag.anchorX + (x > gDrag.anchorX ? 1 : -1);
        if (std::abs(y - gDrag.anchorY) > gDrag.minSize) gDrag.height = y - gDrag.anchorY + (y > gDrag.anchorY ? 1 : -1);
        band();
        break;
    case kDragDataFieldWidth:
        if (QLineEdit* box = ToolboxOf(gCanvas).txtDataField) {
            const int width = std::max(1, x - box->x());
            box->resize(width, box->height());
            // The text is also the result of the drag, since EndDataFieldResize reads it back. A
            // box 100 pixels wide with digits of 8 shows 12.
            box->setText(QString::number(width / gDrag.digitWidth));
        }
        break;
    default: break;
    }
}

void CanvasMouseUp(int button) {
    if (gCanvas) {
        // Released for whichever button went up and before the End function runs, so a question it
        // asks can be reached with the pointer.
        gCanvas->releasePointer();
        gCanvas->releaseCapture();
    }
    if (button == forms::kRightButton && gActionState == kActionRunning) gCancelled = true;
    if (button != forms::kLeftButton) return;
    const int mode = gDragMode;
    // Cleared first because some End functions open message boxes; a pointer move arriving
    // meanwhile must not draw another band.
    gDragMode = kDragNone;
    switch (mode) {
    case kDragMove: EndMove(); break;
    case kDragResize: EndResize(); break;
    case kDragDataFieldWidth: EndDataFieldResize(); break;
    case kDragToolbox: EndToolboxDrag(); break;
    case kDragCopySelection: CopySelectedObjects(); break;
    default: break;
    }
}

// ---- move -------------------------------------------------------------------------------------

void BeginMove(int x, int y) {
    const ObjectRecord& o = gSTU.object;
    gDragMode = kDragMove;
    gDrag = DragState{};
    gDrag.originX = o.x1;
    gDrag.originY = o.y1;
    gDrag.width = o.x2 - o.x1 + 1;
    gDrag.height = o.y2 - o.y1 + 1;
    gDrag.grabX = x - o.x1;
    gDrag.grabY = y - o.y1;
    band();
    // The grab offset is used as the upper left limit: the pointer cannot go left of grabX, so the
    // band's left edge cannot go below 0.
    ClipCursorToCanvas(gDrag.grabX, gDrag.grabY);
}

void EndMove() {
    setBusy(true);
    band();
    int x = gDrag.originX, y = gDrag.originY;
    if (gGridVisible) SnapToGrid(x, y);
    ObjectRecord& o = gSTU.object;
    const int oldX1 = o.x1, oldY1 = o.y1, oldX2 = o.x2, oldY2 = o.y2;
    // An object pushed past the edge is shifted, not cut, because the far corner follows from the
    // width: an origin of -4 with width 50 gives 0 to 49.
    o.x1 = std::max(0, x);
    o.y1 = std::max(0, y);
    o.x2 = o.x1 + gDrag.width - 1;
    o.y2 = o.y1 + gDrag.height - 1;
    storeMoved(oldX1, oldY1, oldX2, oldY2);
    setBusy(false);
}

// ---- resize -----------------------------------------------------------------------------------

void BeginResize(int x, int y) {
    const ObjectRecord& o = gSTU.object;
    const bool mpegWindow = o.objType == kMpegWindowKind && OptionDigit(1) != 2;
    // These kinds cannot be resized here. Returning before gDragMode is set makes the following
    // moves and the button release do nothing.
    if (o.objType == kTextKind || o.objType == kAnimationWindowKind || mpegWindow) {
        forms::Beep();
        return;
    }
    if (o.objType == kDataFieldKind10) {
        BeginDataFieldResize(x, y);
        return;
    }
    gDragMode = kDragResize;
    gDrag = DragState{};
    gDrag.x1 = o.x1;
    gDrag.y1 = o.y1;
    gDrag.x2 = o.x2;
    gDrag.y2 = o.y2;
    gDrag.minSize = kMinResize;
    const int w = o.x2 - o.x1 + 1, h = o.y2 - o.y1 + 1;
    const long cx = std::lrint(o.x1 + w / 2.0), cy = std::lrint(o.y1 + h / 2.0);
    // The corner nearest the pointer is dragged and the opposite one becomes the anchor. For
    // columns 100 to 199 the centre is 150: a press at 120 anchors at 199 with width -100, a press
    // at 180 anchors at 100 with width 100.
    if (x <= cx) {
        gDrag.anchorX = o.x2;
        gDrag.width = -w;
    } else {
        gDrag.anchorX = o.x1;
        gDrag.width = w;
    }
    if (y <= cy) {
        gDrag.anchorY = o.y2;
        gDrag.height = -h;
    } else {
        gDrag.anchorY = o.y1;
        gDrag.height = h;
    }
    gDrag.grabX = x - gDrag.anchorX + sign(gDrag.width);
    gDrag.grabY = y - gDrag.anchorY + sign(gDrag.height);
    gDrag.originX = gDrag.anchorX;
    gDrag.originY = gDrag.anchorY;
    // The pointer is then moved onto the dragged corner, so the band does not jump at the first
    // move. The sign is taken off because the width counts both ends: 199 - 100 + 1 = 100.
    band();
    if (gCanvas)
        gCanvas->setPointerPos(gDrag.anchorX + gDrag.width - sign(gDrag.width),
                               gDrag.anchorY + gDrag.height - sign(gDrag.height));
    ClipCursorToCanvas(0, 0);
}

void EndResize() {
    band();
    ObjectRecord& o = gSTU.object;
    if (o.objType == kImageFieldKind5) {
        // Asked before the record is touched and before the hourglass is set, so cancelling only
        // has to leave; the band has already been erased.
        if (forms::MsgBox("Resize Image Field: " + TrimBlanks(o.objName), forms::MB_OKCANCEL) != forms::IDOK) return;
        o.modAct = kPendingResize;
    }
    setBusy(true);
    int cx = gDrag.anchorX + gDrag.width - sign(gDrag.width);
    int cy = gDrag.anchorY + gDrag.height - sign(gDrag.height);
    if (gGridVisible) {
        SnapToGrid(cx, cy);
        // Snapping may bring the corner onto the anchor or close to it. It is then pushed on in
        // the direction of the drag, so the object keeps a usable size.
        if (std::abs(cx - gDrag.anchorX) < kMinResize) cx += kMinResize * sign(gDrag.width);
        if (std::abs(cy - gDrag.anchorY) < kMinResize) cy += kMinResize * sign(gDrag.height);
    }
    const int oldX1 = o.x1, oldY1 = o.y1, oldX2 = o.x2, oldY2 = o.y2;
    // The corner may have crossed the anchor during the drag, so the two are sorted to keep x1 <=
    // x2 and y1 <= y2.
    o.x1 = std::min(gDrag.anchorX, cx);
    o.x2 = std::max(gDrag.anchorX, cx);
    o.y1 = std::min(gDrag.anchorY, cy);
    o.y2 = std::max(gDrag.anchorY, cy);
    std::string image = TrimBlanks(o.buttImg);
    if (IsButtonKind(o.objType) && !image.empty() && FileExists(image) &&
        forms::MsgBox("Resize Button Image '" + image + "'", forms::MB_YESNO) == forms::IDYES &&
        !RescaleImageFile(image, o.x2 - o.x1 + 1, o.y2 - o.y1 + 1))
        forms::MsgBox("Could not Resize Button Image '" + image + "'", forms::MB_ICONEXCLAMATION);
    storeMoved(oldX1, oldY1, oldX2, oldY2);
    setBusy(false);
}

// ---- data-field width -------------------------------------------------------------------------

void BeginDataFieldResize(int x, int y) {
    const ObjectRecord& o = gSTU.object;
    QLineEdit* box = ToolboxOf(gCanvas).txtDataField;
    if (!box || !gCanvas) return;
    // This drag has no rubber band: the entry box itself is stretched, and its End function has no
    // band to erase.
    gDragMode = kDragDataFieldWidth;
    gDrag = DragState{};
    gDrag.digitWidth = digitWidthOf(o);
    const int divider = TextObjectRight();
    // Over the value area, as the data-field editor lies there.
    QFont font(QString::fromStdString(TrimBlanks(o.fntName)));
    font.setPointSize(std::max(1, o.fntSize));
    font.setBold(o.fntStyle & 1);
    font.setItalic(o.fntStyle & 2);
    box->setFont(font);
    box->setMaxLength(3);
    QPalette grey = box->palette();
    grey.setColor(QPalette::Base, QColor(200, 200, 200));
    box->setPalette(grey);
    // commonN[1] is the field width in characters, and the three-digit limit set above applies to
    // it.
    box->setText(QString::number(o.commonN[1]));
    const int top = gCanvas->scaleTop();
    // The value box of the field, as high as the property dialog made it.
    box->setGeometry(divider + o.bevelWid, o.y1 + o.bevelWid - top, std::max(1, o.x2 - divider - 2 * o.bevelWid + 1),
                     DataFieldBoxHeight(o.fntName, o.fntSize, o.fntStyle));
    box->show();
    box->raise();
    const int middle = o.y1 + (o.y2 - o.y1) / 2;
    gCanvas->setPointerPos(o.x2 - o.bevelWid, middle);
    // The value area begins at the divider, so the pointer cannot go left of it, and holding it on
    // one row makes the drag purely horizontal.
    ClipCursorHorizontal(divider, middle);
}

void EndDataFieldResize() {
    QLineEdit* box = ToolboxOf(gCanvas).txtDataField;
    if (!box) return;
    box->hide();
    QPalette white = box->palette();
    white.setColor(QPalette::Base, Qt::white);
    box->setPalette(white);
    ObjectRecord& o = gSTU.object;
    // Dragging the box narrower than one digit leaves 0 in it, which becomes 1 here.
    const int width = std::clamp(box->text().toInt(), 1, kMaxDataFieldWidth);
    // The question comes before the record changes, so refusing it needs no undoing.
    if (width < o.commonN[1] &&
        forms::MsgBox("Warning: Field has been Shortened.  Data May be Truncated",
                      forms::MB_OKCANCEL | forms::MB_ICONEXCLAMATION) != forms::IDOK)
        return;
    const int oldX1 = o.x1, oldY1 = o.y1, oldX2 = o.x2, oldY2 = o.y2;
    o.commonN[1] = width;
    // The right edge follows from the character count and not from where the pointer stopped. With
    // 12 characters of 8 pixels and a bevel of 2 it lies 96 + 4 = 100 past the divider.
    o.x2 = TextObjectRight() + width * gDrag.digitWidth + 2 * o.bevelWid;
    storeMoved(oldX1, oldY1, oldX2, oldY2);
}

// ---- copy -------------------------------------------------------------------------------------

void BeginCopySelection(int x, int y) {
    gDragMode = kDragCopySelection;
    gDrag = DragState{};
    gDrag.anchorX = gDrag.originX = x;
    gDrag.anchorY = gDrag.originY = y;
    gDrag.width = gDrag.height = 1;
    // With no minimum, even a small pointer movement changes the rectangle, and
    // CopySelectedObjects decides later whether it was a click.
    gDrag.minSize = 0;
    // Drawn at the start, so that the first move erases it again.
    band();
    ClipCursorToCanvas(0, 0);
}

void CopySelectedObjects() {
    band();
    const int cornerX = gDrag.anchorX + gDrag.width - sign(gDrag.width);
    const int cornerY = gDrag.anchorY + gDrag.height - sign(gDrag.height);
    const int sx1 = std::min(gDrag.anchorX, cornerX), sx2 = std::max(gDrag.anchorX, cornerX);
    const int sy1 = std::min(gDrag.anchorY, cornerY), sy2 = std::max(gDrag.anchorY, cornerY);
    // Both sides must be under 5 pixels to count as a click; a long, thin rectangle is still a
    // selection.
    if (sx2 - sx1 + 1 < kClickSize && sy2 - sy1 + 1 < kClickSize) {
        // A click: the object under it is duplicated on this screen.
        if (makeCurrent(HitTestObject(sx1, sy1, 0))) DuplicateObject();
    }
    std::vector<long> selected;
    // Only objects lying wholly inside the rectangle are taken. Record numbers are collected
    // instead of list positions, because the copying walks the table by record.
    for (const ScreenObject& e : gScreenObjects)
        if (e.x1 >= sx1 && e.x2 <= sx2 && e.y1 >= sy1 && e.y2 <= sy2) selected.push_back(e.recno);
    if (selected.empty() || !gSCR.table) return;
    forms::MsgBox(numberText(static_cast<long>(selected.size())) + " Objects Selected to Copy",
                  forms::MB_ICONINFORMATION);
    if (!editorLinks().pickMultipleScreens || !editorLinks().pickMultipleScreens()) return;
    setBusy(true);
    // Copying moves the object table from row to row, so the current record is remembered and
    // loaded again afterwards.
    const long current = d4recno(gSTU.table);
    ShowMessageWindow("Copying Objects...", "  0%Complete");
    copyToMarkedScreens(selected);
    HideMessageWindow();
    if (current >= 1 && current <= d4RecCount(gSTU.table) && d4go(gSTU.table, current) == r4success)
        LoadObjectRecord();
    setBusy(false);
}

// ---- colour -----------------------------------------------------------------------------------

void ChangeObjectColor(int x, int y) {
    ObjectRecord& o = gSTU.object;
    // For the value area this hook runs before the colour is picked; colorTargetAt reads
    // gColorTarget only after both dialogs.
    if (o.objType == kDataFieldKind10 && x > TextObjectRight() && editorLinks().colorChangeDialog)
        editorLinks().colorChangeDialog("Change Datafield Color");
    forms::CommonDialog& dialog = frmTools().Dialog;
    if (dialog.ShowColor() != forms::kDialogOk) return;
    const auto colour = static_cast<std::int32_t>(dialog.color);
    switch (colorTargetAt(x, y)) {
    case ColorTarget::Foreground: o.objFGC = colour; break;
    case ColorTarget::Background: o.objBGC = colour; break;
    // A data field keeps its label colour in commonN[0], the slot that boxes and image fields use
    // for the frame width.
    case ColorTarget::Label: o.commonN[0] = colour; break;
    }
    if (!StoreCurrentObject()) {
        LoadObjectRecord();
        return;
    }
    RefreshRegion(o.x1, o.y1, o.x2, o.y2, NeedsBackgroundRedraw() != 0);
}

// ---- grid, pointer and read-out ---------------------------------------------------------------

void SnapToGrid(int& x, int& y) {
    // Each axis has its own switch, so snapping may act on columns alone, rows alone or both. With
    // a switch off, that coordinate passes through unchanged.
    x = snapAxis(x, gSnapToCol, gGridColWidth, gScreenWidthPx);
    y = snapAxis(y, gSnapToRow, gGridRowHeight, gScreenHeightPx);
}

void ClipCursorToCanvas(int x, int y) {
    if (!gCanvas) return;
    int right = 0, bottom = 0;
    visibleCorner(right, bottom);
    gCanvas->confinePointer(x, y, right, bottom);
}

void ClipCursorHorizontal(int x, int y) {
    if (!gCanvas) return;
    int right = 0, bottom = 0;
    visibleCorner(right, bottom);
    // The same y as upper and lower limit leaves the pointer a single row.
    gCanvas->confinePointer(x, y, right, y);
}

void ShowPositionReadout(int x, int y) {
    QLabel* label = ToolboxOf(gCanvas).lblXY;
    if (!label) return;
    const std::string text = numberText(x) + "," + numberText(y) + "\n" + (gCanvas->autoRedraw() ? "-1" : "0");
    label->setText(QString::fromStdString(text));
}
