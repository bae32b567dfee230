// Palette tables and their exports CREATEPALTABLE and SETPALTABLE, which keep the table in the
// library's shared state together with the current palette it belongs to.
#include "imagelib/palettetable.h"

#include <cstring>
#include <memory>
#include <optional>

#include "imagelib/convert_exports.h"

namespace obutil {

// Turns the colour map of a TGA into a lookup from 15-bit colours to palette entries, saves it as
// a table file and loads such files back. createPaletteTable fills the palette, computes the map
// from it and then writes both; loadPaletteTable reads the same layout in reverse. The two exports
// wrap files as sources and sinks and pass the shared state's CurrentPalette and map as the
// targets, so results land there directly.
void computePaletteMap(const PaletteQuad* palette, std::uint8_t* map) {
    for (int i = 0; i < static_cast<int>(kPaletteMapBytes); ++i) {
        // Shifts bind tighter than the mask: i = 31744 (31 << 10) gives red 31 * 8 = 248, green 0,
        // blue 0. No channel searched for exceeds 248.
        map[i] = static_cast<std::uint8_t>(
            NearestPaletteIndex((i >> 10 & 31) * 8, (i >> 5 & 31) * 8, (i & 31) * 8, palette));
    }
}

int createPaletteTable(ByteSource& src, const SinkOpener& openSink, PaletteQuad* palette,
                       std::uint8_t* map) {
    std::uint8_t raw[kTgaHeaderSize];
    if (src.read(raw, sizeof raw) != sizeof raw) return -1;
    const TgaHeader h = parseTgaHeader(raw);
    if (h.colorMapType != 1) return -1;  // nothing to build a table from
    src.skip(h.idLength);
    std::uint8_t bgr[768];
    readTgaColorMap(src, h, bgr);
    for (int i = 0; i < 256; ++i) {
        // The colour map holds blue, green, red. The flags byte is not set here, so the value
        // already in palette goes into the file.
        palette[i].red = bgr[3 * i + 2];
        palette[i].green = bgr[3 * i + 1];
        palette[i].blue = bgr[3 * i];
    }
    computePaletteMap(palette, map);

    ByteSink* sink = openSink();
    if (!sink || !sink->write(map, kPaletteMapBytes)) return -1;
    std::uint8_t entries[1024];
    for (int i = 0; i < 256; ++i) {
        entries[4 * i] = palette[i].red;
        entries[4 * i + 1] = palette[i].green;
        entries[4 * i + 2] = palette[i].blue;
        entries[4 * i + 3] = palette[i].flags;
    }
    return sink->write(entries, sizeof entries) ? 0 : -1;
}

int loadPaletteTable(ByteSource& src, PaletteQuad* palette, std::uint8_t* map) {
    // Reading into a buffer first means a short file is noticed before the palette or map is
    // touched.
    auto bytes = std::make_unique<std::uint8_t[]>(kPaletteTableFileBytes);
    if (src.read(bytes.get(), kPaletteTableFileBytes) != kPaletteTableFileBytes) return -1;
    std::memcpy(map, bytes.get(), kPaletteMapBytes);
    const std::uint8_t* e = bytes.get() + kPaletteMapBytes;
    for (int i = 0; i < 256; ++i) {
        palette[i].red = e[4 * i];
        palette[i].green = e[4 * i + 1];
        palette[i].blue = e[4 * i + 2];
        palette[i].flags = e[4 * i + 3];
    }
    return 0;
}

}  // namespace obutil

using namespace obutil;

OBUTIL_EXPORT std::int16_t CREATEPALTABLE(const char* source, const char* table) {
    LibFile in(source, LibFile::Read);
    if (!in.isOpen() || !table) return -1;
    std::optional<LibFile> out;
    std::optional<LibFileSink> sink;
    LibFileSource src(in);
    ObutilState& s = obutilState();
    int result = createPaletteTable(
        src,
        [&]() -> ByteSink* {
            // The table file is created only when createPaletteTable asks for the sink, so a
            // refused source leaves it alone.
            out.emplace(table, LibFile::Create);
            if (out->isOpen()) sink.emplace(*out);
            return sink ? &*sink : nullptr;
        },
        s.CurrentPalette, s.paletteTable.map);
    // A failed close counts as a failed write. out is still empty when the source was refused
    // before the opener ran.
    if (out && !out->close()) result = -1;
    return static_cast<std::int16_t>(result);
}

OBUTIL_EXPORT std::int16_t SETPALTABLE(const char* table) {
    LibFile in(table, LibFile::Read);
    if (!in.isOpen()) return -1;
    LibFileSource src(in);
    ObutilState& s = obutilState();
    return static_cast<std::int16_t>(loadPaletteTable(src, s.CurrentPalette, s.paletteTable.map));
}
