// Device-independent bitmaps (BMP/DIB files) read into an 8-bit picture, so the player can
// show one as a single frame. 1, 4 and 8 bits with their colour table, RLE4/RLE8, and 24/32
// bits reduced to a fixed 3-3-2 palette. Bounds-checked; no Qt.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/anim/flc.h"

namespace anim {

enum class DibError { None, NotDib, Unsupported, BadSize, Truncated };

// Reads a whole BMP file (with its 14-byte file header) into picture.
DibError readDib(const std::vector<std::uint8_t>& bytes, Picture& picture);

// True when the bytes start like a BMP file.
bool looksLikeDib(const std::vector<std::uint8_t>& bytes);

}  // namespace anim
