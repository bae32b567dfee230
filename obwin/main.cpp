// obwin: the authoring and presentation program. Installs the test prompter when asked, then runs
// the start-up sequence and the event loop.
#include <cstdlib>
#include <memory>

#include "obwin/startup.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/testprompter.h"

int main(int argc, char** argv) {
    // CORVANE_TEST_PROMPTER=<file>: every message is recorded there and answered with its default;
    // CORVANE_TEST_DIALOGS=<file>: the files the file dialogs give, a line each.
    std::unique_ptr<forms::RecordingPrompter> recorder;
    if (const char* file = std::getenv("CORVANE_TEST_PROMPTER"); file && *file) {
        const char* answers = std::getenv("CORVANE_TEST_DIALOGS");
        recorder = std::make_unique<forms::RecordingPrompter>(file, answers ? answers : "");
        forms::setPrompter(recorder.get());
    }
    return Main(argc, argv);
}
