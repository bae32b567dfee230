// SHOWTGA on the real TGA files of the test data: each is drawn as the picture of its PNG, to
// the precision of the display depth, or refused as the format rules say, never drawn as garbage.
#include <QImage>

#include "support.h"
#include "testsupport/testdata.h"

namespace displaytest {
namespace {

struct RealFile {
    const char* tga;
    const char* png;  // nullptr: nothing may be drawn
    int result;
};

const RealFile kFiles[] = {
    {"utc16.tga", "color.png", 0},                       // 15-bit true colour
    {"rgb24_top_left_colormap.tga", "rgb24.0.png", 0},   // 8-bit with a 29-entry map
    {"utc24.tga", nullptr, 0},                           // 24-bit: not drawn
    {"rgb24_top_left.tga", nullptr, 0},
    {"utc32.tga", nullptr, -1},                          // 32-bit: refused
    {"rgb32_bottom_left.tga", nullptr, -1},
    {"ucm8.tga", nullptr, -1},                           // 16-bit map entries
    {"ubw8.tga", nullptr, -1},                           // grey
    {"monochrome8_bottom_left.tga", nullptr, -1},
    {"monochrome16_top_left.tga", nullptr, -1},
    {"cbw8.tga", nullptr, -1},                           // run-length coded
    {"ccm8.tga", nullptr, -1},
    {"ctc16.tga", nullptr, -1},
    {"ctc24.tga", nullptr, -1},
    {"ctc32.tga", nullptr, -1},
    {"monochrome8_bottom_left_rle.tga", nullptr, -1},
    {"monochrome16_top_left_rle.tga", nullptr, -1},
    {"rgb24_bottom_left_rle.tga", nullptr, -1},
    {"rgb32_top_left_rle.tga", nullptr, -1},
    {"rgb32_top_left_rle_colormap.tga", nullptr, -1},
};

class RealTga : public DisplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(RealTga, DrawsThePictureOfItsPngOrRefusesIt) {
    const int depth = GetParam();
    useDisplay(640, 480, depth, depth == 15 ? 15 : 0);
    SKIP_WITHOUT_TESTDATA("tga");
    const std::string dir = testsupport::testdataPath("tga").string() + "/";
    for (const RealFile& f : kFiles) {
        SCOPED_TRACE(f.tga);
        auto dc = makeDC(200, 200);
        dc->fillRect({0, 0, 200, 200}, gdi::rgb(1, 2, 3));
        const gdi::ColorRef untouched = dc->getPixel(0, 0);
        EXPECT_EQ(SHOWTGA(dc.get(), 5, 7, 0, (dir + f.tga).c_str(), 3), f.result);
        if (!f.png) {
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) ASSERT_EQ(dc->getPixel(x, y), untouched);
            continue;
        }
        const QImage png = QImage(QString::fromStdString(dir + f.png)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(png.isNull());
        // Five bits per channel lose up to 7 (the 15-bit file) or 8 (8-bit colours on 5 bits); the
        // reference pictures themselves differ from the files by up to 2.
        const bool fifteenBitFile = std::string(f.tga) == "utc16.tga";
        const int tolerance = depth == 24 && !fifteenBitFile ? 2 : 8;
        int worst = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb want = png.pixel(x, y);
                const gdi::ColorRef got = dc->getPixel(5 + x, 7 + y);
                worst = std::max({worst, std::abs(qRed(want) - gdi::redOf(got)),
                                  std::abs(qGreen(want) - gdi::greenOf(got)), std::abs(qBlue(want) - gdi::blueOf(got))});
            }
        EXPECT_LE(worst, tolerance) << "depth " << depth;
        EXPECT_EQ(dc->getPixel(5 + png.width(), 7), untouched);
        EXPECT_EQ(dc->getPixel(5, 7 + png.height()), untouched);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, RealTga, ::testing::Values(15, 16, 24));

// On an 8-bit display the 15-bit file draws nothing; the colour-mapped one shows its own colours.
TEST_F(RealTga, EightBitDisplay) {
    useDisplay(640, 480, 8);
    SKIP_WITHOUT_TESTDATA("tga");
    const std::string dir = testsupport::testdataPath("tga").string() + "/";
    auto dc = makeDC(100, 100);
    EXPECT_EQ(SHOWTGA(dc.get(), 0, 0, 0, (dir + "utc16.tga").c_str(), 3), 0);
    EXPECT_EQ(dc->getPixel(10, 10), 0u);
    EXPECT_EQ(SHOWTGA(dc.get(), 0, 0, 0, (dir + "rgb24_top_left_colormap.tga").c_str(), 3), 0);
    const QImage png = QImage(QString::fromStdString(dir + "rgb24.0.png")).convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const QRgb want = png.pixel(x, y);
            const gdi::ColorRef got = dc->getPixel(x, y);
            worst = std::max({worst, std::abs(qRed(want) - gdi::redOf(got)),
                              std::abs(qGreen(want) - gdi::greenOf(got)), std::abs(qBlue(want) - gdi::blueOf(got))});
        }
    EXPECT_LE(worst, 2);
}

}  // namespace
}  // namespace displaytest
