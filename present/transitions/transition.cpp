// The transition effects: the effect table, the eight stepping routines, the pause between pieces
// and the copy from the composed bitmap to the window.
// Every routine covers the whole rectangle, however small: band sizes are never less than one pixel.
#include "present/transitions/transition.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "common/delay.h"
#include "core/base/dialogservices.h"
#include "platform/gdi/dc.h"

namespace {

using F = TransitionFamily;
constexpr BarAxis kH = BarAxis::Horizontal;
constexpr BarAxis kV = BarAxis::Vertical;

const std::array<TransitionEffect, kTransitionCount> kEffects{{
    {0, kTransitionNames[0], F::Copy, 0, 0, kH},
    {1, kTransitionNames[1], F::VerticalWipe, 1, +1, kH},
    {2, kTransitionNames[2], F::VerticalWipe, 8, +1, kH},
    {3, kTransitionNames[3], F::VerticalWipe, 16, +1, kH},
    {4, kTransitionNames[4], F::VerticalWipe, 1, -1, kH},
    {5, kTransitionNames[5], F::VerticalWipe, 8, -1, kH},
    {6, kTransitionNames[6], F::VerticalWipe, 16, -1, kH},
    {7, kTransitionNames[7], F::HorizontalWipe, 1, +1, kH},
    {8, kTransitionNames[8], F::HorizontalWipe, 8, +1, kH},
    {9, kTransitionNames[9], F::HorizontalWipe, 16, +1, kH},
    {10, kTransitionNames[10], F::HorizontalWipe, 1, -1, kH},
    {11, kTransitionNames[11], F::HorizontalWipe, 8, -1, kH},
    {12, kTransitionNames[12], F::HorizontalWipe, 16, -1, kH},
    {13, kTransitionNames[13], F::HorizontalCurtain, 0, 0, kH},
    {14, kTransitionNames[14], F::VerticalCurtain, 0, 0, kV},
    {15, kTransitionNames[15], F::TwoPassBarFade, 8, 0, kH},
    {16, kTransitionNames[16], F::TwoPassBarFade, 32, 0, kH},
    {17, kTransitionNames[17], F::TwoPassBarFade, 8, 0, kV},
    {18, kTransitionNames[18], F::TwoPassBarFade, 32, 0, kV},
    {19, kTransitionNames[19], F::OnePassBarFade, 8, 0, kH},
    {20, kTransitionNames[20], F::OnePassBarFade, 32, 0, kH},
    {21, kTransitionNames[21], F::OnePassBarFade, 8, 0, kV},
    {22, kTransitionNames[22], F::OnePassBarFade, 32, 0, kV},
    {23, kTransitionNames[23], F::BlockFade, 4, 0, kH},
    {24, kTransitionNames[24], F::BlockFade, 8, 0, kH},
    {25, kTransitionNames[25], F::BlockFade, 16, 0, kH},
}};

// The rectangle being revealed, inclusive edges.
struct Area {
    int L, T, R, B;
    int W() const { return R - L + 1; }
    int H() const { return B - T + 1; }
};

// a / 2 rounded to the nearest integer, halves to the even neighbour (a >= 0).
int halfRoundedEven(int a) {
    int q = a / 2;
    if (a % 2 != 0 && q % 2 != 0) ++q;
    return q;
}

bool verticalWipe(const Area& a, int d, const TransitionEffect& e, TransitionSteps& steps) {
    const int p = d * e.count * 4 / 3;
    const int h = std::max(1, a.H() / e.count);
    for (int step = 0; step < h; ++step) {
        if (e.direction > 0) {
            for (int y = a.T + step; y <= a.B; y += h) steps.copy(a.L, y, a.W(), 1);
        } else {
            for (int y = a.B - step; y >= a.T; y -= h) steps.copy(a.L, y, a.W(), 1);
        }
        if (!steps.pause(p)) return false;
    }
    return true;
}

bool horizontalWipe(const Area& a, int d, const TransitionEffect& e, TransitionSteps& steps) {
    const int s = d == 0 ? 2 : 1;
    const int p = d == 0 ? 0 : (d - 1) * e.count;
    const int w = std::max(1, a.W() / e.count);
    auto columns = [&](int x0) {
        for (int x = std::max(x0, a.L); x <= a.R; x += w) steps.copy(x, a.T, s, a.H());
    };
    if (e.direction > 0) {
        for (int x0 = a.L; x0 <= a.L + w - 1; x0 += s) {
            columns(x0);
            if (!steps.pause(p)) return false;
        }
    } else {
        // The first step lies on the left edge of the second band (beyond the right edge for one band).
        for (int x0 = a.L + w; x0 >= a.L - 1; x0 -= s) {
            columns(x0);
            if (!steps.pause(p)) return false;
        }
    }
    return true;
}

bool horizontalCurtain(const Area& a, int d, const TransitionEffect&, TransitionSteps& steps) {
    const int p = halfRoundedEven(d * 5);  // d x 2.5
    for (int i = 0; i <= (a.B - a.T) / 2; ++i) {
        steps.copy(a.L, a.T + i, a.W(), 1);
        steps.copy(a.L, a.B - i, a.W(), 1);
        if (!steps.pause(p)) return false;
    }
    return true;
}

bool verticalCurtain(const Area& a, int d, const TransitionEffect&, TransitionSteps& steps) {
    const int s = d < 4 ? 5 - d : 1;
    const int p = d < 4 ? 0 : halfRoundedEven((d - 4) * 7);  // (d - 4) x 3.5
    for (int i = 0; i <= ((a.R - a.L) + s) / 2; i += s) {
        steps.copy(a.L + i, a.T, s, a.H());
        steps.copy(a.R - i, a.T, s, a.H());
        if (!steps.pause(p)) return false;
    }
    return true;
}

// The bars of a bar fade and the strips copied across them. "along" is the coordinate the strips
// sweep (x for horizontal bars, y for vertical ones), "across" the one the bars are stacked in.
struct Bars {
    const Area& a;
    const TransitionEffect& e;
    TransitionSteps& steps;
    bool horizontal() const { return e.axis == BarAxis::Horizontal; }
    int along0() const { return horizontal() ? a.L : a.T; }
    int along1() const { return horizontal() ? a.R : a.B; }
    int across0() const { return horizontal() ? a.T : a.L; }
    int across1() const { return horizontal() ? a.B : a.R; }
    int thickness() const { return (across1() - across0()) / e.count + 1; }
    // A strip s wide at along position pos across every bar j = parity, parity + 2, ...
    void strips(int parity, int pos, int s) {
        const int b = thickness();
        for (int j = parity; j < e.count; j += 2) {
            const int start = std::min(across0() + j * b, across1());
            if (horizontal()) steps.copy(pos, start, s, b);
            else steps.copy(start, pos, b, s);
        }
    }
};

struct StripPace {
    int s, p;
};
// Strip width and pause from the family's threshold k.
StripPace stripPace(int d, int k) { return d < k ? StripPace{k + 1 - d, 0} : StripPace{1, d - k}; }

bool twoPassBarFade(const Area& a, int d, const TransitionEffect& e, TransitionSteps& steps) {
    Bars bars{a, e, steps};
    const int k = e.count / 8 + (bars.horizontal() ? 3 : 2);
    const auto [s, p] = stripPace(d, k);
    const int a0 = bars.along0(), a1 = bars.along1();
    // Even bars from the far edge back; horizontal strips start no further left than the rectangle,
    // vertical ones may start above it.
    for (int pos = a1 - s + 1; pos >= a0 - s; pos -= s) {
        bars.strips(0, bars.horizontal() ? std::max(pos, a0) : pos, s);
        if (!steps.pause(p)) return false;
    }
    for (int pos = a0; pos <= a1; pos += s) {
        bars.strips(1, pos, s);
        if (!steps.pause(p)) return false;
    }
    return true;
}

bool onePassBarFade(const Area& a, int d, const TransitionEffect& e, TransitionSteps& steps) {
    Bars bars{a, e, steps};
    const int k = e.count / 8 + 2;
    auto [s, p] = stripPace(d, k);
    if (d >= k && !bars.horizontal()) p = halfRoundedEven((d - k) * 3);  // (d - k) x 1.5
    const int a0 = bars.along0(), a1 = bars.along1();
    for (int pos = a0; pos <= a1; pos += s) {
        bars.strips(0, a1 - (pos - a0) - s + 1, s);
        bars.strips(1, pos, s);
        if (!steps.pause(p)) return false;
    }
    return true;
}

bool blockFade(const Area& a, int d, const TransitionEffect& e, TransitionSteps& steps) {
    const int size = e.count;
    const int p = d * size / 2;
    for (int pass = 0; pass < 2; ++pass) {
        int row = 0;
        for (int y = a.T; y <= a.B; y += size, ++row) {
            for (int x = a.L + ((row + pass) % 2) * size; x <= a.R; x += 2 * size) steps.copy(x, y, size, size);
            if (!steps.pause(p)) return false;
        }
    }
    return true;
}

bool copyWhole(const Area& a, int, const TransitionEffect&, TransitionSteps& steps) {
    steps.copy(a.L, a.T, a.W(), a.H());
    return true;
}

using Routine = bool (*)(const Area&, int, const TransitionEffect&, TransitionSteps&);

Routine routineOf(TransitionFamily family) {
    switch (family) {
        case F::Copy: return copyWhole;
        case F::VerticalWipe: return verticalWipe;
        case F::HorizontalWipe: return horizontalWipe;
        case F::HorizontalCurtain: return horizontalCurtain;
        case F::VerticalCurtain: return verticalCurtain;
        case F::TwoPassBarFade: return twoPassBarFade;
        case F::OnePassBarFade: return onePassBarFade;
        case F::BlockFade: return blockFade;
    }
    return copyWhole;
}

void defaultPause(int units) {
    if (units != 0) DelayLoop(units);
    else RunPendingMessages();
}

TransitionPauseFunction& pauseFunction() {
    static TransitionPauseFunction pause;
    return pause;
}

TransitionRefreshFunction& refreshFunction() {
    static TransitionRefreshFunction refresh;
    return refresh;
}

// Keeps a transition on its schedule of units: the time its steps take beyond their pauses (the
// copies, a late wake-up, the messages run at each yield) is taken off the following pauses in
// whole units, so that the whole transition lasts what its unit count says.
class Pacer {
public:
    int unitsFor(int units) {
        const long long unit = DelayLoopMicroseconds(1);
        if (units <= 0 || unit <= 0) return units;
        scheduled_ += DelayLoopMicroseconds(units);
        const long long elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
        const long long wait = (scheduled_ - elapsed + unit / 2) / unit;
        return static_cast<int>(std::clamp<long long>(wait, 0, units));
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    long long scheduled_ = 0;  // microseconds of pauses asked for so far
};

// Steps on two device contexts, paused by the transition pause.
class DCSteps : public TransitionSteps {
public:
    DCSteps(gdi::DC& buffer, gdi::DC& window, const std::function<bool()>& keepGoing)
        : buffer_(buffer), window_(window), keepGoing_(keepGoing) {}
    void copy(int x, int y, int w, int h) override { CopyTransitionPiece(buffer_, window_, x, y, w, h); }
    bool pause(int units) override {
        if (pauseFunction()) pauseFunction()(units);
        else defaultPause(pacer_.unitsFor(units));
        return !keepGoing_ || keepGoing_();
    }

private:
    gdi::DC& buffer_;
    gdi::DC& window_;
    const std::function<bool()>& keepGoing_;
    Pacer pacer_;
};

}  // namespace

const std::array<TransitionEffect, kTransitionCount>& TransitionEffects() { return kEffects; }

bool RunTransition(int effect, int speed, int x1, int y1, int x2, int y2, TransitionSteps& steps) {
    if (effect < 0 || effect >= kTransitionCount) return true;
    const Area area{x1, y1, x2, y2};
    if (area.W() <= 0 || area.H() <= 0) return true;
    // Speeds above 9 are held at 9, so that a damaged stored speed cannot stall the program.
    const int d = std::clamp(speed - 1, 0, 8);
    const TransitionEffect& e = kEffects[effect];
    return routineOf(e.family)(area, d, e, steps);
}

TransitionPauseFunction SetTransitionPause(TransitionPauseFunction pause) {
    return std::exchange(pauseFunction(), std::move(pause));
}

void TransitionPause(int units) {
    if (pauseFunction()) pauseFunction()(units);
    else defaultPause(units);
}

void CopyTransitionPiece(gdi::DC& buffer, gdi::DC& window, int x, int y, int w, int h) {
    window.bitBlt(x, y, w, h, &buffer, x, y, gdi::SRCCOPY);
    if (!refreshFunction()) return;
    const gdi::Rect changed{std::max(x, 0), std::max(y, 0), std::min(x + w, window.width()),
                            std::min(y + h, window.height())};
    if (!changed.empty()) refreshFunction()(window, changed);
}

TransitionRefreshFunction SetTransitionRefresh(TransitionRefreshFunction refresh) {
    return std::exchange(refreshFunction(), std::move(refresh));
}

bool TransitionBetween(gdi::DC& buffer, gdi::DC& window, int effect, int speed, int x1, int y1, int x2, int y2,
                       const std::function<bool()>& keepGoing) {
    DCSteps steps(buffer, window, keepGoing);
    return RunTransition(effect, speed, x1, y1, x2, y2, steps);
}

void FillTransitionList(TransitionList& list) {
    for (const TransitionEffect& e : kEffects) list.addItem(e.name);
}
