// Image-file exports: draw, describe, rescale and colour-reduce image files of any format the
// image-file platform reads, each as open, one to three operations, save or draw, and free.
// Every later operation's failure is reported too, not only a failed open.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "imagelib/imagefile_exports.h"
#include "imagelib/libfile.h"
#include "platform/gdi/dc.h"
#include "platform/imagefile/imagefile.h"

namespace {

// An image opened by name; freed when it goes out of scope.
class OpenImage {
public:
    explicit OpenImage(const char* file) {
        if (file && *file) handle_ = imagefile::open(obutil::resolveFileName(file));
    }
    ~OpenImage() {
        if (handle_ >= 0) imagefile::release(handle_);
    }
    OpenImage(const OpenImage&) = delete;
    OpenImage& operator=(const OpenImage&) = delete;
    bool isOpen() const { return handle_ >= 0; }
    imagefile::Handle handle() const { return handle_; }
    bool info(imagefile::Info& out) const { return imagefile::information(handle_, out); }
    bool saveAs(const char* file) const {
        return file && *file && imagefile::save(handle_, obutil::resolveFileName(file));
    }

private:
    imagefile::Handle handle_ = -1;
};

bool endsWithTga(const char* name) {
    const std::size_t n = std::strlen(name);
    if (n < 3) return false;
    std::string last(name + n - 3);
    for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return last == "TGA";
}

// Draws the image at (x, y), its full size, as a 24-bit top-down bitmap.
bool drawImage(const OpenImage& img, gdi::DC& dc, int x, int y) {
    imagefile::Info info;
    std::vector<std::uint8_t> rgb;
    if (!img.info(info) || !imagefile::render(img.handle(), info.width, info.height, rgb)) return false;
    const std::size_t stride = (static_cast<std::size_t>(info.width) * 3 + 3) & ~std::size_t{3};
    std::vector<std::uint8_t> bits(stride * info.height, 0);
    for (int row = 0; row < info.height; ++row) {
        const std::uint8_t* from = &rgb[static_cast<std::size_t>(row) * info.width * 3];
        std::uint8_t* to = &bits[row * stride];
        for (int col = 0; col < info.width; ++col) {
            to[3 * col] = from[3 * col + 2];
            to[3 * col + 1] = from[3 * col + 1];
            to[3 * col + 2] = from[3 * col];
        }
    }
    gdi::BitmapInfo bmi;
    bmi.width = info.width;
    bmi.height = -info.height;
    bmi.bitCount = 24;
    dc.stretchDIBits(x, y, info.width, info.height, 0, 0, info.width, info.height, bits.data(), bmi,
                     gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
    return true;
}

}  // namespace

OBUTIL_EXPORT std::int16_t SHOWIMG(const char* file, std::int16_t x, std::int16_t y, OBHDC dc) {
    OpenImage img(file);
    if (!img.isOpen() || !dc) return -1;
    return drawImage(img, *static_cast<gdi::DC*>(dc), x, y) ? 0 : -1;
}

// info: width, height, bits per pixel.
OBUTIL_EXPORT std::int16_t IMGINFO(const char* file, std::int16_t* info) {
    OpenImage img(file);
    imagefile::Info i;
    if (!img.isOpen() || !info || !img.info(i)) return -1;
    info[0] = static_cast<std::int16_t>(i.width);
    info[1] = static_cast<std::int16_t>(i.height);
    info[2] = static_cast<std::int16_t>(i.bitsPerPixel);
    return 0;
}

OBUTIL_EXPORT std::int16_t SCALEIMAGE(const char* source, const char* destination, std::int16_t width,
                                      std::int16_t height) {
    OpenImage img(source);
    imagefile::Info info;
    if (!img.isOpen() || !destination || !img.info(info)) return 0;
    // A 4-bit picture is widened first, as TGA has no 4-bit pixels.
    if (info.bitsPerPixel == 4 && endsWithTga(destination) && !imagefile::widenTo8Bit(img.handle())) return 0;
    if (!imagefile::resize(img.handle(), width, height)) return 0;
    return img.saveAs(destination) ? 1 : 0;
}

OBUTIL_EXPORT std::int16_t TGA2PCX(const char* source, const char* destination, std::int16_t depth) {
    OpenImage img(source);
    if (!img.isOpen()) return 0;
    if (depth == 4 && !imagefile::reduceTo16Colours(img.handle())) return 0;
    return img.saveAs(destination) ? 1 : 0;
}

OBUTIL_EXPORT std::int16_t TGATO4BIT(const char* source, const char* destination) {
    OpenImage img(source);
    if (!img.isOpen()) return -1;
    const bool done = imagefile::reduceTo16Colours(img.handle()) && imagefile::widenTo8Bit(img.handle()) &&
                      img.saveAs(destination);
    return done ? 0 : -1;
}

OBUTIL_EXPORT std::int16_t IMAGEXXXTOTGA(const char* source, const char* destination) {
    OpenImage img(source);
    if (!img.isOpen()) return 0;
    return img.saveAs(destination) ? 1 : 0;
}
