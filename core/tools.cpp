// The tools form: its timers start stopped, the tick at 1,000 ms and the arrow wait at 500 ms. It
// registers its time-out timer for the time-out restart; the renderer wires its display-effect timer.
#include "core/tools.h"

#include "core/base/services.h"

bool gMiscTick = false;
bool gSoundDone = false;

frmToolsForm::frmToolsForm() {
    tmrMisc.setEnabled(false);
    tmrMisc.setInterval(1000);
    tmrArrowClick.setEnabled(false);
    tmrArrowClick.setInterval(500);
    tmrLink.setEnabled(false);
    tmrTimeOut.setEnabled(false);
    tmrDisplayEffect.setEnabled(false);

    tmrMisc.onTimer = [] { gMiscTick = true; };
    Sound.Done = [](int) { gSoundDone = true; };
    SetTimeOutTimer(&tmrTimeOut);
}

frmToolsForm::~frmToolsForm() { SetTimeOutTimer(nullptr); }

frmToolsForm& frmTools() {
    static frmToolsForm form;
    return form;
}
