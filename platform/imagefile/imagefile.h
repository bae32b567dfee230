// Image files of the common formats behind small integer handles: open, information, draw,
// resize, reduction to 16 colours, widening of 4-bit images to 8 bits, save by extension, free.
// Decoding and resampling are ImageMagick's; TGA and PCX are written by our own encoders. All of
// it lives in a module loaded at the first call (libcorvane_imagefile.so, beside the program or
// library that calls it), so ImageMagick's libraries are not loaded until an image file is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagefile {

// Negative handles mean "not opened".
using Handle = std::int16_t;

struct Info {
    int width = 0;
    int height = 0;
    // As the file stores them: 1, 4 or 8 for colour-mapped and grey images, 16 for 15/16-bit
    // true colour, 24 or 32 for true colour; after reduce 4, after widen 8.
    int bitsPerPixel = 0;
};

// Images larger than this are refused when opened or resized (memory safety on outside input).
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 32LL * 1024 * 1024;
constexpr long long kMaxFileBytes = 512LL * 1024 * 1024;

// Reads TGA (also compressed), PCX, BMP, GIF, TIFF, PNG and JPEG. The format is taken from the
// file's contents (TGA, which has no signature, from the extension or as the last resort).
Handle open(const std::string& path);
// The same from bytes in memory; nameHint only lends its extension.
Handle openMemory(const std::vector<std::uint8_t>& bytes, const std::string& nameHint);

bool information(Handle h, Info& info);

// The picture at width x height: rows top first, three bytes R, G, B per pixel, no padding.
bool render(Handle h, int width, int height, std::vector<std::uint8_t>& rgb);

// Resamples the image in memory: colour-mapped images by nearest pixel (their map is kept),
// true-colour images with ImageMagick's filters.
bool resize(Handle h, int width, int height);

// Reduces the image to at most 16 colours (error-diffused); it becomes a 4-bit image.
bool reduceTo16Colours(Handle h);

// Makes a colour-mapped image of fewer than 8 bits an 8-bit one (pixels and map unchanged).
bool widenTo8Bit(Handle h);

// Writes the image in the format its extension asks for (case-insensitive): .tga (uncompressed,
// type 1 with a 256-entry 24-bit map, or type 2 of 16 or 24 bits), .pcx (4-plane 16-colour,
// 8-bit with a 256-colour palette, or 24-bit), and .bmp/.png/.gif/.tif/.tiff/.jpg/.jpeg through
// ImageMagick. The file is written beside its name and renamed into place when complete.
bool save(Handle h, const std::string& path);

bool release(Handle h);

// Number of handles currently open (for leak checks).
int openCount();

}  // namespace imagefile
