// The capture module loaded when the board is first set up, not before: a program that links the board
// starts without FFmpeg's devices and filters, and the first source brings them in and decodes through
// them. A program of its own, so that no other case has loaded them first.
#include <gtest/gtest.h>

#include "platform/boards/capture_source.h"
#include "testsupport/loaded_module.h"

namespace {

using testsupport::ModuleLoaded;

TEST(CaptureModule, FfmpegDevicesAreLoadedByTheFirstSourceOnly) {
    EXPECT_FALSE(ModuleLoaded("libcorvane_capture"));
    EXPECT_FALSE(ModuleLoaded("libavdevice"));
    EXPECT_FALSE(ModuleLoaded("libavfilter"));

    auto source = boards::CaptureSource::open("");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(ModuleLoaded("libcorvane_capture"));
    EXPECT_TRUE(ModuleLoaded("libavdevice"));
    EXPECT_EQ(source->kind(), boards::CaptureKind::Bars);
    source->setPaced(false);
    ASSERT_TRUE(source->decodeNext());
    std::uint64_t serial = 0;
    const QImage picture = source->latest(&serial);
    EXPECT_EQ(serial, 1u);
    EXPECT_EQ(picture.size(), QSize(640, 480));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
}

}  // namespace
