// Writes the committed seed corpora of the fuzz targets (fuzz/<folder>/corpus/<target>/) from the project's
// own writers and fixtures: the file store and the xBase engine, the settings writer, the image-file
// encoders, the FLI/FLC test writer and the TGA fixture builder, plus a few cases written out here.
//   fuzz_make_seeds <source folder>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "common/serialtable.h"
#include "core/base/settings.h"
#include "core/fileset.h"
#include "core/filestore.h"
#include "core/filestore_links.h"
#include "core/base/globals.h"
#include "core/navigation.h"
#include "core/tests/filestore/folder_names.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/anim/tests/flic_writer.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/imagefile/imagefile.h"
#include "platform/xbase/kit.h"
#include "test_support.h"
#include "testsupport/serial_rows.h"

namespace {

namespace fs = fuzzsupport::fs;
using Bytes = std::vector<std::uint8_t>;
using convtest::makeTga;
using convtest::TgaSpec;

// Set once in main before the first seeder runs, since seed() builds each corpus path from it. It
// is absolute, so a change of the current directory does not move the output.
fs::path gRoot;     // the source folder
// Files made here are read back as bytes and passed to seed(); the corpus folders receive only
// those copies.
fs::path gScratch;  // where tables and images are made

// Copies by iterator range, so zero bytes inside a picture or table survive the trip to a string
// and back.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Takes the left side by value and appends to that copy, so a named picture can follow several
// different lead bytes without being changed.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Folder and target must match the corpus layout fuzz/<folder>/corpus/<target>/. Missing
// directories are created on the way, so a new target needs no preparation.
void seed(const std::string& folder, const std::string& target, const std::string& name, std::string_view content) {
    const fs::path dir = gRoot / "fuzz" / folder / "corpus" / target;
    fs::create_directories(dir);
    fuzzsupport::writeFile(dir / name, content);
}
void seed(const std::string& folder, const std::string& target, const std::string& name, const Bytes& content) {
    seed(folder, target, name, text(content));
}

// ---- pictures ---------------------------------------------------------------------------------------------

// An 8 x 6 picture of a few colour steps, as pixel values 0..15.
std::uint8_t shade(int x, int y) { return static_cast<std::uint8_t>((x + 2 * y) % 16); }

// Builds an 8 x 6 picture with a 16-entry colour map. entrySize (16, 24 or 32) changes only the
// width of the map entries, while type chooses raw rows (1) or run-length rows (9).
Bytes mapped8Tga(int entrySize, int type) {
    Bytes map;
    for (int i = 0; i < 16; ++i) {
        const int r = i * 16, g = 255 - i * 16, b = (i * 40) & 0xFF;
        if (entrySize == 16) {
            // Five bits for each colour, red highest, stored low byte first. Entry 1 has r = 16, g
            // = 239, b = 40, which gives 2 << 10 | 29 << 5 | 5 = 0x0BA5, written as A5 0B.
            const unsigned w = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
            map.push_back(static_cast<std::uint8_t>(w));
            map.push_back(static_cast<std::uint8_t>(w >> 8));
        } else {
            // TGA stores the wider entries as blue, green, red; a 32-bit entry has a fourth byte
            // after them.
            map.insert(map.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)});
            if (entrySize == 32) map.push_back(255);
        }
    }
    // Pixel values must stay below 16 to have a map entry. The largest sum, 7 + 2 * 5 = 17, wraps
    // round to 1.
    Bytes pixels;
    for (int y = 0; y < 6; ++y) {
        if (type == 9) {  // one run and one literal packet per row
            // The high bit of a packet byte marks a run and the low seven bits hold the count less
            // one, so 0x83 repeats one pixel four times and 0x03 introduces four literal ones. Row
            // 1 becomes 83 02 03 06 07 08 09. Its first four pixels are all 2, so this picture
            // differs from the raw one.
            pixels.insert(pixels.end(), {0x83, shade(0, y), 0x03, shade(4, y), shade(5, y), shade(6, y), shade(7, y)});
        } else {
            for (int x = 0; x < 8; ++x) pixels.push_back(shade(x, y));
        }
    }
    return makeTga({.colorMapType = 1, .imageType = type, .mapLength = 16, .entrySize = entrySize, .width = 8,
                    .height = 6, .bitsPerPixel = 8},
                   map, pixels);
}

// True colour of 16, 24 or 32 bits; type 10 as one run and one literal packet a row.
Bytes trueTga(int bits, int type, int descriptor = 0, int idLength = 0) {
    // The ramps need no masking: over 8 x 6 pixels red reaches 224, green 200, and blue falls no
    // lower than 31. At 16 bits, pixel (1, 1) is 4 << 10 | 5 << 5 | 27 = 0x10BB, stored as BB 10.
    auto pixel = [bits](int x, int y) {
        const int r = x * 32, g = y * 40, b = 255 - x * 32;
        if (bits == 16) {
            const unsigned w = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
            return Bytes{static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)};
        }
        Bytes p = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)};
        if (bits == 32) p.push_back(255);
        return p;
    };
    Bytes pixels;
    for (int y = 0; y < 6; ++y) {
        if (type == 10) {
            // Packet counts are in pixels, not bytes, so the same two packet bytes serve all three
            // depths. A 24-bit row takes 1 + 3 + 1 + 12 = 17 bytes instead of 24.
            pixels = pixels + Bytes{0x83} + pixel(0, y) + Bytes{0x03};
            for (int x = 4; x < 8; ++x) pixels = pixels + pixel(x, y);
        } else {
            for (int x = 0; x < 8; ++x) pixels = pixels + pixel(x, y);
        }
    }
    // The descriptor and identification length go straight into the header. Bit 5 of the
    // descriptor (0x20) means that the first row stored is the top one; with 0 it is the bottom
    // one.
    return makeTga({.idLength = idLength, .imageType = type, .width = 8, .height = 6, .bitsPerPixel = bits,
                    .descriptor = descriptor},
                   {}, pixels);
}

Bytes greyTga() {
    Bytes pixels;
    // 48 is 8 x 6 pixels, and the last value, 47 * 5 = 235, still fits a byte.
    for (int i = 0; i < 48; ++i) pixels.push_back(static_cast<std::uint8_t>(i * 5));
    return makeTga({.imageType = 3, .width = 8, .height = 6, .bitsPerPixel = 8}, {}, pixels);
}

// The picture saved by the image-file library under a name of the given extension.
Bytes savedAs(const Bytes& source, const std::string& ext, bool reduce = false) {
    // The source must be a TGA, because it is opened under a .tga name. A refused open and a
    // failed save both give empty bytes, which pictureSeeds uses to leave that seed out.
    const imagefile::Handle h = imagefile::openMemory(source, "x.tga");
    if (h < 0) return {};
    if (reduce) imagefile::reduceTo16Colours(h);
    // One scratch name serves each extension, so the result has to be read back before the next
    // call with the same extension.
    const fs::path out = gScratch / ("picture." + ext);
    const bool saved = imagefile::save(h, out.string());
    // Released before the save result is looked at, so a failed save does not keep the handle.
    imagefile::release(h);
    return saved ? bytes(fuzzsupport::readFile(out)) : Bytes{};
}

// A 4 x 2 picture of 8 bits with a 4-entry table, written out field by field.
Bytes handWrittenBmp() {
    Bytes b = bytes("BM");
    auto put32 = [&b](std::uint32_t v) { fliwriter::put32(b, v); };
    // The pixels start after the 14-byte file header, the 40-byte information header and four
    // 4-byte colours, at 70. Eight pixel bytes make the file 78 bytes long.
    const std::uint32_t offset = 14 + 40 + 16, size = offset + 8;
    put32(size);
    put32(0);
    put32(offset);
    put32(40);
    put32(4);
    put32(2);
    fliwriter::put16(b, 1);
    fliwriter::put16(b, 8);
    // Compression, pixel byte count, two resolutions, colours used and important colours, in the
    // order of the BMP header. The used count of 4 must match the table that follows, or the pixel
    // offset would no longer fit.
    for (std::uint32_t v : {0u, 8u, 2835u, 2835u, 4u, 0u}) put32(v);
    // Low byte first turns each value into blue, green, red and a zero, so 0xFF0000 is red.
    for (std::uint32_t c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) put32(c);
    // A BMP row is padded to a multiple of four bytes; at four pixels wide no padding is needed.
    // The height is positive, so 0 1 2 3 is the bottom row.
    b.insert(b.end(), {0, 1, 2, 3, 3, 2, 1, 0});
    return b;
}

// Makes each source picture once, then passes the same bytes to three targets, each with the lead
// bytes its own reader takes off first.
void pictureSeeds() {
    const Bytes m24 = mapped8Tga(24, 1), m16 = mapped8Tga(16, 1), m32 = mapped8Tga(32, 1), m9 = mapped8Tga(24, 9);
    const Bytes t16 = trueTga(16, 2), t24 = trueTga(24, 2), t32 = trueTga(32, 2), r16 = trueTga(16, 10),
                r24 = trueTga(24, 10), r32 = trueTga(32, 10), top = trueTga(24, 2, 0x20, 5), grey = greyTga();

    // The converters take the file alone.
    const std::pair<const char*, const Bytes*> converter[] = {
        {"mapped8_map24.tga", &m24}, {"mapped8_map16.tga", &m16}, {"mapped8_map32.tga", &m32},
        {"mapped8_rle.tga", &m9},    {"true16.tga", &t16},        {"true24.tga", &t24},
        {"true32.tga", &t32},        {"true16_rle.tga", &r16},    {"true24_rle.tga", &r24},
        {"true32_rle.tga", &r32},    {"true24_top_id.tga", &top}, {"grey8.tga", &grey}};
    for (const auto& [name, file] : converter) seed("obutilconv", "fuzz_obutilconv", name, *file);

    // SHOWTGA: depth (bits 0-1), request and flags, place and clip area, then the file.
    const std::pair<const char*, Bytes> shown[] = {
        {"depth8_mapped.bin", Bytes{0, 0, 0, 0, 0, 120} + m24},
        {"depth15_true16_fade.bin", Bytes{5, 0x81, 2, 2, 0, 120} + t16},
        {"depth16_true24_rle.bin", Bytes{2, 3, 0, 0, 0, 120} + r24},
        {"depth24_true32.bin", Bytes{3, 4, 0xFE, 1, 0, 120} + t32},
        {"depth24_mapped_rle_clipped.bin", Bytes{3, 6, 0, 0, 1, 1} + m9},
        {"depth16_grey.bin", Bytes{2, 1, 0, 0, 0, 120} + grey}};
    // The six lead bytes follow the target's decoding. In the fade row, 5 gives depth 15 and
    // request 15, 0x81 sets flag 1 and the fade flag, 2 and 2 place the picture at (16, 16), and 0
    // and 120 clip from 0 to 480.
    for (const auto& [name, file] : shown) seed("obutil", "obutil_showtga_fuzz", name, file);

    // The image-file library: the first byte picks the name (bits 0-2) and the operations (bits 4-7).
    const Bytes pcx8 = savedAs(m24, "pcx"), pcx24 = savedAs(t24, "pcx"), pcx4 = savedAs(t24, "pcx", true);
    // 0x90 opens the bytes as x.tga, reduces the colours and saves a PCX. 0x40 resizes 8 x 6 to 1
    // + 8 / 2 = 5 by 1 + 6 * 2 = 13. 0x07 gives a name without an extension, so the name offers no
    // hint of the format.
    const std::pair<const char*, Bytes> files[] = {
        {"tga_mapped.bin", Bytes{0x00} + m24},
        {"tga_true24_resize.bin", Bytes{0x40} + t24},
        {"tga_true16_reduce_to_pcx.bin", Bytes{0x90} + t16},
        {"tga_written_mapped.bin", Bytes{0x00} + savedAs(m24, "tga")},
        {"tga_written_true.bin", Bytes{0x80} + savedAs(t24, "tga")},
        {"pcx_8bit.bin", Bytes{0x01} + pcx8},
        {"pcx_8bit_resize_to_tga.bin", Bytes{0x41} + pcx8},
        {"pcx_24bit.bin", Bytes{0x81} + pcx24},
        {"pcx_4plane_widen.bin", Bytes{0x21} + pcx4},
        {"pcx_unnamed.bin", Bytes{0x07} + pcx4},
        {"bmp.bin", Bytes{0x02} + savedAs(m24, "bmp")},
        {"bmp_hand_written.bin", Bytes{0x12} + handWrittenBmp()},
        {"gif.bin", Bytes{0x03} + savedAs(m24, "gif")},
        {"png.bin", Bytes{0x04} + savedAs(t24, "png")}};
    // A size of 1 means the lead byte stands alone because savedAs returned nothing; such a seed
    // would hold no image, so it is skipped.
    for (const auto& [name, file] : files)
        if (file.size() > 1) seed("obutilconv", "fuzz_imagefile", name, file);
}

// ---- animations ---------------------------------------------------------------------------------------------

Bytes animation(bool flc, bool ring, bool prefix) {
    // Writes three frames: a colour table and a full picture first, then differences. FLI uses
    // chunk types 11 and 12 where FLC uses 4 and 7, so the flc flag has to switch the type and the
    // encoder together.
    const int w = 16, h = 10;
    fliwriter::Writer writer(w, h, flc, flc ? 40 : 3);
    if (prefix) writer.prefix();
    fliwriter::Image previous(w, h);
    for (int f = 0; f < 3; ++f) {
        const fliwriter::Image picture = fliwriter::testPicture(w, h, f);
        writer.beginFrame(flc ? 30 : 0);
        if (f == 0) {
            writer.chunk(flc ? 4 : 11, fliwriter::colourChunk(fliwriter::testPalette(!flc)));
            writer.chunk(15, fliwriter::byteRunChunk(picture));
        } else if (flc) {
            writer.chunk(7, fliwriter::wordDeltaChunk(previous, picture));
        } else {
            writer.chunk(12, fliwriter::lineDeltaChunk(previous, picture));
        }
        writer.endFrame();
        // The next difference is taken against the picture a player then has on screen. Without
        // this step frame 2 would be encoded against the wrong picture.
        previous = picture;
    }
    // The ring frame leads from the last picture back to the first, so that a loop can go on
    // without decoding the full first frame again. previous still holds picture 2 here.
    if (ring) {
        writer.beginFrame();
        const fliwriter::Image first = fliwriter::testPicture(w, h, 0);
        writer.chunk(flc ? 7 : 12, flc ? fliwriter::wordDeltaChunk(previous, first)
                                      : fliwriter::lineDeltaChunk(previous, first));
        writer.endFrame();
    }
    // The count passed is 3 with or without the ring frame, which is an extra frame and not a
    // fourth picture.
    return writer.finish(3);
}

// Covers the chunk types that animation() does not write: an uncompressed picture (16), a black
// frame without data (13) and a stamp (18).
Bytes copyAndBlack() {
    fliwriter::Writer writer(8, 4, true, 20);
    writer.beginFrame();
    writer.chunk(16, fliwriter::copyChunk(fliwriter::testPicture(8, 4, 0)));
    writer.endFrame();
    writer.beginFrame();
    writer.chunk(13, {});
    writer.chunk(18, {0, 0, 0, 0});  // a postage stamp, skipped
    writer.endFrame();
    return writer.finish(2);
}

void animationSeeds() {
    const Bytes fli = animation(false, true, false), flc = animation(true, true, true), flcShort = animation(true, false, false);
    seed("anim", "fuzz_flic", "fli_byterun_linedelta_ring.fli", fli);
    seed("anim", "fuzz_flic", "flc_prefix_worddelta_ring.flc", flc);
    seed("anim", "fuzz_flic", "flc_copy_black_postage.flc", copyAndBlack());
    seed("anim", "fuzz_flic", "bmp_hand_written.bmp", handWrittenBmp());
    // Mixes both comment signs, a blank line and a name with a folder, around two file names.
    seed("anim", "fuzz_flic", "script.txt", "ANIMSCRIPT\r\n; two files\r\nFIRST.FLI\r\n\r\n# and\r\nSUB\\SECOND.FLC\r\n");
    // One chunk alone: the first byte picks its type (4 7 11 12 13 15 16 18), the second the pixel map.
    const fliwriter::Image a = fliwriter::testPicture(37, 23, 0), b = fliwriter::testPicture(37, 23, 1);
    // The first byte is an index into the list above, not the type itself: 5 picks type 15, 1
    // picks 7, 3 picks 12 and 2 picks 11. The sides of 37 and 23 are odd, so the word-based
    // encoder meets a width that is not a whole number of words.
    seed("anim", "fuzz_flic", "chunk_byterun.bin", Bytes{5, 0} + fliwriter::byteRunChunk(a));
    seed("anim", "fuzz_flic", "chunk_worddelta_mapped.bin", Bytes{1, 1} + fliwriter::wordDeltaChunk(a, b));
    seed("anim", "fuzz_flic", "chunk_linedelta.bin", Bytes{3, 0} + fliwriter::lineDeltaChunk(a, b));
    // The colour values stay below 64, the range of a type 11 chunk.
    seed("anim", "fuzz_flic", "chunk_colour64.bin",
         Bytes{2, 0} + fliwriter::colourChunk({{10, {1, 2, 3, 4, 5, 6}}, {3, {60, 50, 40}}}));
    // PLAYFLI: the first byte plans position and calls, then the file.
    seed("anim", "fuzz_playfli", "fli.bin", Bytes{0x00} + fli);
    seed("anim", "fuzz_playfli", "flc_rewinds.bin", Bytes{0x9B} + flc);
    seed("anim", "fuzz_playfli", "flc_short.bin", Bytes{0x21} + flcShort);
}

// ---- settings, application files, serial devices ----------------------------------------------------------

void settingsSeeds() {
    // The default settings text serves twice, alone for the profile parser and as the first part
    // of three settings seeds.
    const std::string obIni = fuzzsupport::readFile(gRoot / "core" / "ob.ini.default");
    seed("profile", "profile_fuzz", "ob_ini_default.ini", obIni);
    // Holds a key before any section, section A twice with a repeated key, a line without an
    // equals sign, blanks inside brackets, mixed line ends and a last header that is cut off.
    seed("profile", "profile_fuzz", "odd_lines.ini",
         "; comment\nno section=1\n[A]\nkey = \"quoted value\" \nkey=second\nnoequals\n[ b ]\r\nk='x'\r\n[A]\nz=\n[C");

    // A .FIN as Save writes it, with values that are not the defaults.
    dosfs::setDrive('C', gScratch.string());
    dosfs::changeDirectory("C:\\");
    // Drive C now stands for the scratch folder, so the file written under this folder and name is
    // found again at gScratch / "WRITTEN.fin".
    gFileDir = "C:\\";
    gFileName = "WRITTEN";
    // Removed first so that the text read back holds nothing from an earlier run.
    fs::remove(gScratch / "WRITTEN.fin");
    gImageSavePath = "C:\\SHOWS\\IMAGES";
    gTGAPath = "D:\\ART";
    gGridColWidth = 16;
    gGridRowHeight = 24;
    gSnapToCol = false;
    gImageAutoName = true;
    gUseIcons = 1;
    gDeskColor = 0x00FF00;
    gDeskImage.clear();
    gScreenCount = 7;
    WriteFileSettings();
    const std::string written = fuzzsupport::readFile(gScratch / "WRITTEN.fin");
    // The second file differs from the first in its name and in having a desk image, so both the
    // empty and the filled case are seeded.
    gDeskImage = "BACK.TGA";
    gFileName = "IMAGE";
    fs::remove(gScratch / "IMAGE.fin");
    WriteFileSettings();
    const std::string withImage = fuzzsupport::readFile(gScratch / "IMAGE.fin");
    // Only the desk image is put back here. The other globals keep the values set above when the
    // later seeders start.
    gDeskImage.clear();

    // Probes how values are read: blanks around them, TRUE and true, the largest 32-bit signed
    // number and a negative depth.
    const std::string choices =
        "[Devices]\r\nDigitalVideoBoard=ReelMagic\r\nVideoCapture/OverlayBoard= bravado \r\nScanner=flatbed\r\n"
        "[Misc]\r\nAdvDevelop=TRUE  \r\nFadeLoopDelay=2147483647\r\nPELDepth=-16\r\n"
        "[FontInfo]\r\nFontStyle=Italic\r\nFontName=Arial\r\n[ShadesAndBevels]\r\nUseDBBevelWidth=true\r\n";
    // The path is 56 characters long, the colour is written in Basic's hexadecimal form, and the
    // screen number has a letter after its digits.
    const std::string finOdd =
        "[PathInfo]\r\nFLIPath=C:\\A\\PATH\\LONGER\\THAN\\FORTY\\NINE\\CHARACTERS\\IS\\CUT\\THERE\r\n"
        "[Misc]\r\nDeskColor=&hff00ff\r\nLastScreen=12x\r\n[FontInfo]\r\nFontStyle=Underline\r\n";
    using fuzzsupport::joinParts;
    // Two parts in a fixed order: the settings text first, then the .FIN. The last of these seeds
    // leaves the second part empty.
    seed("corebase", "fuzz_settings", "default_and_written.ini", joinParts({obIni, written}));
    seed("corebase", "fuzz_settings", "default_and_image.ini", joinParts({obIni, withImage}));
    seed("corebase", "fuzz_settings", "choices_and_odd_fin.ini", joinParts({choices, finOdd}));
    seed("corebase", "fuzz_settings", "no_fin.ini", joinParts({obIni, ""}));

    const std::string header = "OB Windows Application File Version 4.0";
    // The three texts vary one reader's input: CRLF lines with all fields, LF lines with blanks
    // round the header and an empty folder, and a header with another version number.
    seed("apps", "fuzz_appfile", "crlf.app", header + "\r\nFile:  DEMO\r\nFolder:  FOLDER1\r\nScreen:  2\r\n");
    seed("apps", "fuzz_appfile", "lf_short.app", "  " + header + " \nFile:  SHOW\nFolder:  ");
    seed("apps", "fuzz_appfile", "not_an_app.app", "OB Windows Application File Version 3.0\r\nFile:  X\r\n");
}

// serial.ob as the device setup writes it, through the kit.
std::string serialTable(const std::string& name, const std::vector<SerialRow>& rows) {
    // Each table gets an engine context of its own, released before returning, so no state passes
    // from one table to the next.
    const Code4 code = d4init_v();
    const fs::path path = gScratch / name;
    fs::remove(path);
    const Data4 t = CreateSerialTable(code, path.string());
    AppendSerialRows(t, rows);
    // The table is closed and the context released before the file is read, so the bytes on disk
    // are complete.
    d4close(t);
    d4initUndo(code);
    return fuzzsupport::readFile(path);
}

void serialSeeds() {
    // A row with an empty second text introduces a device, and its command rows repeat the same
    // port settings. The last row is malformed on purpose: 300 does not fit a byte and its quote
    // is never closed.
    const std::string two = serialTable("two.ob", {
        {"Laser Disc Player", "", "", "COM2", 19200, "N", 8, 1},
        {"Laser Disc Player", "Play", "'PL' 0DH", "COM2", 19200, "N", 8, 1},
        {"Laser Disc Player", "Search", "53H %s 0DH", "COM2", 19200, "N", 8, 1},
        {"A Switcher With A Long Name", "", "", "COM1", 9600, "E", 7, 2},
        {"A Switcher With A Long Name", "In 1", "'1' 13 10", "COM1", 9600, "E", 7, 2},
        {"A Switcher With A Long Name", "Bad", "300 'x", "COM1", 9600, "E", 7, 2},
    });
    seed("corebase", "fuzz_serial", "two_devices.ob", two);
    seed("corebase", "fuzz_serial", "empty.ob", serialTable("empty.ob", {}));
    seed("xbase", "fuzz_xbase_dbf", "serial_two_devices.dbf", two);
}

// ---- tables, indexes, expressions and file sets -------------------------------------------------------------

// A table of every field type the engine writes, with a compound index of four kinds of tag.
void tableSeeds() {
    const Code4 code = d4init_v();
    const fs::path dbf = gScratch / "KINDS.DBF", cdx = gScratch / "KINDS.cdx";
    // Table and index are both removed, so the pair read back below comes from this run alone.
    fs::remove(dbf);
    fs::remove(cdx);
    const FieldDef fields[] = {{"NAME", 'C', 12, 0}, {"AMOUNT", 'N', 8, 2}, {"WHEN", 'D', 8, 0}, {"DONE", 'L', 1, 0}};
    // The keys cover upper-cased text, a number, a date joined to a name, and a number made text.
    // DTOS and STR give fixed widths, which keeps the joined parts lined up from row to row.
    const TagDef tags[] = {{"BYNAME", "UPPER(NAME)", "", false, false},
                           {"AMOUNT", "AMOUNT", "DONE", false, true},
                           {"WHEN", "DTOS(WHEN)+NAME", ".t.", true, false},
                           {"PAIR", "STR(AMOUNT,8,2)+NAME", "AMOUNT > 1", false, false}};
    const Data4 t = d4create(code, dbf.string(), fields, tags);
    const char* names[] = {"pear", "Apple", "fig", "apple", "Quince"};
    // Apple and apple give the same upper-cased key, so BYNAME holds a duplicate. Amounts run 0,
    // 1.25, 2.5, 3.75, 5, so AMOUNT > 1 is false for the first row alone, and DONE is true for the
    // second and fourth.
    for (int i = 0; i < 5; ++i) {
        d4append_blank(t);
        f4assign(d4field(t, "NAME"), names[i]);
        f4assign_double(d4field(t, "AMOUNT"), 1.25 * i);
        f4assign(d4field(t, "WHEN"), i % 2 ? "19940315" : "20011231");
        f4assign(d4field(t, "DONE"), i % 2 ? "T" : "F");
    }
    // Records count from 1, so this is fig. Deleting only marks the record; it stays in the file,
    // which gives the seed a row with the deletion mark set.
    d4go(t, 3);
    d4delete(t);
    d4close(t);
    d4initUndo(code);
    seed("xbase", "fuzz_xbase_dbf", "kinds_deleted_row.dbf", fuzzsupport::readFile(dbf));
    seed("xbase", "fuzz_xbase_cdx", "kinds_four_tags.cdx", fuzzsupport::readFile(cdx));

    // Expressions over the fixed fields of the target, each with a record after its line.
    const std::string record = std::string("Bob       ") + "    123.45" + "19991231" + "T" + "       7" + "  3";
    // Between them these use nested functions, exponent notation, logical operators, the $
    // containment test and date arithmetic, with field names in both upper and lower case
    // functions.
    const char* expressions[] = {
        "UPPER(F3)+STR(F5,10,2)", "DTOS(F9)+IIF(FL,'Y','N')", "str(DBOWNFID,8)+str(DBOWNSCRN,2)",
        "SUBSTR(F3,2,3)+LTRIM(STR(F5))", "F5 * 2 - 1.5E2 >= 10 .AND. .NOT. FL", "DELETED() .OR. \"x\" $ F3",
        "CTOD(\"12/31/99\") - F9", "VAL(F3) + LEN(TRIM(F3))"};
    // The counter runs on through both loops, so the files are expr1 to expr8 and the tag
    // expressions start at tag9.
    int n = 0;
    for (const char* e : expressions) seed("xbase", "fuzz_xbase_expr", "expr" + std::to_string(++n) + ".txt", std::string(e) + "\n" + record);
    // The tag expressions of a file set's indexes.
    std::set<std::string> tagExpressions;
    // The set drops expressions that several tags share and sorts the rest, so the numbering does
    // not depend on the order of the definitions.
    for (const auto& defs : {ObjectsTagDefs(), ScreensTagDefs(), FoldersTagDefs()})
        for (const TagDef& d : defs) tagExpressions.insert(d.expression);
    for (const std::string& e : tagExpressions)
        seed("xbase", "fuzz_xbase_expr", "tag" + std::to_string(++n) + ".txt", e + "\n" + record);
}

// Answers the save dialog with the path it was given; message boxes with their default button.
class SavePrompter : public forms::Prompter {
public:
    int messageBox(const std::string&, const std::string&, int flags) override { return forms::defaultAnswer(flags); }
    int commonDialog(forms::CommonDialogRequest& request) override {
        // Each queued path answers one dialog. With the queue empty the dialog is cancelled, so an
        // unexpected one cannot save over an earlier set.
        if (paths.empty()) return forms::kDialogCancel;
        request.fileName = paths.front();
        request.fileTitle = fs::path(request.fileName).filename().string();
        paths.pop_front();
        return forms::kDialogOk;
    }
    std::deque<std::string> paths;
};

// One object to append to the set. fileSet copies kind to dbObjType, screen and folder to
// dbOwnScrn and dbOwnFID, and width to dbCommon2N.
struct ObjectRow {
    int kind;
    long objNum;
    int screen;
    long folder;
    std::string options;
    long width;
};

// The order is a contract with the file-set target, which gives parts their names by position;
// fileSetSeeds also picks tables and indexes by these positions.
constexpr const char* kSetExts[] = {".STU", ".IST", ".SCR", ".ISC", ".DBF", ".IDB", ".DEF", ".FIN"};

// A file set made and saved by the file store, as the parts of the file-set target (without a journal).
std::vector<std::string> fileSet(SavePrompter& prompter, const std::string& name,
                                 const std::vector<std::string>& folders, const std::vector<ObjectRow>& objects) {
    // Drives the file store through a whole life of a set: new file, folders named, objects
    // appended, save, close, then the files read back. It needs gDbHandle open and this prompter
    // installed.
    const fs::path dir = gScratch / "sets";
    fs::create_directories(dir);
    dosfs::changeDirectory(dir.string());
    NewFile();
    NameNewFolders(folders);
    for (const ObjectRow& row : objects) {
        // NewFile has to come first, because the rows go straight into the table it leaves open in
        // gSTU.
        d4append_blank(gSTU.table);
        f4assign_int(gSTU.dbObjType, row.kind);
        f4assign_long(gSTU.dbObjNum, row.objNum);
        f4assign_int(gSTU.dbOwnScrn, row.screen);
        f4assign_long(gSTU.dbOwnFID, row.folder);
        f4assign(gSTU.dbOptions, row.options);
        f4assign_long(gSTU.dbCommon2N, row.width);
        f4assign(gSTU.dbObjName, "OBJ" + std::to_string(row.objNum));
        f4assign_int(gSTU.dbX2, 100);
        f4assign_int(gSTU.dbY2, 60);
        d4flush(gSTU.table);
    }
    for (int screen = 2; screen <= 3; ++screen) SetScreenRegen(1, screen, 1);
    // The rows were appended directly to the table, so the marks for changed tables and for
    // restructuring are set by hand before the save.
    gDbfChanged = gStuChanged = gScrChanged = true;
    gRestructure = true;
    // Queued before SaveFile, whose dialog takes its answer from this queue.
    prompter.paths.push_back((dir / (name + ".STU")).string());
    SaveFile();
    // Cleared after the save so that CloseFile finds no change still marked. The files are read
    // only once the set is closed.
    ClearChangeFlags();
    CloseFile();
    std::vector<std::string> parts;
    for (const char* ext : kSetExts) parts.push_back(fuzzsupport::readFile(dir / (name + ext)));
    return parts;
}

void fileSetSeeds() {
    SavePrompter prompter;
    forms::setPrompter(&prompter);
    // Empty links leave the file store working alone, and the empty end handler below keeps a
    // request to end the program from doing anything.
    fileStoreLinks() = FileStoreLinks{};
    SetProgramEndHandler([] {});
    const fs::path config = gScratch / "config";
    fs::create_directories(config / "corvane");
    // Written into a configuration folder inside the scratch folder, which XDG_CONFIG_HOME is then
    // pointed at, so the user's own settings play no part in the seeds.
    fuzzsupport::writeFile(config / "corvane" / "ob.ini", "[Misc]\r\nUseIcons=0\r\n");
    ::setenv("XDG_CONFIG_HOME", config.string().c_str(), 1);
    gProgramDir = gScratch.string();
    // One context serves both sets and must exist before the first fileSet call.
    gDbHandle = d4init_v();
    code4exclusive(gDbHandle, 1);

    using fuzzsupport::joinParts;
    const auto one = fileSet(prompter, "ONE", {"FOLDER1"}, {});
    // Four objects on screens 1 to 3, one of them owned by folder 2 and the rest by folder 0; one
    // also carries an option and a width.
    const auto three = fileSet(prompter, "THREE", {"ALPHA", "BETA", "GAMMA"},
                               {{40, 1, 3, 0, "", 0}, {5, 3, 1, 0, "", 0}, {10, 5, 2, 0, "2", 10}, {40, 6, 1, 2, "", 0}});
    seed("filestore", "fuzz_fileset", "one_folder.set", joinParts(one));
    seed("filestore", "fuzz_fileset", "three_folders_fields.set", joinParts(three));
    // The same set with a journal of an interrupted save, and with tables and indexes missing.
    auto journal = three;
    // Becomes the ninth part, the place the target writes as DEMO.commit. It names three of the
    // set's files by extension.
    journal.push_back(".STU\n.IST\n.FIN\n");
    seed("filestore", "fuzz_fileset", "three_with_journal.set", joinParts(journal));
    auto missing = three;
    // Empties .IST, .SCR, .IDB and .FIN, and an empty part is a missing file. The screens index
    // .ISC stays although its table is gone, while the objects and folders tables lose their
    // indexes.
    missing[1] = missing[2] = missing[5] = missing[7] = "";
    seed("filestore", "fuzz_fileset", "three_without_scr_and_indexes.set", joinParts(missing));

    // In kSetExts the four tables stand at the even positions 0 to 6 and their indexes at 1, 3 and
    // 5, so the xBase targets get the same bytes as single files.
    const std::pair<const char*, int> tables[] = {{"set_objects.dbf", 0}, {"set_screens.dbf", 2}, {"set_folders.dbf", 4},
                                                  {"set_definitions.dbf", 6}};
    for (const auto& [file, part] : tables) seed("xbase", "fuzz_xbase_dbf", file, three[part]);
    const std::pair<const char*, int> indexes[] = {{"set_objects.cdx", 1}, {"set_screens.cdx", 3}, {"set_folders.cdx", 5}};
    for (const auto& [file, part] : indexes) seed("xbase", "fuzz_xbase_cdx", file, three[part]);
    d4initUndo(gDbHandle);
    // Zeroed after the release so that the global does not keep a handle to a context that is
    // gone.
    gDbHandle = 0;
}

}  // namespace

// Runs the seeders one after another in a single process. The order matters where they share
// globals: settingsSeeds leaves its values behind, and fileSetSeeds comes last because it opens
// the global database context and installs its own prompter. A wrong argument count ends with 2
// before anything is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <source folder>\n", argv[0]);
        return 2;
    }
    gRoot = fs::absolute(argv[1]);
    gScratch = fuzzsupport::scratchFolder("seeds");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("CORVANE_INI", (gScratch / "no-such-corvane.ini").string().c_str(), 1);
    // Comes after the environment is set, because Qt chooses its platform when the application is
    // created. The offscreen default does not replace a value that is already there.
    forms::initApplication(argc, argv);
    pictureSeeds();
    animationSeeds();
    settingsSeeds();
    serialSeeds();
    tableSeeds();
    fileSetSeeds();
    return 0;
}
