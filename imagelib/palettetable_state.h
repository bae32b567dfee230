// Palette-table part of the library's shared state (kept by the conversion functions).
// Plain data only: it lives in shared memory that several processes map.
#pragma once

#include <cstdint>

struct PaletteTableState {
    // Palette index (0..254) for each 15-bit colour: red bits 10-14, green 5-9, blue 0-4.
    std::uint8_t map[32768];
};
