// The calibrated busy delay: DelayLoop(units) waits units x 1.5 ms at FadeLoopDelay 1000, scaled by
// the setting, measured by a monotonic clock; at its end it lets pending window messages run once.
#pragma once

#include <functional>

// ob.ini [Misc] FadeLoopDelay (default 1000); read by the settings loader of each program.
extern int gFadeLoopDelay;

void DelayLoop(int units);

// How long DelayLoop(units) waits, in microseconds, at the current gFadeLoopDelay (never negative).
long long DelayLoopMicroseconds(int units);

// What "let pending window messages run" means; the forms layer installs it. Returns the previous hook.
using PendingMessagesHook = std::function<void()>;
PendingMessagesHook SetPendingMessagesHook(PendingMessagesHook hook);
// Runs the hook when one is installed.
void RunPendingMessages();
