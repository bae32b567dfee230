// The TGA display of the library: header checks, clipping against the clip area and the 8-bit
// and 15-bit workers, over any byte source (a file for SHOWTGA, memory for tests and fuzzing).
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi {
class DC;
}

namespace obutil {

struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colorMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t colorMapFirst = 0;
    std::uint16_t colorMapLength = 0;
    std::uint8_t colorMapEntrySize = 0;
    std::uint16_t xOrigin = 0, yOrigin = 0;
    std::uint16_t width = 0, height = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t descriptor = 0;
    bool topRowFirst() const { return (descriptor & 0x20) != 0; }
};
constexpr std::size_t kTgaHeaderSize = 18;

TgaHeader parseTgaHeader(const std::uint8_t* bytes);        // 18 bytes
void writeTgaHeader(const TgaHeader& h, std::uint8_t* out);  // 18 bytes

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual bool skip(std::int64_t count) = 0;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t read(void* buffer, std::size_t count) override;
    bool skip(std::int64_t count) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// SHOWTGA after the file was opened: 0 drawn, clipped away or not drawable; -1 refused or failed.
std::int16_t showTga(ByteSource& source, gdi::DC* dc, int x, int y, int flags);

}  // namespace obutil
