// Fuzzes the readers of the TGA converters (headers, identification fields, colour maps of
// any size and entry width, raw and run-length rows, short data) and of palette-table files.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "imagelib/convert_tga.h"
#include "imagelib/palettetable.h"

namespace {

// Counts what is written and keeps nothing.
class CountingSink : public obutil::ByteSink {
public:
    bool write(const void* src, std::size_t n) override {
        if (n) last_ = static_cast<const std::uint8_t*>(src)[n - 1];
        written += n;
        return true;
    }
    std::size_t written = 0;

private:
    volatile std::uint8_t last_ = 0;
};

struct Tables {
    std::vector<std::uint8_t> map = std::vector<std::uint8_t>(obutil::kPaletteMapBytes);
    std::array<obutil::PaletteQuad, 256> palette{};
    Tables() {
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                          static_cast<std::uint8_t>(i * 7), 0};
        for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24) % 255;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Tables tables;
    // Keep every run quick: a header claiming a huge picture is the reader's business only
    // up to its refusal, and zero-filling millions of rows proves nothing more.
    if (size >= 18) {
        const long long w = data[12] | data[13] << 8, h = data[14] | data[15] << 8;
        if (w * h > (1 << 16)) return 0;
    }
    auto convertWith = [&](auto convert) {
        obutil::MemorySource src(data, size);
        CountingSink sink;
        convert(src, [&sink]() -> obutil::ByteSink* { return &sink; });
    };
    convertWith([](obutil::ByteSource& s, const obutil::SinkOpener& o) { return obutil::convertTrueColourTo15(s, o); });
    convertWith([](obutil::ByteSource& s, const obutil::SinkOpener& o) { return obutil::convertMapped8To15(s, o); });
    convertWith([](obutil::ByteSource& s, const obutil::SinkOpener& o) {
        return obutil::convert15To8Diffused(s, o, tables.map.data(), tables.palette.data());
    });
    {
        obutil::MemorySource src(data, size);
        std::array<obutil::PaletteQuad, 256> palette{};
        std::vector<std::uint8_t> map(obutil::kPaletteMapBytes);
        obutil::loadPaletteTable(src, palette.data(), map.data());
    }
    {
        // The colour map reader alone, as the palette-table maker uses it (without the 32,768
        // searches, which are the same for every input).
        obutil::MemorySource src(data, size);
        std::uint8_t raw[18];
        if (src.read(raw, sizeof raw) == sizeof raw) {
            obutil::TgaHeader h = obutil::parseTgaHeader(raw);
            src.skip(h.idLength);
            std::uint8_t bgr[768];
            obutil::readTgaColorMap(src, h, bgr);
        }
    }
    return 0;
}
