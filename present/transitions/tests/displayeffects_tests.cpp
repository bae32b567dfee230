// Tests of the display-effect queue on a fake clock and a fake timer: objects appearing and
// disappearing on time, waits above the timer's limit, and a new screen abandoning the old queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "present/transitions/displayeffects.h"
#include "present/transitions/transition.h"
#include "surfaces.h"

namespace {

constexpr std::uint32_t kBackground1 = 0x102030, kBackground2 = 0x203040, kJunk = 0x777777;
std::uint32_t colourOf(std::int32_t recno) { return 0x400000u + static_cast<std::uint32_t>(recno); }

struct FakeClock {
    std::int64_t now = 5'000'000'000'000;  // beyond 32 bits of ms
};

struct FakeTimer : DisplayEffectTimer {
    explicit FakeTimer(FakeClock& c) : clock(c) {}
    void arm(int ms) override {
        ASSERT_GE(ms, 1);
        ASSERT_LE(ms, 65535);
        armed = true;
        interval = ms;
        deadline = clock.now + ms;
        arms.push_back(ms);
    }
    void disarm() override { armed = false; }
    FakeClock& clock;
    bool armed = false;
    int interval = 0;
    std::int64_t deadline = 0;
    std::vector<int> arms;
};

struct Event {
    std::int64_t at;  // ms after the screen's effects started
    char what;        // 'L' listed, 'U' unlisted, 'R' redrawn
    std::int32_t recno;
    int screen;
};

// The renderer: object rows, the screen object list and a buffer redraw that paints the background
// and the listed objects.
struct FakeHost : DisplayEffectHost {
    explicit FakeHost(TestCanvas& c) : canvas(c) {}
    bool loadObject(std::int32_t recno, EffectObject& object) override {
        auto it = rows.find(recno);
        if (it == rows.end()) return false;
        object = it->second;
        return true;
    }
    void listObject(const EffectObject& object) override {
        listed.push_back(object.recno);
        log('L', object.recno);
    }
    bool unlistObject(std::int32_t recno) override {
        log('U', recno);
        auto it = std::find(listed.begin(), listed.end(), recno);
        if (it == listed.end()) return false;
        listed.erase(it);
        return true;
    }
    void redrawInBuffer(int x1, int y1, int x2, int y2) override {
        log('R', 0);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) canvas.fillBuffer({x, y - origin, x + 1, y - origin + 1}, composedAt(x, y));
        if (onRedraw) onRedraw();
    }
    int verticalOrigin() override { return origin; }
    gdi::DC* bufferDC() override { return (canvasOverride ? canvasOverride : &canvas)->buffer.get(); }
    gdi::DC* windowDC() override { return (canvasOverride ? canvasOverride : &canvas)->window.get(); }

    std::uint32_t composedAt(int x, int y) const {
        std::uint32_t c = screen == 1 ? kBackground1 : kBackground2;
        for (std::int32_t r : listed) {
            const EffectObject& o = rows.at(r);
            if (x >= o.x1 && x <= o.x2 && y >= o.y1 && y <= o.y2) c = colourOf(r);
        }
        return c;
    }
    // The whole screen composed and shown, as the screen's own drawing and transition leave it.
    void showScreen() {
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x) canvas.fillBuffer({x, y, x + 1, y + 1}, composedAt(x, y + origin));
        canvas.window->bitBlt(0, 0, canvas.width, canvas.height, canvas.buffer.get(), 0, 0, gdi::SRCCOPY);
    }
    void log(char what, std::int32_t recno) { events.push_back({*clockNow - *startTime, what, recno, screen}); }
    bool isListed(std::int32_t recno) const { return std::count(listed.begin(), listed.end(), recno) == 1; }
    int count(char what, std::int32_t recno) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const Event& e) { return e.what == what && e.recno == recno; }));
    }

    TestCanvas& canvas;
    TestCanvas* canvasOverride = nullptr;  // another canvas took over
    std::map<std::int32_t, EffectObject> rows;
    std::vector<std::int32_t> listed;
    std::vector<Event> events;
    int screen = 1;
    int origin = 0;
    const std::int64_t* clockNow = nullptr;
    const std::int64_t* startTime = nullptr;
    std::function<void()> onRedraw;
};

class DisplayEffects : public ::testing::Test {
protected:
    DisplayEffects() : canvas(80, 60), timer(clock), host(canvas) {
        host.clockNow = &clock.now;
        host.startTime = &start;
    }
    void SetUp() override {
        SetDisplayEffectHost(&host);
        SetDisplayEffectTimer(&timer);
        SetDisplayEffectClock([this] { return clock.now; });
        previousPause = SetTransitionPause([this](int units) {
            ++pauses;
            if (onPause) onPause(units);
        });
        ClearEffectQueue();
    }
    void TearDown() override {
        StopDisplayEffects();
        ClearEffectQueue();
        SetTransitionPause(previousPause);
        SetDisplayEffectHost(nullptr);
        SetDisplayEffectTimer(nullptr);
        SetDisplayEffectClock({});
    }

    void addObject(std::int32_t recno, int x1, int y1, int x2, int y2, int appearEffect = 0, int disappearEffect = 0,
                   int speed = 1) {
        EffectObject o;
        o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
        o.recno = recno;
        o.level = 1;
        o.kind = 25;
        o.name = "Box" + std::to_string(recno);
        o.appearEffect = appearEffect, o.appearSpeed = speed;
        o.disappearEffect = disappearEffect, o.disappearSpeed = speed;
        host.rows[recno] = o;
    }
    // The screen's drawing: shown, then its effects started.
    void present() {
        start = clock.now;
        host.showScreen();
        StartDisplayEffects();
    }
    // Lets the clock run to t ms after the start, delivering the timer's events on the way.
    void runTo(std::int64_t t) {
        const std::int64_t target = start + t;
        while (timer.armed && timer.deadline <= target) {
            clock.now = timer.deadline;
            timer.deadline += timer.interval;
            DisplayEffectTimerEvent();
        }
        clock.now = std::max(clock.now, target);
    }
    std::uint32_t shownAtCentreOf(std::int32_t recno) const {
        const EffectObject& o = host.rows.at(recno);
        return canvas.windowPixel((o.x1 + o.x2) / 2, (o.y1 + o.y2) / 2 - host.origin);
    }
    std::int64_t timeOf(char what, std::int32_t recno) const {
        for (const Event& e : host.events)
            if (e.what == what && e.recno == recno) return e.at;
        return -1;
    }

    TestCanvas canvas;
    FakeClock clock;
    FakeTimer timer;
    FakeHost host;
    std::int64_t start = 0;
    int pauses = 0;
    std::function<void(int)> onPause;
    TransitionPauseFunction previousPause;
};

TEST_F(DisplayEffects, ObjectsAppearAndDisappearOnTime) {
    host.origin = 8;
    addObject(7, 10, 30, 19, 39, 25, 13);  // appear after 2 s, disappear after 5 s
    addObject(8, 40, 10, 49, 19, 25);      // an appear effect and no delay
    QueueDisplayEffect(2000, kEffectAppear, 7);
    QueueDisplayEffect(5000, kEffectDisappear, 7);
    QueueDisplayEffect(0, kEffectAppear, 8);
    present();

    EXPECT_TRUE(host.isListed(8));
    EXPECT_EQ(shownAtCentreOf(8), colourOf(8));
    EXPECT_FALSE(host.isListed(7));
    EXPECT_EQ(shownAtCentreOf(7), kBackground1);

    runTo(1999);
    EXPECT_FALSE(host.isListed(7));
    EXPECT_EQ(shownAtCentreOf(7), kBackground1);
    runTo(2000);
    EXPECT_TRUE(host.isListed(7));
    EXPECT_EQ(shownAtCentreOf(7), colourOf(7));
    // The whole rectangle is revealed at its window place (screen rows less the origin).
    for (int y = 30; y <= 39; ++y)
        for (int x = 10; x <= 19; ++x) ASSERT_EQ(canvas.windowPixel(x, y - 8), colourOf(7)) << x << "," << y;
    runTo(4999);
    EXPECT_TRUE(host.isListed(7));
    runTo(5000);
    EXPECT_FALSE(host.isListed(7));
    EXPECT_EQ(shownAtCentreOf(7), kBackground1);
    EXPECT_TRUE(host.isListed(8));

    EXPECT_EQ(timer.arms, (std::vector<int>{2000, 3000}));
    EXPECT_FALSE(timer.armed);
    EXPECT_EQ(host.count('L', 7), 1);
    EXPECT_EQ(host.count('U', 7), 1);
    EXPECT_EQ(timeOf('L', 8), 0);
}

TEST_F(DisplayEffects, WaitsAboveTheTimerLimitAreServedInSlices) {
    struct Case {
        std::vector<std::int32_t> delays;
        std::vector<int> arms;
    } cases[] = {
        {{70000}, {65535, 4465}},
        {{65535}, {65535}},
        {{65536}, {65535, 1}},
        {{200000}, {65535, 65535, 65535, 3395}},
        {{1}, {1}},
        {{1000, 70000}, {1000, 65535, 3465}},  // a later wait, measured against the clock
        {{2'147'483'647}, {}},                 // the largest delay: 32,769 slices, checked by count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delays.back());
        ClearEffectQueue();
        host.listed.clear();
        host.events.clear();
        timer.arms.clear();
        for (std::size_t i = 0; i < c.delays.size(); ++i) {
            addObject(static_cast<std::int32_t>(i + 1), 1, 1, 5, 5);
            QueueDisplayEffect(c.delays[i], kEffectAppear, static_cast<std::int32_t>(i + 1));
        }
        present();
        const std::int32_t last = static_cast<std::int32_t>(c.delays.size());
        runTo(c.delays.back() - 1);
        EXPECT_FALSE(host.isListed(last));
        runTo(c.delays.back());
        EXPECT_TRUE(host.isListed(last));
        EXPECT_EQ(timeOf('L', last), c.delays.back());
        if (!c.arms.empty()) {
            EXPECT_EQ(timer.arms, c.arms);
        } else {
            EXPECT_EQ(timer.arms.size(), 2'147'483'647u / 65535u + 1u);
        }
    }
}

TEST_F(DisplayEffects, LaterWaitsCountFromTheStartNotFromTheLastEffect) {
    // Every pause of a transition takes 100 ms: the 10-row wipe of object 1 lasts a second.
    onPause = [this](int) { clock.now += 100; };
    addObject(1, 0, 0, 19, 9, 1);
    addObject(2, 30, 0, 39, 9);
    addObject(3, 50, 0, 59, 9);
    QueueDisplayEffect(1000, kEffectAppear, 1);
    QueueDisplayEffect(3000, kEffectAppear, 2);
    QueueDisplayEffect(1500, kEffectAppear, 3);  // due while object 1 is still being revealed
    present();
    runTo(10000);
    EXPECT_EQ(timeOf('L', 1), 1000);
    EXPECT_EQ(timeOf('L', 3), 2000);  // overdue: runs in the same pass, right after object 1
    EXPECT_EQ(timeOf('L', 2), 3000);
    EXPECT_EQ(timer.arms, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(pauses, 10);
}

TEST_F(DisplayEffects, EqualDelaysRunInOnePass) {
    addObject(1, 0, 0, 9, 9);
    addObject(2, 20, 0, 29, 9);
    addObject(3, 40, 0, 49, 9);
    QueueDisplayEffect(1500, kEffectAppear, 2);
    QueueDisplayEffect(1500, kEffectAppear, 1);
    QueueDisplayEffect(1500, kEffectAppear, 3);
    present();
    runTo(1499);
    EXPECT_TRUE(host.listed.empty());
    runTo(1500);
    EXPECT_EQ(host.listed, (std::vector<std::int32_t>{2, 1, 3}));
    EXPECT_EQ(timer.arms, (std::vector<int>{1500}));
    EXPECT_FALSE(timer.armed);
}

TEST_F(DisplayEffects, UnlistedOrMissingObjectsStillLeaveTheQueueRunning) {
    addObject(1, 10, 10, 19, 19);
    addObject(3, 40, 10, 49, 19);
    QueueDisplayEffect(1000, kEffectDisappear, 1);  // never appeared: nothing to remove
    QueueDisplayEffect(1200, kEffectAppear, 2);     // its row is gone
    QueueDisplayEffect(1400, kEffectAppear, 3);
    present();
    canvas.window->fillRect({10, 10, 20, 20}, gdi::rgb(0x77, 0x77, 0x77));
    ASSERT_EQ(shownAtCentreOf(1), kJunk);
    runTo(1000);
    EXPECT_EQ(host.count('U', 1), 1);
    EXPECT_EQ(host.count('R', 0), 1);  // still redrawn and revealed
    EXPECT_EQ(shownAtCentreOf(1), kBackground1);
    runTo(1400);
    EXPECT_EQ(host.listed, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(shownAtCentreOf(3), colourOf(3));
}

TEST_F(DisplayEffects, AStoppedQueueIgnoresLateTimerEvents) {
    addObject(1, 0, 0, 9, 9);
    QueueDisplayEffect(1000, kEffectAppear, 1);
    present();
    StopDisplayEffects();
    for (int i = 0; i < 100; ++i) DisplayEffectTimerEvent();
    runTo(100000);
    EXPECT_TRUE(host.listed.empty());
    EXPECT_TRUE(host.events.empty());
}

// The presentation ends during an effect's yield: the canvas and its surfaces change.
TEST_F(DisplayEffects, AnEffectStopsWhenItsCanvasGoes) {
    addObject(1, 0, 0, 19, 19, 1);  // a 20-row wipe
    QueueDisplayEffect(100, kEffectAppear, 1);
    present();
    TestCanvas other(80, 60);
    onPause = [&](int) {
        if (pauses == 4) {
            host.canvasOverride = &other;
        }
    };
    runTo(100);
    EXPECT_EQ(pauses, 4);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(canvas.windowPixel(5, y), y < 4 ? colourOf(1) : kBackground1) << y;
    for (int y = 0; y < 60; ++y) EXPECT_EQ(other.windowPixel(5, y), 0u) << y;
}

// A new screen drawn from inside an effect (a timer's button action runs during its yields):
// the old screen's effect stops, its queue is never run on the new list, and the new queue runs
// each entry once, on time.
class NewScreenDuringEffect : public DisplayEffects, public ::testing::WithParamInterface<const char*> {};

TEST_P(NewScreenDuringEffect, AbandonsTheOldQueue) {
    const std::string where = GetParam();
    addObject(1, 0, 0, 19, 19, 1);  // A: a 20-row wipe, 20 pauses
    addObject(2, 30, 0, 39, 9);     // B
    addObject(3, 50, 30, 59, 39);   // C, of the new screen
    addObject(4, 30, 30, 39, 39);   // D, of the new screen
    QueueDisplayEffect(1000, kEffectAppear, 1);
    QueueDisplayEffect(1000, kEffectAppear, 2);
    QueueDisplayEffect(4000, kEffectDisappear, 1);
    present();

    bool drawn = false;
    std::int64_t newStart = 0;
    auto newScreen = [&] {
        if (drawn) return;
        drawn = true;
        StopDisplayEffects();
        host.screen = 2;
        host.listed.clear();
        ClearEffectQueue();
        QueueDisplayEffect(500, kEffectAppear, 3);
        QueueDisplayEffect(0, kEffectAppear, 4);
        host.showScreen();
        newStart = clock.now;
        StartDisplayEffects();
    };
    if (where == std::string("redraw")) host.onRedraw = newScreen;
    else onPause = [&](int) {
            if (pauses == 5) newScreen();
        };

    runTo(1000);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(pauses, where == std::string("redraw") ? 0 : 5);  // A's transition went no further
    // A was listed on the old list before the new screen came; B never ran.
    EXPECT_EQ(host.count('L', 2), 0);
    EXPECT_EQ(host.listed, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(shownAtCentreOf(1), kBackground2);

    runTo(1499);
    EXPECT_EQ(host.count('L', 3), 0);
    runTo(1500);
    EXPECT_EQ(host.count('L', 3), 1);
    EXPECT_EQ(timeOf('L', 3), newStart - start + 500);
    runTo(10000);
    EXPECT_EQ(host.listed, (std::vector<std::int32_t>{4, 3}));
    EXPECT_EQ(host.count('U', 1), 0);
    EXPECT_EQ(host.count('L', 4), 1);
    for (const Event& e : host.events) {
        if (e.recno == 3 || e.recno == 4) {
            EXPECT_EQ(e.screen, 2);
        }
    }
    EXPECT_EQ(shownAtCentreOf(3), colourOf(3));
    EXPECT_EQ(shownAtCentreOf(4), colourOf(4));
    EXPECT_FALSE(timer.armed);
}

INSTANTIATE_TEST_SUITE_P(YieldPoints, NewScreenDuringEffect, ::testing::Values("redraw", "pause"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
