// The editor's property dialogs as the rest of the program reaches them: the registration of every
// dialog under its form name, the size a new button takes from its name, and the calls the dialogs make
// into pieces linked in later, filled by the program at start-up (empty ones act as Cancel).
#pragma once

#include <functional>
#include <string>

// Registers the opener of every property dialog built here under its form name: the object dialogs
// ("frmText", "frmBox", "frmCircle", "frmDataField", "frmImageField", "frmVideoWindow", "frmMPEGWindow",
// "frmAnimationWindow", "frmDocumentWindow") and the 22 button dialogs ("frmGotoButton", "frmMenuButton",
// "frmSoundButton", "frmVideo", "frmDocumentButton", "frmAnimationButton", "frmRun", "frmQuit",
// "frmDisplayMode", "frmKeyboard", "frmSerial", "frmTaskSwitch", "frmPlaceImage", "frmPlaceText",
// "frmPlaceWindow", "frmView", "frmAnswer", "frmCapture", "frmDataButton", "frmCompare", "frmKeypad",
// "frmWrite"). The program calls it once at start-up.
void RegisterEditorDialogs();

// A new button's right and bottom edges from its trimmed name in its font:
// left + 2 x (ButtonBevelWidth + ButtonBezelOffset) + text width + 6, top + the same + text height + 4.
void SizeButtonToName();

namespace cchost {
class ControlWidget;
}

struct EditorDialogLinks {
    // The screen chooser in its "Goto" mode: true when the author picked a screen, with the folder name
    // and the screen number it returned.
    std::function<bool(std::string& folderName, int& screen)> chooseGotoScreen;
    // The sound recording dialog, shown modally on the Sound dialog's file name: true when it was
    // accepted, with the file name it returned.
    std::function<bool(std::string& soundFile)> recordSound;
    // The canvas form's animation control, a child of the canvas (nullptr when it has none).
    std::function<cchost::ControlWidget*()> canvasAnimate;
};
EditorDialogLinks& editorDialogLinks();
