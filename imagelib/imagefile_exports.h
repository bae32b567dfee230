// The exported image-file operations of libobutil and its library shell entries.
// Images of any format the image-file platform reads; device contexts as in obutil_export.h.
#pragma once

#include <cstdint>

#include "imagelib/obutil_export.h"

// Draws the file at (x, y), full size; 0, or -1 when it cannot be opened or drawn.
OBUTIL_EXPORT std::int16_t SHOWIMG(const char* file, std::int16_t x, std::int16_t y, OBHDC dc);
// info receives width, height, bits per pixel; 0, or -1 (info untouched).
OBUTIL_EXPORT std::int16_t IMGINFO(const char* file, std::int16_t* info);
// Rescales source into destination (format by extension); 1, or 0 when any step fails.
OBUTIL_EXPORT std::int16_t SCALEIMAGE(const char* source, const char* destination, std::int16_t width,
                                      std::int16_t height);
// Saves source as destination, reduced to 16 colours when depth is 4; 1, or 0.
OBUTIL_EXPORT std::int16_t TGA2PCX(const char* source, const char* destination, std::int16_t depth);
// 16-colour, 8-bit copy of source; 0, or -1 when any step fails.
OBUTIL_EXPORT std::int16_t TGATO4BIT(const char* source, const char* destination);
// Saves source as destination; 1, or 0.
OBUTIL_EXPORT std::int16_t IMAGEXXXTOTGA(const char* source, const char* destination);

// Exit procedure: 1.
OBUTIL_EXPORT std::int16_t WEP(std::int16_t exitType);

namespace obutil {
// The library's instance handle, recorded when the library is loaded (the address of its image).
const void* LibraryInstance();
}  // namespace obutil
