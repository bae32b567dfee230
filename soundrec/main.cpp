// soundrec: the sound recorder the main program starts for its Record button. One optional argument:
// the file Save As offers first.
#include "platform/forms/application.h"
#include "platform/mci/interpreter.h"
#include "soundrec/frmSoundRecorder.h"

int main(int argc, char** argv) {
    forms::initApplication(argc, argv);
    mci::installMediaInterpreter();
    frmSoundRecorder window(argc > 1 ? argv[1] : "");
    window.show();
    return forms::runEventLoop();
}
