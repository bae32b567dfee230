// The delay calibration on a fake clock: the measured times of the two example machines, halves going
// to the even number, the bounds of the 16-bit setting, and what the calibration hands the delay.
#include <gtest/gtest.h>

#include "common/delay.h"
#include "devprep/calibrate.h"
#include "devprep/devices.h"

TEST(Calibration, NearestWholeNumberWithinTheSetting) {
    const struct {
        long long elapsed;
        int result;
    } cases[] = {
        {750, 1000},    {1500, 500},     {375, 2000},      // the idle machine and the two examples
        {4000, 188},    {12000, 62},     {500000, 2},      // 187.5, 62.5 and 1.5: halves to even
        {300000, 2},    {999, 751},                         // 2.5 to even; 750.75 rounds up
        {0, 32767},     {-3, 32767},     {22, 32767},      // no time, or more than fits
        {23, 32609},    {2000000000, 1},                    // 32608.7; a result of 0 is kept at 1
    };
    for (const auto& c : cases) EXPECT_EQ(FadeLoopDelayFor(c.elapsed), c.result) << c.elapsed << " ms";
}

TEST(Calibration, TimesDelayLoop500AtTheInnerCount1000) {
    long long now = 100000;
    int unitsAsked = 0, delayDuring = 0;
    gFadeLoopDelay = 37;
    const int result = CalibrateFadeLoopDelay([&] { return now; },
                                              [&](int units) {
                                                  unitsAsked = units;
                                                  delayDuring = gFadeLoopDelay;
                                                  now += 1500;
                                              });
    EXPECT_EQ(unitsAsked, 500);
    EXPECT_EQ(delayDuring, 1000);
    EXPECT_EQ(result, 500);
}

TEST(BoardLists, ASettingSelectsTheEntryItBeginsWith) {
    const struct {
        const std::vector<std::string>* list;
        const char* value;
        int index;
    } cases[] = {
        {&kCaptureBoards, "VIDEO CLIPPER/PRIME TIME", 1}, {&kCaptureBoards, "  Video Clipper/Prime Time II ", 1},
        {&kCaptureBoards, "Video Clipper", 0},             {&kCaptureBoards, "", 0},
        {&kDigitalVideoBoards, "OPTIBASE", 1},             {&kDigitalVideoBoards, "BRAVADO", 0},
        {&kDigitalVideoBoards, "none", 0},                 {&kDigitalVideoBoards, "optibase 2000", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchBoardEntry(*c.list, c.value), c.index) << c.value;
}
