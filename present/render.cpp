// Screen rendering: DisplayScreen in its fixed steps, the screen object list with its order and hit
// test, partial redraws, the grid and the rubber band, and the renderer's side of the display effects.
#include "present/render.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>

#include "common/fileutil.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore_links.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/boards/capture.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"
#include "core/drawservices.h"
#include "core/base/services.h"
#include "present/objectdraw.h"
#include "present/objectload.h"
#include "core/tools.h"
#include "present/transitions/displayeffects.h"
#include "present/transitions/transition.h"

// Draws the current screen onto two surfaces, the window and the canvas's persistent bitmap, from
// a sorted list of the screen's objects. DisplayScreen fills that list from the objects table,
// then walks it, setting the table cursor on each row before DrawObject reads it. While
// presenting, the picture is built in the bitmap and brought to the window by a transition; while
// editing, it is drawn in the window and copied to the bitmap. Partial redraws and hit tests use
// the same list. Drawing yields to events, so loops work on a copy of the list and stop when
// gScreenGeneration has moved on.
std::vector<ScreenObject> gScreenObjects;
int gHitObjectIndex = 0;
int gNextEffect = 0, gNextSpeed = 0;

RenderLinks& renderLinks() {
    static RenderLinks links;
    return links;
}

namespace {

constexpr int kCopyMode = 5;
constexpr int kVideoButton = 60;

// Has to follow every change of the vector's size, because other code reads the separate count.
void syncCount() { gScreenObjectCount = static_cast<int>(gScreenObjects.size()); }

// Counts the DisplayScreen calls. A draw that finds it changed after a yield was overtaken by a newer
// screen (a timer's Goto, Escape), which has done everything itself: the older draw stops there.
std::uint64_t gScreenGeneration = 0;

void setPointer(forms::Pointer p) {
    if (!gCanvas) return;
    forms::setFormPointer(gCanvas, p);
    gCanvas->setMousePointer(p);
}

void refreshWindow() {
    if (gCanvas) gCanvas->refresh();
}

// Reads the row under the table cursor only; the coordinates stay in screen pixels, not shifted by
// the vertical origin.
ScreenObject entryOfRow() {
    ScreenObject e;
    e.x1 = f4int(gSTU.dbX1);
    e.y1 = f4int(gSTU.dbY1);
    e.x2 = f4int(gSTU.dbX2);
    e.y2 = f4int(gSTU.dbY2);
    e.recno = static_cast<std::int32_t>(d4recno(gSTU.table));
    e.level = f4int(gSTU.dbLevel);
    e.kind = f4int(gSTU.dbObjType);
    e.name = FieldText(gSTU.dbObjName);
    return e;
}

// One pass over the rows of one owner on the current screen.
void listOwnerObjects(std::int32_t owner) {
    const Data4 t = gSTU.table;
    // The scan needs tagScrnOrder to be selected, which BuildScreenObjectList does first: rows of
    // one owner and screen then stand together, and the loop ends at the first row of another. A
    // key without rows fails the loop test at once, so nothing is listed.
    d4seek(t, OwnScreenKey(owner, gScreenNo));
    for (; !d4eof(t) && f4long(gSTU.dbOwnFID) == owner && f4int(gSTU.dbOwnScrn) == gScreenNo; d4skip(t, 1)) {
        if (f4int(gSTU.dbModAct) == 1) continue;
        const ScreenObject e = entryOfRow();
        const auto drawDel = static_cast<std::int32_t>(f4long(gSTU.dbDrawDel));
        const auto eraseDel = static_cast<std::int32_t>(f4long(gSTU.dbEraseDel));
        // While presenting, an object with an appear delay or a draw fade is queued instead of
        // listed. It is therefore missing from the first draw and from hit tests until the effects
        // list it through listObject.
        if (gPreviewing && (drawDel != 0 || f4int(gSTU.dbDrawFade) != 0))
            QueueDisplayEffect(drawDel, kEffectAppear, e.recno);
        else
            gScreenObjects.push_back(e);
        // Independent of the branch above: an object with both delays gets two queue entries, one
        // to appear and one to disappear.
        if (gPreviewing && eraseDel != 0) QueueDisplayEffect(eraseDel, kEffectDisappear, e.recno);
    }
}

bool overlaps(const ScreenObject& e, int x1, int y1, int x2, int y2) {
    // Corners are inclusive, so a shared edge counts. An object spanning x 10 to 20 overlaps a
    // region that starts at x 20, but not one that starts at x 21.
    return !(e.x2 < x1 || e.x1 > x2 || e.y2 < y1 || e.y1 > y2);
}

// The objects-table row and current object as they were, put back at the end of a redraw.
class KeepCurrentObject {
public:
    KeepCurrentObject() : recno_(gSTU.table ? d4recno(gSTU.table) : 0), object_(gSTU.object) {}
    ~KeepCurrentObject() {
        // The range test leaves the cursor alone when there was no valid row to return to, for
        // example after a scan that ran to the end of the table. The object record is put back in
        // either case.
        if (gSTU.table && recno_ >= 1 && recno_ <= d4RecCount(gSTU.table)) d4go(gSTU.table, recno_);
        gSTU.object = object_;
    }
    KeepCurrentObject(const KeepCurrentObject&) = delete;
    KeepCurrentObject& operator=(const KeepCurrentObject&) = delete;

private:
    long recno_;
    ObjectRecord object_;
};

// The renderer as the display effects see it.
class RenderEffectHost : public DisplayEffectHost {
public:
    bool loadObject(std::int32_t recno, EffectObject& object) override {
        if (!gSTU.table || recno < 1 || recno > d4RecCount(gSTU.table)) return false;
        // Moves the table cursor and replaces gSTU.object, and neither is put back here.
        d4go(gSTU.table, recno);
        LoadObjectRecord();
        const ObjectRecord& o = gSTU.object;
        object = EffectObject{o.x1, o.y1, o.x2, o.y2, recno, o.level, o.objType, o.objName,
                              o.drawFade, static_cast<int>(o.drawSpee), o.eraseFad, static_cast<int>(o.eraseSpe)};
        return true;
    }
    void listObject(const EffectObject& o) override {
        AppendScreenObject(o.x1, o.y1, o.x2, o.y2, o.recno, o.level, o.kind, o.name);
        // The new entry was appended at the end; without the sort it would be drawn above objects
        // of a higher level.
        SortScreenObjects();
    }
    bool unlistObject(std::int32_t recno) override {
        for (std::size_t i = 0; i < gScreenObjects.size(); ++i)
            if (gScreenObjects[i].recno == recno) {
                // RemoveScreenObject works on the current entry, so the one found is made current
                // first. Afterwards no entry is current, whichever one was before.
                gHitObjectIndex = static_cast<int>(i) + 1;
                RemoveScreenObject();
                return true;
            }
        return false;
    }
    // With gDrawDC on the persistent bitmap, RedrawRegion skips its final window refresh, so the
    // change stays unseen until the effect brings it to the window. Drawing then returns to the
    // window, whatever gDrawDC was before.
    void redrawInBuffer(int x1, int y1, int x2, int y2) override {
        gDrawDC = gBufferDC;
        RedrawRegion(x1, y1, x2, y2, true);
        gDrawDC = gWindowDC;
    }
    int verticalOrigin() override { return VerticalOrigin(); }
    gdi::DC* bufferDC() override { return gBufferDC; }
    gdi::DC* windowDC() override { return gWindowDC; }
};

// The display effects run on the tools form's tmrDisplayEffect, through this renderer.
void wireDisplayEffects() {
    static bool wired = false;
    if (wired) return;
    wired = true;
    // The host and the timer adapter are handed over by address, so they are static and outlive
    // each call. The wired flag keeps this to a single setup, although DisplayScreen calls it on
    // every draw.
    static RenderEffectHost host;
    SetDisplayEffectHost(&host);
    forms::Timer& timer = frmTools().tmrDisplayEffect;
    static ControlDisplayEffectTimer<forms::Timer> effectTimer(timer);
    SetDisplayEffectTimer(&effectTimer);
    timer.onTimer = [] { DisplayEffectTimerEvent(); };
}

// The first Video button of the list set to run by itself; later ones are not run.
void runAutomaticVideoButton() {
    for (const ScreenObject& e : gScreenObjects) {
        if (e.kind != kVideoButton) continue;
        // The action works on the current object, so the cursor and gSTU.object have to stand on
        // this button before its options are tested and it is run.
        d4go(gSTU.table, e.recno);
        LoadObjectRecord();
        if (!gSTU.object.options.empty() && gSTU.object.options[0] == '1') {
            // The action may go to another screen and rebuild the list this loop is iterating
            // over, so the function returns straight after it.
            if (renderLinks().executeButton) renderLinks().executeButton();
            return;
        }
    }
}

}  // namespace

// ---- the canvas -------------------------------------------------------------------------------

int VerticalOrigin() { return gCanvas ? gCanvas->scaleTop() : 0; }

// Without a canvas the size comes from the current drawing surface, and without that from the
// screen size.
int CanvasWidth() {
    if (gCanvas) return gCanvas->scaleWidth();
    return gDrawDC ? gDrawDC->width() : gScreenWidthPx;
}

int CanvasHeight() {
    if (gCanvas) return gCanvas->scaleHeight();
    return gDrawDC ? gDrawDC->height() : gScreenHeightPx;
}

namespace {
// The canvas and window surface the device contexts were last read from.
const forms::Canvas* gSurfacesCanvas = nullptr;
// Weak, so that it does not keep an old surface alive. Once that surface is destroyed, lock()
// gives null, and DisplayScreen sees the change even if a new surface has the same address.
std::weak_ptr<gdi::Surface> gSurfacesWindow;
}  // namespace

void ReadCanvasSurfaces() {
    if (!gCanvas) return;
    gSurfacesCanvas = gCanvas;
    gSurfacesWindow = gCanvas->windowSurfacePtr();
    const bool mode = gCanvas->autoRedraw();
    // hDC() depends on the redraw mode: with it off the canvas hands out the window's context,
    // with it on that of the persistent bitmap. The mode found on entry is put back at the end.
    gCanvas->setAutoRedraw(false);
    gWindowDC = gCanvas->hDC();
    gCanvas->setAutoRedraw(true);
    gBufferDC = gCanvas->hDC();
    gCanvas->setAutoRedraw(mode);
}

void DisarmScreenTimeOut() {
    frmTools().tmrTimeOut.setEnabled(false);
    gTimeOutRemaining = 0;
}

// ---- DisplayScreen ----------------------------------------------------------------------------

void DisplayScreen() {
    // Another canvas, or surfaces made anew: their device contexts are read again.
    if (gCanvas && (!gWindowDC || !gBufferDC || gCanvas != gSurfacesCanvas ||
                    gSurfacesWindow.lock() != gCanvas->windowSurfacePtr()))
        ReadCanvasSurfaces();
    if (!gWindowDC || !gBufferDC) return;
    // Raised before anything that can yield, so an older DisplayScreen or RedrawRegion still on
    // the call stack finds its own number outdated and stops.
    const std::uint64_t generation = ++gScreenGeneration;
    wireDisplayEffects();
    callLink(fileStoreLinks().saveDataFieldEdit);
    if (renderLinks().hideKeyboardWindows) renderLinks().hideKeyboardWindows();
    if (gLiveVideoRec > 0 && gOverlayBoard == 1) boards::PCV_DisableVideo();
    gLiveVideoRec = 0;
    // Effects of the old screen are stopped before the list is rebuilt, since they add and remove
    // entries in it.
    StopDisplayEffects();
    // The old screen's time-out is not carried over to the new one.
    if (gPreviewing) DisarmScreenTimeOut();
    // While presenting, the new screen is composed unseen in the bitmap and the transition shows
    // it. While editing, it is drawn straight into the window.
    gDrawDC = gPreviewing ? gBufferDC : gWindowDC;
    obutil::SETPALETTEFLAG(1);
    if (gPreviewing && gPelDepth == 8) {
        obutil::SAVESYSPAL();
        obutil::SETFADEFLAG(1);
    }
    setPointer(forms::Pointer::Hourglass);
    ResetDrawClip();
    const int w = CanvasWidth(), h = CanvasHeight();
    DrawBackground(0, 0, w - 1, h - 1);
    if (!gFileOpen || !gSTU.table) {
        // With nothing to list, the background also goes into the persistent bitmap. The list is
        // emptied so that hit tests find nothing from the old screen, and gDrawDC is left on the
        // window.
        gDrawDC = gBufferDC;
        ResetDrawClip();
        DrawBackground(0, 0, w - 1, h - 1);
        gDrawDC = gWindowDC;
        ResetDrawClip();
        gScreenObjects.clear();
        gHitObjectIndex = 0;
        syncCount();
        if (gCanvas) gCanvas->setAutoRedraw(true);
        refreshWindow();
        setPointer(forms::Pointer::Default);
        gNextEffect = gNextSpeed = 0;
        return;
    }
    BuildScreenObjectList();
    // A copy, because DrawObject lets events run and their handlers may sort, change or rebuild
    // the live list.
    const std::vector<ScreenObject> order = gScreenObjects;
    for (const ScreenObject& e : order) {
        // DrawObject takes its object from the table cursor, not from the list entry, so the
        // cursor has to be moved first.
        d4go(gSTU.table, e.recno);
        DrawObject();
        if (generation != gScreenGeneration) return;
    }
    if (gPreviewing) {
        // The clip is lifted first so that the fill reaches the whole window, not just the last
        // drawing region.
        gWindowDC->resetClip();
        if (obutil::SAMEPAL() == 0) gWindowDC->fillRect(gdi::Rect{0, 0, gWindowDC->width(), gWindowDC->height()}, 0);
        obutil::FADECLEANUP(gWindowDC, gBufferDC);
        ResetDrawClip();
        // Brings the composed bitmap to the window with the effect and speed a Goto left behind.
        // The generation is tested again afterwards, in case a newer screen was drawn during the
        // transition.
        Transition(gNextEffect, gNextSpeed, 0, 0, w - 1, h - 1);
        if (generation != gScreenGeneration) return;
        // Only the first picture is composed in the bitmap; from here on, redraws go to the window
        // directly.
        gDrawDC = gWindowDC;
        ResetDrawClip();
        refreshWindow();
        // Starts the queue that BuildScreenObjectList filled, once the screen itself is showing,
        // so that delayed objects appear on top of a finished picture.
        StartDisplayEffects();
        if (generation != gScreenGeneration) return;
        runAutomaticVideoButton();
    } else {
        if (gGridVisible) DrawGrid();
        // The screen was drawn in the window, so the bitmap needs a copy to repaint from. The copy
        // yields to events first, hence the generation test after it.
        CopyRegionToBuffer(0, 0, w - 1, h - 1);
        if (generation != gScreenGeneration) return;
        refreshWindow();
        if (gDataEntry && gEditMode == kTryItMode && renderLinks().beginDataFieldEdit)
            renderLinks().beginDataFieldEdit();
    }
    // An effect holds for one screen only; the next one drawn without a Goto gets effect 0 and
    // speed 0.
    gNextEffect = gNextSpeed = 0;
    setPointer(forms::Pointer::Default);
}

// ---- the screen object list -------------------------------------------------------------------

void BuildScreenObjectList() {
    gScreenObjects.clear();
    gHitObjectIndex = 0;
    ClearEffectQueue();
    if (gSTU.table) {
        // listOwnerObjects seeks by owner and screen, which works only under this index order.
        if (gSTU.tagScrnOrder) d4tag_select(gSTU.table, gSTU.tagScrnOrder);
        listOwnerObjects(0);
        // Owner 0 has been listed just above, so the test for a positive folder keeps its objects
        // from being listed twice.
        if (gFolderId > 0) listOwnerObjects(gFolderId);
    }
    syncCount();
    if (!gScreenObjects.empty()) SortScreenObjects();
}

void SortScreenObjects() {
    std::sort(gScreenObjects.begin(), gScreenObjects.end(), [](const ScreenObject& a, const ScreenObject& b) {
        // Level decides first, then top edge, then left edge: an object of level 1 at y 300 is
        // drawn before one of level 2 at y 10. Entries equal in all three have no guaranteed order
        // among themselves.
        return std::tie(a.level, a.y1, a.x1) < std::tie(b.level, b.y1, b.x1);
    });
    // Sorting moves entries to new indices, so an open data-field editor must look up its own
    // again. gHitObjectIndex is not adjusted here; a caller that needs it has to search again.
    if (gDataEntry && renderLinks().resyncDataFieldEdit) renderLinks().resyncDataFieldEdit();
}

void AppendScreenObject(int x1, int y1, int x2, int y2, std::int32_t recno, int level, int kind,
                        const std::string& name) {
    // Added at the end, out of drawing order, until the caller sorts the list.
    gScreenObjects.push_back(ScreenObject{x1, y1, x2, y2, recno, level, kind, name});
    syncCount();
}

void SetScreenObject(int index, int x1, int y1, int x2, int y2, std::int32_t recno, int level, int kind,
                     const std::string& name) {
    if (index < 1) return;
    // An index past the end grows the list. With 3 entries, index 4 adds a fourth and fills it;
    // index 6 would also leave entries 4 and 5 with default values.
    if (index > static_cast<int>(gScreenObjects.size())) gScreenObjects.resize(index);
    gScreenObjects[index - 1] = ScreenObject{x1, y1, x2, y2, recno, level, kind, name};
    syncCount();
}

void RemoveScreenObject() {
    if (gHitObjectIndex < 1 || gHitObjectIndex > static_cast<int>(gScreenObjects.size())) return;
    gScreenObjects.erase(gScreenObjects.begin() + (gHitObjectIndex - 1));
    // Entries behind the removed one have moved down by one, so the old index would now name a
    // different object.
    gHitObjectIndex = 0;
    syncCount();
}

int HitTestObject(int x, int y, int filter) {
    // Any object can win: the first candidate is smaller than the start value whatever its size.
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    int found = 0;
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i) {
        const ScreenObject& e = gScreenObjects[i];
        if (x < e.x1 || x > e.x2 || y < e.y1 || y > e.y2) continue;
        // Under the button filter, kind 10 passes too, but only with data entry on in Try It mode.
        // Other kinds that are not buttons are passed over, so a button beneath them can still be
        // hit.
        if (filter == -1 && !IsButtonKind(e.kind) &&
            !(e.kind == 10 && gDataEntry && gEditMode == kTryItMode))
            continue;
        // The product of the corner differences is enough for comparing sizes: a box from 10,10 to
        // 110,60 gives 100 * 50 = 5000, and a box from 20,20 to 40,30 inside it gives 200 and
        // wins.
        const std::int64_t area = static_cast<std::int64_t>(e.x2 - e.x1) * (e.y2 - e.y1);
        // On equal areas the later entry wins, which is the one drawn on top.
        if (area <= best) {
            best = area;
            found = static_cast<int>(i) + 1;
        }
    }
    return found;
}

// ---- drawing one object -----------------------------------------------------------------------

void DrawObject() {
    // Taken before the yield, so that a screen drawn by an event handler shows up as a different
    // number.
    const std::uint64_t generation = gScreenGeneration;
    forms::DoEvents();
    // A new screen drawn meanwhile moved the table cursor away from this object.
    if (generation != gScreenGeneration || !gSTU.table || !gDrawDC) return;
    LoadObjectRecord();
    const ObjectRecord& o = gSTU.object;
    const int top = VerticalOrigin();
    // Stored coordinates are screen pixels; the drawing functions want window pixels. With an
    // origin of 20, a top edge stored as 100 is drawn at 80.
    const WindowRect r{o.x1, o.y1 - top, o.x2, o.y2 - top};
    // A kind without a face draws nothing.
    if (const ObjectFace* face = FaceOfKind(o.objType)) face->draw(r);
}

// ---- partial redraws --------------------------------------------------------------------------

void RefreshRegion(int x1, int y1, int x2, int y2, bool withBackground) {
    if (!gFileOpen) return;
    RedrawRegion(x1, y1, x2, y2, withBackground);
    const int top = VerticalOrigin();
    // RedrawRegion takes screen coordinates but the copy takes window coordinates, so the origin
    // is subtracted only here.
    CopyRegionToBuffer(x1, y1 - top, x2, y2 - top);
}

void RedrawRegion(int x1, int y1, int x2, int y2, bool withBackground) {
    if (!gDrawDC) return;
    const int top = VerticalOrigin();
    SetDrawClip(x1, y1, x2, y2);
    if (withBackground) DrawBackground(x1, y1 - top, x2, y2 - top);
    {
        // The inner block ends before the grid is drawn, so the caller's row and object are back
        // in place by then, also on the early return.
        KeepCurrentObject keep;
        const std::uint64_t generation = gScreenGeneration;
        const std::vector<ScreenObject> order = gScreenObjects;
        for (const ScreenObject& e : order) {
            // An object that only touches the region is drawn in full; the clip keeps its pixels
            // inside.
            if (!overlaps(e, x1, y1, x2, y2) || !gSTU.table) continue;
            d4go(gSTU.table, e.recno);
            DrawObject();
            // The objects of a screen that was replaced meanwhile are not drawn over the new one.
            if (generation != gScreenGeneration) return;
        }
    }
    // The grid is drawn in XOR mode, so the clip must still be set: lines drawn again outside the
    // region would erase the grid already there.
    if (gGridVisible) DrawGrid();
    ResetDrawClip();
    // Rect has exclusive right and bottom edges, hence the + 1: x 10 to 19 becomes left 10, right
    // 20. A redraw into the bitmap refreshes no window.
    if (gCanvas && gDrawDC == gWindowDC) gCanvas->refresh(gdi::Rect{x1, y1 - top, x2 + 1, y2 - top + 1});
}

void CopyRegionToBuffer(int x1, int y1, int x2, int y2) {
    // Events run before the contexts are tested, because a handler may replace them.
    forms::DoEvents();
    if (!gWindowDC || !gBufferDC) return;
    // Corners are inclusive, so 0 to 639 copies 640 columns.
    gBufferDC->bitBlt(x1, y1, x2 - x1 + 1, y2 - y1 + 1, gWindowDC, x1, y1, gdi::SRCCOPY);
    if (!gPreviewing && renderLinks().redrawBehindToolbox) renderLinks().redrawBehindToolbox(x1, y1, x2, y2);
    if (gCanvas) gCanvas->setAutoRedraw(true);
}

void UpdateListedObject() {
    const ObjectRecord& o = gSTU.object;
    const auto recno = static_cast<std::int32_t>(d4recno(gSTU.table));
    // An object without a current entry gets the index just past the end, and SetScreenObject then
    // appends it.
    if (gHitObjectIndex < 1) gHitObjectIndex = static_cast<int>(gScreenObjects.size()) + 1;
    SetScreenObject(gHitObjectIndex, o.x1, o.y1, o.x2, o.y2, recno, o.level, o.objType, o.objName);
    SortScreenObjects();
    // The sort may have moved the entry, so it is found again by its record number.
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i)
        if (gScreenObjects[i].recno == recno) gHitObjectIndex = static_cast<int>(i) + 1;
    // Stored before the redraw, because DrawObject reloads each object from the table and would
    // otherwise draw the old values.
    StoreObjectRecord();
    RefreshRegion(o.x1, o.y1, o.x2, o.y2, NeedsBackgroundRedraw() != 0);
}

void MoveObjectRedraw(int oldX1, int oldY1, int oldX2, int oldY2, int newX1, int newY1, int newX2, int newY2) {
    const long recno = gSTU.table ? d4recno(gSTU.table) : 0;
    // The new rectangle is excluded only while the old place is redrawn, and cleared straight
    // after so that later redraws are not affected.
    gExcludeRect = RectRecord{newX1, newY1, newX2, newY2};
    RefreshRegion(oldX1, oldY1, oldX2, oldY2, true);
    gExcludeRect = RectRecord{};
    // The copy inside RefreshRegion yields to events, which may move the cursor, so the row is set
    // and loaded again here. gSTU.object then holds the stored values.
    if (gSTU.table && recno >= 1 && recno <= d4RecCount(gSTU.table)) {
        d4go(gSTU.table, recno);
        LoadObjectRecord();
    }
}

// ---- editing aids -----------------------------------------------------------------------------

void DrawGrid() {
    if (gPreviewing || !gDrawDC) return;
    const int w = CanvasWidth(), h = CanvasHeight(), top = VerticalOrigin();
    // XOR makes a second pass over the same pixels restore them, which is how ToggleGridDisplay
    // removes the grid.
    const int previous = gDrawDC->setRop2(gdi::R2_XORPEN);
    const gdi::Pen oldPen = gDrawDC->selectPen(gdi::Pen{gdi::Pen::Solid, 1, gdi::rgb(100, 100, 100)});
    // A spacing of 0 would never advance the loop, so it means no lines in that direction.
    if (gGridColWidth > 0)
        for (int x = 0; x < w; x += gGridColWidth) {
            gDrawDC->moveTo(x, 0);
            gDrawDC->lineTo(x, h);
        }
    if (gGridRowHeight > 0)
        for (int row = 0; row - top < h; row += gGridRowHeight) {
            // Rows are counted from the top of the screen, so the lines scroll with the objects.
            // With an origin of 30 and a height of 20, rows 0 and 20 are skipped and row 40 is
            // drawn at y 10.
            if (row - top < 0) continue;
            gDrawDC->moveTo(0, row - top);
            gDrawDC->lineTo(w, row - top);
        }
    gDrawDC->selectPen(oldPen);
    gDrawDC->setRop2(previous);
}

void ToggleGridDisplay() {
    if (gPreviewing || !gWindowDC || !gBufferDC) return;
    gGridVisible = !gGridVisible;
    gdi::DC* const saved = gDrawDC;
    // Window and bitmap both get the XOR pass, so they stay alike; DrawGrid itself does not look
    // at gGridVisible, and the same call shows or hides the lines.
    for (gdi::DC* dc : {gWindowDC, gBufferDC}) {
        gDrawDC = dc;
        ResetDrawClip();
        DrawGrid();
    }
    gDrawDC = saved;
    ResetDrawClip();
    refreshWindow();
}

void DrawRubberBand(int x, int y, int width, int height) {
    // On the window only, never into the persistent bitmap, whatever is drawn into meanwhile; with the
    // whole window as clip, so that a second call at the same place erases every pixel of the first.
    gdi::DC* const dc = gWindowDC;
    if (!dc) return;
    const int top = VerticalOrigin();
    int xa = x, ya = y - top;
    int xb = x + width - 1, yb = y + height - 1 - top;
    if (width < 0) xb -= 2;
    if (height < 0) yb -= 2;
    const gdi::Region clip = dc->clipRegion();
    dc->resetClip();
    const int previous = dc->setRop2(gdi::R2_NOT);
    const gdi::Pen oldPen = dc->selectPen(gdi::Pen{gdi::Pen::Solid, 1, 0});
    // A null brush leaves the inside alone, so only the outline is inverted.
    const gdi::Brush oldBrush = dc->selectBrush(gdi::Brush{gdi::Brush::Null, 0});
    // The corners are put in order because a band dragged up or left has its end before its start.
    const gdi::Rect band{std::min(xa, xb), std::min(ya, yb), std::max(xa, xb) + 1, std::max(ya, yb) + 1};
    gdi::Rect shown = band;
    dc->rectangle(band.left, band.top, band.right, band.bottom);
    const ObjectRecord& o = gSTU.object;
    if (o.objType == 10 && gEditMode != kCopyMode) {
        const TextMeasurement m = MeasureText(o.fntName, o.fntSize, o.fntStyle, TrimBlanks(o.objName));
        // Kind 10 also gets a vertical line behind its name: from x 100, with a name 60 wide and
        // an average character of 8, it stands at 100 + 60 + 8 - 1 = 167.
        const int divider = x + m.width + m.averageWidth - 1;
        dc->moveTo(divider, ya + 1);
        dc->lineTo(divider, yb);
        // The divider can lie outside the band, so the refreshed area is widened to take it in.
        shown.left = std::min(shown.left, divider);
        shown.right = std::max(shown.right, divider + 1);
    }
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
    dc->setRop2(previous);
    dc->selectClipRegion(clip);
    if (gCanvas) gCanvas->refresh(shown);
}
