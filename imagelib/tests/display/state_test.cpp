// The display state: depth and channel layout, the icon palette forms, the flags, the saved
// palette, the nearest-colour search, and one state shared by the processes of a user.
#include <sys/mman.h>
#include <sys/wait.h>

#include "support.h"

namespace displaytest {
namespace {

class State : public DisplayTest {};

TEST_F(State, InitialValuesHoldBeforeAnyCall) {
    obutil::ObutilState s;
    obutil::initialiseState(s);
    EXPECT_EQ(s.DisplayDepth, 16);
    EXPECT_EQ(s.PixelBytes, 2);
    EXPECT_EQ(s.Layout.redShift, 11);
    EXPECT_EQ(s.Layout.greenShift, 6);
    EXPECT_EQ(s.ScreenWidth, 640);
    EXPECT_EQ(s.ClipArea[3], 480);
    EXPECT_EQ(s.PaletteFlag, 1);
    EXPECT_EQ(s.FadeFlag, 0);
    EXPECT_EQ(s.IconSearchPalette[100].red + s.IconSearchPalette[100].green, 0);
}

TEST_F(State, SetPelDepthTakesTheScreenDepthAndTheRequestedLayout) {
    struct Step {
        int screen, request, depth, pixelBytes, redShift, greenShift;
    } steps[] = {
        {16, 15, 15, 2, 10, 5},  // 5-5-5 asked on a 16-bit screen
        {16, 0, 16, 2, 10, 5},   // any other request: depth 16, the 5-5-5 shifts kept
        {16, 16, 16, 2, 11, 6},  // 5-6-5 with green's top five bits
        {8, 16, 8, 1, 11, 6},
        {24, 15, 24, 3, 11, 6},
        {15, 0, 15, 2, 10, 5},   // a 5-5-5 screen always has its own layout
    };
    obutil::initialiseState(obutil::obutilState());
    EXPECT_EQ(GETPELDEPTH(), 16);
    for (const Step& st : steps) {
        gdi::Display::instance().configure(800, 600, st.screen);
        EXPECT_EQ(SETPELDEPTH(static_cast<std::int16_t>(st.request)), 0);
        const obutil::ObutilState& s = obutil::obutilState();
        EXPECT_EQ(GETPELDEPTH(), st.depth) << st.screen << "/" << st.request;
        EXPECT_EQ(s.PixelBytes, st.pixelBytes);
        EXPECT_EQ(s.Layout.redShift, st.redShift);
        EXPECT_EQ(s.Layout.greenShift, st.greenShift);
        EXPECT_EQ(s.ScreenWidth, 800);
        EXPECT_EQ(s.ScreenHeight, 600);
    }
}

TEST_F(State, IconPaletteFormsStayTheSameOverRepeatedCalls) {
    const std::uint8_t rows[][4] = {{0, 0, 0, 0},        {19, 0, 0, 0},        {20, 0x18, 0x28, 0x00},
                                    {23, 0xAC, 0x00, 0x30}, {128, 0x78, 0xC0, 0x20}, {255, 0xB4, 0xE0, 0xFC}};
    for (int call = 0; call < 2; ++call) {
        SETPELDEPTH(0);
        const obutil::ObutilState& s = obutil::obutilState();
        for (const auto& r : rows) {
            EXPECT_EQ(s.IconColorMap[3 * r[0]], r[3]) << int(r[0]);  // blue, green, red
            EXPECT_EQ(s.IconColorMap[3 * r[0] + 1], r[2]);
            EXPECT_EQ(s.IconColorMap[3 * r[0] + 2], r[1]);
            EXPECT_EQ(s.IconSearchPalette[r[0]].red, r[1]);
            EXPECT_EQ(s.IconSearchPalette[r[0]].blue, r[3]);
        }
    }
    for (int i = 0; i < 768; ++i) {
        EXPECT_EQ(obutil::IconPalette()[i] % 4, 0) << i;
        EXPECT_LE(obutil::IconPalette()[i], 252);
    }
}

TEST_F(State, FlagsClipAreaAndSavedPalette) {
    EXPECT_EQ(SETPALETTEFLAG(0), 0);
    EXPECT_EQ(OKTOSETPALETTE(), 0);
    EXPECT_EQ(SETPALETTEFLAG(-1), -1);
    EXPECT_EQ(OKTOSETPALETTE(), -1);
    EXPECT_EQ(SETFADEFLAG(3), 0);
    EXPECT_EQ(obutil::obutilState().FadeFlag, 3);
    SETDLLCLIPAREA(1, -2, 3, 4);
    EXPECT_EQ(obutil::obutilState().ClipArea[1], -2);
    EXPECT_EQ(SETCANVASPALETTE(9), 0);
    obutil::obutilState().CurrentPalette[7] = {1, 2, 3, 4};
    SAVESYSPAL();
    EXPECT_EQ(obutil::obutilState().SavedPalette[21], 1);
    EXPECT_EQ(obutil::obutilState().SavedPalette[23], 3);
    for (int depth : {8, 15, 16, 24}) {
        useDisplay(640, 480, depth);
        EXPECT_EQ(SAMEPAL(), depth == 8 ? 0 : -1) << depth;
    }
}

TEST_F(State, NearestPaletteIndexPrefersTheLowerOfEqualsAndNeverTheLastEntry) {
    obutil::PaletteQuad palette[256] = {};
    for (int i = 0; i < 256; ++i) palette[i] = {static_cast<std::uint8_t>(i), 0, 0, 0};
    palette[10] = {100, 100, 100, 0};
    palette[20] = {100, 100, 100, 0};
    EXPECT_EQ(obutil::NearestPaletteIndex(100, 100, 101, palette), 10);
    palette[255] = {7, 200, 9, 0};
    palette[254] = {0, 0, 0, 0};
    EXPECT_EQ(obutil::NearestPaletteIndex(7, 200, 9, palette), 10);  // 255 is never a candidate
    obutil::PaletteQuad same[256] = {};
    EXPECT_EQ(obutil::NearestPaletteIndex(50, 60, 70, same), 0);
}

TEST(SharedState, ProcessesOfTheUserSeeOneState) {
    const std::string name = "/corvane-obutil-test-" + std::to_string(getpid());
    obutil::ObutilState* mine = obutil::mapSharedState(name);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->DisplayDepth, 16);  // a new segment starts from the initial values
    mine->DisplayDepth = 24;
    const pid_t child = fork();
    if (child == 0) {
        // A second mapping, as another program makes it: it must not initialise the segment again.
        obutil::ObutilState* other = obutil::mapSharedState(name);
        const bool same = other && other != mine && other->DisplayDepth == 24;
        if (other) other->FadeFlag = 5;
        _exit(same ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(mine->FadeFlag, 5);
    shm_unlink(name.c_str());
}

// Runs f in a child process; true when it returned true.
template <class F>
bool inChild(F f) {
    const pid_t child = fork();
    if (child == 0) _exit(f() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SharedState, StartsFromTheInitialValuesOnceNoProgramHoldsIt) {
    const std::string name = "/corvane-obutil-test2-" + std::to_string(getpid());
    EXPECT_TRUE(inChild([&] {
        obutil::ObutilState* s = obutil::mapSharedState(name);
        if (!s) return false;
        s->DisplayDepth = 8;
        s->FadeFlag = 1;
        return true;
    }));
    // The segment outlived the program that used it, but its values do not.
    EXPECT_TRUE(inChild([&] {
        obutil::ObutilState* s = obutil::mapSharedState(name);
        return s && s->DisplayDepth == 16 && s->FadeFlag == 0;
    }));
    shm_unlink(name.c_str());
}

}  // namespace
}  // namespace displaytest
