// The calibration of the busy delay: how many inner passes make DelayLoop(500) take 750 ms, so that
// one delay unit is 1.5 ms on this machine.
#pragma once

#include <functional>

// Milliseconds of a monotonic clock.
using MillisecondClock = std::function<long long()>;
long long SteadyMilliseconds();

// The FadeLoopDelay for a measured DelayLoop(500) at 1000 that took elapsed ms: the whole number
// nearest to 750 / elapsed x 1000 (a half to the even one), kept within the setting's 1..32767;
// 0 ms or less gives 32767.
int FadeLoopDelayFor(long long elapsedMilliseconds);

// Sets gFadeLoopDelay to 1000, lets pending events run, times DelayLoop(500) on the clock and gives
// FadeLoopDelayFor the time taken. The delay is a parameter so that tests can run it on a fake clock.
int CalibrateFadeLoopDelay(const MillisecondClock& clock = SteadyMilliseconds,
                           const std::function<void(int)>& delay = {});
