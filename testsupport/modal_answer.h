// Answering the real modal dialogs a widget test meets, so that no test can hang on one: an answer
// bound to the scope of a test, and a watchdog that closes any modal widget left up, failing the test.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

struct ModalTimeouts {
    int waitMs = 5000;   // how long an answer looks for its dialog; how long the watchdog lets one stay up
    int closeMs = 1000;  // how long an answered dialog may take to close before it is closed for the answer
};
// The timeouts of this program (the helper's own tests shorten them).
ModalTimeouts& modalTimeouts();

// Answers the next modal widget that matches, once, while this object lives:
//  - it is looked for every few milliseconds for at most waitMs; if none came up, the test fails;
//  - the answer runs on it; failures inside the answer (an ASSERT_* leaves only the answer) count for the
//    running test, and an exception thrown there is recorded as a failure;
//  - the dialog is closed on every road: at once when the answer failed or threw, after closeMs when the
//    answer left it open (a failure too), and when this object ends with the dialog still up.
// Failures of its own are reported at the line that made it. Use answerNextModal<W> to build one.
// The place in a test's source that asked for an answer (both compilers give the caller's file and line
// through these built-ins; the standard library's source_location is not available to every one of them).
struct SourcePlace {
    const char* file;
    int line;
    static SourcePlace current(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return SourcePlace{file, line};
    }
};

class ModalAnswer {
public:
    ModalAnswer(std::string what, std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer,
                SourcePlace where);
    ModalAnswer(ModalAnswer&&) noexcept;
    ModalAnswer& operator=(ModalAnswer&&) = delete;
    ~ModalAnswer();

    // The answer has run.
    bool answered() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The answer for the next modal widget of class W (or one derived from it); answer takes a W&.
template <class W, class F>
[[nodiscard]] ModalAnswer answerNextModal(F&& answer, SourcePlace where = SourcePlace::current()) {
    return ModalAnswer(
        W::staticMetaObject.className(), [](QWidget* w) { return dynamic_cast<W*>(w) != nullptr; },
        [a = std::forward<F>(answer)](QWidget* w) mutable { a(*dynamic_cast<W*>(w)); }, where);
}

// Closes a modal widget as Escape would, and hides it if it refuses: a dialog's exec() then returns.
void closeModal(QWidget* w);

// Starts the watchdog of this program once a Qt application exists (test programs that link this helper
// start it before each test): a modal widget up for more than waitMs is closed and the test fails, naming it.
void startModalWatchdog();

}  // namespace testsupport
