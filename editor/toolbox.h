// The toolbox: three palettes (Tools, Objects, HyperButtons) floating on the canvas with 39 buttons
// that stand for menu items, the palette switches, the grid button, placing, dragging, minimising and
// restoring a palette, and carrying the toolbox over when the canvas changes windows. Both canvas forms
// carry the controls under the same names; the ones of the current canvas gCanvas are used.
#pragma once

#include <array>

#include "core/base/globals.h"  // RectRecord, gToolboxIndex, gToolboxShown, gGridVisible

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;
namespace forms {
class Canvas;
}

// The controls of one canvas, found by their names ("ToolBox(0)", "ToolboxBtn(12)", ...); entries a
// form does not carry are nullptr (the status bars exist on the main window only).
struct CanvasToolbox {
    std::array<QWidget*, 3> ToolBox{};
    std::array<QWidget*, 3> ToolTitle{};
    std::array<QWidget*, 3> pctTBMinIcon{};
    std::array<QAbstractButton*, 39> ToolboxBtn{};
    QLabel* lblXY = nullptr;
    QLineEdit* txtDataField = nullptr;
    std::array<QWidget*, 2> pctStatusBar{};
};
// The controls of a canvas (looked up once per canvas); an empty set for nullptr.
const CanvasToolbox& ToolboxOf(forms::Canvas* canvas);

// The rectangle of the shown palette or of its icon, canvas coordinates, edges inclusive.
extern RectRecord gToolboxRect;

constexpr int kToolboxButtons = 39;
constexpr int kGridButton = 8;

// The Click event of ToolboxBtn(index): value true when the button went down.
void ToolboxButtonClick(int index, bool value);
void ToolboxCommand(int index);
// Sets a button's state as the program does (Edit > Grids, Edit > Data): its Click follows, as after a
// press by the user, when the state changes.
void SetToolboxButton(int index, bool down);
void ShowGridDialog();

// Shown (palette Tools at its default place) when a file is opened, hidden when it is closed.
void EnableToolbox(bool on);
// The palette's default place: 20 pixels below the canvas top, 60 pixels left of its right edge.
void PlaceToolbox();
// Puts the palette back at its default place when less than 15 pixels of it lie inside the visible
// canvas width and height (after the window was resized).
void KeepToolboxOnCanvas(int visibleWidth, int visibleHeight);
void RememberToolboxRect();
// Redraws the canvas under a rectangle (canvas coordinates) into the persistent bitmap.
void RedrawBehindToolbox(const RectRecord& r);
void MinimizeToolbox(int index);
void RestoreToolbox(int index);
// The minimised palette's icon dropped at canvas point (x, y), grabbed at gIconGrabX, gIconGrabY.
void MoveToolboxIcon(int x, int y);
// A press on the title of the shown palette at (x, y) of the title; starts drag state 9.
void BeginToolboxDrag(int button, int x, int y);
void EndToolboxDrag();
// The visible palettes, the current one's place and the mode and grid buttons, from one canvas to the other.
void CopyToolboxState(forms::Canvas* from, forms::Canvas* to);
// The current palette shown on the current canvas (after the canvas changed windows).
void ShowCurrentToolbox();
// The toolbox with the edit mode's button pressed and the Edit menu's check marks set for that mode.
void ShowEditMode(int editMode);
