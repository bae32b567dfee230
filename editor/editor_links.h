// The editor's calls upward and into subsystems built later: the program's menu dispatchers and check
// marks, the screen chooser, the grid, display-effect and colour-choice dialogs and the data-field
// editor. The program fills them at start-up; an empty one acts as that dialog's Cancel (or does nothing).
// InstallEditorLinks fills the lower floors' hooks with the editor's side.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Canvas;
}

struct EditorLinks {
    // Menu dispatchers of the program (with their command guard), by item index.
    std::function<void(int index)> editMenuCommand, objectsMenuCommand, hyperButtonsMenuCommand, helpMenuCommand;
    // Sets the check mark of a menu item ("mnuEditItem", 12 ...).
    std::function<void(const std::string& array, int index, bool checked)> checkMenuItem;

    // The screen chooser in Multiple mode: true when its OK closed it; the screens rows picked have their
    // mark dbFlag set. Empty: Cancel.
    std::function<bool()> pickMultipleScreens;
    // frmGrid, modal: its OK sets gGridVisible and the grid settings, its Cancel clears gGridVisible.
    // Empty: Cancel.
    std::function<void()> gridDialog;
    // frmDisplayEffect, modal, on the current object. Empty: nothing happens.
    std::function<void()> displayEffectDialog;
    // frmColorChange, modal, with the caption given: sets gColorTarget (0 foreground, 1 background).
    // Empty: the previous choice stays.
    std::function<void(const std::string& caption)> colorChangeDialog;
    // The data-field editor: reopened on the clicked field (gHitObjectIndex), or moved to the next or
    // previous field. Empty: nothing happens.
    std::function<void()> reshowDataFieldEditor;
    std::function<void(bool forward)> moveDataFieldEdit;
};
EditorLinks& editorLinks();

// Fills the hooks of the lower floors with the editor: the file store's toolbox, canvas copy and
// object-number reset, and the presentation window's canvas handlers and toolbox state.
void InstallEditorLinks();
// Makes the editor handle a canvas: its mouse and keys (the main window's canvas) and its toolbox
// controls. Calling it again changes nothing.
void ConnectCanvasEditing(forms::Canvas* canvas);
// Only the toolbox controls of a canvas whose form routes its own mouse and keys (the presentation window).
void ConnectToolboxControls(forms::Canvas* canvas);
