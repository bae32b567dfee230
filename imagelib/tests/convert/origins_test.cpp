// Every writer and converter of the library on TGA sources stored bottom row first (origin bit clear)
// and top row first (bit 5 set), 8-bit colour-mapped, 15-bit and 24-bit: ImageMagick reads each
// output as the upright picture the source was made from.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "imagelib/convert_exports.h"
#include "imagelib/imagefile_exports.h"
#include "test_support.h"

using namespace convtest;

namespace {

// A 5 x 3 picture of fifteen different colours, every channel a multiple of 8 so that 15-bit forms
// hold it exactly. Rows top first, R, G, B.
constexpr int kWidth = 5, kHeight = 3;

std::uint8_t channel(int x, int y, int c) {
    switch (c) {
        case 0: return static_cast<std::uint8_t>(8 + 32 * x);        // red grows to the right
        case 1: return static_cast<std::uint8_t>(16 + 80 * y);       // green grows downwards
        default: return static_cast<std::uint8_t>(8 * (3 * x + y));  // blue tells every pixel apart
    }
}

Bytes upright() {
    Bytes rgb;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c) rgb.push_back(channel(x, y, c));
    return rgb;
}

// The same picture twice as wide and high, each pixel repeated.
Bytes uprightDoubled() {
    Bytes rgb;
    for (int y = 0; y < 2 * kHeight; ++y)
        for (int x = 0; x < 2 * kWidth; ++x)
            for (int c = 0; c < 3; ++c) rgb.push_back(channel(x / 2, y / 2, c));
    return rgb;
}

Bytes fiveBits(Bytes rgb) {
    for (std::uint8_t& b : rgb) b >>= 3;
    return rgb;
}

enum class Kind { Mapped8, True15, True24 };
enum class Origin { BottomFirst, TopFirst };

// The picture as a TGA file of that kind and row order.
Bytes sourceTga(Kind kind, Origin origin) {
    TgaSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.descriptor = origin == Origin::TopFirst ? 0x20 : 0;
    Bytes map, pixels;
    if (kind == Kind::Mapped8) {
        spec.imageType = 1;
        spec.colorMapType = 1;
        spec.mapLength = kWidth * kHeight;
        spec.entrySize = 24;
        spec.bitsPerPixel = 8;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 2; c >= 0; --c) map.push_back(channel(x, y, c));  // blue, green, red
    } else {
        spec.bitsPerPixel = kind == Kind::True15 ? 16 : 24;
    }
    for (int row = 0; row < kHeight; ++row) {
        const int y = origin == Origin::TopFirst ? row : kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x) {
            if (kind == Kind::Mapped8) {
                pixels.push_back(static_cast<std::uint8_t>(y * kWidth + x));
            } else if (kind == Kind::True15) {
                const unsigned w = (channel(x, y, 0) >> 3) << 10 | (channel(x, y, 1) >> 3) << 5 | channel(x, y, 2) >> 3;
                pixels.push_back(static_cast<std::uint8_t>(w & 0xFF));
                pixels.push_back(static_cast<std::uint8_t>(w >> 8));
            } else {
                for (int c = 2; c >= 0; --c) pixels.push_back(channel(x, y, c));
            }
        }
    }
    return makeTga(spec, map, pixels);
}

const char* kindName(Kind k) { return k == Kind::Mapped8 ? "8-bit" : (k == Kind::True15 ? "15-bit" : "24-bit"); }
const char* originName(Origin o) { return o == Origin::TopFirst ? "top first" : "bottom first"; }

struct Conversion {
    const char* name;
    const char* output;  // file name of the result
    std::vector<Kind> kinds;
    bool doubled;  // the result is the picture at twice its size
    std::function<int(const std::string& source, const std::string& output, const TempDir& dir)> run;
    int success;
};

const Conversion kConversions[] = {
    {"TGA2PCX depth 8", "out.pcx", {Kind::Mapped8, Kind::True15, Kind::True24}, false,
     [](const std::string& s, const std::string& o, const TempDir&) { return TGA2PCX(s.c_str(), o.c_str(), 8); }, 1},
    {"TGA2PCX depth 4", "out.pcx", {Kind::Mapped8, Kind::True15, Kind::True24}, false,
     [](const std::string& s, const std::string& o, const TempDir&) { return TGA2PCX(s.c_str(), o.c_str(), 4); }, 1},
    {"SCALEIMAGE to a .pcx name", "out.pcx", {Kind::Mapped8, Kind::True15, Kind::True24}, false,
     [](const std::string& s, const std::string& o, const TempDir&) {
         return SCALEIMAGE(s.c_str(), o.c_str(), kWidth, kHeight);
     }, 1},
    {"SCALEIMAGE to twice the size, .PCX", "out.PCX", {Kind::Mapped8}, true,
     [](const std::string& s, const std::string& o, const TempDir&) {
         return SCALEIMAGE(s.c_str(), o.c_str(), 2 * kWidth, 2 * kHeight);
     }, 1},
    {"SCALEIMAGE to a .tga name", "out.tga", {Kind::Mapped8, Kind::True15, Kind::True24}, false,
     [](const std::string& s, const std::string& o, const TempDir&) {
         return SCALEIMAGE(s.c_str(), o.c_str(), kWidth, kHeight);
     }, 1},
    {"SCALEIMAGE to twice the size, .tga", "out.tga", {Kind::Mapped8}, true,
     [](const std::string& s, const std::string& o, const TempDir&) {
         return SCALEIMAGE(s.c_str(), o.c_str(), 2 * kWidth, 2 * kHeight);
     }, 1},
    {"TGATO4BIT", "out.tga", {Kind::Mapped8, Kind::True15, Kind::True24}, false,
     [](const std::string& s, const std::string& o, const TempDir&) { return TGATO4BIT(s.c_str(), o.c_str()); }, 0},
    {"IMAGEXXXTOTGA", "out.tga", {Kind::Mapped8, Kind::True15, Kind::True24}, false,
     [](const std::string& s, const std::string& o, const TempDir&) { return IMAGEXXXTOTGA(s.c_str(), o.c_str()); },
     1},
    {"TGA8TO16", "out.tga", {Kind::Mapped8}, false,
     [](const std::string& s, const std::string& o, const TempDir&) { return TGA8TO16(s.c_str(), o.c_str()); }, 0},
    {"TGA32_24TO15", "out.tga", {Kind::True24}, false,
     [](const std::string& s, const std::string& o, const TempDir&) { return TGA32_24TO15(s.c_str(), o.c_str()); },
     0},
    // Against a palette table of exactly the picture's colours, the reduction has no error to spread.
    {"CUTTGAFILE", "out.tga", {Kind::True15}, false,
     [](const std::string& s, const std::string& o, const TempDir& dir) {
         const std::string mapped = dir.file("palette_source.tga"), table = dir.file("picture.pal");
         writeFile(mapped, sourceTga(Kind::Mapped8, Origin::BottomFirst));
         if (CREATEPALTABLE(mapped.c_str(), table.c_str()) != 0 || SETPALTABLE(table.c_str()) != 0) return -99;
         return static_cast<int>(CUTTGAFILE(s.c_str(), o.c_str()));
     }, 8},
};

TEST(Origins, EveryConverterKeepsThePictureUprightWhicheverRowComesFirst) {
    for (const Conversion& conversion : kConversions) {
        for (Kind kind : conversion.kinds) {
            for (Origin origin : {Origin::BottomFirst, Origin::TopFirst}) {
                SCOPED_TRACE(std::string(conversion.name) + ", " + kindName(kind) + " source, " + originName(origin));
                TempDir dir;
                const std::string source = dir.file("source.tga"), output = dir.file(conversion.output);
                writeFile(source, sourceTga(kind, origin));
                ASSERT_EQ(fiveBits(peerRgb(source)), fiveBits(upright())) << "the fixture itself";
                ASSERT_EQ(conversion.run(source, output, dir), conversion.success);
                const Bytes expected = conversion.doubled ? uprightDoubled() : upright();
                const Bytes result = peerRgb(output);
                // What passed through 15 bits agrees in its five bits (readers widen them differently).
                const bool tgaOutput = output.ends_with(".tga");
                if (kind == Kind::True15 || (tgaOutput && GETTGAPELDEPTH(output.c_str()) == 16))
                    EXPECT_EQ(fiveBits(result), fiveBits(expected));
                else
                    EXPECT_EQ(result, expected);
            }
        }
    }
}

}  // namespace
