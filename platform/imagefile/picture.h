// The in-memory form of an opened image and the encoders that write it as TGA and PCX.
// Private to the image-file library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagefile::detail {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Either colour-mapped (indices into palette, at most 256 entries) or true colour (rgb).
struct Picture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool indexed = false;
    std::vector<std::uint8_t> indices;  // width x height, rows top first
    std::vector<Rgb> palette;           // indexed only
    std::vector<std::uint8_t> rgb;      // width x height x 3, rows top first; true colour only
};

std::vector<std::uint8_t> encodeTga(const Picture& p);
std::vector<std::uint8_t> encodePcx(const Picture& p);

}  // namespace imagefile::detail
