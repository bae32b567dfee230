// Fixtures of the display tests: TGA files built in code, DCs of each display depth, a
// fresh library state for every test and a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imagelib/display_exports.h"
#include "imagelib/libfile.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

namespace displaytest {

// A TGA file: header fields, optional identification field, colour map and pixel bytes.
struct Tga {
    int imageType = 1, colorMapType = 1, colorMapLength = 256, entrySize = 24, width = 1, height = 1, bpp = 8;
    int descriptor = 0, idLength = 0;
    std::vector<std::uint8_t> colorMap;  // bytes as stored
    std::vector<std::uint8_t> pixels;    // bytes as stored

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> b(18, 0);
        b[0] = static_cast<std::uint8_t>(idLength);
        b[1] = static_cast<std::uint8_t>(colorMapType);
        b[2] = static_cast<std::uint8_t>(imageType);
        b[5] = static_cast<std::uint8_t>(colorMapLength);
        b[6] = static_cast<std::uint8_t>(colorMapLength >> 8);
        b[7] = static_cast<std::uint8_t>(entrySize);
        b[12] = static_cast<std::uint8_t>(width);
        b[13] = static_cast<std::uint8_t>(width >> 8);
        b[14] = static_cast<std::uint8_t>(height);
        b[15] = static_cast<std::uint8_t>(height >> 8);
        b[16] = static_cast<std::uint8_t>(bpp);
        b[17] = static_cast<std::uint8_t>(descriptor);
        b.insert(b.end(), static_cast<std::size_t>(idLength), 0xEE);
        b.insert(b.end(), colorMap.begin(), colorMap.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// An 8-bit colour-mapped image whose pixel value at (x, file row r) is value(x, r); the map gives
// entry i the colour (i, 255 - i, i / 2) as blue, green, red bytes.
template <class F>
Tga mapped8(int width, int height, F value, bool topFirst = false) {
    Tga t;
    t.width = width;
    t.height = height;
    t.descriptor = topFirst ? 0x20 : 0;
    for (int i = 0; i < 256; ++i) {
        t.colorMap.push_back(static_cast<std::uint8_t>(i / 2));      // blue
        t.colorMap.push_back(static_cast<std::uint8_t>(255 - i));    // green
        t.colorMap.push_back(static_cast<std::uint8_t>(i));          // red
    }
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) t.pixels.push_back(static_cast<std::uint8_t>(value(x, r)));
    return t;
}
inline gdi::ColorRef mapped8Colour(int i) { return gdi::rgb(i, 255 - i, i / 2); }

// A 15-bit true-colour image of words word(x, file row r).
template <class F>
Tga true15(int width, int height, F word, bool topFirst = false) {
    Tga t;
    t.imageType = 2;
    t.colorMapType = 0;
    t.colorMapLength = 0;
    t.entrySize = 0;
    t.bpp = 16;
    t.width = width;
    t.height = height;
    t.descriptor = topFirst ? 0x20 : 0;
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            const unsigned w = word(x, r);
            t.pixels.push_back(static_cast<std::uint8_t>(w));
            t.pixels.push_back(static_cast<std::uint8_t>(w >> 8));
        }
    return t;
}

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/obutil-display-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(file(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file(name);
    }
    std::vector<std::uint8_t> read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
};

// Every test starts from the library's initial state on a display of the depth it asks for.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        obutil::initialiseState(obutil::obutilState());
        obutil::obutilProcessState().CreatedPalette.reset();
        obutil::clearDebugMessage();
        useDisplay(640, 480, 16);
    }
    void TearDown() override { gdi::Display::instance().configure(640, 480, 16); }

    // Configures the display and runs SETPELDEPTH with request (0: the display's own layout).
    void useDisplay(int width, int height, int depth, int request = 0) {
        gdi::Display::instance().configure(width, height, depth);
        gdi::Display::instance().resetSystemPalette();
        SETPELDEPTH(static_cast<std::int16_t>(request));
    }
    static std::unique_ptr<gdi::DC> makeDC(int w, int h) {
        return std::make_unique<gdi::DC>(gdi::Display::instance().createSurface(w, h));
    }
    static std::unique_ptr<gdi::DC> makeDC(int w, int h, gdi::PixelFormat f) {
        return std::make_unique<gdi::DC>(std::make_shared<gdi::Surface>(w, h, f));
    }
    // Raw pixel value of a 2-byte surface.
    static unsigned word(const gdi::DC& dc, int x, int y) {
        const std::uint8_t* r = dc.surface().row(y);
        return r[2 * x] | (r[2 * x + 1] << 8);
    }
    std::int16_t show(gdi::DC& dc, const Tga& t, int x, int y, int flags = 3) {
        return SHOWTGA(&dc, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0,
                       tmp.write("image.tga", t.bytes()).c_str(), static_cast<std::int16_t>(flags));
    }
    TempDir tmp;
};

// The library state of the tests is the process's own, so tests run side by side.
inline const bool privateState = [] { return setenv("CORVANE_OBUTIL_SHM", "private", 1) == 0; }();

}  // namespace displaytest
