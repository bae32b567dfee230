// Calibration of FadeLoopDelay by timing DelayLoop(500).
#include "devprep/calibrate.h"

#include <chrono>

#include "common/delay.h"

// Times a fixed delay on a replaceable clock and scales the loop count from the result, with
// whole-number arithmetic throughout.
long long SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int FadeLoopDelayFor(long long elapsed) {
    constexpr long long kMax = 32767;
    if (elapsed <= 0) return int(kMax);
    const long long numerator = 750LL * 1000;
    long long q = numerator / elapsed;
    const long long twice = 2 * (numerator % elapsed);
    // Doubling the remainder compares it with one half exactly: 32 ms gives 23437 remainder 16, a
    // tie on an odd quotient, so 23438.
    if (twice > elapsed || (twice == elapsed && (q & 1))) ++q;
    // Times of 1,500,000 ms or more round to 0 or 1, and 0 is outside the range.
    if (q < 1) q = 1;
    if (q > kMax) q = kMax;
    return int(q);
}

int CalibrateFadeLoopDelay(const MillisecondClock& clock, const std::function<void(int)>& delay) {
    gFadeLoopDelay = 1000;
    RunPendingMessages();
    const long long t0 = clock();
    if (delay) delay(500);
    else DelayLoop(500);
    const long long t1 = clock();
    return FadeLoopDelayFor(t1 - t0);
}
