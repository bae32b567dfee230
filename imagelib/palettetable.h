// Palette tables: the 32,768-entry map from every 15-bit colour to the nearest entry of a
// 256-colour palette, computed from an 8-bit TGA's colour map and stored with the palette
// in a 33,792-byte file (map, then 256 entries of red, green, blue and a spare byte).
#pragma once

#include <cstdint>

#include "imagelib/convert_tga.h"

namespace obutil {

constexpr std::size_t kPaletteMapBytes = 32768;
constexpr std::size_t kPaletteTableFileBytes = kPaletteMapBytes + 256 * 4;

// map[i] = nearest entry (0..254) of palette to the 15-bit colour i, each channel taken x 8.
void computePaletteMap(const PaletteQuad* palette, std::uint8_t* map);

// Reads the colour map of a TGA with one into palette (red, green, blue; the fourth bytes are
// kept), computes map from it and writes both as a table file. 0, or -1.
int createPaletteTable(ByteSource& src, const SinkOpener& openSink, PaletteQuad* palette,
                       std::uint8_t* map);

// Loads a table file into map and palette; -1, and both unchanged, when it is shorter than a table.
int loadPaletteTable(ByteSource& src, PaletteQuad* palette, std::uint8_t* map);

}  // namespace obutil
