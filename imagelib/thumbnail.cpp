// CREATEICONFILE: a 1/8-scale thumbnail of what a DC shows, written as a TGA file: 8-bit with
// the icon palette on palette displays, 15-bit true colour on all others.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imagelib/display_exports.h"
#include "imagelib/libfile.h"
#include "imagelib/showtga.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

// Takes every eighth pixel of every eighth screen row, without averaging, by copying one row at a
// time into a bitmap one pixel high and reading its bytes. Each sample becomes a palette index or
// a 15-bit word, and the header, colour map and pixels are written at the end. The result is 0 on
// success and -1 on failure. On palette displays the shared IndexMap is overwritten.
OBUTIL_EXPORT std::int16_t CREATEICONFILE(OBHDC dcHandle, const char* file) {
    auto* dc = static_cast<gdi::DC*>(dcHandle);
    obutil::ObutilState& s = obutil::obutilState();
    if (!dc || s.ScreenWidth <= 0 || s.ScreenHeight <= 0) return -1;
    const int depth = s.DisplayDepth, pixelBytes = s.PixelBytes;
    const bool indexed = depth == 4 || depth == 8;
    const int tw = s.ScreenWidth / 8, th = s.ScreenHeight / 8;
    // A 24-bit display is read at three bytes per pixel but written at two.
    const int outBytes = std::min(pixelBytes, 2);
    const std::size_t fileBytes = static_cast<std::size_t>(tw) * th * outBytes;
    // At two bytes per pixel a 1600 x 1200 screen gives 200 x 150 x 2 = 60000 bytes and passes;
    // 2048 x 1536 gives 98304 and is refused.
    if (fileBytes >= 65536) return -1;  // the pixel block must stay below 64 KB
    std::vector<std::uint8_t> pixels;
    try {
        pixels.assign(static_cast<std::size_t>(tw) * th * std::max(pixelBytes, 1), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }

    std::unique_ptr<gdi::DC> memory = gdi::DC::createCompatible(*dc);
    memory->selectBitmap(dc->createCompatibleBitmap(s.ScreenWidth, 1));
    const gdi::Surface& line = memory->surface();
    const std::size_t lineBytes = static_cast<std::size_t>(line.width()) * gdi::bytesPerPixel(line.format());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(s.ScreenWidth) * std::max<int>(pixelBytes, 1), 0);

    // Maps each screen palette index to the nearest icon palette entry once, so that the pixel
    // loop needs only a lookup.
    if (indexed)
        for (int i = 0; i < 256; ++i)
            s.IndexMap[i] = static_cast<std::uint8_t>(obutil::NearestPaletteIndex(
                s.CurrentPalette[i].red, s.CurrentPalette[i].green, s.CurrentPalette[i].blue, s.IconSearchPalette));

    std::size_t out = 0;
    for (int k = 0; k < th; ++k) {
        // Rows run from the bottom up: on a 480-row screen k = 0 reads row 479 and k = 59 reads
        // row 7.
        const int sourceRow = s.ScreenHeight - 1 - 8 * k;
        std::memset(memory->surface().row(0), 0, lineBytes);
        memory->bitBlt(0, 0, s.ScreenWidth, 1, dc, 0, sourceRow, gdi::SRCCOPY);
        std::memcpy(row.data(), line.row(0), std::min(row.size(), lineBytes));
        for (int i = 0; i < tw; ++i) {
            const std::size_t at = static_cast<std::size_t>(8 * i) * pixelBytes;
            std::uint16_t word = 0;
            if (depth == 15 || depth == 16) {
                word = static_cast<std::uint16_t>(row[at] | (row[at + 1] << 8));
            } else if (indexed) {
                pixels[out++] = s.IndexMap[row[at]];
                continue;
            } else if (depth == 24) {
                const int b = row[at], g = row[at + 1], r = row[at + 2];
                // Keeps the top five bits of each channel: (255, 128, 0) becomes 0x7E00.
                word = static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
            }
            if (depth == 16)  // 5-6-5 to 5-5-5: the lowest green bit is dropped
                word = static_cast<std::uint16_t>(((word >> 11) << 10) | (((word >> 6) & 31) << 5) | (word & 31));
            pixels[out++] = static_cast<std::uint8_t>(word);
            pixels[out++] = static_cast<std::uint8_t>(word >> 8);
        }
    }

    obutil::TgaHeader h;
    h.colorMapType = indexed ? 1 : 0;
    h.imageType = indexed ? 1 : 2;
    h.colorMapLength = indexed ? 256 : 0;
    h.colorMapEntrySize = indexed ? 24 : 0;
    h.width = static_cast<std::uint16_t>(tw);
    h.height = static_cast<std::uint16_t>(th);
    h.bitsPerPixel = indexed ? 8 : 16;
    std::uint8_t header[obutil::kTgaHeaderSize];
    obutil::writeTgaHeader(h, header);

    // The file is created only now, so the earlier refusals leave an existing file alone.
    obutil::LibFile f(file, obutil::LibFile::Create);
    if (!f.isOpen()) return -1;
    bool ok = f.write(header, sizeof header);
    if (ok && indexed) ok = f.write(s.IconColorMap, sizeof s.IconColorMap);
    if (ok) ok = f.write(pixels.data(), fileBytes);
    // close() stands first so that it also runs after a failed write, and its own failure counts
    // too.
    ok = f.close() && ok;
    return ok ? 0 : -1;
}
