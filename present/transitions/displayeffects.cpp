// The display-effect queue and its timer: waits of any length served in timer slices of at most
// 65,535 ms, later waits measured against a 64-bit monotonic clock, and a generation count that
// abandons an effect whose screen was replaced while it yielded.
#include "present/transitions/displayeffects.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/gdi/dc.h"
#include "present/transitions/transition.h"

std::vector<DisplayEffect> gEffectQueue;
std::size_t gEffectNext = 0;
std::int64_t gEffectStart = 0;
std::int64_t gEffectRemaining = 0;

namespace {

constexpr std::int64_t kMaxInterval = 65535;

DisplayEffectHost* gHost = nullptr;
DisplayEffectTimer* gTimer = nullptr;
std::function<std::int64_t()> gClock;

// Raised whenever the queue stops belonging to the screen it was built for; an effect that finds
// it changed after a yield stops at once.
std::uint64_t gEffectGeneration = 0;
bool gTimerArmed = false;
int gTimerInterval = 0;

std::int64_t now() {
    if (gClock) return gClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void armTimer(std::int64_t remaining) {
    gTimerInterval = static_cast<int>(std::min(kMaxInterval, remaining));
    gTimerArmed = true;
    if (gTimer) gTimer->arm(gTimerInterval);
}

void disarmTimer() {
    gTimerArmed = false;
    if (gTimer) gTimer->disarm();
}

// Redraws the object's rectangle in the composed bitmap and reveals it with the transition, unless
// the screen is replaced on the way.
void revealObject(const EffectObject& object, int effect, int speed, std::uint64_t generation) {
    gHost->redrawInBuffer(object.x1, object.y1, object.x2, object.y2);
    if (generation != gEffectGeneration) return;
    gdi::DC* buffer = gHost->bufferDC();
    gdi::DC* window = gHost->windowDC();
    if (!buffer || !window) return;
    const int origin = gHost->verticalOrigin();
    // Stop when a yield brought a new screen or another canvas (whose surfaces replace these).
    TransitionBetween(*buffer, *window, effect, speed, object.x1, object.y1 - origin, object.x2, object.y2 - origin,
                      [generation, buffer, window] {
                          return generation == gEffectGeneration && gHost && gHost->bufferDC() == buffer &&
                                 gHost->windowDC() == window;
                      });
}

}  // namespace

void SetDisplayEffectHost(DisplayEffectHost* host) { gHost = host; }
void SetDisplayEffectTimer(DisplayEffectTimer* timer) { gTimer = timer; }
void SetDisplayEffectClock(std::function<std::int64_t()> clock) { gClock = std::move(clock); }

void ClearEffectQueue() {
    ++gEffectGeneration;
    gEffectQueue.clear();
    gEffectNext = 0;
}

void QueueDisplayEffect(std::int32_t delay, std::int16_t kind, std::int32_t recno) {
    gEffectQueue.push_back({delay, kind, recno});
}

void StopDisplayEffects() {
    ++gEffectGeneration;
    disarmTimer();
}

void SortEffectQueue() {
    std::stable_sort(gEffectQueue.begin(), gEffectQueue.end(),
                     [](const DisplayEffect& a, const DisplayEffect& b) { return a.delay < b.delay; });
}

void StartDisplayEffects() {
    ++gEffectGeneration;
    disarmTimer();
    if (gEffectQueue.empty()) return;
    SortEffectQueue();
    gEffectNext = 0;
    gEffectStart = now();
    if (gEffectQueue.front().delay <= 0) {
        ProcessDueDisplayEffects();
    } else {
        gEffectRemaining = gEffectQueue.front().delay;
        armTimer(gEffectRemaining);
    }
}

void ProcessDueDisplayEffects() {
    const std::uint64_t generation = gEffectGeneration;
    while (gEffectNext < gEffectQueue.size()) {
        if (gEffectQueue[gEffectNext].kind == kEffectDisappear) DisappearObject();
        else AppearObject();
        // A new screen was drawn while the effect yielded: its own start took over the queue.
        if (generation != gEffectGeneration) return;
        ++gEffectNext;
        if (gEffectNext >= gEffectQueue.size()) return;
        const std::int64_t elapsed = now() - gEffectStart;
        const std::int64_t delay = gEffectQueue[gEffectNext].delay;
        if (delay > elapsed) {
            gEffectRemaining = delay - elapsed;
            armTimer(gEffectRemaining);
            return;
        }
    }
}

void AppearObject() {
    if (!gHost || gEffectNext >= gEffectQueue.size()) return;
    const DisplayEffect entry = gEffectQueue[gEffectNext];
    const std::uint64_t generation = gEffectGeneration;
    EffectObject object;
    if (!gHost->loadObject(entry.recno, object)) return;
    gHost->listObject(object);
    revealObject(object, object.appearEffect, object.appearSpeed, generation);
}

void DisappearObject() {
    if (!gHost || gEffectNext >= gEffectQueue.size()) return;
    const DisplayEffect entry = gEffectQueue[gEffectNext];
    const std::uint64_t generation = gEffectGeneration;
    gHost->unlistObject(entry.recno);
    EffectObject object;
    if (!gHost->loadObject(entry.recno, object)) return;
    revealObject(object, object.disappearEffect, object.disappearSpeed, generation);
}

void DisplayEffectTimerEvent() {
    if (!gTimerArmed) return;  // an event that was already on its way when the timer stopped
    gEffectRemaining -= gTimerInterval;
    if (gEffectRemaining <= 0) {
        disarmTimer();
        ProcessDueDisplayEffects();
    } else {
        armTimer(gEffectRemaining);
    }
}
