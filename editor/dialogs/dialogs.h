// The editor's property dialogs as the rest of the program reaches them: the registration of every
// dialog under its form name, the size a new button takes from its name, and the calls the dialogs make
// into pieces linked in later, filled by the program at start-up (empty ones act as Cancel).
#pragma once

#include <functional>
#include <string>

// Registers the opener of every property dialog built here under its form name ("frmText", "frmBox",
// "frmCircle", "frmDataField", "frmImageField", "frmVideoWindow", "frmMPEGWindow", "frmAnimationWindow",
// "frmDocumentWindow", "frmGotoButton"). The program calls it once at start-up.
void RegisterEditorDialogs();

// A new button's right and bottom edges from its trimmed name in its font:
// left + 2 x (ButtonBevelWidth + ButtonBezelOffset) + text width + 6, top + the same + text height + 4.
void SizeButtonToName();

struct EditorDialogLinks {
    // The screen chooser in its "Goto" mode: true when the author picked a screen, with the folder name
    // and the screen number it returned.
    std::function<bool(std::string& folderName, int& screen)> chooseGotoScreen;
};
EditorDialogLinks& editorDialogLinks();
