// Tests of the drawing services: the clip in canvas and device coordinates with the exclude rectangle,
// the covers-its-rectangle rule, the image-field column of the current object, text measurement and
// the rescaling of TGA files through the image library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <QApplication>

#include "core/drawservices.h"
#include "core/fileset.h"
#include "core/base/globals.h"
#include "imagelib/client/obutil.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/dc.h"

namespace fs = std::filesystem;

namespace {

// The image library of this build, bound at the first call of any test.
const bool kImageLibrarySet = [] {
    obutil::setLibraryPath(std::string(CORVANE_BIN_DIR) + "/libobutil.so");
    return true;
}();

void ensureApplication() {
    static int argc = 1;
    static char name[] = "draw_tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!QApplication::instance()) new QApplication(argc, argv);  // kept until the process ends
}

TEST(DrawClip, CanvasCoordinatesBecomeDeviceCoordinates) {
    ensureApplication();
    forms::Canvas canvas;
    canvas.resize(640, 460);
    canvas.setScaleTop(20);
    gCanvas = &canvas;
    gdi::DC dc(std::make_shared<gdi::Surface>(640, 480, gdi::PixelFormat::Rgb565));
    gDrawDC = &dc;
    gExcludeRect = {};

    SetDrawClip(10, 30, 109, 129);
    EXPECT_EQ(dc.clipBox(), (gdi::Rect{10, 10, 110, 110}));
    EXPECT_EQ(gClipRect, (RectRecord{10, 30, 109, 129}));

    gExcludeRect = {50, 50, 59, 59};
    SetDrawClip(10, 30, 109, 129);
    EXPECT_FALSE(dc.clipRegion().contains(55, 35));
    EXPECT_FALSE(dc.clipRegion().contains(59, 39));
    EXPECT_TRUE(dc.clipRegion().contains(60, 35));
    EXPECT_TRUE(dc.clipRegion().contains(45, 35));

    ResetDrawClip();
    EXPECT_EQ(dc.clipBox(), (gdi::Rect{0, 0, 640, 460}));
    EXPECT_EQ(gClipRect, (RectRecord{0, 0, 639, 479}));
    gExcludeRect = {};
    gDrawDC = nullptr;
    gCanvas = nullptr;
}

TEST(CurrentObject, NeedsBackgroundRedraw) {
    const int codes[] = {15, 51, 60, 75, 55, 85, 90, 20, 48, 45, 70, 120, 100, 150, 115, 155, 185, 190, 170, 53, 54, 200, 3};
    for (int i = 0; i < 23; ++i) gButtonKinds[i + 1] = codes[i];
    struct Case {
        int kind, texture;
        const char* buttonImage;
        int redraw;
    } cases[] = {
        {25, 2, "", 0},          // solid box
        {25, 1, "", 1},          // a clear box shows what is behind it
        {15, 2, "  ", 0},        // solid button without an image
        {15, 2, "GO.TGA", 1},    // a button image may not cover its rectangle
        {35, 2, "", 1},          // a circle never covers its corners
        {3, 2, "", 1},           // the Place Window is no button
    };
    for (const Case& k : cases) {
        gSTU.object.objType = k.kind;
        gSTU.object.objAttr = k.texture;
        gSTU.object.buttImg = k.buttonImage;
        EXPECT_EQ(NeedsBackgroundRedraw(), k.redraw) << k.kind << "/" << k.texture << "/" << k.buttonImage;
    }
}

TEST(CurrentObject, ImageFieldFileName) {
    fs::path dir = fs::temp_directory_path() / ("imgfield-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    gDbHandle = d4init_v();
    const FieldDef fields[] = {{"DBOWNFID", 'N', 8, 0}, {"DBGOTOFID", 'C', 40, 0}, {"P3", 'C', 60, 0}};
    gDBF.table = d4create(gDbHandle, (dir / "FOLDERS.DBF").string(), fields);
    ASSERT_GT(gDBF.table, 0);
    d4append_blank(gDBF.table);
    f4assign(d4field(gDBF.table, "P3"), "  C:\\IMAGES\\A.TGA  ");
    code4fieldNameError(gDbHandle, 1);

    std::string file = "old";
    gSTU.object.objNum = 3;
    EXPECT_GT(ImageFieldFileName(file), 0);
    EXPECT_EQ(file, "C:\\IMAGES\\A.TGA");
    gSTU.object.objNum = 4;
    EXPECT_EQ(ImageFieldFileName(file), 0);
    EXPECT_EQ(file, "");
    EXPECT_EQ(code4errorcode(gDbHandle), 0);  // the missing column raised no error
    EXPECT_EQ(code4fieldNameError(gDbHandle, 1), 1);  // the report setting is back as it was
    d4initUndo(gDbHandle);
    gDbHandle = 0;
    gDBF.table = 0;
    fs::remove_all(dir);
}

// An uncompressed true-colour TGA of w x h pixels at 16 or 24 bits.
void writeTga(const fs::path& p, int w, int h, int bits) {
    std::vector<unsigned char> b(18, 0);
    b[2] = 2;
    b[12] = w & 255, b[13] = w >> 8, b[14] = h & 255, b[15] = h >> 8, b[16] = bits;
    for (int i = 0; i < w * h * bits / 8; ++i) b.push_back((i * 37) & 255);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

struct TgaHeader {
    int width = 0, height = 0, bits = 0;
};
TgaHeader readTga(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char b[18] = {};
    in.read(reinterpret_cast<char*>(b), 18);
    return {b[12] | (b[13] << 8), b[14] | (b[15] << 8), b[16]};
}

class ImageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        if (!obutil::findFunction("SCALEIMAGE")) GTEST_SKIP() << "image library not built: " << obutil::loadError();
        dir = fs::temp_directory_path() / ("rescale-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ImageLibraryTest, RescaleImageFileKeepsTheDepth) {
    writeTga(dir / "true.tga", 4, 4, 24);
    writeTga(dir / "high.tga", 4, 4, 16);
    ASSERT_TRUE(RescaleImageFile((dir / "true.tga").string(), 8, 6));
    TgaHeader t = readTga(dir / "true.tga");
    EXPECT_EQ(t.width, 8);
    EXPECT_EQ(t.height, 6);
    EXPECT_EQ(t.bits, 24);
    ASSERT_TRUE(RescaleImageFile((dir / "high.tga").string(), 10, 3));
    TgaHeader h = readTga(dir / "high.tga");
    EXPECT_EQ(h.width, 10);
    EXPECT_EQ(h.height, 3);
    EXPECT_EQ(h.bits, 16);
    EXPECT_FALSE(RescaleImageFile((dir / "missing.tga").string(), 8, 8));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no temporary left
}

TEST_F(ImageLibraryTest, TextObjectRightGrowsWithTheTrimmedText) {
    gdi::DC dc(std::make_shared<gdi::Surface>(640, 480, gdi::PixelFormat::Rgb565));
    gDrawDC = &dc;
    ObjectRecord& o = gSTU.object;
    o.x1 = 100;
    o.fntName = "Arial";
    o.fntSize = 12;
    o.fntStyle = 1;
    o.objName = "W";
    const int one = TextObjectRight();
    o.objName = "  W   ";
    EXPECT_EQ(TextObjectRight(), one);
    o.objName = "WWWW";
    const int four = TextObjectRight();
    EXPECT_GT(one, 100);
    EXPECT_GT(four, one);
    gDrawDC = nullptr;
}

}  // namespace
