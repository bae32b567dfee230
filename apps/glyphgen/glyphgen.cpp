// glyphgen: writes a DOS bitmap font file (.FPK) of one of the three DOS families at a Windows point
// size and style, rasterised by the drawing platform from the family's Liberation face (Alder: Sans,
// Birch: Serif, Cedarly: Mono) at four pixels for three points. The same arguments give the same bytes.
// Bad arguments or a file that cannot be written: a message on stderr, exit 1, no file.
// Usage: glyphgen <family> <points> <style> <path>   (family Alder, Birch or Cedarly; points 1..300;
// style 0 normal, 1 bold, 2 italic, 3 bold italic)
//
// The file, all numbers little-endian:
//   0  "FPK1"             4  family name, 16 bytes, NUL-padded   20  points (u16)   22  style (u8)
//   23 first glyph (32)   24 last glyph (255)   25 0   26 cell height (u16)   28 ascent (u16)   30 0 (u16)
//   then for each glyph from first to last: its advance width w (u16), then cell-height rows of
//   (w + 7) / 8 bytes, the leftmost pixel in the highest bit of a row's first byte.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/font.h"

namespace {

struct Family {
    const char* name;
    const char* face;
};
constexpr Family kFamilies[] = {
    {"Alder", "Liberation Sans"}, {"Birch", "Liberation Serif"}, {"Cedarly", "Liberation Mono"}};

int Fail(const std::string& why) {
    std::fprintf(stderr, "glyphgen: %s\n", why.c_str());
    return 1;
}

bool SameWord(const std::string& a, const char* b) {
    const std::string other = b;
    if (a.size() != other.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// A whole number of digits only within [low, high]; false otherwise.
bool Number(const std::string& text, int low, int high, int& value) {
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

void Put16(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Fail("usage: glyphgen <family> <points> <style> <path>");
    const Family* family = nullptr;
    for (const Family& f : kFamilies)
        if (SameWord(argv[1], f.name)) family = &f;
    if (!family) return Fail(std::string("unknown family ") + argv[1] + " (Alder, Birch or Cedarly)");
    int points = 0, style = 0;
    if (!Number(argv[2], 1, 300, points)) return Fail(std::string("points must be 1 to 300, not ") + argv[2]);
    if (!Number(argv[3], 0, 3, style)) return Fail(std::string("style must be 0 to 3, not ") + argv[3]);
    const std::filesystem::path path = argv[4];
    std::error_code ec;
    if (path.empty() || std::filesystem::is_directory(path, ec)) return Fail("no file given");

    gdi::LogFont lf;
    lf.height = -(points * 4 / 3);
    if (lf.height == 0) lf.height = -1;
    lf.weight = (style & 1) ? 700 : 400;
    lf.italic = (style & 2) != 0;
    lf.faceName = family->face;
    const std::shared_ptr<const gdi::Font> font = gdi::Font::create(lf);
    const gdi::TextMetrics& m = font->metrics();

    constexpr int kFirst = 32, kLast = 255;
    std::string out = "FPK1";
    std::string name = family->name;
    name.resize(16, '\0');
    out += name;
    Put16(out, points);
    out += static_cast<char>(style);
    out += static_cast<char>(kFirst);
    out += static_cast<char>(kLast);
    out += '\0';
    Put16(out, m.height);
    Put16(out, m.ascent);
    Put16(out, 0);
    for (int code = kFirst; code <= kLast; ++code) {
        const gdi::TextMask mask = font->render(std::string(1, static_cast<char>(code)));
        const int width = mask.height == m.height ? mask.width : 0;
        Put16(out, width);
        const int rowBytes = (width + 7) / 8;
        for (int y = 0; y < m.height && width > 0; ++y) {
            std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes), 0);
            for (int x = 0; x < width; ++x)
                if (mask.alpha[static_cast<std::size_t>(y) * width + x])
                    row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            out.append(reinterpret_cast<const char*>(row.data()), row.size());
        }
    }

    // Written beside the target and renamed into place, so that a failure leaves no file.
    const std::filesystem::path temp = path.string() + ".new";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out;
        file.close();
        if (!file) {
            std::filesystem::remove(temp, ec);
            return Fail("cannot write " + path.string());
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Fail("cannot write " + path.string());
    }
    return 0;
}
