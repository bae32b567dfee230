// Tests of the TGA converters and palette tables on fixtures made here: the error diffusion
// of the 15-to-8-bit reduction, the headers each converter writes, colour maps of every size,
// short files, refusals, and the making and loading of palette tables.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

#include "imagelib/convert_exports.h"
#include "imagelib/convert_tga.h"
#include "imagelib/palettetable.h"
#include "test_support.h"

using namespace convtest;
using obutil::PaletteQuad;

namespace {

// The opener hands out a pointer to the caller's own sink and captures it by reference, so the
// sink must outlive the opener and stays owned by the test. Since nothing is written by the act of
// opening, a test can check for a refusal by finding the sink empty.
obutil::SinkOpener openerFor(obutil::MemorySink& sink) {
    return [&sink]() -> obutil::ByteSink* { return &sink; };
}

// ---- error diffusion ----------------------------------------------------------------------

// Maps chosen so that the output index shows the diffused value of one channel: the index is
// the red (or blue) 5-bit value, and every palette entry is black (or white), so the whole
// colour is the error.
struct DiffusionCase {
    const char* label;
    int width, height;
    // Values run from 0 to 31 and are moved to red or blue by runDiffusion, so one case serves two
    // channels.
    std::vector<unsigned> red;  // 5-bit red of each pixel, rows in file order
    // False gives black entries, so the error is the whole value; true gives white entries (31 in
    // five bits), so the error is the value minus 31 and is zero or negative.
    bool whitePalette;
    std::vector<int> expected;  // output index of each pixel
};

// Builds a 16-bit file holding one channel, reduces it, and returns the index bytes after the
// header and colour map. A channelShift of 10 puts the value in red and 0 puts it in blue. Width
// and height are set here; type and depth come from the defaults of TgaSpec.
std::vector<std::uint8_t> runDiffusion(const DiffusionCase& c, int channelShift) {
    TgaSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    Bytes pixels;
    for (unsigned r : c.red) {
        unsigned w = r << channelShift;
        // The low byte goes first, as TGA stores its 16-bit pixels. Red 3 is the word 0x0C00 and
        // is stored as 0x00, 0x0C.
        pixels.push_back(static_cast<std::uint8_t>(w & 0xFF));
        pixels.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    Bytes file = makeTga(spec, {}, pixels);
    std::vector<std::uint8_t> map(obutil::kPaletteMapBytes);
    // The shift binds tighter than the mask, so the entry for a word is that word's channel value.
    // With a shift of 10, word 0x5400 (21 << 10) maps to 21, and the other channels have no
    // influence on the index.
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i >> channelShift & 31);
    std::array<PaletteQuad, 256> palette{};
    if (c.whitePalette)
        for (auto& e : palette) e = {248, 248, 248, 0};
    obutil::MemorySource src(file.data(), file.size());
    obutil::MemorySink sink;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a vector.
    EXPECT_EQ(obutil::convert15To8Diffused(src, openerFor(sink), map.data(), palette.data()), 8);
    // The pixels follow an 18-byte header and a map of 256 entries of 3 bytes.
    const std::size_t pixelsAt = 18 + 768;
    // Without this check a short output would form an iterator past the end. The empty result
    // fails the caller's comparison instead.
    if (sink.bytes.size() < pixelsAt) return {};
    return std::vector<std::uint8_t>(sink.bytes.begin() + pixelsAt, sink.bytes.end());
}

// Values are in 5-bit units. In shares_accumulate, 16 passes 7 to its right neighbour, which
// passes 49/16 = 3 on. The first pixel below gets 5 from above and 21/16 = 1 from the second,
// making 6. The next gets 1 + 2 from above and 42/16 = 2 from its left, making 5. The last gets
// 35/16 = 2. In held_at_31 the second pixel would reach 31 + 13 = 44, and in held_at_0 it would
// reach 5 - 13 = -8.
const DiffusionCase kDiffusion[] = {
    // Error 3: 21/16 = 1 to the right, 9/16, 15/16 and 3/16 truncated to 0 below.
    {"error_three", 2, 2, {3, 0, 0, 0}, false, {3, 1, 0, 0}},
    // Error 16 spreads 7, 3 (lost left of the row), 5 and 1; the shares add up row by row.
    {"shares_accumulate", 3, 2, {16, 0, 0, 0, 0, 0}, false, {16, 7, 3, 6, 5, 2}},
    // Error -1 gives shares -7/16, -3/16, -5/16, -1/16, all truncated to 0.
    {"error_minus_one", 2, 1, {30, 25}, true, {30, 25}},
    // Error -31: -217/16 truncates toward zero to -13 (not -14).
    {"negative_truncates_toward_zero", 2, 1, {0, 20}, true, {0, 7}},
    // A channel pushed above 31 is held at 31.
    {"held_at_31", 2, 1, {31, 31}, false, {31, 31}},
    // A channel pushed below 0 is held at 0.
    {"held_at_0", 3, 1, {0, 5, 5}, true, {0, 0, 0}},
    // A single row: the shares into the row after it are discarded.
    {"last_row", 3, 1, {2, 4, 8}, false, {2, 4, 9}},
};

// GoogleTest finds this by argument lookup and prints the label in failures in place of the raw
// bytes of the struct.
void PrintTo(const DiffusionCase& c, std::ostream* os) { *os << c.label; }

class Diffusion : public ::testing::TestWithParam<DiffusionCase> {};

// Red and blue must give the same numbers, since the error of one channel has no effect on
// another. The two runs differ in the shift alone, so a mismatch in just one of them points to how
// that channel is unpacked.
TEST_P(Diffusion, SpreadsTheErrorAsSevenThreeFiveOneSixteenths) {
    const DiffusionCase& c = GetParam();
    std::vector<std::uint8_t> expected(c.expected.begin(), c.expected.end());
    EXPECT_EQ(runDiffusion(c, 10), expected) << "red";
    EXPECT_EQ(runDiffusion(c, 0), expected) << "blue";
}

// The labels become part of the test names, so they must be unique within the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Diffusion, ::testing::ValuesIn(kDiffusion),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DiffusionExact, AColourEqualToItsEntryDiffusesNothingAndBit15IsIgnored) {
    // Entry 1 is (80, 160, 240) = 5-bit (10, 20, 30); entry 2 is (8, 16, 24) = (1, 2, 3).
    std::array<PaletteQuad, 256> palette{};
    palette[1] = {80, 160, 240, 0};
    palette[2] = {8, 16, 24, 0};
    // Words other than the two set below map to entry 0. If even one unit of error were carried to
    // a neighbour, its word would change and index 0 would appear in the output.
    std::vector<std::uint8_t> map(obutil::kPaletteMapBytes, 0);
    // These are the words 0x2A9E and 0x0443. Their channels times 8 give the palette entries
    // exactly, so the error is zero in all three.
    const unsigned exact = 10 << 10 | 20 << 5 | 30, other = 1 << 10 | 2 << 5 | 3;
    map[exact] = 1;
    map[other] = 2;
    TgaSpec spec;
    spec.width = 3;
    spec.height = 2;
    // The first and last words have bit 15 set, so the first is 0xAA9E. They must still find the
    // entries of 0x2A9E and 0x0443.
    Bytes file = makeTga(spec, {}, words({exact | 0x8000, other, exact, other, exact, other | 0x8000}));
    obutil::MemorySource src(file.data(), file.size());
    obutil::MemorySink sink;
    ASSERT_EQ(obutil::convert15To8Diffused(src, openerFor(sink), map.data(), palette.data()), 8);
    ASSERT_EQ(sink.bytes.size(), 18u + 768 + 6);
    EXPECT_EQ(Bytes(sink.bytes.end() - 6, sink.bytes.end()), (Bytes{1, 2, 1, 2, 1, 2}));
}

// ---- headers written ----------------------------------------------------------------------

TEST(Headers, TrueColourTo15KeepsPlaceAndSizeAndOnlyTheOriginBits) {
    // 32-bit, identification field of 3 bytes, origin (5, 7), top row first with 8 alpha bits.
    TgaSpec spec{.idLength = 3, .imageType = 2, .xOrigin = 5, .yOrigin = 7, .width = 2, .height = 1,
                 .bitsPerPixel = 32, .descriptor = 0x28};
    // Pixels are stored as blue, green, red, alpha. The first becomes 2, 4 and 31 in five bits,
    // giving 31 << 10 | 4 << 5 | 2 = 0x7C82. Its alpha of 0x99 has the top bit set, and bit 15 of
    // the result still stays clear.
    Bytes file = makeTga(spec, {}, {0x10, 0x20, 0xFF, 0x99, 0xFF, 0xFF, 0xFF, 0x00});
    obutil::MemorySource src(file.data(), file.size());
    obutil::MemorySink sink;
    ASSERT_EQ(obutil::convertTrueColourTo15(src, openerFor(sink)), 0);
    // The identification length is written as 0 and the field itself is dropped, so the pixels
    // start at byte 18. Origin 5, 7 and the size carry over, the depth becomes 16, and descriptor
    // 0x28 is cut to 0x20.
    const Bytes expected = {0, 0, 2, 0, 0, 0, 0, 0, 5, 0, 7, 0, 2, 0, 1, 0, 16, 0x20,
                            0x82, 0x7C,   // blue 0x10, green 0x20, red 0xFF
                            0xFF, 0x7F};  // white, alpha 0: bit 15 stays clear
    EXPECT_EQ(sink.bytes, expected);
}

TEST(Headers, Mapped8To15AndTheReductionTo8) {
    // 8-bit colour-mapped, 2 entries of 24 bits, bottom row first with attribute bits set.
    TgaSpec spec{.colorMapType = 1, .imageType = 1, .mapLength = 2, .entrySize = 24, .xOrigin = 1,
                 .yOrigin = 2, .width = 3, .height = 1, .bitsPerPixel = 8, .descriptor = 0x21};
    // Map entries are stored as blue, green, red, so entry 0 is red and entry 1 is blue.
    Bytes file = makeTga(spec, {0x00, 0x00, 0xF8, 0xF8, 0x00, 0x00}, {0, 1, 1});
    obutil::MemorySource src(file.data(), file.size());
    obutil::MemorySink sink;
    ASSERT_EQ(obutil::convertMapped8To15(src, openerFor(sink)), 0);
    // The map is resolved into the pixels, so the output is type 2 with no colour map. Descriptor
    // 0x21 keeps bit 5 and loses its low bit.
    const Bytes expected15 = {0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 1, 0, 16, 0x20,
                              0x00, 0x7C, 0x1F, 0x00, 0x1F, 0x00};  // red, blue, blue
    EXPECT_EQ(sink.bytes, expected15);

    std::array<PaletteQuad, 256> palette{};
    // Four different bytes show both the order in which an entry is written and that its fourth
    // byte is left out.
    palette[4] = {0x12, 0x34, 0x56, 0x78};
    std::vector<std::uint8_t> map(obutil::kPaletteMapBytes, 4);
    // The output of the widening is the source of the reduction, which shows that the second step
    // accepts the header written by the first.
    obutil::MemorySource src8(sink.bytes.data(), sink.bytes.size());
    obutil::MemorySink sink8;
    ASSERT_EQ(obutil::convert15To8Diffused(src8, openerFor(sink8), map.data(), palette.data()), 8);
    // A map of 256 entries of 24 bits is announced, with its length stored as 0, 1. Unlike the
    // 15-bit converters, the reduction writes an origin of 0, 0 although its source has 1, 2.
    const Bytes header8 = {0, 1, 1, 0, 0, 0, 1, 24, 0, 0, 0, 0, 3, 0, 1, 0, 8, 0x20};
    ASSERT_EQ(sink8.bytes.size(), 18u + 768 + 3);
    EXPECT_EQ(Bytes(sink8.bytes.begin(), sink8.bytes.begin() + 18), header8);
    // Entry 4 starts 4 * 3 = 12 bytes into the map and is written as blue, green, red.
    EXPECT_EQ(Bytes(sink8.bytes.begin() + 18 + 12, sink8.bytes.begin() + 18 + 15), (Bytes{0x56, 0x34, 0x12}));
    EXPECT_EQ(Bytes(sink8.bytes.end() - 3, sink8.bytes.end()), (Bytes{4, 4, 4}));
}

// ---- sources of every kind ----------------------------------------------------------------

using Converter = std::function<int(obutil::ByteSource&, obutil::MemorySink&)>;

// The three adapters give the converters one signature, so that the tables below can hold them as
// values. The reduction needs this most, since it takes a map and a palette as well.
int toTrue15(obutil::ByteSource& s, obutil::MemorySink& k) { return obutil::convertTrueColourTo15(s, openerFor(k)); }
int mapped15(obutil::ByteSource& s, obutil::MemorySink& k) { return obutil::convertMapped8To15(s, openerFor(k)); }
// The reduction with black entries and the red value as index: the output shows the input's red.
int cut8(obutil::ByteSource& s, obutil::MemorySink& k) {
    // Both tables are static so they are built once and shared by the cases. The map ignores green
    // and blue: word 0x0C00 gives index 3.
    static const std::vector<std::uint8_t> map = [] {
        std::vector<std::uint8_t> m(obutil::kPaletteMapBytes);
        for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<std::uint8_t>(i >> 10 & 31);
        return m;
    }();
    // Black entries make the whole red value the error, so neighbouring pixels affect each other
    // in the expected output, as in the diffusion cases.
    static const std::array<PaletteQuad, 256> palette{};
    return obutil::convert15To8Diffused(s, openerFor(k), map.data(), palette.data());
}

struct SourceCase {
    const char* label;
    Converter convert;
    TgaSpec spec;
    Bytes map;
    Bytes pixels;
    // 0 from the 15-bit converters, 8 from the reduction, or -1 for a refusal. The test also uses
    // it to decide where the pixels start.
    int result;
    Bytes outputPixels;  // after the header (and, for the reduction, the colour map)
};

// In the run-length cases, 0x81 repeats the next pixel twice and 0x00 introduces one literal
// pixel. Grey 0x08 becomes 1 in each channel, which is 0x0421. In first_entry_offset, pixel 0 lies
// before the map and comes out black. In map_longer_than_256, entry 299 is blue so that reading
// map bytes as pixels would change the result. In map_beyond_255_skipped, entries 250 to 255 are
// kept and the last 4 of the 10 are passed over.
const SourceCase kSources[] = {
    {"true24_rle_decoded", toTrue15, {.imageType = 10, .width = 3, .height = 1, .bitsPerPixel = 24},
     {}, {0x81, 0x00, 0xF8, 0x00, 0x00, 0x00, 0x00, 0xF8}, 0, words({0x03E0, 0x03E0, 0x7C00})},
    {"true16_refused", toTrue15, {.imageType = 2, .bitsPerPixel = 16}, {}, {0, 0}, -1, {}},
    {"mapped8_refused_by_true", toTrue15,
     {.colorMapType = 1, .imageType = 1, .mapLength = 1, .entrySize = 24, .bitsPerPixel = 8}, {0, 0, 0}, {0}, -1, {}},
    {"grey8_from_its_levels", mapped15, {.imageType = 3, .width = 2, .bitsPerPixel = 8}, {}, {0xFF, 0x08}, 0,
     words({0x7FFF, 0x0421})},
    {"mapped_rle_16bit_entries", mapped15,
     {.colorMapType = 1, .imageType = 9, .mapLength = 2, .entrySize = 16, .width = 3, .bitsPerPixel = 8},
     words({0x7C00, 0x001F}), {0x81, 0x01, 0x00, 0x00}, 0, words({0x001F, 0x001F, 0x7C00})},
    {"mapped_32bit_entries", mapped15,
     {.colorMapType = 1, .imageType = 1, .mapLength = 1, .entrySize = 32, .width = 1, .bitsPerPixel = 8},
     {0xF8, 0x00, 0x00, 0x80}, {0}, 0, words({0x001F})},
    // The first-entry field says where the map starts: pixel value 3 is the map's first entry.
    {"first_entry_offset", mapped15,
     {.colorMapType = 1, .imageType = 1, .firstEntry = 3, .mapLength = 1, .entrySize = 24, .width = 2, .bitsPerPixel = 8},
     {0x00, 0xF8, 0x00}, {3, 0}, 0, words({0x03E0, 0x0000})},
    // 300 entries: 256 are read, the other 44 skipped, and the pixels after them are found.
    {"map_longer_than_256", mapped15,
     {.colorMapType = 1, .imageType = 1, .mapLength = 300, .entrySize = 24, .width = 2, .bitsPerPixel = 8},
     [] { Bytes m(900, 0); m[255 * 3 + 2] = 0xF8; m[299 * 3] = 0xF8; return m; }(), {255, 0}, 0,
     words({0x7C00, 0x0000})},
    {"map_beyond_255_skipped", mapped15,
     {.colorMapType = 1, .imageType = 1, .firstEntry = 250, .mapLength = 10, .entrySize = 24, .width = 1, .bitsPerPixel = 8},
     Bytes(30, 0xF8), {255}, 0, words({0x7FFF})},
    {"mapped_without_map_refused", mapped15, {.colorMapType = 0, .imageType = 1, .bitsPerPixel = 8}, {}, {0}, -1, {}},
    {"true_refused_by_mapped", mapped15, {.imageType = 2, .bitsPerPixel = 24}, {}, {0, 0, 0}, -1, {}},
    {"mapped16_refused", mapped15,
     {.colorMapType = 1, .imageType = 1, .mapLength = 1, .entrySize = 24, .bitsPerPixel = 16}, {0, 0, 0}, {0, 0}, -1, {}},
    {"true24_refused_by_cut", cut8, {.imageType = 2, .bitsPerPixel = 24}, {}, {0, 0, 0}, -1, {}},
    {"mapped_refused_by_cut", cut8,
     {.colorMapType = 1, .imageType = 1, .mapLength = 1, .entrySize = 24, .bitsPerPixel = 8}, {0, 0, 0}, {0}, -1, {}},
    {"true16_rle_cut", cut8, {.imageType = 10, .width = 4, .bitsPerPixel = 16}, {}, {0x83, 0, 0}, 8, {0, 0, 0, 0}},
    // A header of width 0: the output is a header (and map) of width 0 and no pixels.
    {"width_zero_true24", toTrue15, {.imageType = 2, .width = 0, .height = 2, .bitsPerPixel = 24}, {}, {}, 0, {}},
    {"width_zero_cut", cut8, {.imageType = 2, .width = 0, .height = 1, .bitsPerPixel = 16}, {}, {}, 8, {}},
    {"true16_with_a_map_skipped", cut8,
     {.colorMapType = 1, .imageType = 2, .mapLength = 2, .entrySize = 24, .width = 1, .bitsPerPixel = 16},
     Bytes(6, 0x55), {0, 0x0C}, 8, {3}},
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.label; }

class Sources : public ::testing::TestWithParam<SourceCase> {};

// A refusal must come before the first byte is written, so the sink is checked for emptiness as
// well as the code for -1. For accepted sources just the pixels are compared here, as the header
// bytes have tests of their own.
TEST_P(Sources, ConvertOrRefuse) {
    const SourceCase& c = GetParam();
    Bytes file = makeTga(c.spec, c.map, c.pixels);
    obutil::MemorySource src(file.data(), file.size());
    obutil::MemorySink sink;
    ASSERT_EQ(c.convert(src, sink), c.result);
    if (c.result < 0) {
        EXPECT_TRUE(sink.bytes.empty());
        return;
    }
    // A result of 8 means that the output is colour-mapped and has 768 bytes of map between header
    // and pixels.
    const std::size_t at = 18 + (c.result == 8 ? 768 : 0);
    // This must hold before the iterator below is formed, or a short output would be read past its
    // end.
    ASSERT_GE(sink.bytes.size(), at);
    EXPECT_EQ(Bytes(sink.bytes.begin() + static_cast<std::ptrdiff_t>(at), sink.bytes.end()), c.outputPixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sources, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- short files --------------------------------------------------------------------------

TEST(ShortFiles, RowsNotInTheFileConvertAsZeros) {
    // 2 x 3 pixels; the file ends inside the second row.
    struct Case {
        const char* label;
        Converter convert;
        TgaSpec spec;
        Bytes map;
        // The pixel data actually in the file, which is less than the width and height in the
        // header call for.
        Bytes present;
        Bytes expected;
        // Offset of the first pixel in the output: 18 for the 15-bit converters and 786 for the
        // reduction, which writes a map first.
        std::size_t pixelsAt;
    } cases[] = {
        {"true24", toTrue15, {.imageType = 2, .width = 2, .height = 3, .bitsPerPixel = 24}, {},
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // the third pixel lacks its red byte
         words({0x7FFF, 0x7FFF, 0x03FF, 0, 0, 0}), 18},
        {"true24_rle", toTrue15, {.imageType = 10, .width = 2, .height = 3, .bitsPerPixel = 24}, {},
         {0x82, 0xFF, 0xFF, 0xFF}, words({0x7FFF, 0x7FFF, 0x7FFF, 0, 0, 0}), 18},
        {"mapped8", mapped15,
         {.colorMapType = 1, .imageType = 1, .mapLength = 2, .entrySize = 24, .width = 2, .height = 3, .bitsPerPixel = 8},
         {0, 0, 0, 0xF8, 0xF8, 0xF8}, {1, 1, 1}, words({0x7FFF, 0x7FFF, 0x7FFF, 0, 0, 0}), 18},
        // Red 4 diffuses 1 to the right and 1 below; the rows not in the file are black.
        {"true16", cut8, {.imageType = 2, .width = 2, .height = 3, .bitsPerPixel = 16}, {}, {0x00, 0x10, 0x00},
         {4, 1, 1, 0, 0, 0}, 18 + 768},
    };
    // A truncated picture counts as success and gives output of full size. In true24 the cut pixel
    // keeps its blue and green, giving 0x03FF. In true24_rle the run of three crosses a row end
    // and fills one pixel of the second row. In true16 the word 0x1000 is red 4, which passes
    // 28/16 = 1 to the right and 20/16 = 1 below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes file = makeTga(c.spec, c.map, c.present);
        obutil::MemorySource src(file.data(), file.size());
        obutil::MemorySink sink;
        ASSERT_GE(c.convert(src, sink), 0);
        ASSERT_GE(sink.bytes.size(), c.pixelsAt);
        EXPECT_EQ(Bytes(sink.bytes.begin() + static_cast<std::ptrdiff_t>(c.pixelsAt), sink.bytes.end()), c.expected);
    }
}

TEST(ShortFiles, HeadersShorterThan18BytesAreRefused) {
    Bytes file = makeTga({.imageType = 2, .bitsPerPixel = 24}, {}, {});
    // One byte less than a header, with the fields before it valid, so the length alone causes the
    // refusal.
    file.resize(17);
    for (Converter convert : {Converter(toTrue15), Converter(mapped15), Converter(cut8)}) {
        obutil::MemorySource src(file.data(), file.size());
        obutil::MemorySink sink;
        EXPECT_EQ(convert(src, sink), -1);
        EXPECT_TRUE(sink.bytes.empty());
    }
}

// ---- the exports on files -----------------------------------------------------------------

TEST(Exports, OpenCreateAndHeaderFailures) {
    // The exports take paths, so these checks go through real files in a folder made for the test.
    TempDir dir;
    const std::string missing = dir.file("missing.tga");
    EXPECT_EQ(GETTGAPELDEPTH(missing.c_str()), -1);
    EXPECT_EQ(CUTTGAFILE(missing.c_str(), dir.file("a.tga").c_str()), -1);
    EXPECT_EQ(TGA8TO16(missing.c_str(), dir.file("b.tga").c_str()), -1);
    EXPECT_EQ(TGA32_24TO15(missing.c_str(), dir.file("c.tga").c_str()), -1);
    EXPECT_FALSE(fileExists(dir.file("a.tga")));

    // This one source serves the whole test: TGA8TO16 accepts its 8-bit mapped pixels, while
    // TGA32_24TO15 and CUTTGAFILE refuse them.
    const std::string eight = dir.file("eight.tga");
    writeFile(eight, makeTga({.colorMapType = 1, .imageType = 1, .mapLength = 1, .entrySize = 24, .bitsPerPixel = 8},
                             {0, 0, 0}, {0}));
    EXPECT_EQ(GETTGAPELDEPTH(eight.c_str()), 8);
    // The 15-bit converters create the destination first: a refused source leaves it empty.
    EXPECT_EQ(TGA32_24TO15(eight.c_str(), dir.file("empty.tga").c_str()), -1);
    ASSERT_TRUE(fileExists(dir.file("empty.tga")));
    EXPECT_TRUE(readFile(dir.file("empty.tga")).empty());
    // The reduction creates it only once the source was accepted.
    EXPECT_EQ(CUTTGAFILE(eight.c_str(), dir.file("none.tga").c_str()), -1);
    EXPECT_FALSE(fileExists(dir.file("none.tga")));
    // The source is one this converter accepts, so the failure comes from the destination, whose
    // folder does not exist.
    EXPECT_EQ(TGA8TO16(eight.c_str(), dir.file("no-such-folder/x.tga").c_str()), -1);

    const std::string stub = dir.file("stub.tga");
    // Ten bytes end before the depth field at byte 16, so no depth can be reported.
    writeFile(stub, Bytes(10, 0));
    EXPECT_EQ(GETTGAPELDEPTH(stub.c_str()), -1);

    // Descriptor bit 5 survives the widening to 15 bits.
    EXPECT_EQ(TGA8TO16(eight.c_str(), dir.file("w.tga").c_str()), 0);
    // Byte 17 is the descriptor. It is checked first with a source that has bit 5 clear, so the
    // later 0x20 is shown to come from the source and not from a constant.
    EXPECT_EQ(readFile(dir.file("w.tga"))[17], 0);
    writeFile(eight, makeTga({.colorMapType = 1, .imageType = 1, .mapLength = 1, .entrySize = 24, .bitsPerPixel = 8,
                              .descriptor = 0x20},
                             {0, 0, 0}, {0}));
    EXPECT_EQ(TGA8TO16(eight.c_str(), dir.file("w.tga").c_str()), 0);
    EXPECT_EQ(readFile(dir.file("w.tga"))[17], 0x20);
}

// ---- palette tables -----------------------------------------------------------------------

Bytes paletteImage(const std::array<PaletteQuad, 256>& palette, int mapLength = 256) {
    Bytes map;
    for (int i = 0; i < mapLength; ++i) {
        // Beyond 256 the colours repeat, so entry 256 equals entry 0 and a long map still has
        // well-defined contents.
        const PaletteQuad& e = palette[i % 256];
        map.insert(map.end(), {e.blue, e.green, e.red});
    }
    // The 5-byte identification field lies between header and map, so a reader that does not skip
    // it would take the colours from the wrong offset.
    return makeTga({.idLength = 5, .colorMapType = 1, .imageType = 1, .mapLength = mapLength, .entrySize = 24,
                    .width = 1, .height = 1, .bitsPerPixel = 8},
                   map, {0});
}

// The multipliers are odd and so share no factor with 256, which makes each channel run through
// all 256 values once. No two entries are equal, and a swapped channel or shifted index shows up.
// Entry 200, for example, has green 200 * 91 % 256 = 24.
std::array<PaletteQuad, 256> somePalette() {
    std::array<PaletteQuad, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<std::uint8_t>(i * 37 % 256), static_cast<std::uint8_t>(i * 91 % 256),
                static_cast<std::uint8_t>(i * 13 % 256), 0};
    return p;
}

TEST(PaletteTable, CreateWritesTheMapAndPaletteAndSetLoadsThem) {
    TempDir dir;
    const std::array<PaletteQuad, 256> palette = somePalette();
    const std::string image = dir.file("pal.tga"), table = dir.file("test.pal");
    writeFile(image, paletteImage(palette));

    // This is a reference to state shared by the exports and by the tests of this process. Nothing
    // restores it afterwards, so a test must set the values it relies on.
    obutil::ObutilState& s = obutil::obutilState();
    // A marker in the fourth bytes, which a 24-bit colour map has no value for.
    for (auto& e : s.CurrentPalette) e.flags = 0x5A;
    ASSERT_EQ(CREATEPALTABLE(image.c_str(), table.c_str()), 0);
    const Bytes file = readFile(table);
    ASSERT_EQ(file.size(), obutil::kPaletteTableFileBytes);
    // A step of 97 checks 338 of the 32768 words and varies all three channels without the cost of
    // a full pass.
    for (int i = 0; i < 32768; i += 97) {
        // The word is split into its channels and scaled by 8: 97 is (0, 3, 1) and becomes the
        // colour (0, 24, 8). The expected index comes from the library's own search, so this
        // checks how words are turned into colours and where results are stored, not the search
        // itself.
        const int expected =
            obutil::NearestPaletteIndex((i >> 10 & 31) * 8, (i >> 5 & 31) * 8, (i & 31) * 8, palette.data());
        ASSERT_EQ(file[i], expected) << i;
        ASSERT_EQ(s.paletteTable.map[i], expected) << i;
    }
    for (int i = 0; i < 256; ++i) {
        // The palette follows the 32768 map bytes as 4-byte entries in the order red, green, blue,
        // unlike the blue-first order of a TGA map. Entry 200 starts at 32768 + 800 = 33568.
        ASSERT_EQ(file[32768 + 4 * i], palette[i].red);
        ASSERT_EQ(file[32768 + 4 * i + 1], palette[i].green);
        ASSERT_EQ(file[32768 + 4 * i + 2], palette[i].blue);
        ASSERT_EQ(s.CurrentPalette[i].red, palette[i].red);
        ASSERT_EQ(s.CurrentPalette[i].flags, 0x5A);  // the fourth bytes are not changed
    }

    // Loading restores what another table replaced.
    std::memset(s.paletteTable.map, 7, sizeof s.paletteTable.map);
    // All four bytes are overwritten, including the marker. The 0x5A found after loading must
    // therefore come from the table file, which stored the fourth bytes that were current when it
    // was created.
    for (auto& e : s.CurrentPalette) e = {1, 2, 3, 4};
    ASSERT_EQ(SETPALTABLE(table.c_str()), 0);
    EXPECT_EQ(Bytes(s.paletteTable.map, s.paletteTable.map + 32768), Bytes(file.begin(), file.begin() + 32768));
    EXPECT_EQ(s.CurrentPalette[200].green, palette[200].green);
    EXPECT_EQ(s.CurrentPalette[200].flags, 0x5A);
}

TEST(PaletteTable, ShortTablesAndSourcesWithoutAMapAreRefused) {
    TempDir dir;
    obutil::ObutilState& s = obutil::obutilState();
    // Known values are put in place first, so that a partial load from a refused table would be
    // noticed.
    std::memset(s.paletteTable.map, 9, sizeof s.paletteTable.map);
    s.CurrentPalette[0] = {10, 20, 30, 0};

    Bytes table(obutil::kPaletteTableFileBytes, 3);
    // One byte short of the full size, which tests the exact limit. Both map and palette must keep
    // their old values, so the length has to be settled before either is changed.
    writeFile(dir.file("short.pal"), Bytes(table.begin(), table.end() - 1));
    EXPECT_EQ(SETPALTABLE(dir.file("short.pal").c_str()), -1);
    EXPECT_EQ(s.paletteTable.map[100], 9);  // unchanged
    EXPECT_EQ(s.CurrentPalette[0].red, 10);
    EXPECT_EQ(SETPALTABLE(dir.file("missing.pal").c_str()), -1);

    writeFile(dir.file("exact.pal"), table);
    EXPECT_EQ(SETPALTABLE(dir.file("exact.pal").c_str()), 0);
    EXPECT_EQ(s.paletteTable.map[100], 3);
    EXPECT_EQ(s.CurrentPalette[0].red, 3);

    writeFile(dir.file("nomap.tga"), makeTga({.imageType = 2, .bitsPerPixel = 16}, {}, {0, 0}));
    EXPECT_EQ(CREATEPALTABLE(dir.file("nomap.tga").c_str(), dir.file("x.pal").c_str()), -1);
    // The source is refused before the table file is created, so a failed call leaves no empty
    // file behind.
    EXPECT_FALSE(fileExists(dir.file("x.pal")));
    EXPECT_EQ(CREATEPALTABLE(dir.file("missing.tga").c_str(), dir.file("x.pal").c_str()), -1);
}

TEST(PaletteTable, AMapOfMoreThan256EntriesGivesTheFirst256) {
    TempDir dir;
    const std::array<PaletteQuad, 256> palette = somePalette();
    // The map has 400 entries, so 144 lie beyond what a palette can hold. The table must keep its
    // normal size, with entry 255 still the last one.
    writeFile(dir.file("long.tga"), paletteImage(palette, 400));
    ASSERT_EQ(CREATEPALTABLE(dir.file("long.tga").c_str(), dir.file("long.pal").c_str()), 0);
    const Bytes file = readFile(dir.file("long.pal"));
    ASSERT_EQ(file.size(), obutil::kPaletteTableFileBytes);
    EXPECT_EQ(file[32768 + 4 * 255], palette[255].red);
}

TEST(PaletteTable, TheShippedDefaultTableLoads) {
    // The table is read from the build's output folder, so it has to be in place there before this
    // test runs.
    const std::string path = std::string(CORVANE_BIN_DIR) + "/default.pal";
    const Bytes file = readFile(path);
    ASSERT_EQ(file.size(), obutil::kPaletteTableFileBytes);
    ASSERT_EQ(SETPALTABLE(path.c_str()), 0);
    const obutil::ObutilState& s = obutil::obutilState();
    // A 15-bit word and the colour it stands for, with channels scaled by 8: 0x4210 is 16 in each
    // channel and so 128.
    struct Probe {
        unsigned word;
        int red, green, blue;
    } probes[] = {{0x0000, 0, 0, 0}, {0x7FFF, 248, 248, 248}, {0x7C00, 248, 0, 0}, {0x03E0, 0, 248, 0},
                  {0x001F, 0, 0, 248}, {0x4210, 128, 128, 128}};
    for (const Probe& p : probes) {
        // The lookup takes two steps, from word to index and from index to colour, so map and
        // palette are tested together as loaded.
        const PaletteQuad& e = s.CurrentPalette[s.paletteTable.map[p.word]];
        // A difference of 8 is one step of a 5-bit channel. The palette need not hold the exact
        // colour, just one that close.
        EXPECT_LE(std::abs(e.red - p.red), 8) << std::hex << p.word;
        EXPECT_LE(std::abs(e.green - p.green), 8) << std::hex << p.word;
        EXPECT_LE(std::abs(e.blue - p.blue), 8) << std::hex << p.word;
    }
    for (int i = 0; i < 32768; ++i) ASSERT_LT(file[i], 255);  // entry 255 is never chosen
}

}  // namespace
