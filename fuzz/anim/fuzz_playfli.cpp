// Fuzzes PLAYFLI: the input is written to a file and played (open, next frames and rewinds as
// the input's first byte chooses, close) into an 8-bit device context.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "imagelib/fli_player.h"
#include "imagelib/state.h"
#include "platform/gdi/dc.h"

namespace {
std::string gPath;
std::unique_ptr<gdi::DC> gDC;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("CORVANE_OBUTIL_SHM", "private", 1);
    obutil::initialiseState(obutil::obutilState());
    gdi::Display::instance().configure(640, 480, 8);
    gDC = std::make_unique<gdi::DC>(gdi::Display::instance().createSurface(640, 480));
    gPath = "/tmp/fuzz_playfli_" + std::to_string(::getpid()) + ".fli";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Pictures beyond four 320 x 200 screens only cost time; their size handling is plain.
    if (size >= 13 && static_cast<long>(data[9] | data[10] << 8) * (data[11] | data[12] << 8) > 4L * 320 * 200) return 0;
    {
        std::ofstream out(gPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const int plan = data[0];
    if (PLAYFLI(gPath.c_str(), static_cast<std::int16_t>(plan & 7) * 40, 100, gDC.get(), 1) != -1) {
        for (int i = 0; i < 24; ++i) PLAYFLI(gPath.c_str(), 3, 7, gDC.get(), (plan >> (i % 8)) & 1 && i % 5 == 4 ? 4 : 2);
    }
    PLAYFLI(gPath.c_str(), 0, 0, gDC.get(), 3);
    return 0;
}
