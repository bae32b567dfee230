// Fixture of the presenting-side tests: a 640 x 480 canvas made current, a work file set of one folder
// and several screens in a temp folder, button rows that a test adds, a fake clock that fires the
// tools form's link and time-out timers, and a log of the button actions that ran.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/timer.h"
#include "testsupport/scoped_env.h"

// One button row.
struct TestButton {
    int kind = 51;  // Sound: its action is the test's logger
    std::string name = "";
    int x1 = 10, y1 = 10, x2 = 90, y2 = 40;
    int screen = 1;
    int attr = 2;  // Solid
    std::string link = "";
    long linkDelay = 0;
    std::string file = "", folder = "", target = "";  // Goto destination
    long speed = 1, timeOut = 0, effect = 0;
    std::string options = "";
    int clickOK = 1;
};

// The link and time-out timers driven by a clock of the test's own: a timer's events come every
// interval after its count was last (re)started.
class FakeTimerClock {
public:
    FakeTimerClock();
    ~FakeTimerClock();
    std::int64_t now() const { return now_; }
    // Moves the clock on by ms, firing every event that falls due on the way, in time order.
    void advance(std::int64_t ms);
    // Intervals of the events fired so far, per timer.
    std::vector<int> linkSlices, timeOutSlices;

private:
    struct Slot {
        forms::Timer* timer;
        std::int64_t start = 0;
        bool running = false;
        std::vector<int>* slices;
    };
    void follow();
    std::vector<Slot> slots_;
    std::int64_t now_ = 0;
};

// Every message box of a test: answered with its default button, its prompt recorded.
class RecordedAnswers : public forms::Prompter {
public:
    std::vector<std::string> prompts;
    int messageBox(const std::string& prompt, const std::string&, int flags) override {
        prompts.push_back(prompt);
        return forms::defaultAnswer(flags);
    }
};

class ShowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a button row; returns its record number.
    long AddButton(const TestButton& b);
    // Opens the file at folder 1, screen 1 with that many screens.
    void OpenFileSet(int screens);
    // Makes the row current as a click would.
    void MakeCurrent(long recno);
    // Presents the current screen (gPreviewing, DisplayScreen).
    void Present();
    // For the cases that open file sets: settings read from dir/config (an ob.ini without screen icons)
    // until the case ends, no program end on a settings error, and a new exclusive database context in
    // place of the fixture's work set.
    void UseOwnSettingsAndDatabase();

    gdi::ColorRef Window(int x, int y) const;

    std::filesystem::path dir;
    std::unique_ptr<forms::Canvas> canvas;
    std::unique_ptr<FakeTimerClock> clock;
    // "<name>@<ms>" for every Sound button action that ran.
    std::vector<std::string> ran;
    long nextObjNum = 1;
    RecordedAnswers answers;
    forms::Prompter* previousPrompter = nullptr;
    std::unique_ptr<ScopedEnv> ownSettings;
};
