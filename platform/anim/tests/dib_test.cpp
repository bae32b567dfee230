// BMP/DIB reading: every supported depth and compression read into the same picture, and
// damaged headers refused without reading past the file.
#include <gtest/gtest.h>

#include "platform/anim/dib.h"
#include "platform/anim/tests/flic_writer.h"

namespace {

using fliwriter::Bytes;

// A BMP of the 5x3 test picture below at the given depth (optionally RLE8, top-down).
Bytes makeBmp(int bpp, bool rle8 = false, bool topDown = false) {
    const int w = 5, h = 3;
    auto value = [](int x, int y) { return (x + y * 2) % 4; };   // fits 1 bit only when masked
    Bytes bits;
    // Rows are padded to whole 32-bit units. Five pixels take 4 bytes at 1 bit, 8 bytes at 8 bits
    // and 16 bytes at 24 bits.
    int stride = ((w * bpp + 31) / 32) * 4;
    for (int row = 0; row < h; ++row) {
        // A BMP with a positive height stores its bottom row first, so file row 0 is y = 2 unless
        // the picture is top-down.
        int y = topDown ? row : h - 1 - row;
        if (rle8) {
            for (int x = 0; x < w; ++x) {
                // Each pixel becomes a run of length 1. The pair 0, 0 ends a row and 0, 1 after
                // the last row ends the bitmap.
                bits.push_back(1);
                bits.push_back(static_cast<std::uint8_t>(value(x, y)));
            }
            bits.push_back(0);
            bits.push_back(0);
            continue;
        }
        Bytes line(stride, 0);
        for (int x = 0; x < w; ++x) {
            int v = bpp == 1 ? value(x, y) & 1 : value(x, y);
            // The leftmost pixel sits in the highest bit, or for 4-bit data in the high nibble.
            if (bpp == 1) line[x / 8] |= static_cast<std::uint8_t>(v << (7 - x % 8));
            if (bpp == 4) line[x / 2] |= static_cast<std::uint8_t>(v << (x % 2 ? 0 : 4));
            if (bpp == 8) line[x] = static_cast<std::uint8_t>(v);
            if (bpp == 24) {
                line[x * 3] = static_cast<std::uint8_t>(v == 3 ? 255 : 0);       // blue
                line[x * 3 + 1] = 0;
                line[x * 3 + 2] = static_cast<std::uint8_t>(v == 1 ? 255 : 0);   // red
            }
        }
        bits.insert(bits.end(), line.begin(), line.end());
    }
    if (rle8) {
        bits.push_back(0);
        bits.push_back(1);
    }
    int colours = bpp <= 8 ? (1 << bpp) : 0;
    Bytes b = {'B', 'M'};
    fliwriter::put32(b, 0);
    fliwriter::put32(b, 0);
    // The offset of the pixel data is both headers plus 4 bytes a palette entry, which is 1078 for
    // an 8-bit file. RLE8 rows have no padding, so the total size is patched in at the end.
    fliwriter::put32(b, static_cast<std::uint32_t>(14 + 40 + colours * 4));
    fliwriter::put32(b, 40);
    fliwriter::put32(b, w);
    fliwriter::put32(b, static_cast<std::uint32_t>(topDown ? -h : h));
    fliwriter::put16(b, 1);
    fliwriter::put16(b, static_cast<unsigned>(bpp));
    fliwriter::put32(b, rle8 ? 1 : 0);
    for (int i = 0; i < 5; ++i) fliwriter::put32(b, 0);
    for (int i = 0; i < colours; ++i) {
        // These products wrap for high indices, but the picture uses only values 0 to 3, so its
        // largest component is 90.
        b.push_back(static_cast<std::uint8_t>(i * 10));   // blue
        b.push_back(static_cast<std::uint8_t>(i * 20));   // green
        b.push_back(static_cast<std::uint8_t>(i * 30));   // red
        b.push_back(0);
    }
    b.insert(b.end(), bits.begin(), bits.end());
    fliwriter::set32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

struct DibCase {
    const char* name;
    int bpp;
    bool rle8, topDown;
};

TEST(DibRead, EveryDepthGivesThePicture) {
    const DibCase cases[] = {{"1 bit", 1, false, false},  {"4 bit", 4, false, false}, {"8 bit", 8, false, false},
                             {"8 bit top-down", 8, false, true}, {"rle8", 8, true, false}, {"24 bit", 24, false, false}};
    for (const DibCase& c : cases) {
        anim::Picture pic;
        ASSERT_EQ(anim::readDib(makeBmp(c.bpp, c.rle8, c.topDown), pic), anim::DibError::None) << c.name;
        ASSERT_EQ(pic.width, 5);
        ASSERT_EQ(pic.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                int v = (x + y * 2) % 4;
                // Colours are looked up through the palette because the 24-bit case fixes only the
                // resulting colour, not which index the reader gives it. In that case values 0 and
                // 2 are both black.
                const std::uint8_t* rgb = &pic.palette[pic.pixels[y * 5 + x] * 3];
                if (c.bpp == 24) {
                    EXPECT_EQ(rgb[0], v == 1 ? 255 : 0) << c.name << " " << x << "," << y;
                    EXPECT_EQ(rgb[2], v == 3 ? 255 : 0) << c.name << " " << x << "," << y;
                } else {
                    int want = c.bpp == 1 ? v & 1 : v;
                    EXPECT_EQ(pic.pixels[y * 5 + x], want) << c.name << " " << x << "," << y;
                    EXPECT_EQ(rgb[0], want * 30) << c.name;
                    EXPECT_EQ(rgb[2], want * 10) << c.name;
                }
            }
    }
}

TEST(DibRead, DamagedFilesAreRefused) {
    struct Bad {
        const char* name;
        std::function<void(Bytes&)> damage;
        anim::DibError expected;
    };
    // The offsets count from the start of the file: 14 is the info header size, 18 the width, 22
    // the height, 28 the depth and 30 the compression. Setting byte 11 turns the data offset 1078
    // into 32566, past the 1102-byte file. Dropping 4 bytes removes the last row's 3 padding bytes
    // and one real pixel, so the loss is more than padding.
    const Bad cases[] = {
        {"not bmp", [](Bytes& b) { b[0] = 'X'; }, anim::DibError::NotDib},
        {"header size", [](Bytes& b) { b[14] = 20; }, anim::DibError::NotDib},
        {"16 bit", [](Bytes& b) { b[28] = 16; }, anim::DibError::Unsupported},
        {"bitfields", [](Bytes& b) { b[30] = 3; }, anim::DibError::Unsupported},
        {"zero width", [](Bytes& b) { b[18] = 0; }, anim::DibError::BadSize},
        {"huge", [](Bytes& b) { b[20] = 0x7F; b[24] = 0x7F; }, anim::DibError::BadSize},
        {"truncated bits", [](Bytes& b) { b.resize(b.size() - 4); }, anim::DibError::Truncated},
        {"bits offset past end", [](Bytes& b) { b[11] = 0x7F; }, anim::DibError::Truncated},
    };
    for (const Bad& c : cases) {
        Bytes b = makeBmp(8);
        c.damage(b);
        anim::Picture pic;
        EXPECT_EQ(anim::readDib(b, pic), c.expected) << c.name;
    }
}

}  // namespace
