// The exported TGA conversions: they open the files by name and hand the streams to the
// converters, closing exactly what they opened on every path.
#include <memory>
#include <optional>

#include "imagelib/convert_tga.h"
#include "imagelib/convert_exports.h"

using namespace obutil;

namespace {

// One conversion from the source file to the destination file. eagerCreate: the destination
// is created as soon as the source is open (before the header is read), as the 15-bit
// converters do; otherwise when the converter is ready to write.
template <typename Convert>
std::int16_t convertFiles(const char* source, const char* destination, bool eagerCreate, Convert convert) {
    if (!source || !destination) return -1;
    LibFile in(source, LibFile::Read);
    if (!in.isOpen()) return -1;
    std::optional<LibFile> out;
    std::optional<LibFileSink> sink;
    auto open = [&]() -> ByteSink* {
        if (!out) {
            out.emplace(destination, LibFile::Create);
            if (out->isOpen()) sink.emplace(*out);
        }
        return sink ? &*sink : nullptr;
    };
    int result = -1;
    if (!eagerCreate || open()) {
        LibFileSource src(in);
        result = convert(src, open);
    }
    if (out && !out->close()) result = -1;
    return static_cast<std::int16_t>(result);
}

}  // namespace

OBUTIL_EXPORT std::int16_t GETTGAPELDEPTH(const char* file) {
    LibFile in(file, LibFile::Read);
    if (!in.isOpen()) return -1;
    std::uint8_t raw[kTgaHeaderSize];
    return in.read(raw, sizeof raw) == sizeof raw ? raw[16] : -1;
}

OBUTIL_EXPORT std::int16_t TGA32_24TO15(const char* source, const char* destination) {
    return convertFiles(source, destination, true,
                        [](ByteSource& src, const SinkOpener& open) { return convertTrueColourTo15(src, open); });
}

OBUTIL_EXPORT std::int16_t TGA8TO16(const char* source, const char* destination) {
    return convertFiles(source, destination, true,
                        [](ByteSource& src, const SinkOpener& open) { return convertMapped8To15(src, open); });
}

OBUTIL_EXPORT std::int16_t CUTTGAFILE(const char* source, const char* destination) {
    return convertFiles(source, destination, false, [](ByteSource& src, const SinkOpener& open) {
        ObutilState& s = obutilState();
        return convert15To8Diffused(src, open, s.paletteTable.map, s.CurrentPalette);
    });
}
