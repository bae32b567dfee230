// Canvas editing by mouse: the press, move and release handlers of both canvas windows, the edit
// modes, the drag state with its rubber band, moving, resizing, the width of a data field, copying
// a selection to other screens, colouring, snapping to the grid and confining the pointer.
#pragma once

#include <array>

// One edit mode: gEditMode's value, the Edit menu item that chooses it and its toolbox button.
struct EditModeRow {
    int mode;
    const char* name;
    int menuItem;
    int toolButton;
};
const std::array<EditModeRow, 8>& EditModes();
constexpr int kResizeMode = 1, kMoveMode = 2, kDeleteMode = 3, kColorMode = 4, kCopyMode = 5, kAttributesMode = 6,
              kDisplayEffectMode = 7;

// Drag states (gDragMode).
constexpr int kDragNone = 0, kDragResize = 1, kDragMove = 2, kDragToolbox = 9, kDragDataFieldWidth = 10,
              kDragCopySelection = 11;

// What one drag keeps, canvas coordinates.
struct DragState {
    int originX = 0, originY = 0;  // band origin
    int width = 0, height = 0;     // band size; negative when the band extends left of or above its origin
    int grabX = 0, grabY = 0;      // pointer minus object (or palette) corner
    int anchorX = 0, anchorY = 0;  // the fixed corner of a resize or a selection
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the object's rectangle at the start
    int minSize = 0;               // 15 for a resize, 0 for a selection
    int digitWidth = 1;            // width of "8" in a data field's font
    int startX = 0, startY = 0;    // where a dragged palette started
    int savedKind = 0;             // the current object's kind while a palette is dragged
};
extern int gDragMode;
extern DragState gDrag;
// Where Color mode puts a data field's colour right of its label: 0 foreground, 1 background.
extern int gColorTarget;

constexpr int kMinResize = 15;
constexpr int kMaxDataFieldWidth = 254;  // the widest character column of a table

// The canvas form's events (button 1 left, 2 right; canvas coordinates).
void CanvasMouseDown(int button, int x, int y);
void CanvasMouseMove(int x, int y);
void CanvasMouseUp(int button);

void BeginMove(int x, int y);
void EndMove();
void BeginResize(int x, int y);
void EndResize();
void BeginDataFieldResize(int x, int y);
void EndDataFieldResize();
void BeginCopySelection(int x, int y);
void CopySelectedObjects();
void ChangeObjectColor(int x, int y);

// The nearest grid column and row of the point, for the axes that snap (SnapToCol, SnapToRow).
void SnapToGrid(int& x, int& y);
// Confines the pointer from canvas point (x, y) to the lower right of the visible canvas (inside the
// status bars), or to the row y from column x to the right edge.
void ClipCursorToCanvas(int x, int y);
void ClipCursorHorizontal(int x, int y);
// lblXY: " x, y" and the persistent-drawing flag (-1 on) on a second line.
void ShowPositionReadout(int x, int y);
