// The programs' callers: libobutil loaded from its folder, functions bound in any letter case,
// and the library drawing on the calling program's display and DCs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "imagelib/client/obutil.h"
#include "platform/gdi/dc.h"

namespace {

const bool configured = [] {
    setenv("CORVANE_OBUTIL_SHM", "private", 1);
    obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
    return true;
}();

TEST(Client, BindsFunctionsWhateverTheirLetterCase) {
    void* upper = obutil::findFunction("SHOWTGA");
    ASSERT_NE(upper, nullptr) << obutil::loadError();
    EXPECT_EQ(obutil::findFunction("showtga"), upper);
    EXPECT_EQ(obutil::findFunction("ShowTga"), upper);
    EXPECT_NE(obutil::findFunction("GetPELDepth"), nullptr);
    EXPECT_EQ(obutil::findFunction("NoSuchFunction"), nullptr);
    // Only the library's own functions are exported.
    EXPECT_EQ(obutil::findFunction("corvane_gdi_display"), nullptr);
}

TEST(Client, TheLibraryDrawsOnTheProgramsDisplay) {
    gdi::Display::instance().configure(320, 200, 24);
    obutil::SetPELDepth(0);
    EXPECT_EQ(obutil::GetPELDepth(), 24);
    // A 2 x 1 15-bit image, drawn into a DC of this program.
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 1;
    tga[16] = 16;
    tga.insert(tga.end(), {0x00, 0x7C, 0x1F, 0x00});  // red, blue
    const std::string path = std::string(CORVANE_BIN_DIR) + "/../tests/client_test_image.tga";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), tga.size());
    gdi::DC dc(gdi::Display::instance().createSurface(4, 4));
    EXPECT_EQ(obutil::showtga(&dc, 1, 2, 0, path.c_str(), 3), 0);
    EXPECT_EQ(dc.getPixel(1, 2), gdi::rgb(248, 0, 0));
    EXPECT_EQ(dc.getPixel(2, 2), gdi::rgb(0, 0, 248));
    std::int16_t metrics[2] = {}, extent[2] = {};
    EXPECT_EQ(obutil::TextDimensions(&dc, "Arial", 12, 0, "abc", metrics, extent), 0);
    EXPECT_GT(extent[0], 0);
    EXPECT_EQ(obutil::C888To555(0xFFFFFF), 0x7FFF);
    std::remove(path.c_str());
    gdi::Display::instance().configure(640, 480, 16);
}

}  // namespace
