// The media command-string entry (mciSendString / mciGetErrorString) as a registration point: the media
// interpreter registers itself here; until it does, every command fails with the invalid-device error.
#pragma once

#include <functional>
#include <string>

namespace mci {

// Error numbers of the command-string interface (0 is success).
constexpr int MCIERR_INVALID_DEVICE_NAME = 263;

struct Interpreter {
    // Carries out one command string; the reply text goes to reply. Returns 0 or an error number.
    std::function<int(const std::string& command, std::string& reply, void* callbackWindow)> sendString;
    // The text of an error number; empty when unknown.
    std::function<std::string(int error)> errorText;
};

// Installs the interpreter (an empty one removes it). Returns the previous one.
Interpreter registerInterpreter(Interpreter interpreter);
bool interpreterRegistered();

// Sends the command; the reply is cut to replySize - 1 characters. Returns 0 or an error number.
int mciSendString(const std::string& command, std::string& reply, int replySize, void* callbackWindow);
// The error's text cut to bufferSize - 1 characters; false when the number is unknown (text empty).
bool mciGetErrorString(int error, std::string& text, int bufferSize);

}  // namespace mci
