// Colour palettes: logical palettes that drawing code creates, and the system palette of
// the 8-bit display that logical palettes are realised into. Knows nothing of surfaces.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/surface.h"

namespace gdi {

// Entry flags as stored in logical palettes.
constexpr std::uint8_t PC_RESERVED = 0x01;    // entry may be animated; never matched by other palettes
constexpr std::uint8_t PC_EXPLICIT = 0x02;    // red byte is an index into the system palette
constexpr std::uint8_t PC_NOCOLLAPSE = 0x04;  // entry takes a free system slot of its own

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

// A palette of up to 256 (logical palettes: any count up to 65535) colours.
class Palette {
public:
    Palette() = default;
    explicit Palette(std::vector<PaletteEntry> entries) : entries_(std::move(entries)) {}
    int size() const { return static_cast<int>(entries_.size()); }
    void resize(int n) { entries_.resize(n < 0 ? 0 : n); }
    const PaletteEntry& entry(int i) const { return entries_[i]; }
    PaletteEntry& entry(int i) { return entries_[i]; }
    const std::vector<PaletteEntry>& entries() const { return entries_; }

    // Copies count entries from first; returns the number copied (clipped to the palette).
    int getEntries(int first, int count, PaletteEntry* out) const;
    int setEntries(int first, int count, const PaletteEntry* in);

    // Index of the entry nearest to c (squared RGB distance), first of equals; 0 for an empty palette.
    int nearestIndex(ColorRef c) const;
    ColorRef colorOf(int index) const;  // black outside the palette

    // Bumped by every change, so mapping tables built from the palette know when to rebuild.
    std::uint64_t generation() const { return generation_; }
    void touch() { ++generation_; }

private:
    std::vector<PaletteEntry> entries_;
    std::uint64_t generation_ = 0;
};

// The 20 static colours the 8-bit display keeps in slots 0-9 and 246-255.
const std::array<PaletteEntry, 20>& staticColors();

}  // namespace gdi
