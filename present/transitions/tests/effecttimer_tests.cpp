// The display-effect queue on the forms run time's timer control, as the tools form drives it:
// real intervals, real clock, events delivered while pending window messages run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QByteArray>
#include <QtGlobal>

#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "present/transitions/displayeffects.h"

namespace {

// The test runner calls SetUp once before the first test, so the application exists by the time a
// test creates a forms timer.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static storage keeps the argument count and strings alive after SetUp returns, for as
        // long as the application may refer to them.
        static int argc = 1;
        static char name[] = "corvane-transitions-test";
        static char* argv[] = {name, nullptr};
        // A platform already set in the environment wins; otherwise offscreen lets the test run
        // without a display. It has to be set before the application is created, which is when Qt
        // reads it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
        forms::initApplication(argc, argv);
    }
};
// Initialising this constant registers the environment before main runs the tests. The test
// framework takes ownership of the object, so nothing here deletes it.
const bool kRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
    return true;
}();

// Only the list matters here; nothing is drawn (no surfaces).
struct ListHost : DisplayEffectHost {
    bool loadObject(std::int32_t recno, EffectObject& object) override {
        object = EffectObject{};
        object.recno = recno;
        return true;
    }
    void listObject(const EffectObject& object) override {
        listed.push_back(object.recno);
        at.push_back(forms::tickCount());
    }
    // Only a successful removal is stamped, so the size of `at` counts real list changes.
    bool unlistObject(std::int32_t recno) override {
        auto it = std::find(listed.begin(), listed.end(), recno);
        if (it == listed.end()) return false;
        listed.erase(it);
        at.push_back(forms::tickCount());
        return true;
    }
    void redrawInBuffer(int, int, int, int) override {}
    int verticalOrigin() override { return 0; }
    gdi::DC* bufferDC() override { return nullptr; }
    gdi::DC* windowDC() override { return nullptr; }
    std::vector<std::int32_t> listed;
    std::vector<long long> at;
};

TEST(DisplayEffectsOnTheTimerControl, AppearAndDisappearAfterTheirDelays) {
    forms::Timer tmrDisplayEffect;
    tmrDisplayEffect.setEnabled(false);
    ControlDisplayEffectTimer<forms::Timer> timer(tmrDisplayEffect);
    tmrDisplayEffect.onTimer = DisplayEffectTimerEvent;
    ListHost host;
    SetDisplayEffectHost(&host);
    SetDisplayEffectTimer(&timer);
    SetDisplayEffectClock([] { return static_cast<std::int64_t>(forms::tickCount()); });

    ClearEffectQueue();
    // Queued with the later effect first: the 30 ms interval expected below shows that the
    // earliest delay is armed, not the first one queued.
    QueueDisplayEffect(60, kEffectDisappear, 5);
    QueueDisplayEffect(30, kEffectAppear, 5);
    const long long start = forms::tickCount();
    StartDisplayEffects();
    EXPECT_TRUE(tmrDisplayEffect.running());
    EXPECT_EQ(tmrDisplayEffect.interval(), 30);

    // Two stamps mean one listing and one removal; the 2000 ms limit ends the loop if an effect
    // never arrives.
    const long long deadline = start + 2000;
    while (host.at.size() < 2 && forms::tickCount() < deadline) forms::DoEvents();
    ASSERT_EQ(host.at.size(), 2u);
    // Only lower bounds are checked, so late delivery on a busy machine does not fail the test.
    EXPECT_GE(host.at[0] - start, 30);
    EXPECT_GE(host.at[1] - start, 60);
    EXPECT_TRUE(host.listed.empty());
    EXPECT_FALSE(tmrDisplayEffect.running());

    // The host and timer are locals whose addresses were handed over, so they are withdrawn before
    // going out of scope.
    SetDisplayEffectHost(nullptr);
    SetDisplayEffectTimer(nullptr);
    SetDisplayEffectClock({});
}

}  // namespace
