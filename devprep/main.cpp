// devprep: the device setup program. Installs the test prompter when asked, shows the start form,
// runs its load steps and the event loop until OK or Cancel ends it.
#include <cstdlib>
#include <memory>

#include "common/delay.h"
#include "devprep/frmSetup.h"
#include "platform/dosfs/dosfs.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/testprompter.h"
#include "platform/gdi/surface.h"
#include "platform/profile/profile.h"

int main(int argc, char** argv) {
    const auto recorder = forms::InstallTestPrompter(false);
    forms::setTaskTitle("Corvane Setup");
    forms::initApplication(argc, argv);
    SetPendingMessagesHook([] { forms::DoEvents(); });
    // The virtual display as corvane.ini sets it, so that the test pictures match the main program's.
    const std::string config = dosfs::configFile();
    gdi::Display::instance().configure(int(profile::GetPrivateProfileInt("Display", "Width", 640, config)),
                                       int(profile::GetPrivateProfileInt("Display", "Height", 480, config)),
                                       int(profile::GetPrivateProfileInt("Display", "Depth", 16, config)));
    frmSetup form;
    form.show();
    form.Form_Load();
    return forms::runEventLoop();
}
