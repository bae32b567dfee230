// The per-file state of the program: what ResetFileState puts back when a file set closes and when the
// program starts (view flags, position, the canvas's device contexts, depth and size of the display).
#pragma once

void ResetFileState();
