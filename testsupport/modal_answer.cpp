// The modal-dialog answer and the watchdog of widget test programs: both poll Qt's active modal widget on
// a timer of the main thread, which runs inside the dialog's own event loop.
#include "testsupport/modal_answer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <exception>

namespace testsupport {
namespace {

constexpr int kPollMs = 10;

// The cast yields null both when there is no application and when it is a QCoreApplication without
// widget support.
bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Class, object name and caption, for the failure messages.
std::string describe(QWidget* w) {
    std::string s = w->metaObject()->className();
    if (!w->objectName().isEmpty()) s += " \"" + w->objectName().toStdString() + "\"";
    if (!w->windowTitle().isEmpty()) s += " titled \"" + w->windowTitle().toStdString() + "\"";
    return s;
}

std::string milliseconds(int ms) { return std::to_string(ms) + " ms"; }

// Reports again a result caught while an answer ran; the number of failures among them is what counts.
void reportAgain(const ::testing::TestPartResult& part) {
    const char* file = part.file_name() ? part.file_name() : "(answer)";
    // GTEST_FAIL_AT and GTEST_SKIP return from the function they stand in; the lambda keeps that
    // return to itself. Successes match no branch and are dropped.
    if (part.fatally_failed()) [&] { GTEST_FAIL_AT(file, part.line_number()) << part.message(); }();
    else if (part.nonfatally_failed()) ADD_FAILURE_AT(file, part.line_number()) << part.message();
    else if (part.skipped()) [&] { GTEST_SKIP() << part.message(); }();
}

class Watchdog : public QObject {
public:
    // The application is the parent, so the watchdog is deleted along with it.
    Watchdog() : QObject(QCoreApplication::instance()) {
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, &Watchdog::check);
        timer_.start();
    }

private:
    // Times one modal widget at a time: a different widget, or none, restarts the clock. With a
    // 5000 ms limit and a check every 100 ms, a forgotten dialog is closed shortly after five
    // seconds.
    void check() {
        QWidget* w = QApplication::activeModalWidget();
        if (w != seen_.data() || !w) {
            seen_ = w;
            since_.start();
            return;
        }
        const int limit = modalTimeouts().waitMs;
        if (since_.elapsed() < limit) return;
        ADD_FAILURE() << "a modal " << describe(w) << " was left up for " << milliseconds(limit)
                      << " with nobody to answer it; closed";
        // Forgotten before it is closed, so that a widget still modal at the next check gets a
        // full new period instead of failing again at once.
        seen_ = nullptr;
        closeModal(w);
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer since_;
};

// Starts the watchdog before each test, once the test program has its Qt application.
class WatchdogStarter : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { startModalWatchdog(); }
};

// Its initializer runs before main, which registers the listener without any call from the test
// program. The listener list takes ownership of the object.
[[maybe_unused]] const bool kWatchdogListener = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WatchdogStarter);
    return true;
}();

}  // namespace

ModalTimeouts& modalTimeouts() {
    static ModalTimeouts timeouts;
    return timeouts;
}

// A plain widget may refuse close() in its close event, hence the final hide().
void closeModal(QWidget* w) {
    if (!w) return;
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    else w->close();
    if (w->isVisible()) w->hide();
}

// Without a widget application nothing is made and a later call tries again; once the watchdog
// exists, further calls do nothing.
void startModalWatchdog() {
    static Watchdog* watchdog = nullptr;
    if (!watchdog && haveWidgets()) watchdog = new Watchdog;
}

class ModalAnswer::Impl : public QObject {
public:
    Impl(std::string what, std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer,
         SourcePlace where)
        : what_(std::move(what)), matches_(std::move(matches)), answer_(std::move(answer)), where_(where) {
        // Marked finished so that the destructor does not add a second failure for the dialog that
        // never came.
        if (!haveWidgets()) {
            fail("no Qt application to show a " + what_);
            finished_ = true;
            return;
        }
        startModalWatchdog();
        clock_.start();
        timer_.setInterval(kPollMs);
        connect(&timer_, &QTimer::timeout, this, &Impl::poll);
        timer_.start();
    }

    ~Impl() override {
        timer_.stop();
        if (!answered_ && !finished_) fail("no modal " + what_ + " came up to be answered");
        if (target_ && target_->isVisible()) closeModal(target_);
    }

    // Set just before the answer starts, and it stays true when the answer fails or throws.
    bool answered_ = false;

private:
    // Works in two phases: until answered_ it looks for a match, afterwards it waits for the
    // target to go away. The running_ test matters because an answer may spin an event loop of its
    // own, in which this timer fires again.
    void poll() {
        if (running_ || finished_) return;
        if (!answered_) {
            QWidget* w = QApplication::activeModalWidget();
            // The match is tried before the time limit, so a dialog found on a late poll is still
            // answered. Widgets that don't match are passed over while the clock runs on.
            if (w && w->isVisible() && matches_(w)) answer(w);
            else if (clock_.elapsed() > modalTimeouts().waitMs)
                finish("no modal " + what_ + " came up within " + milliseconds(modalTimeouts().waitMs));
            return;
        }
        // A target already deleted reads as null here and counts as closed.
        if (!target_ || !target_->isVisible()) finish({});
        else if (clock_.elapsed() > modalTimeouts().closeMs) finish("the answer left the " + describe(target_) + " open; closed");
    }

    // Runs the answer with its test results caught in parts, then reports them again once the
    // catcher is gone and the real reporter is back. Only this thread's results are caught; a
    // failure from another thread does not close the dialog here.
    void answer(QWidget* w) {
        target_ = w;
        answered_ = true;
        running_ = true;
        ::testing::TestPartResultArray parts;
        {
            ::testing::ScopedFakeTestPartResultReporter catcher(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
            // An exception must not travel up through Qt's event loop. Recorded while the catcher
            // is in place, it counts as a failed answer below.
            try {
                answer_(w);
            } catch (const std::exception& e) {
                ADD_FAILURE_AT(where_.file, where_.line) << "the answer to the " << what_ << " threw: " << e.what();
            } catch (...) {
                ADD_FAILURE_AT(where_.file, where_.line) << "the answer to the " << what_ << " threw";
            }
        }
        running_ = false;
        bool failed = false;
        for (int i = 0; i < parts.size(); ++i) {
            failed = failed || parts.GetTestPartResult(i).failed();
            reportAgain(parts.GetTestPartResult(i));
        }
        // A failed answer ends the dialog at once: the test goes on to report it.
        if (failed && target_ && target_->isVisible()) closeModal(target_);
        // closeMs counts from the end of the answer. Without the restart, a dialog found after
        // 3000 ms would already be past the 1000 ms allowed for closing.
        clock_.start();
    }

    // An empty text means a normal end. The timer stops first, so no poll follows.
    void finish(const std::string& failure) {
        finished_ = true;
        timer_.stop();
        if (!failure.empty()) fail(failure);
        if (target_ && target_->isVisible()) closeModal(target_);
    }

    void fail(const std::string& message) const { ADD_FAILURE_AT(where_.file, where_.line) << message; }

    std::string what_;
    std::function<bool(QWidget*)> matches_;
    std::function<void(QWidget*)> answer_;
    SourcePlace where_;
    QTimer timer_;
    QElapsedTimer clock_;
    // Becomes null when the answer or the dialog's owner deletes the widget, so each use tests it
    // first.
    QPointer<QWidget> target_;
    bool running_ = false, finished_ = false;
};

ModalAnswer::ModalAnswer(std::string what, std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> answer,
                         SourcePlace where)
    : impl_(std::make_unique<Impl>(std::move(what), std::move(matches), std::move(answer), where)) {}
// Moving passes on the pointer while Impl stays at its address, so its timer connection holds. The
// emptied object reports nothing when it ends, and answered() gives false for it.
ModalAnswer::ModalAnswer(ModalAnswer&&) noexcept = default;
ModalAnswer::~ModalAnswer() = default;

bool ModalAnswer::answered() const { return impl_ && impl_->answered_; }

}  // namespace testsupport
