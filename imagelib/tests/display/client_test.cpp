// The programs' callers: libobutil loaded from its folder, functions bound in any letter case and
// only among the library's own, the library drawing on the calling program's display and DCs, and
// ImageMagick left unloaded until the first image-file call.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imagelib/client/obutil.h"
#include "platform/gdi/dc.h"
#include "testsupport/loaded_module.h"

namespace {

const bool configured = [] {
    setenv("CORVANE_OBUTIL_SHM", "private", 1);
    obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
    return true;
}();

// A folder of this test's own, removed with everything in it.
struct TempFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("obutil_client_" + std::to_string(::getpid()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A 2 x 1 15-bit TGA: red, blue.
std::vector<std::uint8_t> redBlueTga() {
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 16, 0, 0x00, 0x7C, 0x1F, 0x00};
}

using testsupport::ModuleLoaded;

TEST(Client, BindsFunctionsWhateverTheirLetterCase) {
    void* upper = obutil::findFunction("SHOWTGA");
    ASSERT_NE(upper, nullptr) << obutil::loadError();
    EXPECT_EQ(obutil::findFunction("showtga"), upper);
    EXPECT_EQ(obutil::findFunction("ShowTga"), upper);
    EXPECT_NE(obutil::findFunction("GetPELDepth"), nullptr);
    EXPECT_EQ(obutil::findFunction("NoSuchFunction"), nullptr);
    // Only the library's own functions are bound: not the platform pieces it carries, nor what
    // the libraries it depends on define.
    for (const char* foreign : {"corvane_gdi_display", "malloc", "qVersion", "corvane_imagefile_operations"})
        EXPECT_EQ(obutil::findFunction(foreign), nullptr) << foreign;
}

// The programs call the library from their first moments (SetPELDepth while reading ob.ini); the
// image-file library and ImageMagick's many libraries are loaded only by the first image-file call.
TEST(Client, ImageMagickIsLoadedAtTheFirstImageFileCallOnly) {
    TempFolder dir;
    const std::string tga = dir.file("image.tga");
    writeBytes(tga, redBlueTga());
    gdi::Display::instance().configure(320, 200, 16);
    obutil::SetPELDepth(0);
    gdi::DC dc(gdi::Display::instance().createSurface(4, 4));
    ASSERT_EQ(obutil::showtga(&dc, 0, 0, 0, tga.c_str(), 3), 0);
    std::int16_t metrics[2] = {}, extent[2] = {};
    obutil::TextDimensions(&dc, "Arial", 12, 0, "abc", metrics, extent);
    EXPECT_FALSE(ModuleLoaded("libcorvane_imagefile"));
    EXPECT_FALSE(ModuleLoaded("libMagick"));

    std::int16_t info[3] = {};
    ASSERT_EQ(obutil::ImgInfo(tga.c_str(), info), 0);
    EXPECT_EQ(info[0], 2);
    EXPECT_EQ(info[1], 1);
    EXPECT_EQ(info[2], 16);
    EXPECT_TRUE(ModuleLoaded("libcorvane_imagefile"));
    EXPECT_TRUE(ModuleLoaded("libMagick"));
    gdi::Display::instance().configure(640, 480, 16);
}

// A library installed without its image-file module beside it: the image-file calls fail as for a
// file that cannot be read, everything else works.
TEST(Client, WithoutItsModuleTheImageFileCallsFail) {
    TempFolder dir;
    const std::string alone = dir.file("libobutil.so"), tga = dir.file("image.tga");
    std::filesystem::copy_file(std::string(CORVANE_BIN_DIR) + "/libobutil.so", alone);
    writeBytes(tga, redBlueTga());
    void* lib = dlopen(alone.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Info = std::int16_t (*)(const char*, std::int16_t*);
    using Depth = std::int16_t (*)(const char*);
    auto imgInfo = reinterpret_cast<Info>(dlsym(lib, "IMGINFO"));
    auto tgaDepth = reinterpret_cast<Depth>(dlsym(lib, "GETTGAPELDEPTH"));
    ASSERT_NE(imgInfo, nullptr);
    ASSERT_NE(tgaDepth, nullptr);
    std::int16_t info[3] = {7, 7, 7};
    EXPECT_EQ(imgInfo(tga.c_str(), info), -1);
    EXPECT_EQ(info[0], 7);
    EXPECT_EQ(tgaDepth(tga.c_str()), 16);
}

TEST(Client, TheLibraryDrawsOnTheProgramsDisplay) {
    TempFolder dir;
    gdi::Display::instance().configure(320, 200, 24);
    obutil::SetPELDepth(0);
    EXPECT_EQ(obutil::GetPELDepth(), 24);
    const std::string path = dir.file("client_test_image.tga");
    writeBytes(path, redBlueTga());
    gdi::DC dc(gdi::Display::instance().createSurface(4, 4));
    EXPECT_EQ(obutil::showtga(&dc, 1, 2, 0, path.c_str(), 3), 0);
    EXPECT_EQ(dc.getPixel(1, 2), gdi::rgb(248, 0, 0));
    EXPECT_EQ(dc.getPixel(2, 2), gdi::rgb(0, 0, 248));
    std::int16_t metrics[2] = {}, extent[2] = {};
    EXPECT_EQ(obutil::TextDimensions(&dc, "Arial", 12, 0, "abc", metrics, extent), 0);
    EXPECT_GT(extent[0], 0);
    EXPECT_EQ(obutil::C888To555(0xFFFFFF), 0x7FFF);
    gdi::Display::instance().configure(640, 480, 16);
}

}  // namespace
