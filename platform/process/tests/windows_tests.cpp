// Window activation by title and first window states, on the X server the tests run under (skipped
// without one): plain X clients of our own as the other programs, xwininfo and xdotool as the peers
// that read what the server did.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/process/process.h"
#include "platform/process/windows.h"

namespace {

// Starts small X clients through process::startProgram and then asks xwininfo and xdotool what the
// server shows, so the code under test isn't its own witness. Changes reach the server with a
// delay, partly from a background thread, so results that take time are polled with eventually.
// The fixture records the children it starts, and TearDown ends and reaps them even when a check
// has failed. Commands pass through a shell, so a title given to info must not contain a single
// quote.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    ::pclose(p);
    return out;
}

bool eventually(const std::function<bool()>& test, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (test()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last try after the deadline, so a condition that came true during the final sleep still
    // counts.
    return test();
}

class XWindows : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        if (std::system("command -v xwininfo >/dev/null && command -v xdotool >/dev/null") != 0)
            GTEST_SKIP() << "xwininfo or xdotool is not installed";
    }
    void TearDown() override {
        // The kill comes first, because the clients run until they are killed and the wait has no
        // time limit.
        for (process::ProcessId id : started) {
            ::kill(pid_t(id), SIGTERM);
            process::waitForExit(id, [] {});
        }
    }
    process::ProcessId start(const std::string& title, process::WindowState state = process::WindowState::Normal) {
        process::StartRequest r;
        r.argv = {CORVANE_XWINDOW, title};
        r.state = state;
        const process::ProcessId id = process::startProgram(r);
        if (id) started.push_back(id);
        return id;
    }
    static std::string info(const std::string& title) { return run("xwininfo -name '" + title + "' 2>/dev/null"); }
    static bool mapped(const std::string& title) { return info(title).find("IsViewable") != std::string::npos; }
    std::vector<process::ProcessId> started;
};

TEST_F(XWindows, ActivationByTitle) {
    ASSERT_GT(start("Alpha Window"), 0);
    ASSERT_GT(start("alpha"), 0);
    ASSERT_GT(start("Beta Console"), 0);
    // Activation looks at the windows present when it is called, so all three must be up before
    // the first case runs.
    ASSERT_TRUE(eventually([] { return mapped("Alpha Window") && mapped("alpha") && mapped("Beta Console"); }));
    const auto focused = [] {
        std::string t = run("xdotool getwindowfocus getwindowname 2>/dev/null");
        while (!t.empty() && t.back() == '\n') t.pop_back();
        return t;
    };
    struct Case {
        const char* asked;
        bool found;
        const char* focus;
    } cases[] = {
        {"BETA", true, "Beta Console"},         // a leading part, any case
        {"ALPHA", true, "alpha"},               // the exact title wins over a longer one
        {"  alpha window ", true, "Alpha Window"},
        {"Gamma", false, nullptr},
        {"", false, nullptr},                   // a blank title names no window
        {"   ", false, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.asked);
        EXPECT_EQ(process::activateWindowByTitle(k.asked), k.found);
        // Cases without a match carry a null focus and leave the focus unchecked.
        if (k.focus) EXPECT_TRUE(eventually([&] { return focused() == k.focus; })) << focused();
    }
}

TEST_F(XWindows, FirstWindowStates) {
    ASSERT_GT(start("Small One", process::WindowState::Minimized), 0);
    ASSERT_GT(start("Big One", process::WindowState::Maximized), 0);
    ASSERT_GT(start("Plain One"), 0);
    EXPECT_TRUE(eventually([] { return info("Small One").find("IsUnMapped") != std::string::npos; }));
    const std::string root = run("xwininfo -root");
    // Reads the number after a label: in "Width: 200" it skips the label and atoi gives 200. -1
    // means the label is missing.
    const auto field = [](const std::string& text, const std::string& name) {
        const std::size_t at = text.find(name);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
    };
    // The root is the measure, since without a window manager a maximized window is given exactly
    // the size of the screen.
    EXPECT_TRUE(eventually([&] { return field(info("Big One"), "Width: ") == field(root, "Width: "); }));
    EXPECT_EQ(field(info("Big One"), "Height: "), field(root, "Height: "));
    EXPECT_TRUE(mapped("Plain One"));
    // 200 is the width the client creates its window with; a Normal start leaves it alone.
    EXPECT_EQ(field(info("Plain One"), "Width: "), 200);
    // A minimized window can be brought back by its title.
    EXPECT_TRUE(process::activateWindowByTitle("small one"));
    EXPECT_TRUE(eventually([] { return mapped("Small One"); }));
}

}  // namespace
