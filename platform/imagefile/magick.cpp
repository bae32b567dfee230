// The image-file module: the handle table of opened images and the operations on them, reached
// through the table of operations.h. ImageMagick decodes the formats we accept (chosen by us from
// the file's signature, never by ImageMagick from the name), resamples and quantizes; the picture
// itself is held in our own form (picture.h).
#include "platform/imagefile/operations.h"
#include "platform/imagefile/picture.h"

#include <Magick++.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

namespace imagefile::magick {

using detail::Picture;
using detail::Rgb;

namespace {

// A std::map leaves its elements in place when others come and go, so a pointer from find holds
// until its own handle is released.
std::map<Handle, Picture>& table() {
    static std::map<Handle, Picture> pictures;
    return pictures;
}

// Called from openMemory alone, which is enough: the other operations need a handle, and no handle
// exists before openMemory has stored a picture. The limits hold ImageMagick's decoders to the
// same longest side as sizeAllowed.
void initMagick() {
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        Magick::ResourceLimits::width(kMaxSide);
        Magick::ResourceLimits::height(kMaxSide);
    });
}

// Gives null for a handle that is not open, negative ones included, since store hands out numbers
// from 1.
Picture* find(Handle h) {
    auto it = table().find(h);
    return it == table().end() ? nullptr : &it->second;
}

std::string lowerExtension(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name: "a.b/picture" has no extension, while
    // "a.b/picture.TGA" gives "tga".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot + 1);
    // std::tolower is undefined for negative values, which a plain char can hold for bytes above
    // 0x7F; hence the cast to unsigned char.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Little-endian read: 2C 01 gives 300. Beyond the end it gives 0, so a size field that is missing
// fails the size checks instead of reading out of bounds.
unsigned le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return at + 1 < b.size() ? b[at] | (b[at + 1] << 8) : 0;
}
// Big-endian counterpart of le16 for PNG fields, also 0 where the bytes are not there.
unsigned be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return at + 3 < b.size() ? (b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]) : 0;
}

// A file is taken as TGA when its 18-byte header is self-consistent.
bool plausibleTga(const std::vector<std::uint8_t>& b) {
    // TGA has no signature, so each field that can contradict the others is tested. Plain text
    // usually fails soon: in "just some text" the second byte is 'u' (117), and a colour-map type
    // may be only 0 or 1.
    if (b.size() < 18) return false;
    int cmType = b[1], type = b[2], entry = b[7], depth = b[16];
    if (cmType > 1) return false;
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
    bool mapped = type == 1 || type == 9;
    // A colour-mapped type must bring a map whose entries have a known size. Types 9, 10 and 11
    // are the run-length coded forms of 1, 2 and 3.
    if (mapped && (cmType != 1 || (entry != 15 && entry != 16 && entry != 24 && entry != 32)))
        return false;
    if (mapped && depth != 8 && depth != 16) return false;
    // Grey with an alpha byte is decoded as 5-5-5 colour by the TGA coder: refused, not misread.
    if ((type == 3 || type == 11) && depth != 8) return false;
    if (!mapped && depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
    // Width lies at byte 12 and height at byte 14; only zero is refused here, the upper bounds are
    // left to sizeAllowed.
    return le16(b, 12) > 0 && le16(b, 14) > 0;
}

// The one signature byte 0x0A is weak evidence, so the coding, the bits per plane and the number
// of planes must fit as well. The 128-byte minimum also makes the reads of b[3] and b[65] here and
// in storedBits valid.
bool plausiblePcx(const std::vector<std::uint8_t>& b) {
    if (b.size() < 128 || b[0] != 0x0A || b[2] > 1) return false;
    int bits = b[3], planes = b[65];
    return (bits == 1 || bits == 2 || bits == 4 || bits == 8) && planes >= 1 && planes <= 4;
}

bool isTgaExtension(const std::string& ext) {
    static const char* names[] = {"tga", "icn", "b16", "b04", "t16", "t04", "vda", "icb", "vst"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return ext == n; });
}

// The ImageMagick coder for the bytes, from their signature; empty when we do not accept them.
std::string sniffFormat(const std::vector<std::uint8_t>& b, const std::string& ext) {
    // A file shorter than the signature does not match, so the loop never reads past the end.
    auto starts = [&b](std::initializer_list<int> sig) {
        if (b.size() < sig.size()) return false;
        std::size_t i = 0;
        for (int v : sig)
            if (b[i++] != v) return false;
        return true;
    };
    if (starts({0x89, 'P', 'N', 'G'})) return "PNG";
    if (starts({'G', 'I', 'F', '8'})) return "GIF";
    if (starts({0xFF, 0xD8, 0xFF})) return "JPEG";
    if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return "TIFF";
    // Tried before PCX because a TGA with a 10-byte identification field also begins with 0x0A. A
    // PCX of version 5 that is misnamed .tga still gets through to its own test: its second byte
    // is 5, which plausibleTga refuses as a colour-map type.
    if (isTgaExtension(ext) && plausibleTga(b)) return "TGA";
    // Two letters are a short signature; the length test also covers the header bytes up to 29
    // that storedBits reads.
    if (starts({'B', 'M'}) && b.size() > 30) return "BMP";
    if (plausiblePcx(b)) return "PCX";
    if (plausibleTga(b)) return "TGA";
    return {};
}

// Fallback for formats whose header storedBits does not read, such as JPEG and TIFF. Grey images
// without a map count as 8 bits, which makes openMemory hold them as indexed pictures.
int bitsFromMagick(const Magick::Image& image) {
    if (image.classType() == MagickCore::PseudoClass) {
        std::size_t colours = image.colorMapSize();
        return colours <= 2 ? 1 : (colours <= 16 ? 4 : 8);
    }
    MagickCore::ImageType type = image.type();
    if (type == MagickCore::GrayscaleType || type == MagickCore::BilevelType) return 8;
    return image.matte() ? 32 : 24;
}

// Bits per pixel as the file stores them.
int storedBits(const std::string& format, const std::vector<std::uint8_t>& b,
               const Magick::Image& image) {
    // 15-bit pixels occupy 16 bits in the file and are reported so. Reading b[16] is valid because
    // sniffFormat names TGA only after plausibleTga has seen 18 bytes.
    if (format == "TGA") return b[16] == 15 ? 16 : b[16];
    // Bits per plane times planes: 1 x 4 gives 4, 8 x 1 gives 8 and 8 x 3 gives 24.
    if (format == "PCX") return b[3] * b[65];
    if (format == "BMP") {
        // The old 12-byte header has its bit count at byte 24, the longer ones at byte 28. A count
        // of 2 is reported as 4, since Info knows no 2-bit images.
        unsigned headerSize = b[14] | b[15] << 8;
        unsigned bits = headerSize == 12 ? le16(b, 24) : le16(b, 28);
        if (bits == 2) return 4;
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32
                   ? static_cast<int>(bits)
                   : bitsFromMagick(image);
    }
    if (format == "GIF" && b.size() > 10) {
        // The top bit tells of a global colour table and the low three bits hold its size less
        // one: 0xF7 gives 8 bits, 0x91 gives 2, which is reported as 4. Without a global table 8
        // is assumed.
        int tableBits = (b[10] & 0x80) ? (b[10] & 7) + 1 : 8;
        return tableBits <= 1 ? 1 : (tableBits <= 4 ? 4 : 8);
    }
    // The constant spells IHDR, the chunk that must come first; its depth and colour type then lie
    // at bytes 24 and 25.
    if (format == "PNG" && b.size() > 25 && be32(b, 12) == 0x49484452u) {
        int depth = b[24], colourType = b[25];
        switch (colourType) {
            // Grey is reported as 8 bits whatever its depth, and true colour as 24 even with
            // 16-bit channels, because pixels are held with 8 bits per channel. The default covers
            // the types with alpha.
            case 0: return 8;
            case 2: return 24;
            case 3: return depth == 1 ? 1 : (depth <= 4 ? 4 : 8);
            default: return 32;
        }
    }
    return bitsFromMagick(image);
}

// Exact colours of a colour-mapped picture: the image's map in its order, else its distinct
// colours, else a quantized map of 256.
bool buildIndexed(Magick::Image& image, Picture& p) {
    // The caller must have set p.width and p.height to the size of the image; they set the size of
    // this buffer and of the index plane. Pixels are matched to the map by their colour, not by
    // the index ImageMagick holds.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(p.width) * p.height * 3);
    image.write(0, 0, p.width, p.height, "RGB", MagickCore::CharPixel, rgb.data());
    std::unordered_map<std::uint32_t, std::uint8_t> lookup;
    auto key = [](const std::uint8_t* c) { return std::uint32_t(c[0]) << 16 | c[1] << 8 | c[2]; };
    p.palette.clear();
    if (image.classType() == MagickCore::PseudoClass && image.colorMapSize() <= 256) {
        for (std::size_t i = 0; i < image.colorMapSize(); ++i) {
            Magick::Color c = image.colorMap(i);
            Rgb e{static_cast<std::uint8_t>(MagickCore::ScaleQuantumToChar(c.redQuantum())),
                  static_cast<std::uint8_t>(MagickCore::ScaleQuantumToChar(c.greenQuantum())),
                  static_cast<std::uint8_t>(MagickCore::ScaleQuantumToChar(c.blueQuantum()))};
            std::uint8_t bytes[3] = {e.r, e.g, e.b};
            // emplace keeps the first index of a repeated colour, while the palette still receives
            // both entries so that later positions do not shift. If entries 0 and 7 are equal,
            // pixels of entry 7 come out with index 0.
            lookup.emplace(key(bytes), static_cast<std::uint8_t>(i));
            p.palette.push_back(e);
        }
    }
    p.indices.resize(static_cast<std::size_t>(p.width) * p.height);
    for (std::size_t i = 0; i < p.indices.size(); ++i) {
        const std::uint8_t* c = &rgb[i * 3];
        auto it = lookup.find(key(c));
        if (it == lookup.end()) {
            // A new colour would need index 256, which does not fit a byte.
            if (p.palette.size() >= 256) {
                // More than 256 distinct colours: quantize and start again.
                image.quantizeColors(256);
                image.quantizeDither(false);
                image.quantize();
                image.classType(MagickCore::DirectClass);
                // The quantized pixels are copied into a fresh image without a map, so the second
                // pass collects its palette from pixels alone. It finds at most 256 colours and
                // therefore does not get here again.
                std::vector<std::uint8_t> again(rgb.size());
                image.write(0, 0, p.width, p.height, "RGB", MagickCore::CharPixel, again.data());
                Magick::Image flat(p.width, p.height, "RGB", MagickCore::CharPixel, again.data());
                flat.classType(MagickCore::DirectClass);
                return buildIndexed(flat, p);
            }
            // The index is the palette's size before the entry is added, so this line must come
            // before push_back.
            it = lookup.emplace(key(c), static_cast<std::uint8_t>(p.palette.size())).first;
            p.palette.push_back(Rgb{c[0], c[1], c[2]});
        }
        p.indices[i] = it->second;
    }
    return true;
}

// The long long parameters keep the product exact and let a computed size be negative. Both limits
// count: 8192 x 4096 is just allowed, 16384 x 16384 passes the side limit but has too many pixels.
bool sizeAllowed(long long width, long long height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

// Takes the lowest free number, so a released handle is soon given out again and must not be kept
// by its former owner. With all 32767 in use the result is -1 and the picture is dropped.
Handle store(Picture&& p) {
    auto& pictures = table();
    for (int h = 1; h <= 0x7FFF; ++h) {
        if (!pictures.count(static_cast<Handle>(h))) {
            pictures.emplace(static_cast<Handle>(h), std::move(p));
            return static_cast<Handle>(h);
        }
    }
    return -1;
}

// A true-colour picture comes back as an unchanged copy, with its own bitsPerPixel. For an indexed
// one, indices beyond the palette turn black.
Picture toTrueColour(const Picture& p) {
    if (!p.indexed) return p;
    Picture t;
    t.width = p.width;
    t.height = p.height;
    t.bitsPerPixel = 24;
    t.rgb.resize(p.indices.size() * 3);
    for (std::size_t i = 0; i < p.indices.size(); ++i) {
        Rgb c = p.indices[i] < p.palette.size() ? p.palette[p.indices[i]] : Rgb{};
        t.rgb[i * 3] = c.r;
        t.rgb[i * 3 + 1] = c.g;
        t.rgb[i * 3 + 2] = c.b;
    }
    return t;
}

// Nearest-pixel resampling of the index plane, which keeps the colour map exact.
std::vector<std::uint8_t> sampleIndices(const Picture& p, int width, int height) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Takes the source row under the centre of the target row: reducing 4 rows to 2 picks rows
        // 1 and 3, enlarging 2 to 4 picks 0, 0, 1, 1. As 2y + 1 is less than 2 * height, the
        // result stays below p.height.
        int sy = static_cast<int>((2LL * y + 1) * p.height / (2LL * height));
        for (int x = 0; x < width; ++x) {
            int sx = static_cast<int>((2LL * x + 1) * p.width / (2LL * width));
            out[static_cast<std::size_t>(y) * width + x] =
                p.indices[static_cast<std::size_t>(sy) * p.width + sx];
        }
    }
    return out;
}

std::vector<std::uint8_t> resampleRgb(const Picture& p, int width, int height) {
    // At its own size the picture is returned byte for byte, without passing through a filter.
    if (width == p.width && height == p.height) return p.rgb;
    Magick::Image image(p.width, p.height, "RGB", MagickCore::CharPixel, p.rgb.data());
    Magick::Geometry geometry(width, height);
    // Makes ImageMagick take the size literally. Otherwise it would keep the proportions, and 48 x
    // 20 asked to be 96 x 96 would come out as 96 x 40, smaller than the area read below.
    geometry.aspect(true);
    image.resize(geometry);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 3);
    image.write(0, 0, width, height, "RGB", MagickCore::CharPixel, out.data());
    return out;
}

bool writeWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Write beside the destination and rename, so a failed save leaves the old file as it was.
    std::string temp = path + ".part~";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write. It also flushes the buffer, so
    // a full disk may show up only here.
    ok = (std::fclose(f) == 0) && ok;
    // The temporary name lies in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace

Handle openMemory(const std::vector<std::uint8_t>& bytes, const std::string& nameHint) {
    initMagick();
    std::string format = sniffFormat(bytes, lowerExtension(nameHint));
    if (format.empty()) return -1;
    // TGA and PCX sizes are read from the header, so an oversized claim is refused before
    // ImageMagick allocates anything.
    if (format == "TGA" && !sizeAllowed(le16(bytes, 12), le16(bytes, 14))) return -1;
    if (format == "PCX" &&
        !sizeAllowed(1LL + le16(bytes, 8) - le16(bytes, 4), 1LL + le16(bytes, 10) - le16(bytes, 6)))
        return -1;
    try {
        Magick::Blob blob(bytes.data(), bytes.size());
        Magick::Image image;
        // Keeps ImageMagick's warnings from being thrown; errors still throw and end in the catch
        // below.
        image.quiet(true);
        image.read(blob, Magick::Geometry(), 8, format);
        // The TGA coder keeps rows in file order and only records where the origin lies.
        if (format == "TGA") image.autoOrient();
        Picture p;
        p.width = static_cast<int>(image.columns());
        p.height = static_cast<int>(image.rows());
        // Checks the decoded size: for the other formats this is the first test of the pixel
        // count.
        if (!sizeAllowed(p.width, p.height)) return -1;
        p.bitsPerPixel = storedBits(format, bytes, image);
        // The bit count alone decides the form in which the picture is held, so storedBits must be
        // right before either branch runs.
        p.indexed = p.bitsPerPixel <= 8;
        if (p.indexed) {
            buildIndexed(image, p);
        } else {
            p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
            image.write(0, 0, p.width, p.height, "RGB", MagickCore::CharPixel, p.rgb.data());
        }
        return store(std::move(p));
    } catch (const std::exception&) {  // ImageMagick's errors, and memory
        return -1;
    }
}

Handle open(const std::string& path) {
    // Opened at the end so that tellg gives the length, and a file over the limit is refused
    // before a byte is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) return -1;
    in.seekg(0);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return -1;
    // The path serves as the name hint; only its extension has a say in the format.
    return openMemory(bytes, path);
}

bool information(Handle h, Info& info) {
    Picture* p = find(h);
    if (!p) return false;
    info.width = p->width;
    info.height = p->height;
    info.bitsPerPixel = p->bitsPerPixel;
    return true;
}

// The stored picture is left as it is. Indexed pictures are sampled first and coloured afterwards,
// so no colour outside the palette appears; true-colour ones are filtered.
bool render(Handle h, int width, int height, std::vector<std::uint8_t>& rgb) {
    Picture* p = find(h);
    if (!p || !sizeAllowed(width, height)) return false;
    try {
        if (p->indexed) {
            Picture t = *p;
            t.indices = sampleIndices(*p, width, height);
            t.width = width;
            t.height = height;
            rgb = toTrueColour(t).rgb;
        } else {
            rgb = resampleRgb(*p, width, height);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool resize(Handle h, int width, int height) {
    Picture* p = find(h);
    if (!p || !sizeAllowed(width, height)) return false;
    try {
        if (p->indexed) {
            // The samplers read the old width and height from the picture, so the new size may be
            // set only after they return. If one throws, the picture keeps its old pixels and size
            // together.
            p->indices = sampleIndices(*p, width, height);
        } else {
            p->rgb = resampleRgb(*p, width, height);
        }
        p->width = width;
        p->height = height;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool reduceTo16Colours(Handle h) {
    Picture* p = find(h);
    if (!p) return false;
    // With 16 colours or fewer the pixels and map stay as they are and only the bit count changes:
    // an 8-bit picture with a 10-entry palette is simply relabelled as 4-bit.
    if (p->indexed && p->palette.size() <= 16) {
        p->bitsPerPixel = 4;
        return true;
    }
    try {
        Picture t = toTrueColour(*p);
        Magick::Image image(t.width, t.height, "RGB", MagickCore::CharPixel, t.rgb.data());
        image.quantizeColors(16);
        image.quantizeDitherMethod(MagickCore::FloydSteinbergDitherMethod);
        image.quantizeDither(true);
        image.quantize();
        Picture r;
        r.width = t.width;
        r.height = t.height;
        r.bitsPerPixel = 4;
        r.indexed = true;
        // Without this buildIndexed could take over the quantizer's map; as a direct image its
        // palette is gathered from the pixels, in order of first appearance.
        image.classType(MagickCore::DirectClass);
        Magick::Image flat = image;
        buildIndexed(flat, r);
        // A 4-bit picture must fit 16 entries. The old picture is replaced only after this test,
        // so a failure leaves it untouched.
        if (r.palette.size() > 16) return false;
        *p = std::move(r);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Indices are held as whole bytes at each depth, so the bit count is all that changes. The effect
// shows in information and in encodePcx, which then writes one 8-bit plane instead of four 1-bit
// planes.
bool widenTo8Bit(Handle h) {
    Picture* p = find(h);
    if (!p || !p->indexed) return false;
    p->bitsPerPixel = 8;
    return true;
}

bool save(Handle h, const std::string& path) {
    Picture* p = find(h);
    if (!p || path.empty()) return false;
    std::string ext = lowerExtension(path);
    try {
        if (ext == "tga") return writeWhole(path, detail::encodeTga(*p));
        if (ext == "pcx") return writeWhole(path, detail::encodePcx(*p));
        static const std::map<std::string, std::string> others = {
            {"bmp", "BMP3"}, {"png", "PNG"}, {"gif", "GIF"}, {"tif", "TIFF"},
            {"tiff", "TIFF"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}};
        auto it = others.find(ext);
        // An unknown or missing extension fails before anything is written.
        if (it == others.end()) return false;
        // These formats are written from RGB pixels, so the order of a colour map is not carried
        // into the file.
        Picture t = toTrueColour(*p);
        Magick::Image image(t.width, t.height, "RGB", MagickCore::CharPixel, t.rgb.data());
        Magick::Blob blob;
        image.write(&blob, it->second);
        const auto* data = static_cast<const std::uint8_t*>(blob.data());
        return writeWhole(path, std::vector<std::uint8_t>(data, data + blob.length()));
    } catch (const std::exception&) {
        return false;
    }
}

// erase reports how many entries it removed, so releasing the same handle twice returns false the
// second time.
bool release(Handle h) { return table().erase(h) == 1; }

int openCount() { return static_cast<int>(table().size()); }

}  // namespace imagefile::magick

// C linkage keeps the name unmangled, so that dlsym finds it under kEntryName; the default
// visibility exports it from the module even when other symbols are hidden.
extern "C" __attribute__((visibility("default"))) const imagefile::detail::Operations*
corvane_imagefile_operations() {
    using namespace imagefile::magick;
    // The entries must follow the field order of Operations. reduceTo16Colours, widenTo8Bit and
    // release have the same signature, so the compiler would not notice if two of them were
    // swapped. The table is static because the front keeps the pointer.
    static const imagefile::detail::Operations operations = {
        imagefile::detail::kOperationsVersion,
        &open, &openMemory, &information, &render, &resize, &reduceTo16Colours, &widenTo8Bit, &save, &release,
        &openCount,
    };
    return &operations;
}
