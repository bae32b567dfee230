// obwin: the authoring and presentation program. Installs the test prompter when asked, then runs
// the start-up sequence and the event loop.
#include "obwin/startup.h"
#include "platform/forms/testprompter.h"

int main(int argc, char** argv) {
    // CORVANE_TEST_PROMPTER=<file>: every message is recorded there and answered with its default;
    // CORVANE_TEST_DIALOGS=<file>: the files the file dialogs give, a line each.
    const auto recorder = forms::InstallTestPrompter(true);
    return Main(argc, argv);
}
