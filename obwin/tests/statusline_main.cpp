// The status line tests leave no main window behind them: it is unloaded once the last test has run.
#include <gtest/gtest.h>

#include "obwin/frmMain.h"

namespace {

class MainFormEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (MainForm()) UnloadMainForm();
    }
};

[[maybe_unused]] ::testing::Environment* const kMainForm =
    ::testing::AddGlobalTestEnvironment(new MainFormEnvironment);

}  // namespace
