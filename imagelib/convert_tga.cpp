// TGA header, colour map and row reading, and the three TGA-to-TGA conversions. Rows stream
// through buffers sized from the image; what a short file does not hold is converted as zeros.
#include "imagelib/convert_tga.h"

#include <algorithm>
#include <cstring>

namespace obutil {

namespace {

// Low byte first whatever the host's byte order: the bytes 0x34, 0x12 give 0x1234.
std::uint16_t get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

bool isRle(const TgaHeader& h) { return h.imageType >= 9 && h.imageType <= 11; }
bool isTrueColour(const TgaHeader& h) { return h.imageType == 2 || h.imageType == 10; }
bool isMapped(const TgaHeader& h) { return h.imageType == 1 || h.imageType == 9; }
bool isGrey(const TgaHeader& h) { return h.imageType == 3 || h.imageType == 11; }

// Header and identification field; false when the header is not all there or the picture
// is larger than the converters take.
bool readHeader(ByteSource& src, TgaHeader& h) {
    std::uint8_t raw[kTgaHeaderSize];
    if (src.read(raw, sizeof raw) != sizeof raw) return false;
    h = parseTgaHeader(raw);
    // The product is taken in 64 bits because two 16-bit sides can exceed an int: 65535 x 65535 is
    // 4294836225. A picture of exactly 8192 x 8192 equals the limit and still passes.
    if (static_cast<long long>(h.width) * h.height > kMaxConvertPixels) return false;
    // Leaves the source at the colour map, or at the pixels when there is none; the converters
    // rely on this position.
    src.skip(h.idLength);
    return true;
}

// A 15-bit output header: uncompressed true colour, no map, the source's place and size, and
// of the descriptor only the origin bits (attribute bits would make readers take the zero
// top bit of each word for transparency).
TgaHeader header15From(const TgaHeader& s) {
    TgaHeader d;
    d.imageType = 2;
    d.xOrigin = s.xOrigin;
    d.yOrigin = s.yOrigin;
    d.width = s.width;
    d.height = s.height;
    // The words are stored as 16 bits with bit 15 clear, which is how word555 builds them.
    d.bitsPerPixel = 16;
    d.descriptor = s.descriptor & kTgaOriginBits;
    return d;
}

bool writeHeader(ByteSink& sink, const TgaHeader& h) {
    std::uint8_t raw[kTgaHeaderSize];
    writeTgaHeader(h, raw);
    return sink.write(raw, sizeof raw);
}

bool writeWords(ByteSink& sink, const std::vector<std::uint16_t>& words) {
    // Each row is serialised low byte first into its own buffer, so the output does not depend on
    // the host. An empty row writes zero bytes.
    std::vector<std::uint8_t> bytes(words.size() * 2);
    for (std::size_t i = 0; i < words.size(); ++i) put16(&bytes[2 * i], words[i]);
    return sink.write(bytes.data(), bytes.size());
}

// Adds one share of the diffused error to the three 5-bit channels at t, held to 0..31.
inline void addShare(std::int16_t* t, int er, int eg, int eb, int numerator) {
    // The division truncates toward zero, so small errors fade: an error of 5 passes on 2, 0, 1
    // and 0 for the numerators 7, 3, 5 and 1. Holding the sum to 0..31 keeps each channel within
    // its five bits when the map index is built from it.
    t[0] = static_cast<std::int16_t>(std::clamp(t[0] + er * numerator / 16, 0, 31));
    t[1] = static_cast<std::int16_t>(std::clamp(t[1] + eg * numerator / 16, 0, 31));
    t[2] = static_cast<std::int16_t>(std::clamp(t[2] + eb * numerator / 16, 0, 31));
}

}  // namespace

// ---- sinks and rows -----------------------------------------------------------------------

bool MemorySink::write(const void* src, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(src);
    bytes.insert(bytes.end(), p, p + n);
    return true;
}

// Rows are read from where the source stands, so the identification field and colour map must be
// passed first. Depths round up to whole bytes: 15 and 16 bits take 2, 24 bits take 3. For
// run-length data the depth may not exceed 32 bits, since runPixel_ holds four bytes.
TgaRowReader::TgaRowReader(ByteSource& src, const TgaHeader& h)
    : src_(src), rle_(isRle(h)), pixelBytes_((h.bitsPerPixel + 7) / 8),
      rowBytes_(static_cast<std::size_t>(h.width) * ((h.bitsPerPixel + 7) / 8)) {}

bool TgaRowReader::readPixel(std::uint8_t* px) {
    if (!rle_) return src_.read(px, pixelBytes_) == static_cast<std::size_t>(pixelBytes_);
    // The packet state lives in members, so a packet that crosses the end of a row carries on in
    // the next readRow call.
    if (packetLeft_ == 0) {
        std::uint8_t head;
        if (src_.read(&head, 1) != 1) return false;
        packetIsRun_ = (head & 0x80) != 0;
        // The low seven bits hold the count less one: 0x83 is a run of 4 pixels, 0x02 announces 3
        // literal pixels.
        packetLeft_ = (head & 0x7F) + 1;
        if (packetIsRun_ && src_.read(runPixel_, pixelBytes_) != static_cast<std::size_t>(pixelBytes_))
            return false;
    }
    --packetLeft_;
    if (packetIsRun_) {
        std::memcpy(px, runPixel_, pixelBytes_);
        return true;
    }
    return src_.read(px, pixelBytes_) == static_cast<std::size_t>(pixelBytes_);
}

void TgaRowReader::readRow(std::uint8_t* row) {
    if (rowBytes_ == 0) return;  // a picture without columns: its row buffer may be no buffer at all
    std::memset(row, 0, rowBytes_);
    // Once the data has run out the source is not touched again, and each later row is all zeros.
    if (short_) return;
    if (!rle_) {
        std::size_t got = src_.read(row, rowBytes_);
        if (got < rowBytes_) {
            short_ = true;
            std::memset(row + got, 0, rowBytes_ - got);
        }
        return;
    }
    for (std::size_t at = 0; at < rowBytes_; at += pixelBytes_) {
        if (!readPixel(row + at)) {
            short_ = true;
            // Clears from the failed pixel on, as readPixel may have stored part of it before the
            // data ended.
            std::memset(row + at, 0, rowBytes_ - at);
            return;
        }
    }
}

std::size_t tgaColorMapBytes(const TgaHeader& h) {
    // The map is measured whatever the image type, because a true-colour file may carry one that
    // has to be skipped. For example, 256 entries of 15 bits take 512 bytes.
    if (h.colorMapType == 0) return 0;
    return static_cast<std::size_t>(h.colorMapLength) * ((h.colorMapEntrySize + 7) / 8);
}

void readTgaColorMap(ByteSource& src, const TgaHeader& h, std::uint8_t bgr[768]) {
    std::memset(bgr, 0, 768);
    if (h.colorMapType == 0) return;
    const int entryBytes = (h.colorMapEntrySize + 7) / 8;
    // Counts the entries that land in 0..255. With first 250 and length 20 it is 6, and the other
    // 14 are skipped below; a first entry of 256 or more gives 0.
    const int fit = std::clamp(256 - static_cast<int>(h.colorMapFirst), 0, static_cast<int>(h.colorMapLength));
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(fit) * entryBytes);
    std::size_t got = src.read(raw.data(), raw.size());
    std::fill(raw.begin() + static_cast<std::ptrdiff_t>(got), raw.end(), 0);
    // Entries that do not fit must still be passed over, or the pixel rows would start inside the
    // map.
    src.skip(static_cast<std::size_t>(h.colorMapLength - fit) * entryBytes);
    // With an entry size of zero raw is empty and must not be indexed below.
    if (entryBytes == 0) return;
    for (int k = 0; k < fit; ++k) {
        const std::uint8_t* e = &raw[static_cast<std::size_t>(k) * entryBytes];
        std::uint8_t* out = &bgr[3 * (h.colorMapFirst + k)];
        if (entryBytes == 2) {
            unsigned w = get16(e);
            // Five bits become the top bits of a byte, so 31 gives 248. word555 shifts them down
            // again and recovers the same five bits.
            out[0] = static_cast<std::uint8_t>((w & 31) << 3);
            out[1] = static_cast<std::uint8_t>((w >> 5 & 31) << 3);
            out[2] = static_cast<std::uint8_t>((w >> 10 & 31) << 3);
        } else if (entryBytes >= 3) {
            out[0] = e[0];
            out[1] = e[1];
            out[2] = e[2];
        }
    }
}

// ---- conversions --------------------------------------------------------------------------

int convertTrueColourTo15(ByteSource& src, const SinkOpener& openSink) {
    TgaHeader h;
    if (!readHeader(src, h)) return -1;
    if (!isTrueColour(h) || (h.bitsPerPixel != 24 && h.bitsPerPixel != 32)) return -1;
    src.skip(tgaColorMapBytes(h));
    // Asked for only after the header is accepted, so with an opener that creates on demand a
    // refused source leaves no destination behind.
    ByteSink* sink = openSink();
    if (!sink || !writeHeader(*sink, header15From(h))) return -1;
    TgaRowReader rows(src, h);
    const int bpp = rows.pixelBytes();
    std::vector<std::uint8_t> row(rows.rowBytes());
    std::vector<std::uint16_t> out(h.width);
    for (int y = 0; y < h.height; ++y) {
        rows.readRow(row.data());
        for (int x = 0; x < h.width; ++x) {
            const std::uint8_t* p = &row[static_cast<std::size_t>(x) * bpp];
            // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
            out[x] = word555(p[2], p[1], p[0]);
        }
        if (!writeWords(*sink, out)) return -1;
    }
    return 0;
}

int convertMapped8To15(ByteSource& src, const SinkOpener& openSink) {
    TgaHeader h;
    if (!readHeader(src, h)) return -1;
    const bool mapped = isMapped(h) && h.colorMapType == 1;
    if ((!mapped && !isGrey(h)) || h.bitsPerPixel != 8) return -1;
    // The 256 possible pixel values are converted once, leaving one lookup per pixel. A grey value
    // of 200 gives 25 in each channel, the word 26425.
    std::uint16_t words[256];
    if (mapped) {
        std::uint8_t bgr[768];
        readTgaColorMap(src, h, bgr);
        for (int i = 0; i < 256; ++i) words[i] = word555(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]);
    } else {
        src.skip(tgaColorMapBytes(h));
        for (int i = 0; i < 256; ++i) words[i] = word555(i, i, i);
    }
    ByteSink* sink = openSink();
    if (!sink || !writeHeader(*sink, header15From(h))) return -1;
    TgaRowReader rows(src, h);
    std::vector<std::uint8_t> row(rows.rowBytes());
    std::vector<std::uint16_t> out(h.width);
    for (int y = 0; y < h.height; ++y) {
        rows.readRow(row.data());
        for (int x = 0; x < h.width; ++x) out[x] = words[row[x]];
        if (!writeWords(*sink, out)) return -1;
    }
    return 0;
}

// Works with two rows at a time, since each pixel's error goes to its right neighbour and to the
// row below. The map must have an entry for each of the 32768 channel combinations, and palette
// 256 entries.
int convert15To8Diffused(ByteSource& src, const SinkOpener& openSink, const std::uint8_t* map,
                         const PaletteQuad* palette) {
    TgaHeader h;
    if (!readHeader(src, h)) return -1;
    if (!isTrueColour(h) || (h.bitsPerPixel != 15 && h.bitsPerPixel != 16)) return -1;
    src.skip(tgaColorMapBytes(h));

    TgaHeader d;
    d.colorMapType = 1;
    d.imageType = 1;
    d.colorMapLength = 256;
    d.colorMapEntrySize = 24;
    d.width = h.width;
    d.height = h.height;
    d.bitsPerPixel = 8;
    d.descriptor = h.descriptor & kTgaOriginBits;
    std::uint8_t colourMap[768];
    for (int i = 0; i < 256; ++i) {
        // Colour map entries go out blue first, in the 24-bit size declared in the header above.
        colourMap[3 * i] = palette[i].blue;
        colourMap[3 * i + 1] = palette[i].green;
        colourMap[3 * i + 2] = palette[i].red;
    }
    ByteSink* sink = openSink();
    if (!sink || !writeHeader(*sink, d) || !sink->write(colourMap, sizeof colourMap)) return -1;

    // Rows are held as red, green, blue channel values (bit 15 of each word dropped).
    const int w = h.width;
    TgaRowReader rows(src, h);
    std::vector<std::uint8_t> raw(rows.rowBytes());
    auto readChannels = [&](std::vector<std::int16_t>& row) {
        rows.readRow(raw.data());
        for (int x = 0; x < w; ++x) {
            const unsigned word = get16(&raw[2 * static_cast<std::size_t>(x)]);
            row[3 * x] = static_cast<std::int16_t>(word >> 10 & 31);
            row[3 * x + 1] = static_cast<std::int16_t>(word >> 5 & 31);
            row[3 * x + 2] = static_cast<std::int16_t>(word & 31);
        }
    };
    std::vector<std::int16_t> current(3 * static_cast<std::size_t>(w)), next(current.size());
    std::vector<std::uint8_t> out(w);
    // The first row is loaded ahead of the loop, which then always reads one row further. A
    // picture of height 0 reads no row and yields just header and colour map.
    if (h.height > 0) readChannels(current);
    for (int y = 0; y < h.height; ++y) {
        if (y + 1 < h.height) {
            readChannels(next);
        } else {
            // The last row has nothing below it; the shares it adds here are never turned into
            // pixels.
            std::fill(next.begin(), next.end(), 0);
        }
        std::int16_t* cur = current.data();
        std::int16_t* below = next.data();
        for (int i = 0; i < w; ++i) {
            const int r = cur[3 * i], g = cur[3 * i + 1], b = cur[3 * i + 2];
            // The channels already include the error from pixels handled earlier. Pure red, 31, 0,
            // 0, looks up entry 31744.
            const std::uint8_t index = map[r << 10 | g << 5 | b];
            const PaletteQuad& c = palette[index];
            // Palette colours are cut to five bits so that the difference is in the same units as
            // the channels.
            const int er = r - (c.red >> 3), eg = g - (c.green >> 3), eb = b - (c.blue >> 3);
            if (er | eg | eb) {
                // The shares are 7, 3, 5 and 1 sixteenths. Those that would fall outside the left
                // or right edge are dropped, which also keeps the writes inside the row buffers.
                if (i + 1 < w) addShare(cur + 3 * (i + 1), er, eg, eb, 7);
                if (i > 0) addShare(below + 3 * (i - 1), er, eg, eb, 3);
                addShare(below + 3 * i, er, eg, eb, 5);
                if (i + 1 < w) addShare(below + 3 * (i + 1), er, eg, eb, 1);
            }
            out[i] = index;
        }
        if (!sink->write(out.data(), out.size())) return -1;
        // The row below, with its errors added, becomes the current one; the old buffer is
        // refilled on the next pass.
        current.swap(next);
    }
    return 8;
}

}  // namespace obutil
