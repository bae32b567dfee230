// The modal-dialog answer and the watchdog on real dialogs: every road by which an answer can go wrong
// ends the dialog well before any test time-out, and fails with a message that says what went wrong.
#include "testsupport/modal_answer.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <stdexcept>

namespace {

using testsupport::answerNextModal;
using ::testing::HasSubstr;

// The failures reported while f runs, kept out of the running test's result.
std::vector<std::string> failuresOf(const std::function<void()>& f) {
    ::testing::TestPartResultArray parts;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
        f();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < parts.size(); ++i)
        if (parts.GetTestPartResult(i).failed()) failures.push_back(parts.GetTestPartResult(i).message());
    return failures;
}

class ModalAnswerTest : public ::testing::Test {
protected:
    // Short limits keep the test quick; an answer's close limit is below the watchdog's.
    static constexpr int kWaitMs = 1000, kCloseMs = 500;
    void SetUp() override {
        saved_ = testsupport::modalTimeouts();
        testsupport::modalTimeouts() = {kWaitMs, kCloseMs};
        dialog.setObjectName("probe");
        dialog.setWindowTitle("Probe");
    }
    void TearDown() override { testsupport::modalTimeouts() = saved_; }
    // Runs the dialog modally; its result and how long it was up.
    int exec(qint64& elapsedMs) {
        QElapsedTimer clock;
        clock.start();
        const int result = dialog.exec();
        elapsedMs = clock.elapsed();
        return result;
    }

    QDialog dialog;

private:
    testsupport::ModalTimeouts saved_;
};

TEST_F(ModalAnswerTest, EveryRoadOfAnAnswerEndsTheDialog) {
    struct Case {
        const char* road;
        std::function<void(QDialog&)> answer;
        int result;
        const char* failure;  // the one failure (nullptr: none); a dialog closed late would add a second
        int upAtLeastMs;      // how long the dialog stays up at least
    };
    const Case cases[] = {
        {"accepted", [](QDialog& d) { d.accept(); }, QDialog::Accepted, nullptr, 0},
        {"a failed check", [](QDialog&) { EXPECT_EQ(1, 2) << "forced"; }, QDialog::Rejected, "forced", 0},
        {"an assertion leaves the answer",
         [](QDialog& d) {
             ASSERT_TRUE(false) << "forced";
             d.accept();
         },
         QDialog::Rejected, "forced", 0},
        {"a throw", [](QDialog&) { throw std::runtime_error("boom"); }, QDialog::Rejected, "threw: boom", 0},
        {"left open", [](QDialog&) {}, QDialog::Rejected, "left the QDialog \"probe\" titled \"Probe\" open",
         kCloseMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        int result = -1;
        qint64 elapsed = 0;
        bool answered = false;
        const auto failures = failuresOf([&] {
            auto answer = answerNextModal<QDialog>(c.answer);
            result = exec(elapsed);
            answered = answer.answered();
        });
        EXPECT_TRUE(answered);
        EXPECT_EQ(result, c.result);
        if (c.failure) {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_THAT(failures[0], HasSubstr(c.failure));
        } else {
            EXPECT_TRUE(failures.empty()) << failures.front();
        }
        EXPECT_GE(elapsed, c.upAtLeastMs);
    }
}

TEST_F(ModalAnswerTest, AnAnswerWhoseDialogNeverComesFails) {
    // The wait runs out while events run.
    auto failures = failuresOf([&] {
        auto answer = answerNextModal<QDialog>([](QDialog& d) { d.accept(); });
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kWaitMs + 300) QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(answer.answered());
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("no modal QDialog came up within 1000 ms"));
    // The test goes on before its dialog came.
    failures = failuresOf([&] { auto answer = answerNextModal<QDialog>([](QDialog& d) { d.accept(); }); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("no modal QDialog came up to be answered"));
}

TEST_F(ModalAnswerTest, TheWatchdogClosesAModalWidgetNobodyAnswers) {
    // A dialog of another class than the one awaited is left alone by the answer: the watchdog ends it.
    int result = -1;
    qint64 elapsed = 0;
    const auto failures = failuresOf([&] {
        auto answer = answerNextModal<QMessageBox>([](QMessageBox& box) { box.accept(); });
        result = exec(elapsed);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_GE(elapsed, kWaitMs);
    EXPECT_THAT(failures, ::testing::UnorderedElementsAre(
                              HasSubstr("a modal QDialog \"probe\" titled \"Probe\" was left up for 1000 ms"),
                              HasSubstr("no modal QMessageBox came up")));
}

}  // namespace
