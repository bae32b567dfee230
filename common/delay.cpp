// The busy delay, measured by the monotonic clock: one unit is 1.5 ms at FadeLoopDelay 1000, scaled by
// the setting. It sleeps for most of the wait and spins through its last millisecond.
#include "common/delay.h"

#include <chrono>
#include <thread>
#include <utility>

int gFadeLoopDelay = 1000;

namespace {
PendingMessagesHook& pendingHook() {
    static PendingMessagesHook hook;
    return hook;
}
}  // namespace

long long DelayLoopMicroseconds(int units) {
    if (units <= 0 || gFadeLoopDelay <= 0) return 0;
    // 1500 us per unit at 1000, proportional to the setting.
    return (long long)units * (long long)gFadeLoopDelay * 3 / 2;
}

void DelayLoop(int units) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::microseconds(DelayLoopMicroseconds(units));
    const auto spin = std::chrono::microseconds(1000);  // sleeping wakes late by up to about a millisecond
    auto now = Clock::now();
    if (deadline - now > spin) std::this_thread::sleep_until(deadline - spin);
    while (Clock::now() < deadline) {
    }
    RunPendingMessages();
}

PendingMessagesHook SetPendingMessagesHook(PendingMessagesHook hook) {
    return std::exchange(pendingHook(), std::move(hook));
}

void RunPendingMessages() {
    if (pendingHook()) pendingHook()();
}
