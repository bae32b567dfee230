// Fuzzes the image-file library on outside bytes: format sniffing, header checks, decoding
// through ImageMagick into our picture form, and the TGA and PCX encoders on what was read.
#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/imagefile/imagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the name the bytes come under (only its extension counts).
    static const char* names[] = {"x.tga", "x.pcx", "x.bmp", "x.gif", "x.png", "x.jpg", "x.tif", "x"};
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    const imagefile::Handle h = imagefile::openMemory(bytes, names[data[0] % 8]);
    if (h < 0) return 0;
    imagefile::Info info;
    if (imagefile::information(h, info) && static_cast<long long>(info.width) * info.height <= (1 << 18)) {
        std::vector<std::uint8_t> rgb;
        imagefile::render(h, info.width, info.height, rgb);
        if (data[0] & 0x10) imagefile::reduceTo16Colours(h);
        if (data[0] & 0x20) imagefile::widenTo8Bit(h);
        if (data[0] & 0x40) imagefile::resize(h, 1 + info.width / 2, 1 + info.height * 2);
        static const std::string out = "/tmp/fuzz_imagefile_" + std::to_string(getpid());
        imagefile::save(h, out + ((data[0] & 0x80) ? ".pcx" : ".tga"));
    }
    imagefile::release(h);
    return 0;
}
