// The media command interpreter behind mciSendString: one player per alias from "open" to "close", for
// the devices waveaudio (wave files), avivideo (AVI clips), MCIMPEG (software MPEG) and reelmagic (the
// MPEG board's device). It starts with its first command; every call comes from the user-interface thread.
#pragma once

#include <functional>
#include <string>

namespace mci {

class Player;

// Registers the interpreter with the command-string entry (platform/process/mci.h), once at start-up.
void installMediaInterpreter();

// Carries out one command string: 0 and the reply, or an error number (errors.h). "open" replies with
// the device number, "status" with its value (mode words in lower case), every other success with "".
int executeCommand(const std::string& command, std::string& reply);

// The player of an open alias (any case), nullptr when none.
Player* playerOfAlias(const std::string& alias);
// Closes every device (program end).
void closeAllDevices();

// How a file name of a command becomes a host path; the default resolves DOS paths through dosfs.
void setPathResolver(std::function<std::string(const std::string&)> resolver);

// A play, step or other command given with "notify" ended: device number and how (1 successful,
// 2 superseded, 4 aborted, 8 failed). Empty: nobody is told.
void setNotifyHandler(std::function<void(int deviceId, int how)> handler);

}  // namespace mci
