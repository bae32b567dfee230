// Button execution: the pressed face, the dispatch by kind, the link chain with its delay served in
// timer slices, the Goto action and bookmark, the Goto time-out, and the cancel requests.
#include "present/show/buttons.h"

#include <algorithm>

#include "common/fileutil.h"
#include "core/base/services.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/timer.h"
#include "present/canvasmetrics.h"
#include "present/objectdraw.h"
#include "present/objectload.h"
#include "present/render.h"
#include "core/tools.h"

// Runs the buttons of a screen, from a click, a timer or the renderer, and follows their links.
// ExecuteButton takes the current object, looks its kind up in a dispatch table, runs the action
// and then either goes on to the linked button or leaves it to the link timer. Whoever calls it
// must have loaded the button first, as FindButtonOnScreen and ButtonMouseDown do. gActionState
// tells the mouse and key handlers that an action is in progress, and gCancelled carries their
// cancel request back to the chain.
int gActionState = kActionIdle;
std::string gLinkButton;
std::int32_t gLinkDelay = 0;
std::int64_t gLinkRemaining = 0;
std::string gTimeOutButton;
Bookmark gBookmark;

namespace {

constexpr int kGotoKind = 15;
constexpr int kAnimationKind = 55;
constexpr int kEscapeKey = 27;

int sliceOf(std::int64_t remaining) {
    // A timer takes no more than kMaxTimerInterval at once, so longer waits are served in slices,
    // and the remainder is kept by the caller. The lower bound of 1 turns a zero or negative
    // remainder into the shortest wait.
    return static_cast<int>(std::clamp<std::int64_t>(remaining, 1, forms::kMaxTimerInterval));
}

std::function<void(forms::Timer&)>& restartObserver() {
    static std::function<void(forms::Timer&)> observer;
    return observer;
}

void told(forms::Timer& t) {
    if (restartObserver()) restartObserver()(t);
}

void startTimer(forms::Timer& t, std::int64_t remaining) {
    t.setInterval(sliceOf(remaining));
    t.setEnabled(true);
    told(t);
}

void setSlice(forms::Timer& t, std::int64_t remaining) {
    // Only the interval changes; the timer is already running when its event asks for the next
    // slice.
    t.setInterval(sliceOf(remaining));
    told(t);
}

// ResetTimeoutTimer restarts a running time-out's count.
void restartTimeOut() {
    ResetTimeoutTimer();
    if (frmTools().tmrTimeOut.running()) told(frmTools().tmrTimeOut);
}

void setPointer(forms::Pointer p) {
    if (!gCanvas) return;
    forms::setFormPointer(gCanvas, p);
    gCanvas->setMousePointer(p);
}

template <auto Member>
void runInstalled() {
    // An action that has not been installed is skipped without an error.
    if (const auto& action = buttonActions().*Member) action();
}
template <auto Member>
bool installed() {
    return bool(buttonActions().*Member);
}
bool builtIn() { return true; }

void runView() {
    // One installed action serves two kinds, told apart by its argument: empty for kind 85,
    // "Print" for kind 90.
    if (buttonActions().ViewAction) buttonActions().ViewAction("");
}
void runPrint() {
    if (buttonActions().ViewAction) buttonActions().ViewAction("Print");
}
void runQuit() { ExitProgram(); }
void runDisplayMode() {
    forms::MsgBox("This Feature is only Available for the DOS Executables", forms::MB_OK | forms::MB_ICONINFORMATION);
}

// Fills the last three columns of a row from one member name: the name as text, the function that
// runs it and the test whether it is installed.
#define INSTALLED(name) #name, runInstalled<&ButtonActions::name>, installed<&ButtonActions::name>
// Searched from the top by DispatchOfKind. Each kind stands here once, so the order of the rows
// does not matter.
const std::vector<ButtonDispatch> kDispatch = {
    {15, "GotoAction", GotoAction, builtIn},
    {51, INSTALLED(SoundAction)},
    {60, INSTALLED(VideoAction)},
    {75, INSTALLED(DocumentAction)},
    {55, INSTALLED(AnimationAction)},
    {85, "ViewAction", runView, installed<&ButtonActions::ViewAction>},
    {90, "ViewAction", runPrint, installed<&ButtonActions::ViewAction>},
    {20, INSTALLED(AnswerAction)},
    {48, INSTALLED(RunAction)},
    {45, "ExitProgram", runQuit, builtIn},
    {70, "DisplayModeNotice", runDisplayMode, builtIn},
    {120, INSTALLED(CaptureAction)},
    {100, INSTALLED(DataAction)},
    {150, INSTALLED(CompareAction)},
    {115, INSTALLED(KeypadAction)},
    {155, INSTALLED(SerialAction)},
    {185, INSTALLED(MenuAction)},
    {190, INSTALLED(KeyboardAction)},
    {170, INSTALLED(WriteAction)},
    {53, INSTALLED(PlaceImageAction)},
    {54, INSTALLED(PlaceTextAction)},
    {200, INSTALLED(TaskSwitchAction)},
};
#undef INSTALLED

// The objects table stands on a row (on a screen without objects it does not).
bool onObjectRow() {
    if (!gSTU.table) return false;
    const long recno = d4recno(gSTU.table);
    return recno >= 1 && recno <= d4RecCount(gSTU.table);
}

WindowRect windowRectOf(const ObjectRecord& o) {
    const int top = VerticalOrigin();
    return WindowRect{o.x1, o.y1 - top, o.x2, o.y2 - top};
}

void drawPressed(const ObjectRecord& o) {
    if (!gDrawDC) return;
    const WindowRect r = windowRectOf(o);
    // The mask keeps the low 24 bits, the colour itself: 0x02C0C0C0 becomes 0xC0C0C0.
    DrawButtonFace(r, o.objName, static_cast<gdi::ColorRef>(o.objBGC) & 0xFFFFFFu,
                   static_cast<gdi::ColorRef>(o.objFGC) & 0xFFFFFFu, o.objAttr, kButtonPressed);
    if (gCanvas && gDrawDC == gWindowDC) gCanvas->refresh(gdi::Rect{r.x1, r.y1, r.x2 + 1, r.y2 + 1});
}

struct Position {
    std::string file;
    std::int32_t folder;
    int screen;
    bool operator==(const Position&) const = default;
};
// The file name is compared in upper case, so a different spelling of the same name does not count
// as a move.
Position currentPosition() { return Position{UpperCase(gFileName), gFolderId, gScreenNo}; }

// Runs the current object's action by its kind; true when the button is to be drawn raised afterwards.
bool runAction(const ObjectRecord& button) {
    const ButtonDispatch* row = DispatchOfKind(button.objType);
    const bool solid = button.objAttr == kTextureSolid;
    if (!row) return solid;
    if (row->kind == kGotoKind) {
        // The position is compared before and after the Goto. After a real move the old button's
        // rectangle belongs to another screen, and drawing it raised would paint over that screen.
        const Position before = currentPosition();
        row->run();
        // A move that did not happen leaves the old screen up: the button must not stay pressed.
        return solid && currentPosition() == before;
    }
    // Set beforehand so that a 0 left by an earlier action is not taken for this one's result.
    // Only an animation action that itself sets 0 keeps its button from being drawn raised.
    if (row->kind == kAnimationKind) gResult = -1;
    row->run();
    if (row->kind == kAnimationKind && gResult == 0) return false;
    return solid;
}

}  // namespace

ButtonActions& buttonActions() {
    static ButtonActions actions;
    return actions;
}

const std::vector<ButtonDispatch>& ButtonDispatchTable() { return kDispatch; }

const ButtonDispatch* DispatchOfKind(int kind) {
    for (const ButtonDispatch& row : kDispatch)
        if (row.kind == kind) return &row;
    return nullptr;
}

// ---- ExecuteButton ------------------------------------------------------------------------------

void ExecuteButton() {
    // A nested run (a timer event inside a waiting action) gives back the state and pointer it found.
    const int outerState = gActionState;
    setPointer(forms::Pointer::Hourglass);
    gActionState = kActionRunning;
    forms::Timer& link = frmTools().tmrLink;
    for (;;) {
        // A copy, because the action may load other objects into gSTU.object, while the rectangle
        // and texture are still needed afterwards.
        const ObjectRecord button = gSTU.object;
        gLinkButton = button.linkButt;
        gLinkDelay = button.linkDel;
        if (button.objAttr == kTextureSolid) drawPressed(button);
        // A link still waiting from an earlier button must not fire in the middle of this action.
        link.setEnabled(false);
        const bool redraw = runAction(button);
        // A cancel request during the action also drops an immediate link.
        const bool cancelledInAction = gCancelled;
        gCancelled = false;
        // Redrawing the button from the table, without the background, replaces the pressed face
        // with the raised one.
        if (redraw) RedrawRegion(button.x1, button.y1, button.x2, button.y2, false);
        forms::DoEvents();
        if (TrimBlanks(gLinkButton).empty()) {
            link.setEnabled(false);
            break;
        }
        gLinkRemaining = gLinkDelay;
        if (gLinkDelay > 0) {
            // A delayed link ends the loop here; LinkTimerEvent picks the chain up again from
            // gLinkButton once the time has run out.
            startTimer(link, gLinkRemaining);
            break;
        }
        // FindButtonOnScreen loads the linked button as the current object, and the next turn of
        // the loop runs it. Looping instead of calling itself lets buttons that link in a circle
        // run on without using up the stack, until a cancel request ends them.
        if (gCancelled || cancelledInAction || !onObjectRow() || !FindButtonOnScreen(gLinkButton)) break;
    }
    // A cancel request that came in the last yield is spent here, not by the next button's action.
    if (outerState == kActionIdle) gCancelled = false;
    gActionState = outerState;
    setPointer(outerState == kActionIdle ? forms::Pointer::Default : forms::Pointer::Hourglass);
}

// ---- Goto -----------------------------------------------------------------------------------------

void GotoAction() {
    const ObjectRecord& o = gSTU.object;
    // Set before the move, because DisplayScreen uses them for its transition and then clears
    // them.
    gNextEffect = o.commonN[2];
    gNextSpeed = o.commonN[0];
    std::string file = o.commonC[0], folder = o.commonC[1], screen = o.commonC[2];
    // A Goto with no target at all returns to the bookmark, if one has been set.
    if (TrimBlanks(file).empty() && TrimBlanks(folder).empty() && TrimBlanks(screen).empty() &&
        !TrimBlanks(gBookmark.folder).empty()) {
        file = gBookmark.file;
        folder = gBookmark.folder;
        screen = std::to_string(gBookmark.screen);
    }
    // Stored after the target was read, so a button that returns to the bookmark and also sets it
    // swaps the two places: on screen 5 with the bookmark at 2, it goes to 2 and leaves the
    // bookmark at 5.
    if (!o.options.empty() && o.options[0] == '1') gBookmark = Bookmark{gFileName, gFolderName, gScreenNo};
    GoToFileFolderScreen(file, folder, screen);
}

bool FindButtonOnScreen(const std::string& name) {
    const std::string wanted = UpperCase(TrimBlanks(name));
    if (wanted.empty() || !gSTU.table) return false;
    for (std::size_t i = 0; i < gScreenObjects.size(); ++i) {
        const ScreenObject& e = gScreenObjects[i];
        // Names are compared trimmed and without regard to case. If two buttons share a name, the
        // first in drawing order is taken.
        if (!IsButtonKind(e.kind) || UpperCase(TrimBlanks(e.name)) != wanted) continue;
        if (d4go(gSTU.table, e.recno) != 0) return false;
        LoadObjectRecord();
        // On success the table row, gSTU.object and the current list entry all stand on the
        // button, as ExecuteButton expects.
        gHitObjectIndex = static_cast<int>(i) + 1;
        return true;
    }
    return false;
}

// ---- time-out and link timers ---------------------------------------------------------------------

void ArmGotoTimeOut() {
    const ObjectRecord& o = gSTU.object;
    const std::int32_t value = o.commonN[1];
    if (!gPreviewing || o.objType != kGotoKind || value <= 0) return;
    forms::Timer& t = frmTools().tmrTimeOut;
    // The shortest time-out on the screen wins. With 3000 remaining, a button asking for 4000 or
    // 3000 is ignored, and one asking for 2000 takes over.
    if (t.running() && value >= gTimeOutRemaining) return;
    gTimeOutValue = value;
    gTimeOutButton = o.objName;
    gTimeOutRemaining = value;
    startTimer(t, gTimeOutRemaining);
}

void LinkTimerEvent() {
    forms::Timer& t = frmTools().tmrLink;
    // Takes off the slice just served. A delay of two and a half times kMaxTimerInterval needs
    // three events, the last slice being half as long.
    gLinkRemaining -= t.interval();
    if (gLinkRemaining > 0) {
        setSlice(t, gLinkRemaining);
        return;
    }
    // Stopped before the button runs, because ExecuteButton may start the same timer for the next
    // link in the chain.
    t.setEnabled(false);
    // The button is looked up by name again, since the screen may have changed during the wait; if
    // it is not there, the chain ends.
    if (FindButtonOnScreen(gLinkButton)) ExecuteButton();
}

void TimeOutTimerEvent() {
    forms::Timer& t = frmTools().tmrTimeOut;
    gTimeOutRemaining -= t.interval();
    if (gTimeOutRemaining > 0) {
        setSlice(t, gTimeOutRemaining);
        return;
    }
    // Stopped first, so that the time-out fires once and the new screen can arm its own.
    t.setEnabled(false);
    if (FindButtonOnScreen(gTimeOutButton)) ExecuteButton();
}

void StopPresentationTimers() {
    frmTools().tmrLink.setEnabled(false);
    frmTools().tmrTimeOut.setEnabled(false);
    gLinkRemaining = 0;
    gTimeOutRemaining = 0;
}

// ---- cancel requests and the button side of the canvas handlers ------------------------------------

void ButtonCancelRequest() {
    // Only raises a flag: the running action has to notice it, and ExecuteButton reads it once the
    // action returns.
    gCancelled = true;
    const ButtonActions& a = buttonActions();
    if (a.mpegPlaying && a.mpegClose && a.mpegPlaying()) a.mpegClose();
}

bool ButtonMouseDown(int button, int x, int y) {
    // A press restarts the time-out even when it hits no button. True tells the canvas handler
    // that the press is used up.
    restartTimeOut();
    // While an action runs, presses are swallowed, so that a second button cannot start inside it;
    // the right button asks for a cancel.
    if (gActionState == kActionRunning) {
        if (button == forms::kRightButton) ButtonCancelRequest();
        return true;
    }
    if (gActionState == kActionPickImage) {
        if (button == forms::kRightButton) {
            ButtonCancelRequest();
            gResult = 0;
            return true;
        }
        return false;  // the pick itself belongs to the waiting command
    }
    if (button != forms::kLeftButton || gEditMode != kTryItMode) return false;
    // The hourglass means a screen is being drawn or a button is at work, so the click is dropped.
    if (gCanvas && gCanvas->mousePointer() == forms::Pointer::Hourglass) return true;
    const int hit = HitTestObject(x, y, -1);
    if (hit == 0 || !gSTU.table) return false;
    // A click on a listed target replaces a link that is still waiting.
    frmTools().tmrLink.setEnabled(false);
    const ScreenObject& e = gScreenObjects[hit - 1];
    gHitObjectIndex = hit;
    d4go(gSTU.table, e.recno);
    LoadObjectRecord();
    if (!IsButtonKind(gSTU.object.objType)) return false;  // a data field: the data-entry editor's
    // A button with clickOK 0 uses up the click without running; links and time-outs can still
    // start it.
    if (gSTU.object.clickOK != 0) ExecuteButton();
    return true;
}

bool ButtonKeyDown(int keyCode) {
    // During an action or a pick every key is swallowed, and Escape alone has an effect.
    if (gActionState != kActionIdle) {
        if (keyCode == kEscapeKey) {
            ButtonCancelRequest();
            // Like the right button, Escape ends the pick of an image field with no choice.
            if (gActionState == kActionPickImage) gResult = 0;
        }
        return true;
    }
    restartTimeOut();
    // With no action running, Escape drops a delayed link. Other keys, or Escape with no link
    // waiting, are left to the caller.
    if (keyCode == kEscapeKey && frmTools().tmrLink.running()) {
        frmTools().tmrLink.setEnabled(false);
        for (int i = 0; i < 5; ++i) forms::Beep();
        return true;
    }
    return false;
}

void SetTimerRestartObserver(std::function<void(forms::Timer&)> observer) {
    restartObserver() = std::move(observer);
}

void InstallButtonExecution() {
    // The renderer reaches the buttons only through these links, and an empty link does nothing.
    // Until this has run, drawn Goto buttons arm no time-out and an automatic Video button does
    // not start.
    frmTools().tmrLink.onTimer = LinkTimerEvent;
    frmTools().tmrTimeOut.onTimer = TimeOutTimerEvent;
    renderLinks().armGotoTimeOut = ArmGotoTimeOut;
    renderLinks().executeButton = ExecuteButton;
}
