// SHOWTGA: reads an uncompressed 8-bit colour-mapped or 15-bit true-colour TGA and draws it
// into a DC at the display depth, clipped vertically to the clip area. Every buffer is sized
// from the header; what a short file does not hold is never drawn.
#include "imagelib/showtga.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "imagelib/display_exports.h"
#include "imagelib/libfile.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

namespace obutil {

// Decodes a TGA header, decides whether the image can be drawn, and paints its visible rows into a
// DC. Control runs from SHOWTGA, which opens the file, to showTga, which must read in file order:
// header, id field, colour map, then the clipped rows it skips, so that the 8-bit or 16-bit worker
// starts exactly at the first row to draw. The workers take the display depth and fade flag from
// the shared state, and the 8-bit one writes the system palette back to it. Multi-byte header
// fields are low byte first, so 0x80 0x02 reads as 640.
TgaHeader parseTgaHeader(const std::uint8_t* b) {
    auto u16 = [&](int i) { return static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8)); };
    TgaHeader h;
    h.idLength = b[0];
    h.colorMapType = b[1];
    h.imageType = b[2];
    h.colorMapFirst = u16(3);
    h.colorMapLength = u16(5);
    h.colorMapEntrySize = b[7];
    h.xOrigin = u16(8);
    h.yOrigin = u16(10);
    h.width = u16(12);
    h.height = u16(14);
    h.bitsPerPixel = b[16];
    h.descriptor = b[17];
    return h;
}

void writeTgaHeader(const TgaHeader& h, std::uint8_t* o) {
    // Mirrors the reader's low-byte-first order, so a header written here parses back to the same
    // values: 640 is stored as 0x80, 0x02.
    auto put16 = [&](int i, std::uint16_t v) {
        o[i] = static_cast<std::uint8_t>(v);
        o[i + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    o[0] = h.idLength;
    o[1] = h.colorMapType;
    o[2] = h.imageType;
    put16(3, h.colorMapFirst);
    put16(5, h.colorMapLength);
    o[7] = h.colorMapEntrySize;
    put16(8, h.xOrigin);
    put16(10, h.yOrigin);
    put16(12, h.width);
    put16(14, h.height);
    o[16] = h.bitsPerPixel;
    o[17] = h.descriptor;
}

std::size_t MemorySource::read(void* buffer, std::size_t count) {
    // pos_ never exceeds size_, so the subtraction cannot wrap; at the end of the data n is 0.
    const std::size_t n = std::min(count, size_ - pos_);
    // memcpy must not be given a null pointer even for zero bytes, which an empty source could
    // hold.
    if (n) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
}

bool MemorySource::skip(std::int64_t count) {
    if (count < 0) return false;
    // A skip past the end stops at the end and still succeeds; the next read then returns 0. This
    // clamp keeps pos_ within size_.
    pos_ = static_cast<std::size_t>(std::min<std::uint64_t>(size_, pos_ + static_cast<std::uint64_t>(count)));
    return true;
}

namespace {

// The whole colour map, however long; entries it does not hold read as black.
struct ColorMap {
    std::vector<std::uint8_t> bytes;
    int entryBytes = 3;  // floor(entry size / 8)
    void entry(int i, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const {
        const std::size_t at = static_cast<std::size_t>(i) * entryBytes;
        // Entries of fewer than three whole bytes have no separate colour bytes and read as black.
        // So do indices past the map: with 16 entries of 3 bytes (48 in all), entry 16 starts at
        // 48 and 48 + 3 > 48. A 4-byte entry uses its first three bytes.
        if (entryBytes < 3 || at + 3 > bytes.size()) {
            r = g = b = 0;
            return;
        }
        b = bytes[at];
        g = bytes[at + 1];
        r = bytes[at + 2];
    }
};

// Realises the palette of the image in the DC as the flags ask (see SHOWTGA's flags).
void selectImagePalette(gdi::DC& dc, const std::vector<gdi::PaletteEntry>& entries, int flags) {
    ObutilState& s = obutilState();
    ProcessState& p = obutilProcessState();
    const bool background = s.FadeFlag != 0;
    if (flags & 1) p.CreatedPalette = std::make_shared<gdi::Palette>(entries);
    // Flag 4 selects the default palette first, so the DC lets go of the palette it had. If that
    // was CreatedPalette, the process drops its own reference too. With flags 1 and 4 together,
    // CreatedPalette is already the new palette here and is selected in the next step.
    if (flags & 4) {
        gdi::PalettePtr replaced = dc.selectPalette(gdi::defaultPalette(), background);
        dc.realizePalette();
        if (replaced == p.CreatedPalette) p.CreatedPalette.reset();
        replaced.reset();  // deleted
    }
    if ((flags & 1) && p.CreatedPalette) {
        gdi::PalettePtr replaced = dc.selectPalette(p.CreatedPalette, background);
        dc.realizePalette();
        // While FadeFlag is set the process keeps its reference, so the palette stays reachable
        // after this call.
        if (s.FadeFlag == 0) p.CreatedPalette.reset();  // the DC keeps it
        if (replaced == p.CreatedPalette) p.CreatedPalette.reset();
        replaced.reset();
    }
}

void readSystemPalette(gdi::DC& dc) {
    if (dc.format() != gdi::PixelFormat::Indexed8) return;  // only a palette display has one
    ObutilState& s = obutilState();
    const gdi::Palette& sys = dc.display().systemPalette();
    for (int i = 0; i < 256; ++i) {
        // Entries beyond the end of a shorter system palette become zero, so all 256 entries of
        // CurrentPalette are replaced.
        const gdi::PaletteEntry e = i < sys.size() ? sys.entry(i) : gdi::PaletteEntry{};
        s.CurrentPalette[i] = {e.red, e.green, e.blue, e.flags};
    }
}

std::int16_t showTga8Bit(ByteSource& src, gdi::DC& dc, const TgaHeader& h, const ColorMap& map, int x, int y,
                         int height, int flags) {
    ObutilState& s = obutilState();
    const int width = h.width;
    std::vector<gdi::PaletteEntry> entries(256);
    gdi::BitmapInfo info;
    info.width = width;
    info.height = height;
    info.bitCount = 8;
    info.colors.resize(256);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t r, g, b;
        map.entry(i, r, g, b);
        entries[i] = {r, g, b, 0};
        // Colours are packed as 0x00RRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
        info.colors[i] = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    }
    selectImagePalette(dc, entries, flags);

    // DIB rows take a multiple of four bytes: width 5 needs 3 bytes of padding and a stride of 8,
    // width 8 needs none.
    const int pad = width % 4 ? 4 - width % 4 : 0;
    const std::size_t stride = static_cast<std::size_t>(width) + pad;
    const std::size_t want = static_cast<std::size_t>(width) * height;
    // The trailing parentheses zero the buffer, so bytes a short file lacks are defined. nothrow
    // turns a failed allocation into a null pointer and a -1 result.
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[stride * height]());
    if (!pixels) {
        DebugMessage("Error in 8 Bit Shower Need " + std::to_string(stride * height) + " Bytes");
        // The palette was already realised above, so CurrentPalette is refreshed even though
        // nothing is drawn.
        readSystemPalette(dc);
        return -1;
    }
    const std::size_t got = src.read(pixels.get(), want);
    if (got < want) DebugMessage("Error Reading TGA8 File");
    if (pad) {  // spread the rows, last first, so that each is followed by its padding
        for (int row = height - 1; row >= 0; --row) {
            // Source and target can overlap, hence memmove. With width 5 and stride 8, row 1 moves
            // from bytes 5-9 to 8-12, over the start of row 2 at byte 10, so row 2 must have moved
            // already.
            std::memmove(pixels.get() + row * stride, pixels.get() + static_cast<std::size_t>(row) * width, width);
            std::memset(pixels.get() + row * stride + width, 0, pad);
        }
    }
    // Only rows that the file held are drawn (a partly read row is completed with zeros).
    const int rowsRead = static_cast<int>(std::min<std::size_t>(height, (got + width - 1) / width));
    // With width 5 and 12 bytes read, rowsRead rounds up to 3; row 2 holds 2 real pixels and its
    // other 3 are cleared.
    if (got < want) {
        const std::size_t partial = got % width;
        if (partial) std::memset(pixels.get() + (got / width) * stride + partial, 0, width - partial);
    }
    if (rowsRead > 0) {
        // The DIB is bottom-up: memory row 0 is its bottom row. Rows read are memory rows 0..rowsRead-1.
        const int skipped = height - rowsRead;
        // The file's first row is in memory row 0, which a DIB shows at the bottom, so a top-first
        // image is drawn with a negative height to mirror it. For a bottom-first image the missing
        // rows belong at the top, so drawing starts skipped rows lower.
        if (h.topRowFirst())
            dc.stretchDIBits(x, y + rowsRead - 1, width, -rowsRead, 0, skipped, width, rowsRead, pixels.get(), info,
                             gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
        else
            dc.stretchDIBits(x, y + skipped, width, rowsRead, 0, skipped, width, rowsRead, pixels.get(), info,
                             gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
    }
    if (s.DisplayDepth == 8) s.PaletteFlag = 0;
    readSystemPalette(dc);
    return 0;
}

std::int16_t showTga16Bit(ByteSource& src, gdi::DC& dc, const TgaHeader& h, int x, int y, int height) {
    ObutilState& s = obutilState();
    const int width = h.width;
    const std::size_t want = static_cast<std::size_t>(width) * height * 2;
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[want + 2048]());
    if (!pixels) {
        DebugMessage("Error Allocating 16 Bit Memory");
        return -1;
    }
    const std::size_t got = src.read(pixels.get(), want);
    if (got < want) DebugMessage("Error Reading 16 Bit TGA Shower");
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 2;
    // A partly read row counts as a row; its missing pixels are zero because the buffer was
    // cleared.
    const int rowsRead = static_cast<int>(std::min<std::size_t>(height, (got + rowBytes - 1) / rowBytes));

    std::unique_ptr<gdi::DC> memory = gdi::DC::createCompatible(dc);
    // The bitmap is one row high and compatible with the target DC; each image row is converted,
    // placed in it and copied out.
    memory->selectBitmap(dc.createCompatibleBitmap(width, 1));
    gdi::Surface& line = memory->surface();
    const std::size_t lineBytes = static_cast<std::size_t>(line.width()) * gdi::bytesPerPixel(line.format());
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * 3);
    const int depth = s.DisplayDepth;
    if (depth != 15 && depth != 16 && depth != 24) return 0;  // no conversion for this display

    for (int row = 0; row < rowsRead; ++row) {
        std::uint8_t* words = pixels.get() + row * rowBytes;
        const std::uint8_t* bitsOut = words;
        std::size_t bitsBytes = rowBytes;
        if (depth == 16) {
            for (int i = 0; i < width; ++i) {
                const unsigned w = words[2 * i] | (words[2 * i + 1] << 8);
                // Converts 5-5-5 to 5-6-5 in place. Green moves to the upper five bits of its
                // six-bit field and bit 15 is dropped: 0x7FFF becomes 0xFFDF.
                const unsigned v = (((w >> 10) & 31) << 11) | (((w >> 5) & 31) << 6) | (w & 31);
                words[2 * i] = static_cast<std::uint8_t>(v);
                words[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
            }
        } else if (depth == 24) {
            for (int i = 0; i < width; ++i) {
                const unsigned w = words[2 * i] | (words[2 * i + 1] << 8);
                // 24-bit pixels are stored blue, green, red, and each 5-bit channel is multiplied
                // by 8, so 31 becomes 248.
                converted[3 * i] = static_cast<std::uint8_t>((w & 31) * 8);
                converted[3 * i + 1] = static_cast<std::uint8_t>(((w >> 5) & 31) * 8);
                converted[3 * i + 2] = static_cast<std::uint8_t>(((w >> 10) & 31) * 8);
            }
            bitsOut = converted.data();
            bitsBytes = converted.size();
        }
        // The row's bits become the one-row bitmap's bits as they are, as far as the bitmap holds them.
        std::memcpy(line.row(0), bitsOut, std::min(bitsBytes, lineBytes));
        const int destY = h.topRowFirst() ? y + row : y + height - 1 - row;
        dc.bitBlt(x, destY, width, 1, memory.get(), 0, 0, gdi::SRCCOPY);
    }
    return 0;
}

}  // namespace

std::int16_t showTga(ByteSource& src, gdi::DC* dc, int x, int y, int flags) {
    std::uint8_t raw[kTgaHeaderSize];
    if (src.read(raw, sizeof raw) != sizeof raw) return -1;
    TgaHeader h = parseTgaHeader(raw);
    if (h.width > 1024 || h.height > 768) return -1;
    if (h.imageType != 1 && h.imageType != 2) return -1;
    if (h.imageType == 1 && (h.colorMapType == 0 || h.colorMapEntrySize < 24 || h.bitsPerPixel != 8)) return -1;
    if (h.imageType == 2 && h.bitsPerPixel != 16 && h.bitsPerPixel != 24) return -1;
    if (!dc) return -1;

    if (!src.skip(h.idLength)) return -1;
    ColorMap map;
    if (h.colorMapType != 0) {
        map.entryBytes = h.colorMapEntrySize / 8;
        // Entry sizes round up to whole bytes here, so a 15-bit entry takes two. The map is read
        // for true-colour images as well, because the pixels follow it.
        map.bytes.assign(static_cast<std::size_t>(h.colorMapLength) * ((h.colorMapEntrySize + 7) / 8), 0);
        src.read(map.bytes.data(), map.bytes.size());  // a short map leaves zeros
    }
    // The workers divide by the row size, so empty images must end here.
    if (h.width == 0 || h.height == 0) return 0;

    // Vertical clipping against the clip area: the rows that come first in the file are skipped.
    const ObutilState& s = obutilState();
    const int clipTop = s.ClipArea[1], clipBottom = s.ClipArea[3];
    int height = h.height;
    const int bottomRow = y + height - 1;
    if (bottomRow < clipTop || y > clipBottom) return 0;
    const int skipTop = y < clipTop ? clipTop - y : 0;
    // Clip bounds are inclusive. With bottom 479, y = 470 and height 20, the last row is 489, so
    // 10 rows fall below. A bottom-first file stores those first and they must be skipped; a
    // top-first file has them last, and they are simply not read.
    const int skipBottom = bottomRow > clipBottom ? bottomRow - clipBottom : 0;
    const int skipRows = h.topRowFirst() ? skipTop : skipBottom;
    src.skip(static_cast<std::int64_t>(skipRows) * h.width * (h.bitsPerPixel / 8));
    height -= skipTop + skipBottom;
    y += skipTop;
    if (height <= 0) return 0;

    if (h.imageType == 1 && h.colorMapType == 1)
        return showTga8Bit(src, *dc, h, map, x, y, height, flags) ? -1 : 0;
    if (h.imageType == 2 && h.bitsPerPixel == 16 && s.DisplayDepth > 8)
        return showTga16Bit(src, *dc, h, x, y, height) ? -1 : 0;
    // Reached by accepted images no worker handles, such as 24-bit ones or 16-bit ones at a depth
    // of 8 or less; nothing is drawn and the result is still 0.
    return 0;
}

}  // namespace obutil

OBUTIL_EXPORT std::int16_t SHOWTGA(OBHDC dc, std::int16_t x, std::int16_t y, std::int16_t, const char* file,
                                   std::int16_t flags) {
    obutil::LibFile f(file, obutil::LibFile::Read);
    if (!f.isOpen()) return -1;
    // Adapts the open file to ByteSource; it holds only a reference, so f must outlive it.
    struct FileSource : obutil::ByteSource {
        obutil::LibFile& file;
        explicit FileSource(obutil::LibFile& f) : file(f) {}
        std::size_t read(void* b, std::size_t n) override { return file.read(b, n); }
        bool skip(std::int64_t n) override { return file.skip(n); }
    } source(f);
    return obutil::showTga(source, static_cast<gdi::DC*>(dc), x, y, flags);
}
