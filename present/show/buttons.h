// Button execution while a screen is shown: ExecuteButton with its one table of kind -> action, link
// buttons and their delay, the Goto action with its bookmark, the Goto time-out, and the cancel
// requests of Escape and the right mouse button. Not here: the actions of the other kinds (each is
// installed into buttonActions() by the code that owns it) and the drawing of faces (objectdraw.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {
class Timer;
}

// 0 idle, 1 a button action runs, 2 waiting for the pick of an image field on the canvas.
constexpr int kActionIdle = 0, kActionRunning = 1, kActionPickImage = 2;
extern int gActionState;

// Link state: the button run after the current one, its delay and the time still to wait (ms).
extern std::string gLinkButton;
extern std::int32_t gLinkDelay;
extern std::int64_t gLinkRemaining;
// The Goto button whose time-out is armed (gTimeOutValue, gTimeOutRemaining: core/base/globals.h).
extern std::string gTimeOutButton;

// The position a bookmarking Goto button recorded; empty folder = no bookmark. Kept for the program run.
struct Bookmark {
    std::string file;
    std::string folder;
    int screen = 0;
};
extern Bookmark gBookmark;

// The actions of the button kinds built elsewhere, under their names; an empty one does nothing.
struct ButtonActions {
    std::function<void()> SoundAction, VideoAction, DocumentAction, AnimationAction;
    std::function<void(const std::string& mode)> ViewAction;  // "" View, "Print" Print
    std::function<void()> AnswerAction, RunAction, CaptureAction, DataAction, CompareAction, KeypadAction,
        SerialAction, MenuAction, KeyboardAction, WriteAction, PlaceImageAction, PlaceTextAction, TaskSwitchAction;
    // The MPEG board player: is it playing, and close it at once (a cancel request while it plays).
    std::function<bool()> mpegPlaying;
    std::function<void()> mpegClose;
};
ButtonActions& buttonActions();

// One row of the dispatch table: a button kind, the name of its action, how to run it, and whether the
// action exists in this program (built in here, or installed in buttonActions()).
struct ButtonDispatch {
    int kind;
    const char* action;
    void (*run)();
    bool (*available)();
};
// The table, one row per hyperbutton kind; kinds without a row do nothing.
const std::vector<ButtonDispatch>& ButtonDispatchTable();
const ButtonDispatch* DispatchOfKind(int kind);

// Runs the current object (gSTU.object), which must be a button, and its link buttons.
void ExecuteButton();
// The action of kind 15.
void GotoAction();

// Makes the first button of the current screen's object list with this name (trimmed, any case) the
// current object and the current list entry. False (nothing changes) when there is none.
bool FindButtonOnScreen(const std::string& name);

// Time-out arming while a Goto button with a time-out (the current object) is drawn while presenting:
// the shortest wait among the screen's time-out buttons wins.
void ArmGotoTimeOut();
// Timer events of tmrLink and tmrTimeOut.
void LinkTimerEvent();
void TimeOutTimerEvent();
// The presentation ended: no pending link or time-out survives it.
void StopPresentationTimers();

// The button side of the canvas handlers (the main window's and the presentation window's).
// A mouse press (button 1 left, 2 right) at canvas point (x, y): restarts the time-out; while an action
// runs the right button is a cancel request; while idle a left press on a clickable button runs it.
// Returns true when the press was taken here.
bool ButtonMouseDown(int button, int x, int y);
// A key press (virtual-key code): while an action runs Escape is a cancel request, and it ends the pick of
// an image field with no choice (gResult 0); while idle every key restarts the time-out and Escape drops a
// pending link with five beeps. True when the key was taken.
bool ButtonKeyDown(int keyCode);
// A cancel request while an action runs or an image field is picked: sets gCancelled and closes a
// playing MPEG board player at once.
void ButtonCancelRequest();

// Told whenever button execution starts or restarts the count of tmrLink or tmrTimeOut (a test's
// fake clock follows the timers with it); empty: nobody is told.
void SetTimerRestartObserver(std::function<void(forms::Timer&)> observer);

// Installs the timer events and the renderer's calls into button execution (once, at start-up).
void InstallButtonExecution();
