// The exported TGA conversions and palette-table functions of libobutil. File names are
// zero-terminated, as callers pass them (DOS or host paths); results are 16-bit.
#pragma once

#include <cstdint>

#include "imagelib/obutil_export.h"

// Bits per pixel of a TGA file's header; -1 when it cannot be opened or its header read.
OBUTIL_EXPORT std::int16_t GETTGAPELDEPTH(const char* file);
// 15-bit TGA to 8-bit colour-mapped through the palette table; 8, or -1.
OBUTIL_EXPORT std::int16_t CUTTGAFILE(const char* source, const char* destination);
// Palette table from an 8-bit TGA's colour map, written to table; 0, or -1.
OBUTIL_EXPORT std::int16_t CREATEPALTABLE(const char* source, const char* table);
// Loads a palette table and its palette; 0, or -1 when it cannot be opened or is short.
OBUTIL_EXPORT std::int16_t SETPALTABLE(const char* table);
// 8-bit colour-mapped (or grey) TGA to 15 bits; 0, or -1.
OBUTIL_EXPORT std::int16_t TGA8TO16(const char* source, const char* destination);
// 24- or 32-bit TGA to 15 bits; 0, or -1.
OBUTIL_EXPORT std::int16_t TGA32_24TO15(const char* source, const char* destination);
