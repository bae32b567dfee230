// Calls from the file store and navigation into subsystems that are linked in by the program: each is
// installed by its owner at start-up; an empty one does nothing (the subsystem is absent).
#pragma once

#include <functional>
#include <string>

struct FileStoreLinks {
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

// The links in force; at first the subsystems present in this program (application close, the main
// window's caption, the image rescale, the message window and the name prompt).
FileStoreLinks& fileStoreLinks();
FileStoreLinks DefaultFileStoreLinks();

// Runs a link when it is installed.
template <typename F, typename... Args>
void callLink(const F& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
}
