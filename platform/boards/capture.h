// The video capture and overlay board library: a picture source (camera, looped video file or colour
// bars, from the [Capture] Device setting), an overlay window laid frameless over a screen rectangle that
// shows the live picture where the screen under it has the colour key, freezing, and the saving of the
// held picture as a TGA file. Results: 0 for success, a negative number for failure.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

namespace boards {

// Opens the source the settings name (when none is open); one that fails gives the bars.
int PCV_LoadConfiguration();
// Forgets the picture shown in that rectangle (screen pixels: left, top, width, height).
int PCV_ClearVideoRect(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height);
// The colour key: 0 black (the only key the program uses); other values are taken as palette indexes
// of the 16 standard colours.
int PCV_SetColorKey(std::int16_t key);
// Keeps the settings given so far (nothing to store here).
int PCV_SaveConfiguration();
// Lays the overlay window over the rectangle (screen pixels); keyed 1: video only where the screen
// shows the colour key, 0: everywhere. Shown by PCV_EnableVideo.
int PCV_CreateWindow(std::int16_t left, std::int16_t top, std::int16_t width, std::int16_t height,
                     std::int16_t keyed);
// Shows the live picture in the window (the source runs); fails without a window.
int PCV_EnableVideo();
// Hides the window and stops the source.
int PCV_DisableVideo();
// Holds the picture shown; UnFreeze lets it run again.
int PCV_FrameFreezeVideo();
int PCV_UnFreezeVideo();
// Writes the held picture (the frozen one, else the newest), scaled to the window, the part (left, top,
// width, height) of the screen, as an uncompressed 24-bit TGA file (a host or DOS path) before it returns.
// format and reserved are the values the program passes (5, 0). Fails without a picture or when the
// file cannot be written.
int PCV_SaveImageRect(const std::string& file, std::int16_t left, std::int16_t top, std::int16_t width,
                      std::int16_t height, std::int16_t format, std::int16_t reserved);

// What the screen shows in a rectangle (screen pixels), for the colour key: an image of the rectangle's
// size, or a null image when it cannot be told (then the whole window shows video). The program installs
// one that reads its canvas; without one the screen itself is read once, as the video comes on. An
// installed source is read again every quarter of a second while the video runs.
using KeyMaskSource = std::function<QImage(const QRect& screenRect)>;
void setKeyMaskSource(KeyMaskSource source);

// Observations for tests and the program.
struct CaptureBoardState {
    bool sourceOpen = false;
    std::string sourceName;  // "smptebars", the camera's device or the file's host path
    bool windowCreated = false, videoEnabled = false, frozen = false;
    QRect window;            // screen pixels
    QRect videoBounds;       // window pixels: where the window shows video (the keyed part); empty: nowhere
    bool windowShown = false;
    std::uint32_t colorKey = 0;  // 0x00RRGGBB
    int calls = 0;           // PCV_ calls so far
};
CaptureBoardState captureBoardState();
// The picture the window shows now (null when it shows none).
QImage captureWindowPicture();
// Closes everything (tests between cases; the program at exit).
void resetCaptureBoard();

}  // namespace boards
