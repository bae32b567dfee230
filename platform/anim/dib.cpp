// BMP/DIB reading for the animation player: headers, colour tables, uncompressed and RLE rows.
// Every read is checked against the file, every write against the picture.
#include "platform/anim/dib.h"

#include <algorithm>
#include <cstdlib>

namespace anim {

namespace {

// Assembles n bytes, lowest first, by walking from the last byte down: 28 00 (hex) gives 40. It
// does no bounds check, so the caller must already know that at + n lies within b.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// The index holds its bits as rrrgggbb, each part stretched to 0..255: index 224 (binary 11100000)
// becomes 255, 0, 0. index332 packs the same layout, so the two must change together.
void set332Palette(Picture& p) {
    for (int i = 0; i < 256; ++i) {
        int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
        p.palette[i * 3] = static_cast<std::uint8_t>(r * 255 / 7);
        p.palette[i * 3 + 1] = static_cast<std::uint8_t>(g * 255 / 7);
        p.palette[i * 3 + 2] = static_cast<std::uint8_t>(b * 255 / 3);
    }
}

// Rounds each channel to its nearest level instead of cutting it off: red 128 gives (896 + 127) /
// 255 = 4, which the palette shows as 145.
std::uint8_t index332(int r, int g, int b) {
    return static_cast<std::uint8_t>(((r * 7 + 127) / 255) << 5 | ((g * 7 + 127) / 255) << 2 | ((b * 3 + 127) / 255));
}

}  // namespace

// The 26 bytes are the 14-byte file header plus the smallest info header of 12, so readDib can
// read every field up to offset 25 without another check.
bool looksLikeDib(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M';
}

// The checks up to the pixel offset leave picture untouched. A Truncated result after the reset
// leaves it partly filled, so callers must look at the result before using it.
DibError readDib(const std::vector<std::uint8_t>& b, Picture& picture) {
    if (!looksLikeDib(b)) return DibError::NotDib;
    std::size_t bitsOffset = le(b, 10, 4);
    std::uint32_t infoSize = le(b, 14, 4);
    long width, height;
    int bpp, compression = 0, coloursUsed = 0;
    std::size_t tableAt = 14 + infoSize, entrySize = 4;
    if (infoSize == 12) {
        width = static_cast<std::int16_t>(le(b, 18, 2));
        height = static_cast<std::int16_t>(le(b, 20, 2));
        bpp = static_cast<int>(le(b, 24, 2));
        entrySize = 3;
    } else if (infoSize >= 40 && b.size() >= 14 + 40) {
        // The signed cast matters: a negative height marks rows stored top-down.
        width = static_cast<std::int32_t>(le(b, 18, 4));
        height = static_cast<std::int32_t>(le(b, 22, 4));
        bpp = static_cast<int>(le(b, 28, 2));
        compression = static_cast<int>(le(b, 30, 4));
        // The cap keeps the palette loop within 256 entries, whatever the header claims.
        coloursUsed = static_cast<int>(std::min<std::uint32_t>(le(b, 46, 4), 256));
    } else {
        return DibError::NotDib;
    }
    bool topDown = height < 0;
    height = std::labs(height);
    if (width <= 0 || height <= 0 || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kMaxPixels)
        return DibError::BadSize;
    bool rle = compression == 1 || compression == 2;
    if (!(compression == 0 || (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4)))
        return DibError::Unsupported;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return DibError::Unsupported;
    if (bitsOffset >= b.size()) return DibError::Truncated;

    picture.reset(static_cast<int>(width), static_cast<int>(height));
    if (bpp <= 8) {
        // A count of zero means a full table, such as 16 entries at 4 bits. Entries are stored
        // blue, green, red and are swapped here.
        int entries = coloursUsed ? coloursUsed : (1 << bpp);
        for (int i = 0; i < entries; ++i) {
            std::size_t at = tableAt + i * entrySize;
            if (at + 3 > b.size()) return DibError::Truncated;
            picture.palette[i * 3] = b[at + 2];
            picture.palette[i * 3 + 1] = b[at + 1];
            picture.palette[i * 3 + 2] = b[at];
        }
    } else {
        set332Palette(picture);
    }
    // Maps a stored row to a picture row: with height 3, stored row 0 of a bottom-up file lands in
    // row 2.
    auto rowAt = [&](long y) { return picture.pixels.data() + (topDown ? y : height - 1 - y) * width; };

    if (rle) {
        // Rows are counted from the bottom as stored; x/y outside the picture are dropped.
        long x = 0, y = 0;
        std::size_t at = bitsOffset;
        auto put = [&](long px, std::uint8_t v) {
            if (px >= 0 && px < width && y >= 0 && y < height) rowAt(y)[px] = v;
        };
        // Data that runs out between codes ends the picture without an error.
        while (at + 1 < b.size() && y < height) {
            int count = b[at], value = b[at + 1];
            at += 2;
            if (count > 0) {
                // At 4 bits a run alternates two colours, high half first: count 3 with value A5
                // (hex) writes A, 5, A.
                for (int i = 0; i < count; ++i, ++x)
                    put(x, static_cast<std::uint8_t>(bpp == 8 ? value : (i & 1 ? value & 15 : value >> 4)));
            } else if (value == 0) {
                x = 0;
                ++y;
            } else if (value == 1) {
                break;
            } else if (value == 2) {
                // A jump moves right and up by two further bytes; the pixels skipped are not
                // written.
                if (at + 1 >= b.size()) return DibError::Truncated;
                x += b[at];
                y += b[at + 1];
                at += 2;
            } else {
                // Literal pixels: five at 4 bits take 3 bytes, and the step below moves on by 4
                // because literals are padded to an even length.
                std::size_t bytes = bpp == 8 ? value : (value + 1) / 2;
                if (at + bytes > b.size()) return DibError::Truncated;
                for (int i = 0; i < value; ++i, ++x)
                    put(x, static_cast<std::uint8_t>(bpp == 8 ? b[at + i] : (i & 1 ? b[at + i / 2] & 15 : b[at + i / 2] >> 4)));
                at += (bytes + 1) & ~std::size_t(1);
            }
        }
        return DibError::None;
    }

    // Rows are padded to four bytes: width 5 at 24 bits is 120 bits, so 16 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    // Checking all rows at once lets the loop below read src unchecked.
    if (bitsOffset + stride * height > b.size()) return DibError::Truncated;
    for (long y = 0; y < height; ++y) {
        const std::uint8_t* src = b.data() + bitsOffset + stride * y;
        std::uint8_t* dst = rowAt(y);
        for (long x = 0; x < width; ++x) {
            switch (bpp) {
                // The leftmost pixel sits in the highest bit.
                case 1: dst[x] = (src[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: dst[x] = (src[x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
                case 8: dst[x] = src[x]; break;
                case 24: dst[x] = index332(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
                case 32: dst[x] = index332(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]); break;
            }
        }
    }
    return DibError::None;
}

}  // namespace anim
