// The tools form: its timers start stopped, the tick at 1,000 ms and the arrow wait at 500 ms.
#include "present/tools.h"

frmToolsForm::frmToolsForm() {
    tmrMisc.setEnabled(false);
    tmrMisc.setInterval(1000);
    tmrArrowClick.setEnabled(false);
    tmrArrowClick.setInterval(500);
    tmrLink.setEnabled(false);
    tmrTimeOut.setEnabled(false);
    tmrDisplayEffect.setEnabled(false);
}

frmToolsForm& frmTools() {
    static frmToolsForm form;
    return form;
}
