// Encoders for the two formats the system stores: uncompressed TGA (type 1 with a 24-bit map,
// type 2 of 16 or 24 bits, bottom row first, no identification field) and RLE-coded PCX
// (version 5: 4 planes of 1 bit, 1 plane of 8 bits with a 256-colour palette, or 3 planes).
#include "platform/imagefile/picture.h"

#include <algorithm>

namespace imagefile::detail {

namespace {

// Low byte first, as TGA stores its 16-bit fields and pixels: 300 (0x012C) goes out as 2C 01. Bits
// above the sixteenth are dropped.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// An index beyond the palette gives black instead of a read past its end. The true-colour branch
// relies on rgb holding three bytes for each of the width x height pixels.
Rgb pixelAt(const Picture& p, int x, int y) {
    std::size_t i = static_cast<std::size_t>(y) * p.width + x;
    if (p.indexed) {
        std::uint8_t v = p.indices[i];
        return v < p.palette.size() ? p.palette[v] : Rgb{};
    }
    return Rgb{p.rgb[i * 3], p.rgb[i * 3 + 1], p.rgb[i * 3 + 2]};
}

// One run-length coded PCX line: runs of up to 63 equal bytes; single bytes below 0xC0 stand alone.
void pcxEncodeLine(const std::uint8_t* line, int length, std::vector<std::uint8_t>& out) {
    int i = 0;
    while (i < length) {
        std::uint8_t v = line[i];
        int run = 1;
        while (i + run < length && run < 63 && line[i + run] == v) ++run;
        // The two top bits mark a count byte and leave six bits for the count, hence the limit of
        // 63. A lone 0xC5 would be taken for a count, so it goes out as C1 C5; a lone 0x05 stays
        // one byte, and five of them become C5 05.
        if (run > 1 || (v & 0xC0) == 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(v);
        i += run;
    }
}

}  // namespace

std::vector<std::uint8_t> encodeTga(const Picture& p) {
    std::vector<std::uint8_t> out;
    const bool mapped = p.indexed;
    // An indexed picture takes 8-bit indices whatever its bitsPerPixel says. A 32-bit picture is
    // written with 24 bits, since rgb keeps no alpha.
    const bool words = !mapped && p.bitsPerPixel <= 16;
    const int depth = mapped ? 8 : (words ? 16 : 24);
    out.push_back(0);                        // identification length
    out.push_back(mapped ? 1 : 0);           // colour-map type
    out.push_back(mapped ? 1 : 2);           // image type
    put16(out, 0);                           // first entry
    // The map is written in full even for a short palette; the loop below fills the rest with
    // black, so each possible index byte has an entry.
    put16(out, mapped ? 256 : 0);            // colour-map length
    out.push_back(mapped ? 24 : 0);          // entry size
    put16(out, 0);                           // x origin
    put16(out, 0);                           // y origin
    put16(out, static_cast<unsigned>(p.width));
    put16(out, static_cast<unsigned>(p.height));
    out.push_back(static_cast<std::uint8_t>(depth));
    out.push_back(0);                        // bottom row first, no attribute bits
    if (mapped) {
        for (int i = 0; i < 256; ++i) {
            Rgb c = i < static_cast<int>(p.palette.size()) ? p.palette[i] : Rgb{};
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
    }
    // Reserved after the header and map are in place, so out.size() already counts them. The cast
    // makes the product a std::size_t before it can overflow an int.
    out.reserve(out.size() + static_cast<std::size_t>(p.width) * p.height * (depth / 8));
    // The walk from the last row up has to agree with the descriptor byte 0 written above;
    // changing one alone turns the picture upside down.
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            if (mapped) {
                out.push_back(p.indices[static_cast<std::size_t>(y) * p.width + x]);
                continue;
            }
            Rgb c = pixelAt(p, x, y);
            if (words) {
                // Five bits per channel, red highest: (200, 100, 50) becomes 25, 12, 6, which pack
                // to 0x6586 and are stored as 86 65.
                put16(out, static_cast<unsigned>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)));
            } else {
                out.push_back(c.b);
                out.push_back(c.g);
                out.push_back(c.r);
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> encodePcx(const Picture& p) {
    // Both tests are needed: the header has room for 16 colours and four planes carry indices up
    // to 15. A picture widened to 8 bits fails the first test and gets the 256-colour form even if
    // it uses few colours.
    const bool planar4 = p.indexed && p.bitsPerPixel <= 4 && p.palette.size() <= 16;
    const bool mapped8 = p.indexed && !planar4;
    const int bits = planar4 ? 1 : 8;
    const int planes = planar4 ? 4 : (mapped8 ? 1 : 3);
    int bytesPerLine = planar4 ? (p.width + 7) / 8 : p.width;
    // A width of 5 gives 1 byte per plane line in the 4-plane form, rounded up to 2, and 5 rounded
    // up to 6 in the others.
    bytesPerLine += bytesPerLine & 1;  // lines hold an even number of bytes

    std::vector<std::uint8_t> out(128, 0);
    out[0] = 10;  // manufacturer
    out[1] = 5;   // version
    out[2] = 1;   // run-length coding
    out[3] = static_cast<std::uint8_t>(bits);
    auto set16 = [&out](int at, unsigned v) {
        out[at] = static_cast<std::uint8_t>(v & 0xFF);
        out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    };
    // The header holds the last column and row, not the size: a width of 5 is stored as 4, with
    // the first column left at 0.
    set16(8, static_cast<unsigned>(p.width - 1));
    set16(10, static_cast<unsigned>(p.height - 1));
    set16(12, 72);
    set16(14, 72);
    if (planar4) {
        // At most 16 entries, so the last byte written is 18 + 15 * 3 = 63, just before the fields
        // that follow.
        for (std::size_t i = 0; i < p.palette.size(); ++i) {
            out[16 + i * 3] = p.palette[i].r;
            out[17 + i * 3] = p.palette[i].g;
            out[18 + i * 3] = p.palette[i].b;
        }
    }
    out[65] = static_cast<std::uint8_t>(planes);
    set16(66, static_cast<unsigned>(bytesPerLine));
    set16(68, 1);  // colour palette

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine));
    for (int y = 0; y < p.height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            // Needed for each plane, because the 4-plane branch only sets bits: those of the plane
            // before would otherwise remain.
            std::fill(line.begin(), line.end(), 0);
            for (int x = 0; x < p.width; ++x) {
                if (planar4) {
                    std::uint8_t v = p.indices[static_cast<std::size_t>(y) * p.width + x];
                    // The leftmost pixel is the highest bit. Index 5 (binary 0101) at x = 10 sets
                    // bit 0x20 of line[1] in planes 0 and 2.
                    if (v >> plane & 1) line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                } else if (mapped8) {
                    line[x] = p.indices[static_cast<std::size_t>(y) * p.width + x];
                } else {
                    Rgb c = pixelAt(p, x, y);
                    line[x] = plane == 0 ? c.r : (plane == 1 ? c.g : c.b);
                }
            }
            pcxEncodeLine(line.data(), bytesPerLine, out);
        }
    }
    if (mapped8) {
        // This byte announces the palette to readers, which look for it 769 bytes before the end
        // of the file; nothing may be appended after the 256 entries.
        out.push_back(0x0C);
        for (int i = 0; i < 256; ++i) {
            Rgb c = i < static_cast<int>(p.palette.size()) ? p.palette[i] : Rgb{};
            out.push_back(c.r);
            out.push_back(c.g);
            out.push_back(c.b);
        }
    }
    return out;
}

}  // namespace imagefile::detail
