// The multimedia control over the interpreter: each command name becomes one command string on the
// control's alias; the end of a play with Notify raises Done.
#include "platform/mci/soundcontrol.h"

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/mci/errors.h"
#include "platform/mci/interpreter.h"
#include "platform/mci/player.h"

namespace mci {
namespace {

// Turns named commands into interpreter strings addressed to an alias that stays the same for the
// control's life, and records the result in Error and ErrorMessage. Play is the exception: it goes
// to the alias's player directly, because the end of the play has to call back. This counter gives
// each control's alias its own number.
int gControls = 0;

}  // namespace

MultimediaControl::MultimediaControl(std::string name) : alias_("mmctl" + std::to_string(++gControls) + lowerWord(name)) {}

// Closes the device by its alias, which otherwise would stay open in the interpreter after the
// control is gone.
MultimediaControl::~MultimediaControl() {
    if (open_) {
        std::string reply;
        executeCommand("close " + alias_, reply);
    }
}

// Done is raised before this returns, with 1 for success and 8 for an error.
int MultimediaControl::run(const std::string& command, bool notify) {
    std::string reply;
    const int e = executeCommand(command, reply);
    if (notify && Done) Done(e == 0 ? 1 : 8);
    return e;
}

void MultimediaControl::Command(const std::string& name) {
    const std::string command = lowerWord(name);
    const bool notify = Notify, wait = Wait;
    // Cleared before the command runs, so values that a Done handler sets for the next command are
    // not wiped afterwards.
    Wait = Notify = false;
    const std::string waitWord = wait ? " wait" : "";
    int e = 0;
    if (command == "open") {
        // The alias must be free before it is opened again; this close raises no Done.
        if (open_) run("close " + alias_, false);
        std::string reply;
        e = executeCommand("open \"" + FileName + "\" type " + DeviceType + " alias " + alias_ + waitWord, reply);
        open_ = e == 0;
        if (notify && Done) Done(e == 0 ? 1 : 8);
    } else if (command == "close") {
        e = run("close " + alias_, notify);
        open_ = false;
    } else if (command == "play") {
        Player* p = playerOfAlias(alias_);
        if (!p) {
            e = kErrNoDevice;
        } else {
            std::function<void()> done;
            if (notify) {
                // Done comes from the event loop, after Command has returned, as the control raises it.
                done = [this] {
                    QTimer::singleShot(0, [this] {
                        if (Done) Done(1);
                    });
                };
            }
            e = p->play(std::nullopt, std::nullopt, std::move(done));
            if (e == 0 && wait)
                while (p->mode() == "playing") {
                    // This loop keeps the event loop from running, so the player's timer cannot
                    // fire; without the call to tick the mode would stay "playing".
                    p->tick();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
        }
        // Only a failure is reported here; success comes through the callback given to play.
        if (e && notify && Done) Done(8);
    } else if (command == "stop") {
        e = run("stop " + alias_, notify);
    } else if (command == "pause") {
        e = run("pause " + alias_, notify);
    } else if (command == "prev") {
        e = run("seek " + alias_ + " to start", notify);
    } else if (command == "next") {
        e = run("seek " + alias_ + " to end", notify);
    } else if (command == "step") {
        e = run("step " + alias_ + " by 1", notify);
    } else {
        e = kErrUnknownCommand;
    }
    Error = e;
    ErrorMessage = errorText(e);
}

std::string MultimediaControl::Mode() const {
    // Looked up at each call, so no pointer is kept to a player that may since have been closed.
    Player* p = playerOfAlias(alias_);
    return p ? p->mode() : std::string();
}

}  // namespace mci
