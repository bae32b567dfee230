// The Qt application for GoogleTest programs that test widgets: created before the first test
// (on Qt's offscreen platform as the test runner sets it) and kept until the program ends.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

#include "platform/forms/application.h"

namespace forms_test {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "corvane-test";
        static char* argv[] = {name, nullptr};
        // Widget tests never need a display: offscreen unless the runner chose a platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        forms::initApplication(argc, argv);
    }
};

inline const bool kQtEnvironmentRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
    return true;
}();

// Runs events until done() holds or ms milliseconds passed; returns done().
inline bool runEventsUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) forms::DoEvents();
    return done();
}

}  // namespace forms_test
