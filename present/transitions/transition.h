// The 26 transition effects: one table of effects over eight stepping routines that reveal a
// rectangle of the composed bitmap (the canvas's persistent bitmap) in the window piece by piece,
// with a calibrated pause between the pieces. Also the effect list that every effect chooser shows.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/gdi/surface.h"

namespace gdi {
class DC;
}

constexpr int kTransitionCount = 26;

// The stepping routines; each row of the effect table names one and its parameters.
enum class TransitionFamily {
    Copy,               // one copy of the whole rectangle
    VerticalWipe,       // row by row, in bands
    HorizontalWipe,     // column by column, in bands
    HorizontalCurtain,  // closes in from the top and bottom edges
    VerticalCurtain,    // closes in from the left and right edges
    TwoPassBarFade,     // even bars swept one way, then odd bars the other way
    OnePassBarFade,     // even and odd bars swept towards each other at once
    BlockFade,          // a checkerboard of blocks in two passes
};

// Bar fades: horizontal bars are stacked top to bottom and swept along x; vertical bars are
// side by side and swept along y.
enum class BarAxis { Horizontal, Vertical };

struct TransitionEffect {
    int index;
    const char* name;  // as the effect choosers show it; the runs of blanks belong to the name
    TransitionFamily family;
    int count;         // wipes: bands; bar fades: bars; block fade: block size in pixels
    int direction;     // wipes: +1 downwards or rightwards, -1 upwards or leftwards
    BarAxis axis;      // bar fades only
};

// The effect table, in index order.
const std::array<TransitionEffect, kTransitionCount>& TransitionEffects();

// Where a transition's steps go: the copies of pieces and the pauses between them.
class TransitionSteps {
public:
    virtual ~TransitionSteps() = default;
    // Copies the window rectangle (x, y, w, h) from the composed bitmap to the same place of the window.
    virtual void copy(int x, int y, int w, int h) = 0;
    // Pauses for units (0: a single yield). Returns false when the transition is to stop here.
    virtual bool pause(int units) = 0;
};

// Runs effect at speed (1..9, 1 fastest; 0 counts as 1) over the inclusive window rectangle
// (x1, y1)-(x2, y2). Effects outside 0..25 and empty rectangles copy nothing. Returns false when
// a pause asked to stop before the end.
bool RunTransition(int effect, int speed, int x1, int y1, int x2, int y2, TransitionSteps& steps);

// The pause between pieces: DelayLoop(units) when units <> 0, else one yield to pending window
// messages. SetTransitionPause replaces it (an empty function restores the default) and returns
// the previous one. With the default, a transition on device contexts keeps to its schedule: time
// its steps took beyond their pauses is taken off the following pauses in whole units.
using TransitionPauseFunction = std::function<void(int units)>;
TransitionPauseFunction SetTransitionPause(TransitionPauseFunction pause);
void TransitionPause(int units);

// One piece of a transition: a SRCCOPY block transfer from buffer to the same place of window,
// then the refresh function is told the part of the window that changed.
void CopyTransitionPiece(gdi::DC& buffer, gdi::DC& window, int x, int y, int w, int h);

// Shows a changed part of a window surface on the screen (the canvas repaints it at the next
// yield, so each step appears at its pause). r is in window pixels, right and bottom exclusive,
// within the surface. Empty (the default): nothing is told. Returns the previous function.
using TransitionRefreshFunction = std::function<void(gdi::DC& window, const gdi::Rect& r)>;
TransitionRefreshFunction SetTransitionRefresh(TransitionRefreshFunction refresh);

// A transition from buffer to window. keepGoing (optional) is asked after every pause; when it
// answers false the transition stops there and the result is false.
bool TransitionBetween(gdi::DC& buffer, gdi::DC& window, int effect, int speed, int x1, int y1, int x2, int y2,
                       const std::function<bool()>& keepGoing = {});

// A transition from the canvas's persistent bitmap (gBufferDC) to its window (gWindowDC).
void Transition(int effect, int speed, int x1, int y1, int x2, int y2);

// A list or combo box that the effect names go into.
class TransitionList {
public:
    virtual ~TransitionList() = default;
    virtual void addItem(const std::string& text) = 0;
};

// Adds the 26 effect names in index order (the list index is the effect index).
void FillTransitionList(TransitionList& list);
