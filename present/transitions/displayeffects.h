// Object display effects of a presented screen: the queue of pending appear and disappear events,
// run on the display-effect timer after the screen was shown, each revealed with a transition.
// The queue belongs to the screen on display: a new screen abandons whatever of the old one is pending.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gdi {
class DC;
}

constexpr std::int16_t kEffectAppear = 0;
constexpr std::int16_t kEffectDisappear = 1;

struct DisplayEffect {
    std::int32_t delay = 0;   // ms after the screen was shown
    std::int16_t kind = kEffectAppear;  // kEffectAppear or kEffectDisappear
    std::int32_t recno = 0;   // record number of the object's row in the objects table
};

extern std::vector<DisplayEffect> gEffectQueue;  // gEffectCount is gEffectQueue.size()
extern std::size_t gEffectNext;      // index into gEffectQueue of the next entry to run
extern std::int64_t gEffectStart;    // clock time (ms) when the screen's effects started
extern std::int64_t gEffectRemaining;  // ms until the next entry is due (first wait)

// What the display effects need of an object row.
struct EffectObject {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // rectangle in screen coordinates, corners inclusive
    std::int32_t recno = 0;
    int level = 0;
    int kind = 0;
    std::string name;
    int appearEffect = 0, appearSpeed = 0;        // dbDrawFade, dbDrawSpee
    int disappearEffect = 0, disappearSpeed = 0;  // dbEraseFad, dbEraseSpe
};

// The renderer's side: the objects table, the screen object list, the region redraw and the canvas.
class DisplayEffectHost {
public:
    virtual ~DisplayEffectHost() = default;
    // Positions the objects table on recno and reads its row (LoadObjectRecord); false when there
    // is no such row.
    virtual bool loadObject(std::int32_t recno, EffectObject& object) = 0;
    // AppendScreenObject with the object's rectangle, record number, level, kind and name, then
    // SortScreenObjects.
    virtual void listObject(const EffectObject& object) = 0;
    // Makes the first entry of the screen object list with this record number the current entry
    // (gHitObjectIndex) and removes it (RemoveScreenObject); false when there is none.
    virtual bool unlistObject(std::int32_t recno) = 0;
    // gDrawDC = gBufferDC; RedrawRegion(x1, y1, x2, y2, with background); gDrawDC = gWindowDC.
    virtual void redrawInBuffer(int x1, int y1, int x2, int y2) = 0;
    // The canvas's vertical origin: window row = screen row - origin.
    virtual int verticalOrigin() = 0;
    // The canvas's persistent bitmap and window (gBufferDC, gWindowDC); nullptr: nothing to reveal.
    virtual gdi::DC* bufferDC() = 0;
    virtual gdi::DC* windowDC() = 0;
};

// The display-effect timer (the tools form's tmrDisplayEffect) as seen from here. Its owner calls
// DisplayEffectTimerEvent at every event.
class DisplayEffectTimer {
public:
    virtual ~DisplayEffectTimer() = default;
    // Starts the count anew with an interval of 1..65,535 ms; events come every interval until disarmed.
    virtual void arm(int ms) = 0;
    virtual void disarm() = 0;
};

// A DisplayEffectTimer over a timer control with setInterval(ms) and setEnabled(bool).
template <class TimerControl>
class ControlDisplayEffectTimer : public DisplayEffectTimer {
public:
    explicit ControlDisplayEffectTimer(TimerControl& control) : control_(control) {}
    void arm(int ms) override {
        control_.setInterval(ms);
        control_.setEnabled(true);
    }
    void disarm() override { control_.setEnabled(false); }

private:
    TimerControl& control_;
};

// Wiring: the renderer, the timer and the clock (ms, monotonic, 64-bit; empty: the steady clock).
void SetDisplayEffectHost(DisplayEffectHost* host);
void SetDisplayEffectTimer(DisplayEffectTimer* timer);
void SetDisplayEffectClock(std::function<std::int64_t()> clock);

// Empties the queue (the screen object list is being rebuilt).
void ClearEffectQueue();
// Appends an entry.
void QueueDisplayEffect(std::int32_t delay, std::int16_t kind, std::int32_t recno);
// Stops the timer; pending effects of the screen shown so far will not run.
void StopDisplayEffects();
// Sorts the queue by ascending delay (equal delays keep their queue order).
void SortEffectQueue();
// Right after the screen's transition: sorts the queue and runs or schedules its first entries.
void StartDisplayEffects();
// Runs the entries that are due and re-arms the timer for the next one.
void ProcessDueDisplayEffects();
// Run the entry at gEffectNext.
void AppearObject();
void DisappearObject();
// The Timer event of the display-effect timer.
void DisplayEffectTimerEvent();
