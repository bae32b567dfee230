// The tools form frmTools: never shown; it carries the timers that every subsystem shares, the common
// dialog control, the multimedia control and the serial control. The timers' handlers are installed by
// the code that owns each wait (the renderer wires the display-effect timer to the display-effect queue).
#pragma once

#include "platform/forms/commondialog.h"
#include "platform/forms/timer.h"
#include "platform/mci/soundcontrol.h"
#include "platform/serial/serialport.h"

class frmToolsForm {
public:
    frmToolsForm();
    ~frmToolsForm();
    frmToolsForm(const frmToolsForm&) = delete;
    frmToolsForm& operator=(const frmToolsForm&) = delete;
    forms::Timer tmrMisc;           // general one-second tick
    forms::Timer tmrArrowClick;     // deferred status-line move, 500 ms
    forms::Timer tmrLink;           // link-button delay
    forms::Timer tmrTimeOut;        // Goto time-out
    forms::Timer tmrDisplayEffect;  // object appear / disappear
    forms::CommonDialog Dialog;
    mci::MultimediaControl Sound{"Sound"};  // device type WaveAudio; Done sets gSoundDone
    serial::SerialPort ComPort;               // port 2, closed
};

// Set by every event of tmrMisc; waiting actions clear and poll it.
extern bool gMiscTick;
// Set by the Done event of the multimedia control Sound.
extern bool gSoundDone;

// The one tools form, loaded on first use.
frmToolsForm& frmTools();
