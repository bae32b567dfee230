// Benchmarks of the transitions on a 640 x 480 screen at the display's default depth: each effect
// at the fastest speed, and how far the slowest speed's real duration strays from its unit count
// (1.5 ms a unit at FadeLoopDelay 1000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "common/delay.h"
#include "platform/gdi/dc.h"
#include "present/transitions/transition.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Screen {
    Screen()
        : bufferSurface(std::make_shared<gdi::Surface>(kWidth, kHeight, gdi::PixelFormat::Rgb565)),
          windowSurface(std::make_shared<gdi::Surface>(kWidth, kHeight, gdi::PixelFormat::Rgb565)),
          buffer(bufferSurface),
          window(windowSurface) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * 2; ++x) bufferSurface->row(y)[x] = static_cast<std::uint8_t>(x ^ y);
    }
    std::shared_ptr<gdi::Surface> bufferSurface, windowSurface;
    gdi::DC buffer, window;
};

// Speed 1 through the real pause (yields only; no window messages are pending here).
void BM_FullScreenSpeed1(benchmark::State& state) {
    Screen screen;
    const int effect = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TransitionBetween(screen.buffer, screen.window, effect, 1, 0, 0, kWidth - 1, kHeight - 1);
        benchmark::DoNotOptimize(screen.windowSurface->bits());
    }
    state.SetLabel(TransitionEffects()[effect].name);
}
BENCHMARK(BM_FullScreenSpeed1)->DenseRange(0, kTransitionCount - 1)->Unit(benchmark::kMillisecond);

// Speed 9 through the real pause: the measured duration against units x 1.5 ms.
void BM_Speed9Pacing(benchmark::State& state) {
    Screen screen;
    const int effect = static_cast<int>(state.range(0));
    gFadeLoopDelay = 1000;
    // The unit count, from a run with a counting pause.
    long long units = 0;
    auto previous = SetTransitionPause([&](int n) { units += n; });
    TransitionBetween(screen.buffer, screen.window, effect, 9, 0, 0, kWidth - 1, kHeight - 1);
    SetTransitionPause(previous);
    double deviation = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        TransitionBetween(screen.buffer, screen.window, effect, 9, 0, 0, kWidth - 1, kHeight - 1);
        const double measured = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        const double expected = static_cast<double>(DelayLoopMicroseconds(static_cast<int>(units)));
        deviation = (measured - expected) / expected * 100.0;
    }
    state.counters["units"] = static_cast<double>(units);
    state.counters["deviation_pct"] = deviation;
    state.SetLabel(TransitionEffects()[effect].name);
}
// Many short pauses (the thin horizontal bar fade: 1,281 pauses of 1 unit), the plain wipe (480 of
// 10), the curtain (240 of 20) and few long ones (the large block fade: 60 of 64).
BENCHMARK(BM_Speed9Pacing)->Arg(16)->Arg(1)->Arg(13)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
