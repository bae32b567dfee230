// Screen rendering: the whole current screen (background, then every object in level order) into the
// canvas, the screen object list that hit testing, redraws and link buttons search, partial redraws,
// and the editing aids (grid, rubber band). What each object kind draws is in objectdraw.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "present/canvasmetrics.h"

// One drawn object of the current screen; coordinates as stored (screen pixels, corners inclusive).
struct ScreenObject {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t recno = 0;  // record number in the objects table
    int level = 0;
    int kind = 0;
    std::string name;  // as stored (20 characters)
};

// The objects on the screen now, in drawing order. List indices in the interface are 1-based
// (gScreenObjects[i - 1]); gScreenObjectCount (core/base/globals.h) follows the vector's size.
extern std::vector<ScreenObject> gScreenObjects;
extern int gHitObjectIndex;  // the current entry, 0 = none
// The transition of the next DisplayScreen (set by the Goto action, reset after drawing).
extern int gNextEffect, gNextSpeed;

// Calls into pieces linked in later (data-field editing, keyboard windows, button execution, the
// toolbox); an empty one does nothing.
struct RenderLinks {
    std::function<void()> hideKeyboardWindows;    // hide the keyboard text boxes, mark them uninitialised
    std::function<void()> beginDataFieldEdit;     // data entry in Try It mode after a redraw
    std::function<void()> resyncDataFieldEdit;    // the editor finds its field again after a sort
    std::function<void()> armGotoTimeOut;         // a Goto button (the current object) drawn while presenting
    std::function<void()> executeButton;          // runs the current object (the automatic Video button)
    // Editing: a window rectangle was copied to the persistent bitmap; the toolbox's part of it is redrawn
    // when they overlap.
    std::function<void(int x1, int y1, int x2, int y2)> redrawBehindToolbox;
    // A canvas point (canvas coordinates) as a point of the screen, for the capture board's overlay;
    // empty: canvas coordinates are taken as they are.
    std::function<void(int& x, int& y)> canvasToScreen;
};
RenderLinks& renderLinks();

// Draws the whole current screen (file, folder and screen of the core's globals).
void DisplayScreen();
// Re-reads gWindowDC and gBufferDC from gCanvas (after the canvas changed form or was recreated).
void ReadCanvasSurfaces();

// Paints the background of the current folder and screen into the window rectangle of gDrawDC.
void DrawBackground(int x1, int y1, int x2, int y2);
// The background text of the current folder and screen (upper case, trimmed; the desk image when blank).
std::string CurrentBackground();

void BuildScreenObjectList();
// Sorts the list into drawing order: (level, y1, x1) ascending.
void SortScreenObjects();
void AppendScreenObject(int x1, int y1, int x2, int y2, std::int32_t recno, int level, int kind,
                        const std::string& name);
void SetScreenObject(int index, int x1, int y1, int x2, int y2, std::int32_t recno, int level, int kind,
                     const std::string& name);
// Removes the current entry (gHitObjectIndex) and closes the gap.
void RemoveScreenObject();
// The list index (0 = none) of the smallest object containing the point; filter 0 any object, -1 buttons
// only (and data fields while data entry is on in Try It mode).
int HitTestObject(int x, int y, int filter);

// Draws the current row of the objects table by its kind.
void DrawObject();

// Screen coordinates: redraw the rectangle into gDrawDC, then copy it to the persistent bitmap.
void RefreshRegion(int x1, int y1, int x2, int y2, bool withBackground);
void RedrawRegion(int x1, int y1, int x2, int y2, bool withBackground);
// Window rectangle: the window's pixels into the persistent bitmap.
void CopyRegionToBuffer(int x1, int y1, int x2, int y2);
// After the current object's rectangle, level, kind or name changed.
void UpdateListedObject();
void MoveObjectRedraw(int oldX1, int oldY1, int oldX2, int oldY2, int newX1, int newY1, int newX2, int newY2);

void DrawGrid();
void ToggleGridDisplay();
// Canvas coordinates (as the mouse events give them); drawn in invert mode, so a second call erases it.
void DrawRubberBand(int x, int y, int width, int height);

// The Goto time-out of the screen being left stops before the new screen's buttons arm theirs.
void DisarmScreenTimeOut();
