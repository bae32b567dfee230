// The one Qt application of the file store tests, created before the first test runs, and a quick exit
// once the results are printed (the widgets' static teardown is not what these tests examine).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/frmMain.h"
#include "platform/forms/application.h"

namespace {

class QuickExit : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        std::fflush(nullptr);
        std::_Exit(unit.Passed() ? 0 : 1);
    }
};

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "filestore_tests";
        static char* argv[] = {name, nullptr};
        // Offscreen unless the caller chose a platform.
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!forms::haveApplication()) forms::initApplication(argc, argv);
        // End events run in reverse order: the printer first, then the exit.
        auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
        auto* printer = listeners.Release(listeners.default_result_printer());
        listeners.Append(new QuickExit);
        if (printer) listeners.Append(printer);
    }
    void TearDown() override {
        if (MainForm()) UnloadMainForm();
    }
};

[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
