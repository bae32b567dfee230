// Tests of the transition effects with the pause replaced: final pictures of all 26 effects on
// screens and small rectangles, partial pictures at chosen steps, and the pause units per speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/delay.h"
#include "present/transitions/transition.h"
#include "surfaces.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Replaces the transition pause for the life of the object: counts pauses and units and can look
// at the window after a chosen pause.
struct PauseProbe {
    int pauses = 0;
    long long units = 0;
    int maxUnits = 0;
    int snapshotAt = -1;
    std::function<void()> onSnapshot;
    TransitionPauseFunction previous;

    PauseProbe() {
        previous = SetTransitionPause([this](int n) {
            ++pauses;
            units += n;
            maxUnits = std::max(maxUnits, n);
            if (pauses == snapshotAt && onSnapshot) onSnapshot();
        });
    }
    ~PauseProbe() { SetTransitionPause(previous); }
};

TEST(TransitionList, NamesInIndexOrderWithTheirBlanks) {
    const char* expected[kTransitionCount] = {
        "None", "Top to Bottom", "Top to Bottom Thick Shutter", "Top to Bottom Thin Shutter", "Bottom to Top",
        "Bottom to Top Thick Shutter", "Bottom to Top Thin Shutter", "Left to Right", "Left to Right Thick Shutter",
        "Left to Right Thin Shutter", "Right to Left", "Right to Left Thick Shutter", "Right to Left Thin Shutter",
        "Horizontal Curtain", "Vertical Curtain", "Horizontal Thick Bar Fade", "Horizontal Thin Bar Fade",
        "Vertical Thick Bar Fade", "Vertical Thin Bar Fade", "Horizontal Thick Bar Fade  2",
        "Horizontal Thin Bar Fade   2", "Vertical Thick Bar Fade    2", "Vertical Thin Bar Fade     2",
        "Block Fade:  Small Blocks", "Block Fade:  Medium Blocks", "Block Fade:  Large Blocks"};
    struct Recorder : TransitionList {
        std::vector<std::string> items;
        void addItem(const std::string& text) override { items.push_back(text); }
    } list;
    FillTransitionList(list);
    ASSERT_EQ(list.items.size(), static_cast<std::size_t>(kTransitionCount));
    for (int i = 0; i < kTransitionCount; ++i) {
        EXPECT_EQ(list.items[i], expected[i]) << "index " << i;
        EXPECT_EQ(TransitionEffects()[i].index, i);
    }
}

// ---- Final pictures ------------------------------------------------------------------------------

struct Box {
    int x1, y1, x2, y2;
};

// Screens, object-sized rectangles and rectangles thinner or lower than every band count.
const Box kBoxes[] = {
    {0, 0, kWidth - 1, kHeight - 1}, {100, 60, 136, 82}, {200, 200, 200, 200}, {10, 10, 12, 59},
    {10, 10, 59, 12},                {300, 300, 306, 306}, {5, 400, 19, 400}, {600, 5, 600, 19},
    {620, 460, kWidth - 1, kHeight - 1}, {-3, -2, 12, 9},  {50, 100, 81, 131}, {400, 100, 414, 330},
};
const int kSpeeds[] = {0, 1, 2, 3, 4, 5, 9};

// Copies reach at most this far beyond the rectangle (block fades, bar-fade strips).
constexpr int kOvershoot = 16;

class FinalPicture : public ::testing::TestWithParam<int> {};

TEST_P(FinalPicture, EqualsTheComposedBitmapInsideAndLeavesTheRestAlone) {
    const int effect = GetParam();
    // Only the strips that sweep in from the far edge may start before the rectangle's left or top.
    const bool mayReachLeft = effect == 19 || effect == 20;
    const bool mayReachAbove = effect == 17 || effect == 18 || effect == 21 || effect == 22;
    TestCanvas canvas(kWidth, kHeight);
    canvas.composeUnique();
    PauseProbe probe;
    for (const Box& b : kBoxes) {
        for (int speed : kSpeeds) {
            SCOPED_TRACE(testing::Message() << "box (" << b.x1 << "," << b.y1 << ")-(" << b.x2 << "," << b.y2
                                            << ") speed " << speed);
            canvas.clearWindow();
            ASSERT_TRUE(TransitionBetween(*canvas.buffer, *canvas.window, effect, speed, b.x1, b.y1, b.x2, b.y2));
            int hidden = 0, strays = 0, leftOrAbove = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool inside = x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
                    const bool far = x < b.x1 - kOvershoot || x > b.x2 + kOvershoot || y < b.y1 - kOvershoot ||
                                     y > b.y2 + kOvershoot;
                    if (inside && !canvas.revealed(x, y)) ++hidden;
                    if (far && canvas.windowPixel(x, y) != 0) ++strays;
                    if (canvas.windowPixel(x, y) != 0 && ((x < b.x1 && !mayReachLeft) || (y < b.y1 && !mayReachAbove)))
                        ++leftOrAbove;
                }
            }
            EXPECT_EQ(hidden, 0);
            EXPECT_EQ(strays, 0);
            EXPECT_EQ(leftOrAbove, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, FinalPicture, ::testing::Range(0, kTransitionCount),
                         [](const auto& info) { return "Effect" + std::to_string(info.param); });

TEST(Transition, EffectsOutsideTheTableAndEmptyRectanglesCopyNothing) {
    TestCanvas canvas(64, 48);
    canvas.composeUnique();
    PauseProbe probe;
    struct Case {
        int effect;
        Box box;
    } cases[] = {{26, {0, 0, 63, 47}}, {-1, {0, 0, 63, 47}}, {1000, {0, 0, 63, 47}},
                 {1, {10, 10, 9, 20}},  {25, {10, 10, 20, 9}},  {0, {30, 30, 29, 29}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        EXPECT_TRUE(TransitionBetween(*canvas.buffer, *canvas.window, c.effect, 1, c.box.x1, c.box.y1, c.box.x2,
                                      c.box.y2));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(canvas.windowPixel(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(probe.pauses, 0);
}

// ---- Partial pictures ----------------------------------------------------------------------------

struct PartialCase {
    const char* what;
    int effect, speed, afterPauses;
    std::function<bool(int x, int y)> shown;  // full screen 640 x 480
};

const PartialCase kPartials[] = {
    {"top to bottom: 100 rows", 1, 1, 100, [](int, int y) { return y < 100; }},
    {"bottom to top: 100 rows", 4, 9, 100, [](int, int y) { return y >= 380; }},
    {"thick shutter: 5 rows of each 60-row band", 2, 1, 5, [](int, int y) { return y % 60 < 5; }},
    {"thin shutter upwards: 7 rows of each 30-row band", 6, 3, 7, [](int, int y) { return y % 30 >= 23; }},
    {"left to right at speed 1: 2 columns a step", 7, 1, 50, [](int x, int) { return x < 100; }},
    {"left to right at speed 2: 1 column a step", 7, 2, 50, [](int x, int) { return x < 50; }},
    {"right to left: the first step copies nothing", 10, 2, 1, [](int, int) { return false; }},
    {"right to left: 10 columns after 11 steps", 10, 2, 11, [](int x, int) { return x >= 630; }},
    {"left to right thick shutter: 10 columns of each 80", 8, 4, 10, [](int x, int) { return x % 80 < 10; }},
    {"right to left thin shutter, band edges first", 12, 2, 3, [](int x, int) { return (x % 40 == 0 && x >= 40) || x % 40 >= 38; }},
    {"horizontal curtain: 40 rows from each edge", 13, 1, 40, [](int, int y) { return y < 40 || y >= 440; }},
    {"vertical curtain at speed 1: 5 columns a step", 14, 1, 10, [](int x, int) { return x < 50 || x >= 594; }},
    {"vertical curtain at speed 6: 1 column a step", 14, 6, 10, [](int x, int) { return x < 10 || x >= 630; }},
    {"two-pass horizontal 8 bars: even bars from the right, 5 pixels a step", 15, 1, 10,
     [](int x, int y) { return (y / 60) % 2 == 0 && x >= 590; }},
    {"two-pass horizontal 8 bars: pass 1 done, odd bars from the left", 15, 1, 129 + 4,
     [](int x, int y) { return (y / 60) % 2 == 0 || x < 20; }},
    {"two-pass vertical 32 bars: even bars from the bottom", 18, 1, 10,
     [](int x, int y) { return (x / 20) % 2 == 0 && y >= 480 - 70; }},
    {"one-pass horizontal 8 bars: towards each other", 19, 1, 10,
     [](int x, int y) { return (y / 60) % 2 == 0 ? x >= 600 : x < 40; }},
    {"one-pass vertical 8 bars: towards each other", 21, 1, 10,
     [](int x, int y) { return (x / 80) % 2 == 0 ? y >= 440 : y < 40; }},
    {"large blocks: first pass is a 16-pixel checkerboard", 25, 9, 30,
     [](int x, int y) { return (x / 16 + y / 16) % 2 == 0; }},
    {"large blocks: 10 rows into the second pass", 25, 1, 40,
     [](int x, int y) { return (x / 16 + y / 16) % 2 == 0 || y < 160; }},
    {"small blocks: first pass is a 4-pixel checkerboard", 23, 1, 120,
     [](int x, int y) { return (x / 4 + y / 4) % 2 == 0; }},
    {"medium blocks: 3 rows of the first pass", 24, 1, 3,
     [](int x, int y) { return y < 24 && (x / 8 + y / 8) % 2 == 0; }},
};

class PartialPicture : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PartialPicture, HasTheStepGeometry) {
    const PartialCase& c = GetParam();
    TestCanvas canvas(kWidth, kHeight);
    canvas.composeUnique();
    PauseProbe probe;
    probe.snapshotAt = c.afterPauses;
    int wrong = 0, firstX = -1, firstY = -1;
    bool taken = false;
    probe.onSnapshot = [&] {
        taken = true;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (canvas.revealed(x, y) != c.shown(x, y) && wrong++ == 0) firstX = x, firstY = y;
    };
    TransitionBetween(*canvas.buffer, *canvas.window, c.effect, c.speed, 0, 0, kWidth - 1, kHeight - 1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(wrong, 0) << "first wrong pixel at " << firstX << "," << firstY;
}

INSTANTIATE_TEST_SUITE_P(Steps, PartialPicture, ::testing::ValuesIn(kPartials), [](const auto& info) {
    return "Case" + std::to_string(info.index);
});

// ---- Pauses --------------------------------------------------------------------------------------

struct PaceCase {
    int effect, speed;
    int pauses;       // pause calls over a 640 x 480 screen
    long long units;  // DelayLoop units in all
};

// Worked out from the stepping formulas for the 640 x 480 screen.
const PaceCase kPaces[] = {
    // speed 1: every effect steps without a pause unit
    {0, 1, 0, 0}, {1, 1, 480, 0}, {2, 1, 60, 0}, {3, 1, 30, 0}, {4, 1, 480, 0}, {5, 1, 60, 0}, {6, 1, 30, 0},
    {7, 1, 320, 0}, {8, 1, 40, 0}, {9, 1, 20, 0}, {10, 1, 321, 0}, {11, 1, 41, 0}, {12, 1, 21, 0},
    {13, 1, 240, 0}, {14, 1, 65, 0}, {15, 1, 257, 0}, {16, 1, 161, 0}, {17, 1, 241, 0}, {18, 1, 138, 0},
    {19, 1, 160, 0}, {20, 1, 92, 0}, {21, 1, 120, 0}, {22, 1, 69, 0}, {23, 1, 240, 0}, {24, 1, 120, 0},
    {25, 1, 60, 0},
    // speed 0 is speed 1
    {1, 0, 480, 0}, {14, 0, 65, 0}, {25, 0, 60, 0},
    // speed 5
    {1, 5, 480, 2400}, {2, 5, 60, 2520}, {3, 5, 30, 2550}, {7, 5, 640, 1920}, {8, 5, 80, 1920},
    {9, 5, 40, 1920}, {10, 5, 642, 1926}, {11, 5, 82, 1968}, {12, 5, 42, 2016}, {13, 5, 240, 2400},
    {14, 5, 321, 0}, {15, 5, 1281, 0}, {16, 5, 321, 0}, {17, 5, 961, 961}, {18, 5, 321, 0}, {19, 5, 640, 640},
    {20, 5, 214, 0}, {21, 5, 480, 960}, {22, 5, 160, 0}, {23, 5, 240, 1920}, {24, 5, 120, 1920},
    {25, 5, 60, 1920},
    // speed 9
    {0, 9, 0, 0}, {1, 9, 480, 4800}, {2, 9, 60, 5100}, {3, 9, 30, 5100}, {4, 9, 480, 4800}, {5, 9, 60, 5100},
    {6, 9, 30, 5100}, {7, 9, 640, 4480}, {8, 9, 80, 4480}, {9, 9, 40, 4480}, {10, 9, 642, 4494},
    {11, 9, 82, 4592}, {12, 9, 42, 4704}, {13, 9, 240, 4800}, {14, 9, 321, 4494}, {15, 9, 1281, 5124},
    {16, 9, 1281, 1281}, {17, 9, 961, 4805}, {18, 9, 961, 1922}, {19, 9, 640, 3200}, {20, 9, 640, 1280},
    {21, 9, 480, 3840}, {22, 9, 480, 1440}, {23, 9, 240, 3840}, {24, 9, 120, 3840}, {25, 9, 60, 3840},
    // the speeds where a step size or pause changes
    {1, 2, 480, 480}, {7, 2, 640, 0}, {7, 3, 640, 640}, {14, 2, 81, 0}, {14, 4, 161, 0}, {14, 6, 321, 1284},
    {13, 2, 240, 480}, {13, 4, 240, 1920}, {16, 8, 1281, 0}, {23, 2, 240, 480},
    // a damaged speed above 9 paces as 9
    {25, 40, 60, 3840}, {1, 32767, 480, 4800},
};

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, PausesAndUnitsFollowTheFormulas) {
    const PaceCase& c = GetParam();
    TestCanvas canvas(kWidth, kHeight);
    canvas.composeUnique();
    PauseProbe probe;
    TransitionBetween(*canvas.buffer, *canvas.window, c.effect, c.speed, 0, 0, kWidth - 1, kHeight - 1);
    EXPECT_EQ(probe.pauses, c.pauses);
    EXPECT_EQ(probe.units, c.units);
}

INSTANTIATE_TEST_SUITE_P(Screen, Pace, ::testing::ValuesIn(kPaces), [](const auto& info) {
    return "Effect" + std::to_string(info.param.effect) + "Speed" + std::to_string(info.param.speed);
});

TEST(Pace, SingleLongestPauses) {
    TestCanvas canvas(kWidth, kHeight);
    struct Case {
        int effect, speed, maxUnits;
    } cases[] = {{25, 9, 64}, {3, 9, 170}, {13, 9, 20}, {14, 9, 14}, {21, 9, 8}, {7, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        PauseProbe probe;
        TransitionBetween(*canvas.buffer, *canvas.window, c.effect, c.speed, 0, 0, kWidth - 1, kHeight - 1);
        EXPECT_EQ(probe.maxUnits, c.maxUnits);
    }
}

// The shutters' band count on rectangles lower or narrower than it: one-pixel bands.
TEST(Pace, ThinRectanglesStepOncePerPixelOfTheirBand) {
    TestCanvas canvas(64, 48);
    struct Case {
        int effect, speed;
        Box box;
        int pauses;
    } cases[] = {
        {3, 1, {0, 0, 63, 9}, 1},   // 10 rows, 16 bands: one step copies every row
        {6, 1, {0, 0, 63, 0}, 1},   // one row
        {9, 2, {0, 0, 4, 40}, 1},   // 5 columns, 16 bands
        {12, 2, {0, 0, 4, 40}, 3},  // leftwards: x0 = L + 1, L, L - 1
        {11, 1, {0, 0, 2, 40}, 2},  // leftwards, 2 columns a step: x0 = L + 1, L - 1
        {8, 9, {0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        PauseProbe probe;
        TransitionBetween(*canvas.buffer, *canvas.window, c.effect, c.speed, c.box.x1, c.box.y1, c.box.x2, c.box.y2);
        EXPECT_EQ(probe.pauses, c.pauses);
    }
}

// ---- The pause itself and stopping -----------------------------------------------------------------

TEST(TransitionPause, YieldsOncePerPauseWithOrWithoutUnits) {
    int yields = 0;
    auto previousHook = SetPendingMessagesHook([&] { ++yields; });
    const int previousDelay = gFadeLoopDelay;
    gFadeLoopDelay = 1;  // a unit lasts 1.5 us
    TransitionPause(0);
    EXPECT_EQ(yields, 1);
    TransitionPause(3);
    EXPECT_EQ(yields, 2);
    // A whole transition through the default pause: one yield per step.
    TestCanvas canvas(64, 48);
    canvas.composeUnique();
    TransitionBetween(*canvas.buffer, *canvas.window, 2, 9, 0, 0, 63, 47);
    EXPECT_EQ(yields, 2 + 6);  // 48 rows in 8 bands of 6
    gFadeLoopDelay = previousDelay;
    SetPendingMessagesHook(previousHook);
}

// Every changed part of the window is told before the pause of its step, clipped to the surface.
TEST(TransitionRefresh, ToldForEveryStepBeforeItsPause) {
    TestCanvas canvas(kWidth, kHeight);
    canvas.composeUnique();
    std::vector<gdi::Rect> told;
    auto previous = SetTransitionRefresh([&](gdi::DC& window, const gdi::Rect& r) {
        EXPECT_EQ(&window, canvas.window.get());
        told.push_back(r);
    });
    std::size_t toldAtLastPause = 0;
    int stepsWithoutRefresh = 0;
    auto previousPause = SetTransitionPause([&](int) {
        if (told.size() == toldAtLastPause) ++stepsWithoutRefresh;
        toldAtLastPause = told.size();
        // What was told so far is exactly what the window shows.
        std::vector<bool> mask(kWidth * kHeight, false);
        for (const gdi::Rect& r : told)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) mask[y * kWidth + x] = true;
        for (int y = 0; y < kHeight; y += 7)
            for (int x = 0; x < kWidth; x += 5) ASSERT_EQ(mask[y * kWidth + x], canvas.revealed(x, y));
    });
    TransitionBetween(*canvas.buffer, *canvas.window, 3, 1, 0, 0, kWidth - 1, kHeight - 1);
    EXPECT_EQ(stepsWithoutRefresh, 0);

    told.clear();
    TransitionBetween(*canvas.buffer, *canvas.window, 0, 1, 600, 440, 700, 500);  // reaches beyond the surface
    EXPECT_EQ(told, (std::vector<gdi::Rect>{{600, 440, kWidth, kHeight}}));
    SetTransitionRefresh(previous);
    SetTransitionPause(previousPause);
}

// Slow message handling at every yield is taken off the following pauses, so the transition
// lasts its unit count rather than the count plus the time spent in the yields. Here each yield lasts as
// long as the 2-unit pause before it: paced, most later pauses come back at once (the time between one
// yield's end and the next yield's start is only the copy); unpaced, each lasts its 3 ms. Only lower
// bounds of time are checked against the clock, so a busy machine cannot fail it.
TEST(TransitionPause, KeepsTheTransitionOnItsUnitSchedule) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> gaps;  // ms from the end of one yield to the start of the next
    Clock::time_point lastEnd{};
    auto previousHook = SetPendingMessagesHook([&] {
        if (lastEnd != Clock::time_point{}) gaps.push_back(ms(Clock::now() - lastEnd));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        lastEnd = Clock::now();
    });
    const int previousDelay = gFadeLoopDelay;
    gFadeLoopDelay = 1000;
    TestCanvas canvas(64, 20);
    canvas.composeUnique();
    const auto begin = Clock::now();
    TransitionBetween(*canvas.buffer, *canvas.window, 1, 3, 0, 0, 63, 19);  // 20 pauses of 2 units: 60 ms
    const double total = ms(Clock::now() - begin);
    gFadeLoopDelay = previousDelay;
    SetPendingMessagesHook(previousHook);
    EXPECT_GE(total, 57.0);
    ASSERT_EQ(gaps.size(), 19u);
    const auto prompt = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g < 1.5; });  // under a unit
    EXPECT_GE(prompt, 5) << "the slow yields were not taken off the pauses";
}

TEST(Transition, StopsAtThePauseThatSaysSo) {
    TestCanvas canvas(kWidth, kHeight);
    canvas.composeUnique();
    PauseProbe probe;
    int asked = 0;
    const bool done = TransitionBetween(*canvas.buffer, *canvas.window, 1, 1, 0, 0, kWidth - 1, kHeight - 1,
                                        [&] { return ++asked < 10; });
    EXPECT_FALSE(done);
    EXPECT_EQ(probe.pauses, 10);
    for (int y = 0; y < kHeight; ++y) EXPECT_EQ(canvas.revealed(5, y), y < 10) << y;
}

}  // namespace
