// The library's FLI player: one animation at a time, driven one call at a time by PLAYFLI
// (open, next frame, close, rewind). Every pixel is mapped to the current palette when decoded.
#pragma once

#include <cstdint>

#include "imagelib/obutil_export.h"

// command 1 open (the frame count, -1 when the file cannot be played), 2 next frame, 3 close,
// 4 rewind, anything else nothing; 2 to 4 return -1.
OBUTIL_EXPORT std::int16_t PLAYFLI(const char* file, std::int16_t x, std::int16_t y, OBHDC dc, std::int16_t command);

namespace obutil {

enum FliCommand : std::int16_t { kFliOpen = 1, kFliNext = 2, kFliClose = 3, kFliRewind = 4 };

// The current picture of this process's open animation (palette indices, row 0 first); nullptr
// when this process has none open. For tests.
const std::uint8_t* fliFrameBuffer();

}  // namespace obutil
