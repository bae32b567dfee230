// The exported functions of libobutil for display state, TGA display, palettes, thumbnails,
// bevels and text. Each takes 16-bit integers, 32-bit colours and zero-terminated names and
// returns a 16-bit result; a device context is a gdi::DC* passed as OBHDC (see obutil_export.h).
#pragma once

#include <cstdint>

#include "imagelib/obutil_export.h"

OBUTIL_EXPORT std::int16_t SETPELDEPTH(std::int16_t request);
OBUTIL_EXPORT std::int16_t GETPELDEPTH();
OBUTIL_EXPORT std::int16_t SETDLLCLIPAREA(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
OBUTIL_EXPORT std::int16_t SHOWTGA(OBHDC dc, std::int16_t x, std::int16_t y, std::int16_t reserved, const char* file,
                                   std::int16_t flags);
OBUTIL_EXPORT std::int16_t OKTOSETPALETTE();
OBUTIL_EXPORT std::int16_t SETPALETTEFLAG(std::int16_t value);
OBUTIL_EXPORT std::int16_t SETFADEFLAG(std::int16_t value);
OBUTIL_EXPORT std::int16_t SAVESYSPAL();
OBUTIL_EXPORT std::int16_t SAMEPAL();
OBUTIL_EXPORT std::int16_t FADECLEANUP(OBHDC dest, OBHDC source);
OBUTIL_EXPORT std::int16_t SETCANVASPALETTE(std::int16_t ignored);

OBUTIL_EXPORT std::int16_t CREATEICONFILE(OBHDC dc, const char* file);
OBUTIL_EXPORT std::int16_t SHADOWBEVEL(OBHDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
                                       std::int16_t bottom, std::int16_t width, std::int16_t step);
OBUTIL_EXPORT std::int16_t DISPLAYTEXT(OBHDC dc, const char* face, std::int16_t size, std::int16_t style, std::int16_t x,
                                       std::int16_t y, std::uint32_t colour, const char* text);
// metrics: average character width, character height; extent: width, height of the text.
OBUTIL_EXPORT std::int16_t TEXTDIMENSIONS(OBHDC dc, const char* face, std::int16_t size, std::int16_t style,
                                          const char* text, std::int16_t* metrics, std::int16_t* extent);
