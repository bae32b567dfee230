// Transition on the canvas's two device contexts as the core's globals name them.
#include <gtest/gtest.h>

#include "core/base/globals.h"
#include "present/transitions/transition.h"
#include "surfaces.h"

namespace {

TEST(TransitionOnTheCanvas, RevealsTheBufferInTheWindowAndNeedsBothSurfaces) {
    TestCanvas canvas(64, 48);
    canvas.composeUnique();
    auto previous = SetTransitionPause([](int) {});
    gBufferDC = nullptr;
    gWindowDC = canvas.window.get();
    Transition(0, 1, 0, 0, 63, 47);  // no persistent bitmap yet: nothing happens
    EXPECT_FALSE(canvas.revealed(10, 10));

    gBufferDC = canvas.buffer.get();
    Transition(24, 5, 8, 8, 39, 23);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(canvas.revealed(x, y), x >= 8 && x <= 39 && y >= 8 && y <= 23) << x << "," << y;
    gBufferDC = gWindowDC = nullptr;
    SetTransitionPause(previous);
}

// Escape leaves the presentation window during a yield: its surfaces go, and the transition must
// not copy another piece between them.
TEST(TransitionOnTheCanvas, StopsWhenTheCanvasChangesDuringAYield) {
    TestCanvas presentation(64, 48), main(64, 48);
    presentation.composeUnique();
    main.composeUnique();
    gBufferDC = presentation.buffer.get();
    gWindowDC = presentation.window.get();
    int pauses = 0;
    auto previous = SetTransitionPause([&](int) {
        if (++pauses == 3) {
            gBufferDC = main.buffer.get();
            gWindowDC = main.window.get();
        }
    });
    Transition(1, 1, 0, 0, 63, 47);
    EXPECT_EQ(pauses, 3);
    for (int y = 0; y < 48; ++y) {
        EXPECT_EQ(presentation.revealed(0, y), y < 3) << y;
        EXPECT_FALSE(main.revealed(0, y)) << y;
    }
    gBufferDC = gWindowDC = nullptr;
    SetTransitionPause(previous);
}

}  // namespace
