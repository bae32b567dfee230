// The one Qt application of a widget test program (offscreen unless the caller chose a platform),
// created before the first test, and a quick exit once the results are printed: the widgets' static
// teardown is not what the tests examine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
        static char name[] = "corvane_tests";
        static char* argv[] = {name, nullptr};
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!forms::haveApplication()) forms::initApplication(argc, argv);
        // End events run in reverse order of appending: the printer first, then the exit.
        auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
        auto* printer = listeners.Release(listeners.default_result_printer());
        listeners.Append(new QuickExit);
        if (printer) listeners.Append(printer);
    }
};

[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
