// Fuzzes the animation decoders: the input is parsed as an FLI/FLC file and every stored frame
// decoded (twice, ring frame included), then as a BMP and as a script; also one chunk alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/dib.h"
#include "platform/anim/flc.h"
#include "platform/anim/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size >= 12) {
        // Keep pictures small so the fuzzer explores chunks, not allocation.
        unsigned w = bytes[8] | bytes[9] << 8, h = bytes[10] | bytes[11] << 8;
        if (static_cast<std::size_t>(w) * h <= (1u << 20)) {
            anim::FlicFile file;
            if (file.parse(bytes) == anim::FlicError::None) {
                anim::Picture pic;
                file.startPicture(pic);
                for (int pass = 0; pass < 2; ++pass)
                    for (int i = 0; i < file.storedFrames() && i < 64; ++i) file.decodeFrame(i, pic, pass == 1);
            }
        }
    }
    if (size >= 30) {
        std::int32_t w = static_cast<std::int32_t>(bytes[18] | bytes[19] << 8 | bytes[20] << 16 | static_cast<unsigned>(bytes[21]) << 24);
        std::int32_t h = static_cast<std::int32_t>(bytes[22] | bytes[23] << 8 | bytes[24] << 16 | static_cast<unsigned>(bytes[25]) << 24);
        long long pixels = static_cast<long long>(w < 0 ? -static_cast<long long>(w) : w) * (h < 0 ? -static_cast<long long>(h) : h);
        if (pixels <= (1 << 20)) {
            anim::Picture pic;
            anim::readDib(bytes, pic);
        }
    }
    anim::parseScript(std::string(bytes.begin(), bytes.end()));
    if (size >= 2) {
        anim::Picture pic;
        pic.reset(37, 23);
        std::uint8_t map[256];
        for (int i = 0; i < 256; ++i) map[i] = static_cast<std::uint8_t>(i ^ 0x5A);
        anim::FrameTarget t = anim::FrameTarget::of(pic);
        t.pixelMap = (bytes[1] & 1) ? map : nullptr;
        t.byteRunPacketCount = bytes[1] & 2;
        static const std::uint16_t types[] = {4, 7, 11, 12, 13, 15, 16, 18};
        anim::FrameReport r;
        anim::decodeChunk(types[bytes[0] % 8], data + 2, size - 2, t, r);
    }
    return 0;
}
