// TGA reading and the file-to-file conversions between the TGA variants the system stores:
// true colour to 15 bits, 8-bit colour-mapped to 15 bits, 15 bits to 8-bit colour-mapped
// through the palette table with error diffusion. Streams only; the exports open the files.
// The header and byte sources are those of the TGA display (showtga.h).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imagelib/libfile.h"
#include "imagelib/showtga.h"
#include "imagelib/state.h"

namespace obutil {

// Largest picture the converters take (64 Mpixel): a header claiming more is refused rather
// than answered with gigabytes of zero-filled output.
constexpr long long kMaxConvertPixels = 64LL * 1024 * 1024;

// Descriptor bits 4 and 5: where the first pixel of the file lies (bit 5 set: top row first).
constexpr std::uint8_t kTgaOriginBits = 0x30;

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all n bytes or reports failure.
    virtual bool write(const void* src, std::size_t n) = 0;
};

// A file of the library (names resolved as callers pass them) as a source or a destination.
class LibFileSource : public ByteSource {
public:
    explicit LibFileSource(LibFile& f) : f_(f) {}
    std::size_t read(void* dst, std::size_t n) override { return f_.read(dst, n); }
    bool skip(std::int64_t n) override { return f_.skip(n); }

private:
    LibFile& f_;
};

class LibFileSink : public ByteSink {
public:
    explicit LibFileSink(LibFile& f) : f_(f) {}
    bool write(const void* src, std::size_t n) override { return f_.write(src, n); }

private:
    LibFile& f_;
};

class MemorySink : public ByteSink {
public:
    bool write(const void* src, std::size_t n) override;
    std::vector<std::uint8_t> bytes;
};

// Reads the pixel rows of a TGA file, uncompressed or run-length coded, in file order.
// Rows the data does not hold come out as zeros.
class TgaRowReader {
public:
    TgaRowReader(ByteSource& src, const TgaHeader& h);
    int pixelBytes() const { return pixelBytes_; }
    std::size_t rowBytes() const { return rowBytes_; }
    // Fills row (rowBytes() bytes) with the next row.
    void readRow(std::uint8_t* row);
    bool ranShort() const { return short_; }

private:
    bool readPixel(std::uint8_t* px);
    ByteSource& src_;
    bool rle_;
    int pixelBytes_;
    std::size_t rowBytes_;
    bool short_ = false;
    int packetLeft_ = 0;
    bool packetIsRun_ = false;
    std::uint8_t runPixel_[4] = {};
};

// Reads the colour map that follows the identification field into 256 entries of blue, green,
// red, placed at their pixel values (first entry + position). Entries of 15/16 bits are 5-5-5
// words, of 32 bits carry an alpha byte that is dropped. Entries that would lie beyond 255 are
// skipped unread; entries the file does not have stay black.
void readTgaColorMap(ByteSource& src, const TgaHeader& h, std::uint8_t bgr[768]);
// Bytes of the colour map on disk.
std::size_t tgaColorMapBytes(const TgaHeader& h);

// The 15-bit word of an 8-bit colour.
inline std::uint16_t word555(int red, int green, int blue) {
    return static_cast<std::uint16_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}

// Opens the destination when the converter is ready to write; nullptr when it cannot.
using SinkOpener = std::function<ByteSink*()>;

// 24- or 32-bit true colour (type 2 or 10) to a 15-bit type-2 file. 0, or -1.
int convertTrueColourTo15(ByteSource& src, const SinkOpener& openSink);
// 8-bit colour-mapped (type 1 or 9) or grey (3 or 11) to a 15-bit type-2 file. 0, or -1.
int convertMapped8To15(ByteSource& src, const SinkOpener& openSink);
// 15/16-bit true colour (type 2 or 10) to 8-bit colour-mapped with error diffusion, the index
// of each pixel from map, the colours from palette. 8, or -1.
int convert15To8Diffused(ByteSource& src, const SinkOpener& openSink, const std::uint8_t* map,
                         const PaletteQuad* palette);

}  // namespace obutil
