// setupcr: the installer. Installs the test prompter when asked, offers the program-group service to
// the DDE label, shows the backdrop and runs the setup sequence; its final message ends the program.
#include <cstdlib>
#include <memory>

#include "platform/forms/application.h"
#include "platform/forms/ddelink.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/testprompter.h"
#include "platform/shell/progman.h"
#include "setup/forms.h"
#include "setup/sequence.h"

int main(int argc, char** argv) {
    const auto recorder = forms::InstallTestPrompter(false);
    forms::setTaskTitle("Corvane Setup");
    forms::initApplication(argc, argv);
    shell::ProgramManager programManager;
    forms::registerDdeServer("ProgMan", [&programManager](const std::string&, const std::string& command) {
        return programManager.execute(command);
    });
    Setup window;
    gSetupWindow = &window;
    const int code = RunSetup(window, argc > 1 ? argv[1] : "");
    gSetupWindow = nullptr;
    return code;
}
