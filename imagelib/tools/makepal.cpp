// Build-time maker of the palette table default.pal: draws the system's 8-bit palette (a colour
// cube, greys and static colours) as a 16 x 16 colour-mapped TGA and has the library's
// CREATEPALTABLE turn that image's colour map into the table.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "imagelib/convert_exports.h"
#include "platform/gdi/palette.h"

namespace {

// Entries 0..215 a 6 x 6 x 6 colour cube (black first), then the greys of the 15-bit levels
// (multiples of 8) up to 240 that lie at least 4 away from the cube's own, then the static
// colours of the system palette not yet present and not near white (white itself
// comes from the cube: NearestPaletteIndex never chooses the last entry), then black.
std::vector<gdi::PaletteEntry> systemPalette8() {
    std::vector<gdi::PaletteEntry> p;
    static const std::uint8_t levels[6] = {0, 51, 102, 153, 204, 255};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) p.push_back({levels[r], levels[g], levels[b], 0});
    for (int v = 8; v <= 240; v += 8) {
        bool nearCube = false;
        for (int level : levels) nearCube = nearCube || std::abs(v - level) < 4;
        if (!nearCube) p.push_back({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                                    static_cast<std::uint8_t>(v), 0});
    }
    for (const gdi::PaletteEntry& e : gdi::staticColors()) {
        const bool present = std::find(p.begin(), p.end(), gdi::PaletteEntry{e.red, e.green, e.blue, 0}) != p.end();
        const bool nearWhite = e.red > 240 && e.green > 240 && e.blue > 230;
        if (!present && !nearWhite && p.size() < 255) p.push_back({e.red, e.green, e.blue, 0});
    }
    p.resize(256, gdi::PaletteEntry{0, 0, 0, 0});
    return p;
}

bool writePaletteImage(const char* path, const std::vector<gdi::PaletteEntry>& palette) {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[1] = 1;      // colour map
    bytes[2] = 1;      // colour-mapped
    bytes[6] = 1;      // 256 entries
    bytes[7] = 24;     // of 24 bits
    bytes[12] = 16;    // 16 x 16 pixels
    bytes[14] = 16;
    bytes[16] = 8;
    bytes[17] = 0x20;  // top row first
    for (const auto& e : palette) {
        bytes.push_back(e.blue);
        bytes.push_back(e.green);
        bytes.push_back(e.red);
    }
    for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<std::uint8_t>(v));
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s palette-image.tga default.pal\n", argv[0]);
        return 2;
    }
    if (!writePaletteImage(argv[1], systemPalette8())) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (CREATEPALTABLE(argv[1], argv[2]) != 0) {
        std::fprintf(stderr, "cannot make the palette table %s\n", argv[2]);
        return 1;
    }
    return 0;
}
