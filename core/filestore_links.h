// Calls from the file store, navigation and the status line into the floors above them (the renderer,
// the editor, the applications, the main window): the program installs each at start-up; an empty one
// does nothing (the subsystem is absent), and tests install fakes.
#pragma once

#include <functional>
#include <string>

struct StatusLineControls;

struct FileStoreLinks {
    std::function<void()> displayScreen;              // draw the current screen (the renderer)
    std::function<void(bool enabled)> setFileMenus;   // the menu items that need an open file
    std::function<void()> hideAnimation;              // the canvas's animation control out of sight
    // The open-application state: is one open, set it (File > Open keeps an open one open), its file.
    std::function<bool()> applicationOpen;
    std::function<void(bool open)> setApplicationOpen;
    std::function<std::string()> applicationFile;
    std::function<StatusLineControls*()> statusLine;  // the main window's status line; nullptr: none

    std::function<void()> saveDataFieldEdit;      // write back an open in-place data-field edit
    std::function<void()> updateScreenIcons;      // regenerate the marked screen icons before a save
    std::function<void()> resetNextObjectNumber;  // the object-number cache of the objects table
    std::function<void(int editMode)> showToolbox;  // show the toolbox with the edit mode's button pressed
    std::function<void()> hideToolbox;
    std::function<void()> closeApplication;
    std::function<void(const std::string&)> setMainCaption;
    std::function<void()> copyCanvasToBuffer;     // the whole canvas into its persistent bitmap
    // Rescales an image file to width x height pixels; false on failure.
    std::function<bool(const std::string& file, int width, int height)> rescaleImageFile;
    std::function<void(const std::string& caption, const std::string& text)> showMessageWindow;
    std::function<void()> hideMessageWindow;
    // The name prompt frmGetName with the caption, starting with gNameInput; false when cancelled
    // (no prompt installed counts as cancelled). The name typed is in gNameInput.
    std::function<bool(const std::string& caption)> getName;
};

// The links in force; at first the core's own (the main window's caption through the status line, the
// image rescale, the message window and the name prompt).
FileStoreLinks& fileStoreLinks();
FileStoreLinks DefaultFileStoreLinks();

// Runs a link when it is installed.
template <typename F, typename... Args>
void callLink(const F& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
}
// The answer of a link, or the fallback when it is not installed.
template <typename R, typename... P, typename... Args>
R askLink(const std::function<R(P...)>& link, R fallback, Args&&... args) {
    return link ? link(std::forward<Args>(args)...) : fallback;
}
