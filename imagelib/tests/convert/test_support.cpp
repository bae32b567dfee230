// Fixtures, files and the ImageMagick peer for the conversion tests.
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include "testsupport/command_output.h"

namespace convtest {

namespace {
// Every test of this program keeps the library's state to itself.
const bool kPrivateState = (setenv("CORVANE_OBUTIL_SHM", "private", 1), true);

// The standard output of an ImageMagick tool. A tool that fails or prints nothing fails the test that
// asked, so two failed readings never compare equal; the answer is then empty.
Bytes run(const std::string& command) {
    const std::string out = testsupport::ToolOutput(command);
    if (out.empty()) ADD_FAILURE() << "printed nothing: " << command;
    return Bytes(out.begin(), out.end());
}
}  // namespace

// The header fields go out in file order and come to 18 bytes, followed by the identification
// field, the map and the pixels. Nothing checks the spec against the byte vectors, so a caller can
// build a file whose header and contents disagree.
Bytes makeTga(const TgaSpec& s, const Bytes& mapBytes, const Bytes& pixelBytes) {
    Bytes b = {static_cast<std::uint8_t>(s.idLength), static_cast<std::uint8_t>(s.colorMapType),
               static_cast<std::uint8_t>(s.imageType)};
    // Low byte first, as TGA stores its numbers: 300 becomes 0x2C, 0x01.
    auto put16 = [&b](int v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    put16(s.firstEntry);
    put16(s.mapLength);
    b.push_back(static_cast<std::uint8_t>(s.entrySize));
    put16(s.xOrigin);
    put16(s.yOrigin);
    put16(s.width);
    put16(s.height);
    b.push_back(static_cast<std::uint8_t>(s.bitsPerPixel));
    b.push_back(static_cast<std::uint8_t>(s.descriptor));
    // The field holds letters, not zeros, so a reader that does not skip it takes wrong pixels and
    // is noticed. Keep idLength within 0 to 255: the header has one byte for it, while this loop
    // writes the full count.
    for (int i = 0; i < s.idLength; ++i) b.push_back(static_cast<std::uint8_t>('A' + i % 26));
    b.insert(b.end(), mapBytes.begin(), mapBytes.end());
    b.insert(b.end(), pixelBytes.begin(), pixelBytes.end());
    return b;
}

// 0x7C00 becomes 0x00, 0x7C; bits above the sixteenth are dropped.
Bytes words(std::initializer_list<unsigned> w) {
    Bytes b;
    for (unsigned v : w) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return b;
}

TempDir::TempDir() {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, the counter the folders
    // within one program.
    auto p = std::filesystem::temp_directory_path() /
             ("obutil_convert_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(p);
    path_ = p.string();
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

void writeFile(const std::string& path, const Bytes& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are flushed
    // before a tool or the library opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace bytes; a file that cannot be opened reads as
    // empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

Bytes peerRgb(const std::string& file) { return run("convert '" + file + "' -auto-orient -depth 8 rgb:-"); }

std::string peerIdentify(const std::string& file, const std::string& format) {
    Bytes out = run("identify -format '" + format + "' '" + file + "'");
    return std::string(out.begin(), out.end());
}


Bytes decodeOurs(const Bytes& f, bool& ok) {
    // The header fields below are indexed directly, so all 18 bytes must be there first.
    ok = f.size() >= 18;
    if (!ok) return {};
    const int w = f[12] | f[13] << 8, h = f[14] | f[15] << 8, type = f[2], depth = f[16];
    const bool top = f[17] & 0x20;
    // A colour map is taken as a full 256 entries of 3 bytes; a file with a shorter one fails the
    // length test below.
    const std::size_t pixels = 18 + f[0] + (type == 1 ? 768 : 0);
    ok = (type == 1 && depth == 8 && f[1] == 1 && f[7] == 24) || (type == 2 && (depth == 16 || depth == 24));
    // The length must match exactly, with no row padding or trailer: 5 x 3 at 24 bits without
    // identification is 18 + 45 = 63 bytes. This also keeps every index in the loops within the
    // file.
    ok = ok && f.size() == pixels + static_cast<std::size_t>(w) * h * (depth / 8);
    if (!ok) return {};
    Bytes rgb(static_cast<std::size_t>(w) * h * 3);
    for (int fileRow = 0; fileRow < h; ++fileRow) {
        // With three rows stored bottom first, file row 0 lands in picture row 2.
        const int y = top ? fileRow : h - 1 - fileRow;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            const std::size_t at = pixels + (static_cast<std::size_t>(fileRow) * w + x) * (depth / 8);
            if (type == 1) {
                // An index byte reaches at most entry 255, the last of the 768 map bytes. Entries
                // are stored blue, green, red.
                const std::uint8_t* e = &f[18 + f[0] + 3 * f[at]];
                out[0] = e[2];
                out[1] = e[1];
                out[2] = e[0];
            } else if (depth == 24) {
                out[0] = f[at + 2];
                out[1] = f[at + 1];
                out[2] = f[at];
            } else {
                // Bit 15 is ignored. 0x7C00 gives red 31, stored as 248: the low three bits stay
                // zero instead of being filled.
                const unsigned word = f[at] | f[at + 1] << 8;
                out[0] = static_cast<std::uint8_t>((word >> 10 & 31) << 3);
                out[1] = static_cast<std::uint8_t>((word >> 5 & 31) << 3);
                out[2] = static_cast<std::uint8_t>((word & 31) << 3);
            }
        }
    }
    return rgb;
}

}  // namespace convtest
