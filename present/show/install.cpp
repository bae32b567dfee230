// The wiring of the actions built in this folder into button execution and the renderer.
#include "present/show/install.h"

#include "platform/mci/interpreter.h"
#include "present/render.h"
#include "present/show/buttons.h"
#include "present/show/capture_action.h"
#include "present/show/media_actions.h"
#include "present/show/place_actions.h"
#include "present/show/system_actions.h"

// Fills the function table behind buttonActions() and one renderer link, so that code holding
// those tables reaches the handlers without calling them by name. It also installs the media
// command interpreter.
void InstallShowActions() {
    mci::installMediaInterpreter();
    ButtonActions& a = buttonActions();
    a.SoundAction = SoundAction;
    a.VideoAction = VideoAction;
    a.DocumentAction = DocumentAction;
    a.AnimationAction = AnimationAction;
    a.MenuAction = MenuAction;
    a.RunAction = RunAction;
    a.KeyboardAction = KeyboardAction;
    a.SerialAction = SerialAction;
    a.TaskSwitchAction = TaskSwitchAction;
    a.PlaceImageAction = PlaceImageAction;
    a.PlaceTextAction = PlaceTextAction;
    a.CaptureAction = CaptureAction;
    // These two belong together: the first tells whether a board clip is running, the second
    // closes the board.
    a.mpegPlaying = MpegBoardPlaying;
    a.mpegClose = CloseMpegBoard;
    renderLinks().hideKeyboardWindows = HideKeyboardWindows;
}
