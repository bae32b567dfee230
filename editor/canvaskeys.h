// The key handling of both canvas windows: cancelling a running action or an image-field pick, moving
// between data fields, stepping screens and folders with the arrows, the hot keys of buttons in Try It
// mode, the About box and the diagnostic keys.
#pragma once

// Virtual-key codes the canvas keys use.
constexpr int kKeyTab = 9, kKeyEscape = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
              kKeyF2 = 113, kKeyF6 = 117, kKeyF7 = 118, kKeyF8 = 119, kKeyF9 = 120, kKeyF10 = 121, kKeyF11 = 122;

// keyCode is set to 0 when the key was consumed.
void CanvasKeyDown(int& keyCode, int shift);
// Tab is swallowed (keyAscii 0).
void CanvasKeyPress(int& keyAscii);
void CanvasKeyUp(int keyCode, int shift);

// The fixed image the diagnostic F7 reads.
extern const char* const kDiagnosticImage;
